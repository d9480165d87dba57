// ---------------------------------------------------------------------------
// A pattern's vertex colours in PLY, OBJ and glb, read back by assimp, and
// 3MF's colour group, read back by lib3mf: each vertex of the surface refined
// to the pattern's cells shows the colour of its growth time, solved by hand.
// ---------------------------------------------------------------------------
#include "ayuda_archivos.h"
#include "lee_3mf.h"
#include "mallas.h"
#include "patron_trabajo.h"
#include "prepara.h"
#include "regenera.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <memory>
#include <utility>

namespace {

using Rgb = std::array<int, 3>;

// Nothing made and nothing spread: the activator only decays, so after ring
// i (steps s each) it is a0 (1 - r)^(s (i + 1)), mapped from the ground
// (0, 0, 0) to the pigment (200, 100, 250) as a / scale.
Patron Decae() {
    Patron p;
    p.produccion = 0, p.decaeB = 0, p.difusionA = 0, p.difusionB = 0, p.fluctuacion = 0;
    p.decaeA = 0.05, p.iteraciones = 2, p.inicioA = 1.5, p.escala = 1.5;
    p.fondo = {0, 0, 0}, p.pigmento = {200, 100, 250};
    return p;
}

// Ring i of 19 (0..18) at pattern row t = i (rows - 1) / 18; between two
// rows the activator is the linear mix of theirs.
Rgb ColorDeAnillo(const Patron& p, int i) {
    const double t = double(i) * (p.filas - 1) / 18;
    const int k = int(std::floor(t));
    const double f = t - k;
    const auto fila = [&](int r) {
        return p.inicioA * std::pow(1 - p.decaeA, p.iteraciones * (r + 1));
    };
    const double a = f > 0 ? (1 - f) * fila(k) + f * fila(k + 1) : fila(k);
    const double c = std::min(1.0, a / p.escala);
    return {int(std::lround(200 * c)), int(std::lround(100 * c)), int(std::lround(250 * c))};
}

// The ring of the vertex nearest (x, y, z) and its distance, from the refined
// surface's ring-major order: 19 rings of 12 PartesPunto + 1 points (the
// pattern has a row for each ring or fewer, so no ring is split).
std::pair<int, double> AnilloCercano(const MallaTriangulos& malla, double x, double y, double z) {
    double mejor = 1e300;
    int r = -1;
    const std::size_t puntos = 12 * std::size_t(malla.PartesPunto) + 1;
    for (std::size_t v = 0; v < malla.Vertices(); ++v) {
        const double dx = x - malla.Posiciones[3 * v], dy = y - malla.Posiciones[3 * v + 1],
                     dz = z - malla.Posiciones[3 * v + 2];
        if (dx * dx + dy * dy + dz * dz < mejor)
            mejor = dx * dx + dy * dy + dz * dz, r = int(v / puntos);
    }
    return {r, std::sqrt(mejor)};
}

// A shell of one revolution, 19 rings of 13 points, with the Decae pattern of
// `filas` rows over its rings, 240 cells round the edge: 20 points a step.
struct ConchaDecae {
    Patron p = Decae();
    std::unique_ptr<Modelo> m = std::make_unique<Modelo>();
    OpcionesExporta e;
    explicit ConchaDecae(int filas, TipoMalla tipo = TipoMalla::Superficie) {
        Descripcion d = DescripcionInicial(); // 1 revolution of 18 rings: rings 0..18
        d.Resolucion = 12;
        p.filas = filas;
        d.patron = p;
        PreparaConcha(d, {0, 0, 0}, *m);
        RegeneraConcha(*m, d.modelo);
        e.Tipo = tipo;
        e.Colorea = ColoreaConPatron(d, *m, tipo);
    }
};

// The colour a closed mesh's vertex v should show: its outer ring's (12
// points a ring from vertex 0, AnillosExteriores naming each one's ring),
// else the ground, black, for the caps and a wall's inner tube.
Rgb ColorCerrado(const MallaTriangulos& malla, const Patron& p, std::size_t v) {
    return v < 12 * malla.AnillosExteriores.size()
               ? ColorDeAnillo(p, malla.AnillosExteriores[v / 12])
               : Rgb{0, 0, 0};
}

std::size_t VerticeCercano(const MallaTriangulos& malla, double x, double y, double z,
                           double& lejos) {
    double mejor = 1e300;
    std::size_t r = 0;
    for (std::size_t v = 0; v < malla.Vertices(); ++v) {
        const double dx = x - malla.Posiciones[3 * v], dy = y - malla.Posiciones[3 * v + 1],
                     dz = z - malla.Posiciones[3 * v + 2];
        if (dx * dx + dy * dy + dz * dz < mejor) mejor = dx * dx + dy * dy + dz * dz, r = v;
    }
    lejos = std::sqrt(mejor);
    return r;
}

// glTF's vertex colours are linear; the others' sRGB as written.
int Canal(FormatoMalla f, float x) {
    const double s = f != FormatoMalla::Glb ? x
                     : x <= 0.0031308       ? 12.92 * x
                                            : 1.055 * std::pow(x, 1 / 2.4) - 0.055;
    return int(std::lround(s * 255));
}

} // namespace

