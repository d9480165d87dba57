// ---------------------------------------------------------------------------
// The mesh formats read back by readers of their own: assimp for STL, OBJ,
// PLY and glTF, libzip and QXmlStreamReader for 3MF, lib3ds for 3D Studio.
// Counts, positions against the 3D Studio file, closedness, winding, volume,
// the size box, the examples as printable solids, refusals and safe writes.
// ---------------------------------------------------------------------------
#include "../mesh/conchas_prueba.h"
#include "../mesh/topologia.h"
#include "ayuda_archivos.h"
#include "exporta.h"
#include "lee_3mf.h"
#include "mallas.h"
#include "parametros.h"
#include "regenera.h"

#include <QByteArray>
#include <QXmlStreamReader>
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>
#include <lib3ds/file.h>
#include <lib3ds/mesh.h>
#include <zip.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <map>
#include <memory>
#include <set>
#include <sstream>

namespace {

using Pos = std::array<float, 3>;

// A mesh as a reader saw it, with equal positions made one vertex.
struct Leida {
    std::vector<float> pos;
    std::vector<std::uint32_t> ind;
    std::vector<Pos> normalesCara; // STL only: the facet normals as read
    std::string error;
};

struct Uniendo {
    Leida& l;
    std::map<Pos, std::uint32_t> vistos;
    void Esquina(Pos p) {
        const auto [it, nuevo] = vistos.try_emplace(p, std::uint32_t(vistos.size()));
        if (nuevo) l.pos.insert(l.pos.end(), p.begin(), p.end());
        l.ind.push_back(it->second);
    }
};

Leida LeeConAssimp(const std::string& ruta, bool stl) {
    Leida l;
    Assimp::Importer imp;
    const aiScene* s = imp.ReadFile(ruta, aiProcess_ValidateDataStructure);
    if (!s) {
        l.error = imp.GetErrorString();
        return l;
    }
    Uniendo u{l, {}};
    for (unsigned k = 0; k < s->mNumMeshes; ++k) {
        const aiMesh* m = s->mMeshes[k];
        for (unsigned f = 0; f < m->mNumFaces; ++f) {
            const aiFace& c = m->mFaces[f];
            if (c.mNumIndices != 3) {
                l.error = "a face of " + std::to_string(c.mNumIndices) + " corners";
                return l;
            }
            for (unsigned e = 0; e < 3; ++e) {
                const aiVector3D& v = m->mVertices[c.mIndices[e]];
                u.Esquina({v.x, v.y, v.z});
            }
            if (stl && m->HasNormals()) {
                const aiVector3D& n = m->mNormals[c.mIndices[0]];
                l.normalesCara.push_back({n.x, n.y, n.z});
            }
        }
    }
    return l;
}

std::string EntradaZip(zip_t* z, const char* nombre) {
    zip_stat_t st;
    if (zip_stat(z, nombre, 0, &st) != 0) return {};
    std::string b(st.size, '\0');
    zip_file_t* f = zip_fopen(z, nombre, 0);
    if (!f) return {};
    const zip_int64_t n = zip_fread(f, b.data(), st.size);
    zip_fclose(f);
    if (n != zip_int64_t(st.size)) return {};
    return b;
}

// What the 3MF test reader saw besides the mesh.
struct Paquete {
    std::string unidad, nombre, color, titulo;
    int items = 0;
    bool zip64 = false;   // any ZIP64 record or a 0xFFFFFFFF offset at the end
    long antiguedad = -1; // seconds from the oldest entry's date to now
};

// Whether the package's bytes hold a ZIP64 end record or locator, or an end
// of central directory whose fields say "look in ZIP64".
bool EsZip64(const std::string& b) {
    const auto U32 = [&](std::size_t i) {
        return std::uint32_t(std::uint8_t(b[i])) | std::uint32_t(std::uint8_t(b[i + 1])) << 8 |
               std::uint32_t(std::uint8_t(b[i + 2])) << 16 |
               std::uint32_t(std::uint8_t(b[i + 3])) << 24;
    };
    if (b.size() < 22 || U32(b.size() - 22) != 0x06054b50) return true; // no plain end record
    if (U32(b.size() - 22 + 16) == 0xFFFFFFFF || U32(b.size() - 22 + 12) == 0xFFFFFFFF) return true;
    return b.find(std::string("PK\x06\x06", 4)) != std::string::npos ||
           b.find(std::string("PK\x06\x07", 4)) != std::string::npos;
}

// The package's parts, then its model: vertices, triangles, the unit, the
// object's name, its base colour and the build.
Leida Lee3mf(const std::string& ruta, Paquete& pk) {
    Leida l;
    pk.zip64 = EsZip64(LeeArchivo(ruta));
    int e = 0;
    std::unique_ptr<zip_t, int (*)(zip_t*)> z(zip_open(ruta.c_str(), ZIP_RDONLY, &e), zip_close);
    if (!z) {
        l.error = "not a zip package";
        return l;
    }
    for (zip_int64_t k = 0; k < zip_get_num_entries(z.get(), 0); ++k) {
        zip_stat_t st;
        if (zip_stat_index(z.get(), zip_uint64_t(k), 0, &st) == 0)
            pk.antiguedad = std::max(pk.antiguedad, long(std::time(nullptr) - st.mtime));
    }
    const std::string tipos = EntradaZip(z.get(), "[Content_Types].xml");
    const std::string rels = EntradaZip(z.get(), "_rels/.rels");
    if (tipos.find("application/vnd.ms-package.3dmanufacturing-3dmodel+xml") == std::string::npos)
        l.error = "no 3D model content type";
    if (rels.find("/3D/3dmodel.model") == std::string::npos ||
        rels.find("http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel") ==
            std::string::npos)
        l.error = "no relationship to the 3D model";
    const std::string modelo = EntradaZip(z.get(), "3D/3dmodel.model");
    QXmlStreamReader x(QByteArray(modelo.data(), qsizetype(modelo.size())));
    // 3MF is indexed, and slicers take its indices as they are.
    while (!x.atEnd()) {
        if (x.readNext() != QXmlStreamReader::StartElement) continue;
        const auto a = x.attributes();
        const auto n = x.name();
        if (n == QLatin1String("model")) pk.unidad = a.value("unit").toString().toStdString();
        if (n == QLatin1String("object")) pk.nombre = a.value("name").toString().toStdString();
        if (n == QLatin1String("base")) pk.color = a.value("displaycolor").toString().toStdString();
        if (n == QLatin1String("metadata") && a.value("name") == QLatin1String("Title"))
            pk.titulo = x.readElementText().toStdString();
        if (n == QLatin1String("item")) ++pk.items;
        if (n == QLatin1String("vertex"))
            for (const char* e : {"x", "y", "z"})
                l.pos.push_back(a.value(QLatin1String(e)).toFloat());
        if (n == QLatin1String("triangle"))
            for (const char* v : {"v1", "v2", "v3"})
                l.ind.push_back(a.value(QLatin1String(v)).toUInt());
    }
    if (x.hasError()) l.error = x.errorString().toStdString();
    for (const std::uint32_t i : l.ind)
        if (3 * std::size_t(i) >= l.pos.size()) l.error = "a triangle names no vertex";
    return l;
}

// A model point in a format's axes: the model's -y up, Y up (x, -y, -z), Z up (x, z, -y).
Pos AEjes(Pos p, EjeArriba eje) {
    if (eje == EjeArriba::Y) return {p[0], -p[1], -p[2]};
    if (eje == EjeArriba::Z) return {p[0], p[2], -p[1]};
    return p;
}

// The 3D Studio file's vertices as lib3ds reads them, unmapped from its
// (x, -z, -y) to the model's axes and then to the format's; the faces over
// the file's own positions.
std::vector<Pos> Posiciones3ds(const std::string& ruta, EjeArriba eje, Leida* caras = nullptr) {
    std::unique_ptr<Lib3dsFile, void (*)(Lib3dsFile*)> f(lib3ds_file_load(ruta.c_str()),
                                                         lib3ds_file_free);
    std::vector<Pos> v;
    if (!f || !f->meshes) return v;
    const Lib3dsMesh* m = f->meshes;
    for (unsigned k = 0; k < m->points; ++k) {
        const float* p = m->pointL[k].pos;
        v.push_back(AEjes({p[0], -p[2], -p[1]}, eje));
    }
    if (caras) {
        Uniendo u{*caras, {}};
        for (unsigned k = 0; k < m->faces; ++k)
            for (int e = 0; e < 3; ++e)
                u.Esquina({m->pointL[m->faceL[k].points[e]].pos[0],
                           m->pointL[m->faceL[k].points[e]].pos[1],
                           m->pointL[m->faceL[k].points[e]].pos[2]});
    }
    return v;
}

// Each of b near one of a and each of a near one of b, within rel times the
// magnitude plus abs.
bool CasiIguales(const std::set<Pos>& a, const std::set<Pos>& b, double rel = 1e-6,
                 double abs = 0) {
    const auto cubre = [&](const std::set<Pos>& x, const std::set<Pos>& y) {
        std::vector<Pos> ys(y.begin(), y.end()); // sorted by x first
        for (const Pos& p : x) {
            const double tol = [&] {
                double m = 0;
                for (const float c : p)
                    m = std::max(m, double(std::fabs(c)));
                return rel * m + abs;
            }();
            const Pos desde{float(p[0] - tol - 1e-30), -1e38f, -1e38f};
            bool hallado = false;
            for (auto it = std::lower_bound(ys.begin(), ys.end(), desde);
                 it != ys.end() && (*it)[0] <= p[0] + tol && !hallado; ++it)
                hallado = std::fabs((*it)[1] - p[1]) <= tol && std::fabs((*it)[2] - p[2]) <= tol;
            if (!hallado) return false;
        }
        return true;
    };
    return cubre(a, b) && cubre(b, a);
}

// The grids at the 3D Studio scale (50 over the largest turned extent plus
// 0.01), mapped to the format's axes.
std::vector<Pos> PosicionesEscaladas(const Modelo& m, EjeArriba eje) {
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    const int R = int(m.TotalAnillos), P = int(m.Resolucion) + 1;
    for (int i = 0; i <= R; ++i)
        for (int j = 0; j < P; ++j) {
            const double v[3] = {m.VistaX(i, j), m.VistaY(i, j), m.VistaZ(i, j)};
            for (int k = 0; k < 3; ++k)
                lo[k] = std::min(lo[k], v[k]), hi[k] = std::max(hi[k], v[k]);
        }
    const float s = float(50 / (std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]}) + 0.01));
    // Only the largest shell, turned 30 and 15 degrees, is past the 3D Studio file's reach.
    EXPECT_EQ(s, 0.00106073089f);
    std::vector<Pos> r;
    for (int i = 0; i <= R; ++i)
        for (int j = 0; j < P; ++j) {
            const float x = float(s * m.MallaX(i, j)), y = float(s * m.MallaY(i, j)),
                        z = float(s * m.MallaZ(i, j));
            r.push_back(AEjes({x, y, z}, eje));
        }
    return r;
}

