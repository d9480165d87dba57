// ---------------------------------------------------------------------------
// --size as the shell's greatest length: against a fine sample of the smooth
// sections, and as the same solid, by volume, in both poses and at every ring
// count, read back by assimp and compared with the measures.
// ---------------------------------------------------------------------------
#include "ayuda_archivos.h"
#include "largo_mayor.h"
#include "mallas.h"
#include "medidas.h"
#include "regenera.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

struct Caso {
    const char* nombre;
    TipoModelo tipo;
    float D, W, T, S, Revoluciones, PasoAngular;
};

std::unique_ptr<Modelo> Hecha(const Caso& c, float resolucion) {
    auto m = std::make_unique<Modelo>();
    ValoresIniciales(*m);
    m->D = c.D, m->W = c.W, m->T = c.T, m->S = c.S;
    m->Revoluciones = c.Revoluciones, m->PasoAngular = c.PasoAngular, m->Resolucion = resolucion;
    RegeneraConcha(*m, c.tipo);
    return m;
}

// The greatest distance between two points, by brute force over the pairs,
// farthest from the mean first: two points within d_i and d_j of it are at
// most d_i + d_j apart, so the pairs that cannot beat the best are skipped.
double LargoDe(const std::vector<double>& p) {
    const std::size_t n = p.size() / 3;
    double g[3] = {0, 0, 0};
    for (std::size_t i = 0; i < n; ++i)
        for (std::size_t e = 0; e < 3; ++e)
            g[e] += p[3 * i + e] / double(n);
    std::vector<std::pair<double, std::size_t>> d(n);
    for (std::size_t i = 0; i < n; ++i)
        d[i] = {std::hypot(p[3 * i] - g[0], p[3 * i + 1] - g[1], p[3 * i + 2] - g[2]), i};
    std::sort(d.rbegin(), d.rend());
    double mayor = 0;
    for (std::size_t a = 0; a < n && 2 * d[a].first > mayor; ++a)
        for (std::size_t b = a + 1; b < n && d[a].first + d[b].first > mayor; ++b) {
            const std::size_t i = 3 * d[a].second, j = 3 * d[b].second;
            mayor =
                std::max(mayor, std::hypot(p[i] - p[j], p[i + 1] - p[j + 1], p[i + 2] - p[j + 2]));
        }
    return mayor;
}

// Each ring of the grids is its section sampled at evenly spaced angles; its
// centre and two half-axis vectors come back exactly from the points' mean
// and first Fourier terms, so the section can be sampled as finely as we like,
// whatever the resolution.
std::vector<double> SeccionesFinas(const Modelo& m, int porRing) {
    const int R = int(m.TotalAnillos), Q = int(m.Resolucion);
    std::vector<double> p;
    for (int i = 0; i <= R; ++i) {
        double c[3] = {0, 0, 0}, a[3] = {0, 0, 0}, b[3] = {0, 0, 0};
        for (int j = 0; j < Q; ++j) {
            const double f = 2 * std::numbers::pi * j / Q;
            const double v[3] = {m.MallaX(i, j), m.MallaY(i, j), m.MallaZ(i, j)};
            for (int e = 0; e < 3; ++e)
                c[e] += v[e] / Q, a[e] += 2 * v[e] * std::cos(f) / Q,
                    b[e] += 2 * v[e] * std::sin(f) / Q;
        }
        for (int k = 0; k < porRing; ++k) {
            const double f = 2 * std::numbers::pi * k / porRing;
            for (int e = 0; e < 3; ++e)
                p.push_back(c[e] + a[e] * std::cos(f) + b[e] * std::sin(f));
        }
    }
    return p;
}

const Caso Casos[] = {
    {"whelk", TipoModelo::Propio, 0, 3, 3, 1.5f, 1, 1},
    {"open coil", TipoModelo::Propio, 0.3f, 2.5f, 0.5f, 1, 2, 2},
    {"flat disc", TipoModelo::Propio, 0.001f, 1.8f, 0, 0.6f, 3, 4},
    {"raup snail", TipoModelo::Raup, 0.1f, 2, 1.5f, 1, 2, 2},
};