TEST(ColoresDePatron, Lib3mfReadsEachCornerTheColourOfItsRing) {
    ConchaDecae c(19); // one row a ring
    MallaTriangulos malla;
    ConstruyeMallaDe(*c.m, FormatoMalla::Tmf, c.e, malla);
    ASSERT_EQ(malla.PartesAnillo, 1);
    ASSERT_EQ(malla.PartesPunto, 20);
    ASSERT_EQ(malla.Vertices(), 19u * 241u);
    CarpetaTemporal carpeta;
    const std::string ruta = carpeta.Ruta("c.3mf");
    {
        std::ofstream out(ruta, std::ios::binary);
        EscribeFormato(out, malla, FormatoMalla::Tmf, Objeto{});
    }
    const Leido3mf l = LeeConLib3mf(ruta);
    ASSERT_EQ(l.error, "");
    ASSERT_EQ(l.esquinas.size(), l.ind.size());
    ASSERT_EQ(l.ind.size(), malla.Indices.size());
    for (std::size_t k = 0; k < l.ind.size(); ++k) {
        const float* q = &l.pos[3 * std::size_t(l.ind[k])];
        const auto [anillo, lejos] = AnilloCercano(malla, q[0], q[1], q[2]);
        ASSERT_LT(lejos, 1e-4) << "corner " << k;
        const Rgb esperado = ColorDeAnillo(c.p, anillo);
        const std::uint32_t leido = l.esquinas[k];
        const Rgb canales{int(leido >> 16), int((leido >> 8) & 0xFF), int(leido & 0xFF)};
        for (int e = 0; e < 3; ++e)
            ASSERT_NEAR(canales[std::size_t(e)], esperado[std::size_t(e)], 1) << "ring " << anillo;
    }
}

TEST(ColoresDePatron, AssimpReadsEachVertexTheColourOfItsRing) {
    ConchaDecae concha(10); // odd rings half way between two rows
    ASSERT_EQ(ColorDeAnillo(concha.p, 3)[0],
              int(std::lround(200 * (std::pow(0.95, 4) + std::pow(0.95, 6)) / 2)));
    const Patron& p = concha.p;
    CarpetaTemporal carpeta;
    for (FormatoMalla f : {FormatoMalla::Ply, FormatoMalla::Obj, FormatoMalla::Glb}) {
        MallaTriangulos malla;
        ConstruyeMallaDe(*concha.m, f, concha.e, malla);
        // The vertex nearest a position read: assimp's OBJ numbers are not
        // always the nearest float.
        const auto anillo = [&](const aiVector3D& q) {
            return AnilloCercano(malla, q.x, q.y, q.z);
        };
        const std::string ruta = carpeta.Ruta(std::string("c.") + std::string(ExtensionDe(f)));
        {
            std::ofstream out(ruta, std::ios::binary);
            EscribeFormato(out, malla, f, Objeto{});
        }
        Assimp::Importer imp;
        const aiScene* s = imp.ReadFile(ruta, aiProcess_ValidateDataStructure);
        ASSERT_TRUE(s) << imp.GetErrorString();
        int vistos = 0;
        for (unsigned k = 0; k < s->mNumMeshes; ++k) {
            const aiMesh* am = s->mMeshes[k];
            ASSERT_TRUE(am->HasVertexColors(0)) << ExtensionDe(f);
            for (unsigned v = 0; v < am->mNumVertices; ++v) {
                const auto [enAnillo, lejos] = anillo(am->mVertices[v]);
                ASSERT_LT(lejos, 1e-4) << ExtensionDe(f) << " vertex " << v;
                const aiColor4D& c = am->mColors[0][v];
                // glTF's vertex colours are linear; the others' sRGB as written.
                const auto canal = [&](float x) {
                    const double s = f != FormatoMalla::Glb ? x
                                     : x <= 0.0031308       ? 12.92 * x
                                                            : 1.055 * std::pow(x, 1 / 2.4) - 0.055;
                    return int(std::lround(s * 255));
                };
                const Rgb leido{canal(c.r), canal(c.g), canal(c.b)};
                // Within one level: the pattern stores its levels as singles. A
                // ring's neighbours differ by some twenty.
                const Rgb esperado = ColorDeAnillo(p, enAnillo);
                for (int e = 0; e < 3; ++e)
                    ASSERT_NEAR(leido[std::size_t(e)], esperado[std::size_t(e)], 1)
                        << ExtensionDe(f) << " ring " << enAnillo;
                ++vistos;
            }
        }
        EXPECT_GE(vistos, int(malla.Vertices()) - 12) << ExtensionDe(f); // the apex may weld
        // The rings do differ: the first is darker than the last.
        EXPECT_NE(ColorDeAnillo(p, 0), ColorDeAnillo(p, 18));
    }
}