std::unique_ptr<Modelo> Regenerada(const Concha& c) {
    auto m = std::make_unique<Modelo>();
    ValoresIniciales(*m);
    PonParametros(*m, {c.D, c.W, c.T, c.S, c.Revoluciones, c.Resolucion, c.PasoAngular});
    m->GiroX = 30, m->GiroY = 15;
    RegeneraConcha(*m);
    return m;
}

struct FormatoCaso {
    const char* ext;
    FormatoMalla f;
    EjeArriba eje;
};
const FormatoCaso Formatos[] = {{"stl", FormatoMalla::Stl, EjeArriba::Z},
                                {"obj", FormatoMalla::Obj, EjeArriba::Y},
                                {"ply", FormatoMalla::Ply, EjeArriba::Z},
                                {"glb", FormatoMalla::Glb, EjeArriba::Y},
                                {"3mf", FormatoMalla::Tmf, EjeArriba::Z}};

// A 3MF file is read three ways: the libzip and XML reader (whose mesh is
// returned), lib3mf strictly, and assimp; all must agree, with the unit, the
// stem's name, ivory and one build item, in a plain ZIP dated now.
Leida Lee(const FormatoCaso& f, const std::string& ruta) {
    if (f.f != FormatoMalla::Tmf) return LeeConAssimp(ruta, f.f == FormatoMalla::Stl);
    Paquete pk;
    Leida l = Lee3mf(ruta, pk);
    const std::string tallo = std::filesystem::path(ruta).stem().string();
    EXPECT_EQ(pk.unidad, "millimeter");
    EXPECT_EQ(pk.nombre, tallo);
    EXPECT_EQ(pk.titulo, tallo);
    EXPECT_EQ(pk.color, "#FFFFF0");
    EXPECT_EQ(pk.items, 1);
    EXPECT_FALSE(pk.zip64) << ruta;
    EXPECT_GE(pk.antiguedad, -1);
    EXPECT_LT(pk.antiguedad, 120) << "entry dates";
    const Leido3mf estricto = LeeConLib3mf(ruta);
    EXPECT_EQ(estricto.error, "") << ruta;
    EXPECT_EQ(estricto.unidad, unsigned(NMR::MODELUNIT_MILLIMETER));
    EXPECT_EQ(estricto.nombre, tallo);
    EXPECT_EQ(estricto.color, 0xFFFFF0u);
    EXPECT_EQ(estricto.pos, l.pos);
    EXPECT_EQ(estricto.ind, l.ind);
    const Leida otra = LeeConAssimp(ruta, false);
    EXPECT_EQ(otra.error, "") << ruta;
    EXPECT_EQ(otra.ind.size(), l.ind.size()) << ruta;
    return l;
}

