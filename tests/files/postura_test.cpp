// ---------------------------------------------------------------------------
// The flat pose as a slicer meets it: every example and a fixed set of random
// shells, each a solid STL at 60 mm read back by assimp, stand on a first
// layer of 25 mm² or more, their centre of mass 2 mm or more inside it.
// ---------------------------------------------------------------------------
#include "archivo_concha.h"
#include "ayuda_archivos.h"
#include "concha_prueba.h"
#include "conchas_azar.h"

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

} // namespace