// A solid and a wall carry the pattern on their outer rings and the ground on
// their caps and inner tube, as every reader reads them.
TEST(ColoresDePatron, SolidsAndWallsCarryThePatternOutsideAndTheGroundElsewhere) {
    CarpetaTemporal carpeta;
    for (TipoMalla tipo : {TipoMalla::Solido, TipoMalla::Pared}) {
        ConchaDecae concha(19, tipo);
        for (FormatoMalla f :
             {FormatoMalla::Ply, FormatoMalla::Obj, FormatoMalla::Glb, FormatoMalla::Tmf}) {
            SCOPED_TRACE(std::string(ExtensionDe(f)) +
                         (tipo == TipoMalla::Solido ? " solid" : " wall"));
            MallaTriangulos malla;
            ConstruyeMallaDe(*concha.m, f, concha.e, malla);
            ASSERT_GE(malla.AnillosExteriores.size(), 10u);
            const std::string ruta = carpeta.Ruta(std::string("c.") + std::string(ExtensionDe(f)));
            {
                std::ofstream out(ruta, std::ios::binary);
                EscribeFormato(out, malla, f, Objeto{});
            }
            std::vector<std::pair<std::array<float, 3>, Rgb>> leidos;
            if (f == FormatoMalla::Tmf) {
                const Leido3mf l = LeeConLib3mf(ruta);
                ASSERT_EQ(l.error, "");
                ASSERT_EQ(l.esquinas.size(), l.ind.size());
                for (std::size_t k = 0; k < l.ind.size(); ++k) {
                    const float* q = &l.pos[3 * std::size_t(l.ind[k])];
                    const std::uint32_t c = l.esquinas[k];
                    leidos.push_back(
                        {{q[0], q[1], q[2]}, {int(c >> 16), int((c >> 8) & 0xFF), int(c & 0xFF)}});
                }
            } else {
                Assimp::Importer imp;
                const aiScene* sc = imp.ReadFile(ruta, aiProcess_ValidateDataStructure);
                ASSERT_TRUE(sc) << imp.GetErrorString();
                for (unsigned k = 0; k < sc->mNumMeshes; ++k) {
                    const aiMesh* am = sc->mMeshes[k];
                    ASSERT_TRUE(am->HasVertexColors(0));
                    for (unsigned v = 0; v < am->mNumVertices; ++v) {
                        const aiColor4D& c = am->mColors[0][v];
                        leidos.push_back(
                            {{am->mVertices[v].x, am->mVertices[v].y, am->mVertices[v].z},
                             {Canal(f, c.r), Canal(f, c.g), Canal(f, c.b)}});
                    }
                }
            }
            ASSERT_GE(leidos.size(), malla.Vertices());
            int fuera = 0, dentro = 0;
            for (const auto& [q, leido] : leidos) {
                double lejos = 0;
                const std::size_t v = VerticeCercano(malla, q[0], q[1], q[2], lejos);
                ASSERT_LT(lejos, 1e-4);
                const Rgb esperado = ColorCerrado(malla, concha.p, v);
                for (int e = 0; e < 3; ++e)
                    ASSERT_NEAR(leido[std::size_t(e)], esperado[std::size_t(e)], 1)
                        << "vertex " << v;
                (v < 12 * malla.AnillosExteriores.size() ? fuera : dentro) += 1;
            }
            EXPECT_GT(fuera, 0);
            EXPECT_GT(dentro, 0); // the caps, and the wall's inner tube
        }
    }
}