struct Caso {
    const Concha* concha;
    const FormatoCaso* formato;
    TipoMalla tipo;
};

const char* NombreTipo(TipoMalla t) {
    return t == TipoMalla::Superficie ? "surface" : t == TipoMalla::Solido ? "solid" : "wall";
}

class Lectura : public testing::TestWithParam<Caso> {};

TEST_P(Lectura, ReadsBackWhole) {
    const Caso c = GetParam();
    auto m = Regenerada(*c.concha);
    CarpetaTemporal carpeta;
    const std::string ruta = carpeta.Ruta(std::string("shell.") + c.formato->ext);
    const bool medida = std::string(c.concha->nombre) == "collapsing"; // its apex shows only so
    OpcionesExporta o{c.tipo, 0.1, medida ? 60.0 : 0.0};
    o.Pose = Postura::Erguida; // upright keeps the 3D Studio numbers
    ExportaFormato(*m, ruta, c.formato->f, o);
    const Leida l = Lee(*c.formato, ruta);
    ASSERT_EQ(l.error, "");

    const long R = long(m->TotalAnillos), P = long(m->Resolucion) + 1, Q = P - 1;
    if (c.tipo == TipoMalla::Superficie) {
        // Faces of no area (collapsed apex rings, only when placed) are left out.
        if (medida || c.formato->f == FormatoMalla::Glb) {
            EXPECT_LE(l.ind.size() / 3, std::size_t(2 * R * P));
        } else {
            EXPECT_EQ(l.ind.size() / 3, std::size_t(2 * R * P));
        }
        if (!medida) {
            // Every position is one of the 3D Studio file's, mapped; all of
            // them appear. Past its 32767 vertices, the grids scaled as it would.
            std::vector<Pos> v;
            if ((R + 1) * P <= MaxVertices3ds) {
                const std::string tds = carpeta.Ruta("shell.3ds");
                ExportaMalla(*m, tds);
                v = Posiciones3ds(tds, c.formato->eje);
            } else {
                v = PosicionesEscaladas(*m, c.formato->eje);
            }
            ASSERT_EQ(v.size(), std::size_t(R + 1) * P);
            std::set<Pos> esperadas(v.begin(), v.end()), leidas;
            for (std::size_t k = 0; k < l.pos.size(); k += 3)
                leidas.insert({l.pos[k], l.pos[k + 1], l.pos[k + 2]});
            if (c.formato->f == FormatoMalla::Glb) {
                // In metres, on the ground (y) and centred: the 3D Studio
                // numbers read as millimetres, moved by their own box.
                double lo[3] = {1e30, 1e30, 1e30}, hi[3] = {-1e30, -1e30, -1e30};
                for (const Pos& p : v)
                    for (int k = 0; k < 3; ++k)
                        lo[k] = std::min(lo[k], double(p[k])),
                        hi[k] = std::max(hi[k], double(p[k]));
                const double centro[3] = {(lo[0] + hi[0]) / 2, lo[1], (lo[2] + hi[2]) / 2};
                esperadas.clear();
                for (const Pos& p : v)
                    esperadas.insert({float((p[0] - centro[0]) / 1000),
                                      float((p[1] - centro[1]) / 1000),
                                      float((p[2] - centro[2]) / 1000)});
                EXPECT_TRUE(CasiIguales(leidas, esperadas, 1e-6, 1e-8));
            } else if (c.formato->f == FormatoMalla::Obj) {
                // assimp reads decimals to within a few ulps only (its own fast atof).
                EXPECT_TRUE(CasiIguales(leidas, esperadas));
            } else if (c.formato->f == FormatoMalla::Tmf) {
                // lib3mf writes six decimals, cut rather than rounded.
                EXPECT_TRUE(CasiIguales(leidas, esperadas, 1e-7, 1.1e-6));
            } else {
                EXPECT_TRUE(leidas == esperadas);
            }
        }
    } else {
        const Revision r = Revisa(l.pos, l.ind);
        EXPECT_TRUE(r.Cerrada()) << r.Texto();
        EXPECT_EQ(r.nulas, 0u) << r.Texto();
        EXPECT_GT(r.volumen, 0) << r.Texto();
        // Rings may be left out (the apex of a sized shell), so the count of
        // ring-sized tubes n is read off: V = n Q + 2 (the two caps' centres),
        // 2 n Q faces; a wall's inner tube runs from the second kept ring.
        const std::size_t V = l.pos.size() / 3, n = (V - 2) / Q;
        EXPECT_EQ(V, n * Q + 2);
        EXPECT_EQ(l.ind.size() / 3, 2 * n * Q);
        // Every ring stays apart when the numbers are the 3D Studio ones; a
        // .glb stands on the ground, where the apex's rings round together.
        if (!medida && c.formato->f != FormatoMalla::Glb) {
            EXPECT_EQ(n, std::size_t(c.tipo == TipoMalla::Pared ? 2 * R + 1 : R + 1));
        }
    }
    // An STL facet's normal is the right-hand normal of its corners.
    for (std::size_t t = 0; t < l.normalesCara.size(); ++t) {
        const auto P3 = [&](int k) {
            const std::size_t v = 3 * l.ind[3 * t + k];
            return std::array<double, 3>{l.pos[v], l.pos[v + 1], l.pos[v + 2]};
        };
        const auto a = P3(0), b = P3(1), d = P3(2);
        const double u[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]},
                     w[3] = {d[0] - a[0], d[1] - a[1], d[2] - a[2]};
        const double n[3] = {u[1] * w[2] - u[2] * w[1], u[2] * w[0] - u[0] * w[2],
                             u[0] * w[1] - u[1] * w[0]};
        const double ln = std::hypot(n[0], n[1], n[2]);
        if (ln < 1e-9) continue;
        const auto& f = l.normalesCara[t];
        ASSERT_GT((n[0] * f[0] + n[1] * f[1] + n[2] * f[2]) / ln, 0.99) << "facet " << t;
    }
}

