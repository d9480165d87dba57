// ---------------------------------------------------------------------------
// The flat pose as a slicer meets it: every example and a fixed set of random
// shells, each a solid STL at 60 mm read back by assimp, stand on a first
// layer of 25 mm² or more, their centre of mass 2 mm or more inside it.
// ---------------------------------------------------------------------------
#include "archivo_concha.h"
#include "ayuda_archivos.h"
#include "concha_prueba.h"
#include "conchas_azar.h"
#include "informe.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <vector>

namespace {

using P = std::array<double, 3>;
using Q = std::array<double, 2>;

struct Triangulos {
    std::vector<std::array<P, 3>> caras;
    std::string error;
};

Triangulos LeeStl(const std::string& ruta) {
    Triangulos r;
    Assimp::Importer imp;
    const aiScene* s = imp.ReadFile(ruta, aiProcess_ValidateDataStructure);
    if (!s) return r.error = imp.GetErrorString(), r;
    for (unsigned k = 0; k < s->mNumMeshes; ++k) {
        const aiMesh* m = s->mMeshes[k];
        for (unsigned f = 0; f < m->mNumFaces; ++f) {
            std::array<P, 3> c;
            for (int j = 0; j < 3; ++j) {
                const aiVector3D& v = m->mVertices[m->mFaces[f].mIndices[j]];
                c[std::size_t(j)] = {v.x, v.y, v.z};
            }
            r.caras.push_back(c);
        }
    }
    return r;
}

// The section by the plane z = h: each face the plane cuts gives the segment
// from where its boundary rises through h to where it falls back, and the
// shoelace sum of those segments is the area of the closed outline.
double Seccion(const Triangulos& t, double h) {
    double doble = 0;
    for (const auto& c : t.caras) {
        Q sube{}, baja{};
        int cortes = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            const P a = c[k], b = c[(k + 1) % 3];
            if ((a[2] > h) == (b[2] > h)) continue;
            const double u = (h - a[2]) / (b[2] - a[2]);
            (b[2] > h ? sube : baja) = {a[0] + u * (b[0] - a[0]), a[1] + u * (b[1] - a[1])};
            ++cortes;
        }
        if (cortes == 2) doble += baja[0] * sube[1] - sube[0] * baja[1];
    }
    return std::fabs(doble) / 2;
}

// The centre of mass by the divergence theorem: the signed tetrahedra from
// the origin to each face, weighted by their volumes.
P Centro(const Triangulos& t) {
    P c{0, 0, 0};
    double v = 0;
    for (const auto& f : t.caras) {
        const P &a = f[0], &b = f[1], &d = f[2];
        const double w = a[0] * (b[1] * d[2] - b[2] * d[1]) - a[1] * (b[0] * d[2] - b[2] * d[0]) +
                         a[2] * (b[0] * d[1] - b[1] * d[0]);
        v += w;
        for (std::size_t e = 0; e < 3; ++e)
            c[e] += w * (a[e] + b[e] + d[e]) / 4;
    }
    for (double& x : c)
        x /= v;
    return c;
}

double Cruce(Q o, Q a, Q b) {
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
}

// How far g lies inside the convex hull of the vertices below z = h (a
// gift wrap, slow and plain): the least distance to a hull edge, negative
// outside; -inf with fewer than three such points.
double Margen(const Triangulos& t, double h, Q g) {
    std::vector<Q> p;
    for (const auto& c : t.caras)
        for (const P& v : c)
            if (v[2] < h) p.push_back({v[0], v[1]});
    std::sort(p.begin(), p.end());
    p.erase(std::unique(p.begin(), p.end()), p.end());
    if (p.size() < 3) return -HUGE_VAL;
    std::vector<Q> casco;
    std::size_t i = 0; // the leftmost point is on the hull
    do {
        casco.push_back(p[i]);
        std::size_t j = (i + 1) % p.size();
        for (std::size_t k = 0; k < p.size(); ++k)
            if (Cruce(p[i], p[j], p[k]) < 0) j = k; // k is right of i -> j: wrap tighter
        i = j;
    } while (i != 0 && casco.size() <= p.size());
    double margen = HUGE_VAL;
    for (std::size_t k = 0; k < casco.size(); ++k) {
        const Q a = casco[k], b = casco[(k + 1) % casco.size()];
        margen = std::min(margen, Cruce(a, b, g) / std::hypot(b[0] - a[0], b[1] - a[1]));
    }
    return margen;
}

// Every example's .vel and .conch, and the random shells written as .vel.
std::vector<std::filesystem::path> Conchas(const CarpetaTemporal& carpeta) {
    std::vector<std::filesystem::path> r;
    for (const auto& e : std::filesystem::directory_iterator(CONCHA_EJEMPLOS))
        if (e.path().extension() == ".vel" || e.path().extension() == ".conch")
            r.push_back(e.path());
    std::sort(r.begin(), r.end());
    const std::vector<ValoresVel> azar = ConchasAzar();
    for (std::size_t i = 0; i < azar.size(); ++i) {
        r.push_back(carpeta.Ruta("azar" + std::to_string(i) + ".vel"));
        EscribeVel(r.back().string(), azar[i]);
    }
    return r;
}