// At 360 (or 180, 90) rings a turn, the rings' psi are close enough that the
// fine sample is within 0.01 mm in 60 of the smooth surface's greatest length,
// and never beyond it. The grids sample the surface with 40 points a ring,
// which would be 0.3 % short.
TEST(LargoMayor, AgreesWithAFineSampleOfTheSurface) {
    for (const Caso& c : Casos) {
        auto m = Hecha(c, 40);
        const double L = LargoMayor(*m, c.tipo);
        const double B = LargoDe(SeccionesFinas(*m, 720));
        EXPECT_LE(B, L * (1 + 1e-9)) << c.nombre;
        EXPECT_NEAR(B / L * 60, 60, 0.01) << c.nombre;
        // The grids' points alone: on the surface, so never beyond it.
        std::vector<double> p;
        for (int i = 0; i <= int(m->TotalAnillos); ++i)
            for (int j = 0; j < 40; ++j)
                p.insert(p.end(), {m->MallaX(i, j), m->MallaY(i, j), m->MallaZ(i, j)});
        EXPECT_LE(LargoDe(p), L * (1 + 1e-9)) << c.nombre;
    }
}

// The volume of a closed mesh as assimp reads it.
double VolumenLeido(const std::string& ruta) {
    Assimp::Importer imp;
    const aiScene* s = imp.ReadFile(ruta, aiProcess_ValidateDataStructure);
    EXPECT_NE(s, nullptr) << imp.GetErrorString();
    if (!s) return 0;
    double v = 0;
    for (unsigned k = 0; k < s->mNumMeshes; ++k) {
        const aiMesh* a = s->mMeshes[k];
        for (unsigned f = 0; f < a->mNumFaces; ++f) {
            const aiVector3D &p = a->mVertices[a->mFaces[f].mIndices[0]],
                             &q = a->mVertices[a->mFaces[f].mIndices[1]],
                             &r = a->mVertices[a->mFaces[f].mIndices[2]];
            v += (double(p.x) * (double(q.y) * r.z - double(q.z) * r.y) -
                  double(p.y) * (double(q.x) * r.z - double(q.z) * r.x) +
                  double(p.z) * (double(q.x) * r.y - double(q.y) * r.x)) /
                 6;
        }
    }
    return v;
}

// An open coil (no whorl touches another, so the solid is the tube): at 60 mm
// the same volume flat and upright, and at 18, 36, 150 and 360 rings a turn,
// each as measure's volume less what the polygons leave out: a ring is a
// 40-gon in its ellipse (area short by 1 - sin(2 pi / 40) / (2 pi / 40)), and
// the tube bends along chords (short by about 1 - sin(a / 2) / (a / 2) for a
// step a), to the second order in the step.
TEST(ExportaFormato, SizeGivesTheSameSolidInEveryPoseAndAtEveryRingCount) {
    CarpetaTemporal carpeta;
    for (const int anillos : {18, 36, 150, 360}) {
        const float grados = float(360.0 / anillos);
        const Caso c{"open coil", TipoModelo::Propio, 0.3f, 2.5f, 3, 1, 3, grados};
        auto m = Hecha(c, 40);
        OpcionesMedida om;
        om.Tamano = 60;
        const double V = MideConcha(*m, c.tipo, om).volume;
        const double poligono = std::sin(2 * std::numbers::pi / 40) / (2 * std::numbers::pi / 40),
                     paso = std::numbers::pi / anillos, cuerda = std::sin(paso) / paso;
        double volumenes[2];
        for (const Postura pose : {Postura::Erguida, Postura::Tumbada}) {
            OpcionesExporta o{TipoMalla::Solido, 0.1, 60};
            o.Pose = pose;
            o.Base = o.Huella = 0; // a flat print's base takes off a little more
            const std::string ruta = carpeta.Ruta("a.stl");
            ExportaFormato(*m, ruta, FormatoMalla::Stl, o);
            volumenes[pose == Postura::Tumbada] = VolumenLeido(ruta);
        }
        EXPECT_NEAR(volumenes[1] / volumenes[0], 1, 1e-5) << anillos;
        // What the chords leave out beyond that is of the second order in the step.
        EXPECT_NEAR(volumenes[0] / (V * poligono * cuerda), 1, 2e-3 + paso * paso / 2) << anillos;
        if (anillos == 360) {
            EXPECT_NEAR(volumenes[0] / V, 1, 5e-3);
        }
    }
}

} // namespace