std::vector<Caso> Casos() {
    std::vector<Caso> v;
    for (const Concha& c : Conchas)
        for (const FormatoCaso& f : Formatos)
            for (const TipoMalla t : {TipoMalla::Superficie, TipoMalla::Solido, TipoMalla::Pared})
                v.push_back({&c, &f, t});
    return v;
}

INSTANTIATE_TEST_SUITE_P(Formatos, Lectura, testing::ValuesIn(Casos()),
                         [](const testing::TestParamInfo<Caso>& i) {
                             return std::string(i.param.concha->nombre) + "_" +
                                    i.param.formato->ext + "_" + NombreTipo(i.param.tipo);
                         });

// The greatest distance between two of the points, by brute force.
double LargoDePuntos(const std::vector<float>& pos) {
    double mayor = 0;
    for (std::size_t a = 0; a < pos.size(); a += 3)
        for (std::size_t b = a + 3; b < pos.size(); b += 3)
            mayor =
                std::max(mayor, std::hypot(double(pos[a]) - pos[b], double(pos[a + 1]) - pos[b + 1],
                                           double(pos[a + 2]) - pos[b + 2]));
    return mayor;
}

// --size: the greatest length, whatever the pose, the lowest point on the
// ground, the box centred on the vertical axis; a .glb in metres. The
// vertices lie on the smooth surface, so they span a little less than it
// does (the rings are polygons inscribed in its sections), never more; every
// side of the box is shorter still.
TEST(ExportaFormato, SizePutsTheShellOnTheGround) {
    auto m = Regenerada(Conchas[1]);
    CarpetaTemporal carpeta;
    for (const FormatoCaso& f : Formatos)
        for (const Postura pose : {Postura::Erguida, Postura::Tumbada}) {
            const std::string ruta = carpeta.Ruta(std::string("sized.") + f.ext);
            OpcionesExporta o{TipoMalla::Pared, 0.2, 80};
            o.Pose = pose;
            ExportaFormato(*m, ruta, f.f, o);
            const Leida l = Lee(f, ruta);
            ASSERT_EQ(l.error, "") << f.ext;
            const double unidad = f.f == FormatoMalla::Glb ? 0.001 : 1;
            double lo[3] = {1e30, 1e30, 1e30}, hi[3] = {-1e30, -1e30, -1e30};
            for (std::size_t k = 0; k < l.pos.size(); ++k)
                lo[k % 3] = std::min(lo[k % 3], double(l.pos[k])),
                       hi[k % 3] = std::max(hi[k % 3], double(l.pos[k]));
            const int arriba = f.eje == EjeArriba::Y ? 1 : 2;
            EXPECT_EQ(lo[arriba], 0) << f.ext;
            const double largo = LargoDePuntos(l.pos) / unidad;
            EXPECT_LE(largo, 80 * (1 + 1e-6)) << f.ext;
            // Each ring a 16-gon inscribed in its section.
            EXPECT_GE(largo, 80 * std::cos(std::acos(-1) / 16)) << f.ext;
            EXPECT_LE(std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]}) / unidad, largo)
                << f.ext;
            for (int k = 0; k < 3; ++k) {
                if (k != arriba) {
                    EXPECT_NEAR(lo[k] + hi[k], 0, 1e-4 * unidad) << f.ext << " axis " << k;
                }
            }
        }
}