TEST(PosturaTumbada, EveryShellStandsOnItsFirstLayer) {
    CarpetaTemporal carpeta;
    const std::vector<std::filesystem::path> conchas = Conchas(carpeta);
    ASSERT_GT(conchas.size(), ConchasAzar().size()) << "no example in " << CONCHA_EJEMPLOS;
    for (const auto& c : conchas) {
        const std::string nombre = c.stem().string(), ruta = carpeta.Ruta(nombre + ".stl");
        // The orthocone is a 6 mm cone at 60 mm: its aperture holds 22 mm² and
        // on its side its base is under 2 mm wide, so no face can carry it.
        // At 70 mm it stands on its aperture.
        ExportaImpresion(CargaDescripcion(c.string()), false, ruta,
                         nombre == "orthocone" ? 70 : 60);
        const Triangulos t = LeeStl(ruta);
        ASSERT_EQ(t.error, "") << ruta;
        ASSERT_GT(t.caras.size(), 0u) << ruta;
        EXPECT_GE(Seccion(t, 0.1), 25) << nombre;
        const P g = Centro(t);
        EXPECT_GE(Margen(t, 0.1, {g[0], g[1]}), 2) << nombre;
    }
}

P Menos(P a, P b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
P Cruz(P a, P b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Punto(P a, P b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
double Largo(P a) {
    return std::sqrt(Punto(a, a));
}

// The thinnest part by brute force: from each face's centre along its
// inward normal, the nearest other face, every face tried (Cramer's rule on
// o + t d = a + u (b - a) + v (c - a)).
double GrosorABruto(const Triangulos& t) {
    double menor = HUGE_VAL;
    for (std::size_t i = 0; i < t.caras.size(); ++i) {
        const auto& f = t.caras[i];
        const P n = Cruz(Menos(f[1], f[0]), Menos(f[2], f[0]));
        if (!(Largo(n) > 0)) continue;
        const P d{-n[0] / Largo(n), -n[1] / Largo(n), -n[2] / Largo(n)};
        P o;
        for (std::size_t e = 0; e < 3; ++e)
            o[e] = (f[0][e] + f[1][e] + f[2][e]) / 3;
        for (std::size_t j = 0; j < t.caras.size(); ++j) {
            if (j == i) continue;
            const auto& g = t.caras[j];
            const P u = Menos(g[1], g[0]), v = Menos(g[2], g[0]), w = Menos(o, g[0]);
            const double det = -Punto(d, Cruz(u, v));
            if (det == 0) continue;
            const double tt = Punto(w, Cruz(u, v)) / det, a = -Punto(d, Cruz(w, v)) / det,
                         b = -Punto(d, Cruz(u, w)) / det;
            if (tt > 0 && a >= 0 && b >= 0 && a + b <= 1) menor = std::min(menor, tt);
        }
    }
    return menor;
}

// What --report says of a print is what a reader finds in its file: the
// faces lying on the bed, those facing down past 45 degrees, the centre of
// mass's distance inside the hull of what touches the bed, the thinnest
// part along the inward normals, the volume; the base's depth as asked.
TEST(InformaImpresion, SaysWhatAssimpReadsInTheFile) {
    CarpetaTemporal carpeta;
    const std::string azar = carpeta.Ruta("azar.vel");
    EscribeVel(azar, ConchasAzar()[3]);
    for (const std::string& c : {std::string(CONCHA_EJEMPLOS) + "/snail.vel",
                                 std::string(CONCHA_EJEMPLOS) + "/curved-horn.conch", azar}) {
        const Descripcion d = CargaDescripcion(c);
        auto m = std::make_unique<Modelo>();
        ValoresIniciales(*m);
        PonDescripcion(*m, d);
        AplicaDetalle(*m);
        RegeneraConcha(*m, d.modelo);
        OpcionesExporta o(TipoMalla::Solido, 0.1, 60);
        o.Ecuaciones = d.modelo;
        const std::string ruta = carpeta.Ruta("informe.stl");
        ExportaFormato(*m, ruta, FormatoMalla::Stl, o);
        MallaTriangulos malla;
        ConstruyeMallaDe(*m, FormatoMalla::Stl, o, malla);
        const InformeDeImpresion r = InformaImpresion(malla, 2);

        const Triangulos t = LeeStl(ruta);
        ASSERT_EQ(t.error, "") << c;
        double suelo = 0, voladizo = 0, total = 0, volumen = 0;
        for (const auto& f : t.caras) {
            const P n = Cruz(Menos(f[1], f[0]), Menos(f[2], f[0]));
            total += Largo(n) / 2;
            volumen += Punto(f[0], Cruz(f[1], f[2])) / 6;
            if (f[0][2] == 0 && f[1][2] == 0 && f[2][2] == 0)
                suelo += Largo(n) / 2;
            else if (-n[2] / Largo(n) > std::sqrt(0.5))
                voladizo += Largo(n) / 2;
        }
        const P g = Centro(t);
        EXPECT_NEAR(r.primeraCapa, suelo, 1e-6 * suelo) << c;
        EXPECT_NEAR(r.voladizo, voladizo, 1e-6 * voladizo) << c;
        EXPECT_NEAR(r.parteVoladizo, voladizo / total, 1e-6) << c;
        EXPECT_NEAR(r.margen, Margen(t, 1e-30, {g[0], g[1]}), 1e-4) << c;
        EXPECT_NEAR(r.grosor, GrosorABruto(t), 1e-6) << c;
        EXPECT_NEAR(r.volumen, volumen, 1e-6 * volumen) << c;
        EXPECT_GE(r.base, 0.2) << c;
        EXPECT_LE(r.base, 0.05 * 60) << c;
    }
}

} // namespace