// The open surface's rims, from the edges that only one face uses: the mean
// height (along axis arriba) of the longest rim (the aperture) and of all the
// others (the apex ring, and holes where faces of no area were left out).
std::pair<double, double> AlturasDeBordes(const Leida& l, int arriba) {
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> usos;
    for (std::size_t t = 0; t < l.ind.size(); t += 3)
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t a = l.ind[t + k], b = l.ind[t + (k + 1) % 3];
            ++usos[{std::min(a, b), std::max(a, b)}];
        }
    // Rims joined into loops through their shared vertices (union-find).
    std::vector<std::uint32_t> padre(l.pos.size() / 3);
    for (std::uint32_t v = 0; v < padre.size(); ++v)
        padre[v] = v;
    const auto raiz = [&](std::uint32_t v) {
        while (padre[v] != v)
            v = padre[v] = padre[padre[v]];
        return v;
    };
    std::vector<std::pair<std::uint32_t, std::uint32_t>> borde;
    for (const auto& [e, n] : usos)
        if (n == 1) borde.push_back(e), padre[raiz(e.first)] = raiz(e.second);
    std::map<std::uint32_t, double> largos;
    for (const auto& [a, b] : borde)
        largos[raiz(a)] +=
            std::hypot(l.pos[3 * a] - l.pos[3 * b], l.pos[3 * a + 1] - l.pos[3 * b + 1],
                       l.pos[3 * a + 2] - l.pos[3 * b + 2]);
    EXPECT_GE(largos.size(), 2u);
    if (largos.size() < 2) return {0, 0};
    std::uint32_t abertura = largos.begin()->first;
    for (const auto& [r, largo] : largos)
        if (largo > largos[abertura]) abertura = r;
    double suma[2] = {0, 0}, cuenta[2] = {0, 0};
    std::set<std::uint32_t> contados;
    for (const auto& [a, b] : borde)
        for (const std::uint32_t v : {a, b})
            if (contados.insert(v).second) {
                const int k = raiz(v) == abertura ? 1 : 0;
                suma[k] += l.pos[3 * v + arriba], cuenta[k] += 1;
            }
    return {suma[0] / cuenta[0], suma[1] / cuenta[1]};
}

// Up is the picture's up: the apex ring of a whelk stands above its aperture
// ring in every format but .3ds, along the format's own up axis.
TEST(ExportaFormato, TheApexStandsAboveTheAperture) {
    auto m = Regenerada(Conchas[1]);
    CarpetaTemporal carpeta;
    for (const FormatoCaso& f : Formatos)
        for (const double mm : {0.0, 60.0}) {
            const std::string ruta = carpeta.Ruta(std::string("up.") + f.ext);
            ExportaFormato(*m, ruta, f.f, {TipoMalla::Superficie, 0.1, mm});
            const Leida l = Lee(f, ruta);
            ASSERT_EQ(l.error, "") << f.ext;
            const auto [apice, abertura] = AlturasDeBordes(l, f.eje == EjeArriba::Z ? 2 : 1);
            EXPECT_GT(apice, abertura + 1e-3) << f.ext << " " << mm << " mm";
        }
}

// Collapsed apex rings make faces of no area on the surface. Every format
// but .3ds leaves them out, so those in millimetres count the same faces (an
// STL reader drops them anyway); the .3ds keeps all 2 R (Q + 1).
TEST(ExportaFormato, SurfacesLeaveOutFacesOfNoAreaButIn3ds) {
    auto m = Regenerada(Conchas[2]);
    CarpetaTemporal carpeta;
    const std::size_t R = std::size_t(m->TotalAnillos), P = std::size_t(m->Resolucion) + 1;
    std::set<std::size_t> cuentas;
    for (const FormatoCaso& f : Formatos) {
        const std::string ruta = carpeta.Ruta(std::string("flat.") + f.ext);
        ExportaFormato(*m, ruta, f.f, {TipoMalla::Superficie, 0.1, 60});
        const Leida l = Lee(f, ruta);
        ASSERT_EQ(l.error, "") << f.ext;
        EXPECT_EQ(Revisa(l.pos, l.ind).nulas, 0u) << f.ext;
        // A .glb is in metres, where other faces round to nothing.
        if (f.f != FormatoMalla::Glb) cuentas.insert(l.ind.size() / 3);
    }
    ASSERT_EQ(cuentas.size(), 1u);
    EXPECT_LT(*cuentas.begin(), 2 * R * P); // some were left out
    ExportaFormato(*m, carpeta.Ruta("flat.3ds"), FormatoMalla::Tds,
                   {TipoMalla::Superficie, 0.1, 60});
    std::unique_ptr<Lib3dsFile, void (*)(Lib3dsFile*)> tds(
        lib3ds_file_load(carpeta.Ruta("flat.3ds").c_str()), lib3ds_file_free);
    ASSERT_TRUE(tds && tds->meshes);
    EXPECT_EQ(std::size_t(tds->meshes->faces), 2 * R * P);
}

// Each writer's bytes for one tetrahedron named "tiny" in #336699, by hand:
// its four faces' right-hand normals are -z, -y, -x and (1, 1, 1) / sqrt 3.
TEST(Escritores, WriteTheseBytesForATinyMesh) {
    MallaTriangulos t;
    t.Posiciones = {0, 0, 0, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    t.Normales = {0, 0, 1, 1, 0, 0, 0, 1, 0, 0, 0, 1};
    t.Indices = {0, 2, 1, 0, 1, 3, 0, 3, 2, 1, 2, 3};
    Objeto o;
    o.Nombre = "tiny";
    o.Color = 0x336699;
    o.ColorDado = true;
    const auto Bytes = [&](auto escribe) {
        std::ostringstream s(std::ios::binary);
        escribe(s, t, o);
        return std::move(s).str();
    };
    const auto F32 = [](std::string& b, float v) {
        std::uint32_t u;
        std::memcpy(&u, &v, 4);
        for (int k = 0; k < 4; ++k)
            b += char(u >> (8 * k));
    };
    const auto U32 = [](std::string& b, std::uint32_t u) {
        for (int k = 0; k < 4; ++k)
            b += char(u >> (8 * k));
    };

    std::string stl = "Conchwright tiny";
    stl.resize(80, ' ');
    U32(stl, 4);
    const float r3 = 0.57735026f;
    const float facetas[4][12] = {{0, 0, -1, 0, 0, 0, 0, 1, 0, 1, 0, 0},
                                  {0, -1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1},
                                  {-1, 0, 0, 0, 0, 0, 0, 0, 1, 0, 1, 0},
                                  {r3, r3, r3, 1, 0, 0, 0, 1, 0, 0, 0, 1}};
    for (const auto& f : facetas) {
        for (const float v : f)
            F32(stl, v);
        stl += std::string(2, '\0');
    }
    EXPECT_EQ(Bytes(EscribeStl), stl);

    EXPECT_EQ(Bytes(EscribeObj), "# Conchwright\no tiny\nv 0 0 0\nv 1 0 0\nv 0 1 0\nv 0 0 1\n"
                                 "f 1 3 2\nf 1 2 4\nf 1 4 3\nf 2 3 4\n");

    std::string ply = "ply\nformat binary_little_endian 1.0\ncomment Conchwright tiny\n"
                      "element vertex 4\nproperty float x\nproperty float y\nproperty float z\n"
                      "property uchar red\nproperty uchar green\nproperty uchar blue\n"
                      "element face 4\nproperty list uchar int vertex_indices\nend_header\n";
    for (int v = 0; v < 4; ++v) {
        for (int e = 0; e < 3; ++e)
            F32(ply, v == e + 1 ? 1.0f : 0.0f);
        ply += "\x33\x66\x99";
    }
    for (int f = 0; f < 4; ++f) {
        ply += char(3);
        for (int k = 0; k < 3; ++k)
            U32(ply, t.Indices[std::size_t(3 * f + k)]);
    }
    EXPECT_EQ(Bytes(EscribePly), ply);

    // The colour in linear light: ((c / 255 + 0.055) / 1.055)^2.4 for 0x33, 0x66, 0x99.
    const std::string json =
        R"({"accessors":[{"bufferView":0,"componentType":5126,"count":4,"max":[1.0,1.0,1.0],)"
        R"("min":[0.0,0.0,0.0],"type":"VEC3"},{"bufferView":1,"componentType":5126,"count":4,)"
        R"("type":"VEC3"},{"bufferView":2,"componentType":5125,"count":12,"type":"SCALAR"}],)"
        R"("asset":{"generator":"Conchwright","version":"2.0"},"bufferViews":[{"buffer":0,)"
        R"("byteLength":48,"target":34962},{"buffer":0,"byteLength":48,"byteOffset":48,)"
        R"("target":34962},{"buffer":0,"byteLength":48,"byteOffset":96,"target":34963}],)"
        R"("buffers":[{"byteLength":144}],"materials":[{"name":"tiny","pbrMetallicRoughness":)"
        R"({"baseColorFactor":[0.033104766570885055,0.13286832155381798,0.31854677812509186,)"
        R"(1.0],"metallicFactor":0.0,"roughnessFactor":0.5}}],"meshes":[{"name":"tiny",)"
        R"("primitives":[{"attributes":{"NORMAL":1,"POSITION":0},"indices":2,"material":0,)"
        R"("mode":4}]}],"nodes":[{"mesh":0,"name":"tiny"}],"scene":0,"scenes":[{"nodes":[0]}]})";
    const std::string glb = Bytes(EscribeGlb);
    ASSERT_GE(glb.size(), 20u);
    std::uint32_t largo = 0;
    std::memcpy(&largo, glb.data() + 12, 4);
    EXPECT_EQ(glb.substr(0, 4), "glTF");
    EXPECT_EQ(largo % 4, 0u);
    EXPECT_EQ(glb.substr(16, 4), "JSON");
    std::string trozo = glb.substr(20, largo);
    while (!trozo.empty() && trozo.back() == ' ')
        trozo.pop_back(); // padded to four bytes with spaces
    EXPECT_EQ(trozo, json);
}

// Whorls that touch at the coiling axis meet in points that round together;
// read back and joined by position they must still close, with no two
// vertices pinched into one (the Euler characteristic of a sphere, 2, as both
// close at the apex), also on a print of a metre.
TEST(ExportaFormato, TouchingWhorlsCloseAtEverySize) {
    auto m = Regenerada({"touching", 0, 3, 0, 1.2f, 3, 20, 10});
    CarpetaTemporal carpeta;
    for (const double mm : {60.0, 1000.0})
        for (const FormatoCaso* f : {&Formatos[0], &Formatos[4]})
            for (const TipoMalla tipo : {TipoMalla::Solido, TipoMalla::Pared}) {
                const std::string ruta = carpeta.Ruta(std::string("touching.") + f->ext);
                ExportaFormato(*m, ruta, f->f, {tipo, 0.1, mm});
                const Leida l = Lee(*f, ruta);
                ASSERT_EQ(l.error, "") << ruta;
                const Revision r = Revisa(l.pos, l.ind);
                EXPECT_TRUE(r.Cerrada()) << mm << " " << ruta << ": " << r.Texto();
                EXPECT_EQ(r.nulas, 0u) << mm << " " << ruta << ": " << r.Texto();
                const long euler =
                    long(l.pos.size() / 3) - long(r.aristas) + long(l.ind.size() / 3);
                EXPECT_EQ(euler, 2) << mm << " " << ruta;
                // 3MF keeps its indices; a reader that joins by position must find as many.
                std::set<Pos> distintas;
                for (std::size_t k = 0; k < l.pos.size(); k += 3)
                    distintas.insert({l.pos[k], l.pos[k + 1], l.pos[k + 2]});
                EXPECT_EQ(distintas.size(), l.pos.size() / 3) << mm << " " << ruta;
            }
}

// A plain .3ds is the same bytes as before; a solid one is closed in lib3ds.
TEST(ExportaFormato, ThreeDStudioSurfaceUnchangedAndSolidClosed) {
    auto m = Regenerada(Conchas[0]);
    CarpetaTemporal carpeta;
    ExportaMalla(*m, carpeta.Ruta("old.3ds"));
    ExportaFormato(*m, carpeta.Ruta("new.3ds"), FormatoMalla::Tds, {});
    EXPECT_EQ(LeeArchivo(carpeta.Ruta("new.3ds")), LeeArchivo(carpeta.Ruta("old.3ds")));
    for (const TipoMalla t : {TipoMalla::Solido, TipoMalla::Pared}) {
        const std::string ruta = carpeta.Ruta(std::string(NombreTipo(t)) + ".3ds");
        ExportaFormato(*m, ruta, FormatoMalla::Tds, {t, 0.1, 0});
        Leida l;
        const std::vector<Pos> v = Posiciones3ds(ruta, EjeArriba::Y, &l);
        ASSERT_FALSE(v.empty());
        const Revision r = Revisa(l.pos, l.ind);
        EXPECT_TRUE(r.Cerrada()) << r.Texto();
        EXPECT_GT(r.volumen, 0) << r.Texto();
    }
    // The largest shell goes past 32767 vertices: refused, nothing written.
    auto mayor = Regenerada(Conchas[3]);
    const auto e = Falla([&] {
        ExportaFormato(*mayor, carpeta.Ruta("big.3ds"), FormatoMalla::Tds,
                       {TipoMalla::Solido, 0.1, 0});
    });
    EXPECT_NE(std::string(e.what()).find("32767"), std::string::npos) << e.what();
    EXPECT_FALSE(std::filesystem::exists(carpeta.Ruta("big.3ds")));
}

TEST(FormatoDe, KnowsTheSixExtensionsOnly) {
    const std::pair<const char*, std::optional<FormatoMalla>> casos[] = {
        {"a.3ds", FormatoMalla::Tds}, {"a.stl", FormatoMalla::Stl}, {"b/a.OBJ", FormatoMalla::Obj},
        {"a.Ply", FormatoMalla::Ply}, {"a.glb", FormatoMalla::Glb}, {"a.3mf", FormatoMalla::Tmf},
        {"a.gltf", std::nullopt},     {"a.stl.bak", std::nullopt},  {"stl", std::nullopt},
        {"a", std::nullopt},          {"a.", std::nullopt},         {".3mf/a", std::nullopt},
    };
    for (const auto& [ruta, f] : casos)
        EXPECT_EQ(FormatoDe(ruta), f) << ruta;
}

// A refused mesh or a failed write leaves no file, and an earlier one intact.
TEST(ExportaFormato, FailuresKeepTheEarlierFile) {
    CarpetaTemporal carpeta;
    Concha fraccion = Conchas[0];
    fraccion.Resolucion = 15.5f;
    auto m = Regenerada(fraccion);
    auto grande = Regenerada(Conchas[3]);
    for (const FormatoCaso& f : Formatos) {
        const std::string ruta = carpeta.Ruta(std::string("keep.") + f.ext);
        EscribeArchivo(ruta, "earlier");
        EXPECT_THROW(ExportaFormato(*m, ruta, f.f, {TipoMalla::Solido, 0.1, 0}), ErrorMalla);
        EXPECT_THROW(ExportaFormato(*m, ruta, f.f, {TipoMalla::Pared, 1.0, 0}), ErrorMalla);
        {
            LimiteTamano limite(4096);
            Falla([&] { ExportaFormato(*grande, ruta, f.f, {TipoMalla::Solido, 0.1, 0}); });
        }
        EXPECT_EQ(LeeArchivo(ruta), "earlier") << f.ext;
        EXPECT_EQ(carpeta.Nombres().size(), 1u) << f.ext;
        std::filesystem::remove(ruta);
    }
}

// What a slicer's first layer prints: the section of a closed mesh by the
// plane z = h, as the area of its outline and the outline's points. Each
// face that the plane cuts gives a segment from where its boundary rises
// through h to where it falls back; their shoelace sum is the area.
struct Seccion {
    double area = 0;
    std::vector<std::array<double, 2>> puntos;
};

Seccion Corta(const Leida& l, double h) {
    Seccion s;
    const auto P = [&](std::uint32_t v) {
        return std::array<double, 3>{l.pos[3 * v], l.pos[3 * v + 1], l.pos[3 * v + 2]};
    };
    for (std::size_t t = 0; t < l.ind.size(); t += 3) {
        std::array<double, 2> sube{}, baja{};
        int cortes = 0;
        for (int k = 0; k < 3; ++k) {
            const auto a = P(l.ind[t + k]), b = P(l.ind[t + (k + 1) % 3]);
            if ((a[2] > h) == (b[2] > h)) continue;
            const double u = (h - a[2]) / (b[2] - a[2]);
            const std::array<double, 2> x{a[0] + u * (b[0] - a[0]), a[1] + u * (b[1] - a[1])};
            (b[2] > h ? sube : baja) = x;
            ++cortes;
        }
        if (cortes != 2) continue;
        s.area += (baja[0] * sube[1] - sube[0] * baja[1]) / 2;
        s.puntos.push_back(sube);
    }
    s.area = std::fabs(s.area);
    return s;
}

// The centre of volume of a closed mesh, from its tetrahedra to the origin.
std::array<double, 3> CentroDe(const Leida& l) {
    std::array<double, 3> c{0, 0, 0};
    double v = 0;
    for (std::size_t t = 0; t < l.ind.size(); t += 3) {
        double p[3][3];
        for (int k = 0; k < 3; ++k)
            for (int e = 0; e < 3; ++e)
                p[k][e] = l.pos[3 * l.ind[t + k] + e];
        const double w = p[0][0] * (p[1][1] * p[2][2] - p[1][2] * p[2][1]) -
                         p[0][1] * (p[1][0] * p[2][2] - p[1][2] * p[2][0]) +
                         p[0][2] * (p[1][0] * p[2][1] - p[1][1] * p[2][0]);
        v += w;
        for (int e = 0; e < 3; ++e)
            c[e] += w * (p[0][e] + p[1][e] + p[2][e]) / 4;
    }
    for (double& x : c)
        x /= v;
    return c;
}

// Whether q lies inside the convex hull of the points (Andrew's monotone chain).
bool DentroDelCasco(std::vector<std::array<double, 2>> p, std::array<double, 2> q) {
    std::sort(p.begin(), p.end());
    const auto giro = [](auto o, auto a, auto b) {
        return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
    };
    std::vector<std::array<double, 2>> h(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && giro(h[k - 2], h[k - 1], p[i]) <= 0)
            --k;
        h[k++] = p[i];
    }
    for (std::size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && giro(h[k - 2], h[k - 1], p[i]) <= 0)
            --k;
        h[k++] = p[i];
    }
    if (k < 4) return false;
    for (std::size_t i = 0; i + 1 < k; ++i)
        if (giro(h[i], h[i + 1], q) < 0) return false;
    return true;
}

// The shortest edge of a mesh.
double AristaMenor(const Leida& l) {
    double menor = 1e300;
    for (std::size_t t = 0; t < l.ind.size(); t += 3)
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t a = l.ind[t + k], b = l.ind[t + (k + 1) % 3];
            menor = std::min(menor, std::hypot(double(l.pos[3 * a]) - l.pos[3 * b],
                                               l.pos[3 * a + 1] - l.pos[3 * b + 1],
                                               l.pos[3 * a + 2] - l.pos[3 * b + 2]));
        }
    return menor;
}

// Every example prints: a solid STL and a walled 3MF at 60 mm, each closed
// and 2-manifold with a positive volume, of genus 0, resting flat: the first
// layer (0.2 mm above the bed) has at least 5 mm^2 and the centre of volume
// stands over it; no edge is shorter than 0.4 mm / 8 (the default finest
// detail; a float's rounding of 60 mm allowed).
TEST(ExportaFormato, EveryExamplePrints) {
    CarpetaTemporal carpeta;
    int vistos = 0;
    for (const auto& e : std::filesystem::directory_iterator(CONCHA_EJEMPLOS)) {
        if (e.path().extension() != ".vel") continue;
        ++vistos;
        auto m = std::make_unique<Modelo>();
        ValoresIniciales(*m);
        PonParametros(*m, CargaParametros(e.path().string()));
        RegeneraConcha(*m);
        const std::string nombre = e.path().stem().string();
        const std::pair<const FormatoCaso*, OpcionesExporta> salidas[] = {
            {&Formatos[0], {TipoMalla::Solido, 0.1, 60}},
            {&Formatos[4], {TipoMalla::Pared, 0.1, 60}}};
        for (const auto& [f, o] : salidas) {
            const std::string ruta = carpeta.Ruta(nombre + "." + f->ext);
            ExportaFormato(*m, ruta, f->f, o);
            const Leida l = Lee(*f, ruta);
            ASSERT_EQ(l.error, "") << ruta;
            const Revision r = Revisa(l.pos, l.ind);
            EXPECT_TRUE(r.Cerrada()) << ruta << ": " << r.Texto();
            EXPECT_EQ(r.nulas, 0u) << ruta << ": " << r.Texto();
            EXPECT_GT(r.volumen, 0) << ruta << ": " << r.Texto();
            EXPECT_EQ(long(l.pos.size() / 3) - long(r.aristas) + long(l.ind.size() / 3), 2) << ruta;
            // A solid rests flat on a base of 25 mm², whose pressing may halve
            // an edge beside it.
            const bool solido = o.Tipo == TipoMalla::Solido;
            EXPECT_GE(AristaMenor(l), 0.4 / (solido ? 16 : 8) - 1e-5) << ruta;
            const Seccion s = Corta(l, 0.2);
            const auto g = CentroDe(l);
            EXPECT_GE(s.area, 5) << ruta;
            if (solido) {
                EXPECT_GE(Corta(l, 0.1).area, 25) << ruta;
            }
            EXPECT_TRUE(DentroDelCasco(s.puntos, {g[0], g[1]})) << ruta;
        }
    }
    EXPECT_GT(vistos, 0) << "no example found in " << CONCHA_EJEMPLOS;
}

// An OBJ with a colour names a .mtl beside it, which assimp follows to the
// material: its diffuse colour is the one asked, under the object's name.
TEST(ExportaFormato, AColouredObjCarriesItsMaterial) {
    auto m = Regenerada(Conchas[1]);
    CarpetaTemporal carpeta;
    OpcionesExporta o{TipoMalla::Solido, 0.1, 60};
    o.Color = 0xF5DEB3; // wheat
    const std::string ruta = carpeta.Ruta("trigo.obj");
    ExportaFormato(*m, ruta, FormatoMalla::Obj, o);
    ASSERT_TRUE(std::filesystem::exists(carpeta.Ruta("trigo.mtl")));
    Assimp::Importer imp;
    const aiScene* s = imp.ReadFile(ruta, aiProcess_ValidateDataStructure);
    ASSERT_NE(s, nullptr) << imp.GetErrorString();
    ASSERT_EQ(s->mNumMeshes, 1u);
    const aiMaterial* mat = s->mMaterials[s->mMeshes[0]->mMaterialIndex];
    aiColor3D kd;
    ASSERT_EQ(mat->Get(AI_MATKEY_COLOR_DIFFUSE, kd), aiReturn_SUCCESS);
    EXPECT_NEAR(kd.r, 0xF5 / 255.0, 1e-6);
    EXPECT_NEAR(kd.g, 0xDE / 255.0, 1e-6);
    EXPECT_NEAR(kd.b, 0xB3 / 255.0, 1e-6);
    aiString nombre;
    mat->Get(AI_MATKEY_NAME, nombre);
    EXPECT_STREQ(nombre.C_Str(), "trigo");
    // Without a colour, no .mtl and no line naming one.
    ExportaFormato(*m, carpeta.Ruta("llano.obj"), FormatoMalla::Obj, {TipoMalla::Solido, 0.1, 60});
    EXPECT_FALSE(std::filesystem::exists(carpeta.Ruta("llano.mtl")));
}

} // namespace
