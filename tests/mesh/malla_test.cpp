// ---------------------------------------------------------------------------
// ConstruyeMalla: counts, positions against the grids, closedness, winding,
// volume and zero-area faces over a table of shells, and the refusals.
// ---------------------------------------------------------------------------
#include "ajusta.h"
#include "conchas_prueba.h"
#include "genera.h"
#include "gira.h"
#include "malla.h"
#include "topologia.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>

namespace {

std::unique_ptr<Modelo> Regenerada(const Concha& c, float giro = 0) {
    auto m = std::make_unique<Modelo>();
    ValoresIniciales(*m);
    m->D = c.D, m->W = c.W, m->T = c.T, m->S = c.S;
    m->Revoluciones = c.Revoluciones, m->Resolucion = c.Resolucion, m->PasoAngular = c.PasoAngular;
    m->GiroX = giro, m->GiroY = giro / 2;
    GeneraConcha(*m);
    GiraConcha(*m);
    AjustaVista(*m);
    return m;
}

const char* NombreTipo(TipoMalla t) {
    return t == TipoMalla::Superficie ? "surface" : t == TipoMalla::Solido ? "solid" : "wall";
}

// The open surface capped here by fans to each end ring's mean, each cap
// wound to meet the surface's first triangle (on ring 0, edge 0-1 one way or
// the other), so that the surface's winding shows as the sign of a volume.
Revision RevisaCapada(const MallaTriangulos& malla, int P) {
    std::vector<float> pos = malla.Posiciones;
    std::vector<std::uint32_t> ind = malla.Indices;
    const std::uint32_t n = std::uint32_t(malla.Vertices());
    bool unoACero = false;
    for (int k = 0; k < 3; ++k)
        if (ind[k] == 1 && ind[(k + 1) % 3] == 0) unoACero = true;
    for (const bool ultimo : {false, true}) {
        const bool vuelta = ultimo == unoACero;
        const std::uint32_t base = ultimo ? n - std::uint32_t(P) : 0;
        double c[3] = {0, 0, 0};
        for (int j = 0; j < P; ++j)
            for (int k = 0; k < 3; ++k)
                c[k] += pos[3 * (base + j) + k] / P;
        const std::uint32_t centro = std::uint32_t(pos.size() / 3);
        for (int k = 0; k < 3; ++k)
            pos.push_back(float(c[k]));
        for (int j = 0; j < P; ++j) {
            const std::uint32_t a = base + std::uint32_t(j), b = base + std::uint32_t((j + 1) % P);
            ind.insert(ind.end(), {centro, vuelta ? b : a, vuelta ? a : b});
        }
    }
    return Revisa(pos, ind);
}

struct Caso {
    const Concha* concha;
    TipoMalla tipo;
    bool aMedida; // --size 60, Z up
};

class Forma : public testing::TestWithParam<Caso> {};

TEST_P(Forma, IsClosedOrientedAndOutward) {
    const Caso c = GetParam();
    auto m = Regenerada(*c.concha, 25);
    OpcionesMalla o;
    o.Tipo = c.tipo;
    o.Grosor = 0.1;
    if (c.aMedida) o.Tamano = 60, o.Eje = EjeArriba::Z;
    MallaTriangulos malla;
    ConstruyeMalla(*m, o, malla);

    const int R = int(std::floor(m->TotalAnillos)), Q = int(m->Resolucion);
    const std::size_t K = std::size_t(malla.UltimoAnillo - malla.PrimerAnillo + 1);
    if (c.tipo == TipoMalla::Superficie) {
        EXPECT_EQ(malla.Vertices(), std::size_t(R + 1) * (Q + 1));
        EXPECT_EQ(malla.Triangulos(), 2 * std::size_t(R) * (Q + 1));
        const Revision r = RevisaCapada(malla, Q + 1);
        EXPECT_EQ(r.mismoSentido, 0u) << r.Texto();
        EXPECT_EQ(r.sobrecargadas, 0u) << r.Texto();
        EXPECT_GT(r.volumen, 0) << r.Texto();
    } else {
        // The outer tube capped at the apex; a solid capped at the aperture,
        // a wall's inner tube from the second ring, capped, and an annulus.
        const std::size_t tubos = c.tipo == TipoMalla::Pared ? 2 * K - 1 : K;
        EXPECT_EQ(malla.Vertices(), tubos * Q + 2);
        EXPECT_EQ(malla.Triangulos(), 2 * tubos * Q);
        const Revision r = Revisa(malla.Posiciones, malla.Indices);
        EXPECT_TRUE(r.Cerrada()) << r.Texto();
        EXPECT_EQ(r.nulas, 0u) << r.Texto();
        EXPECT_GT(r.volumen, 0) << r.Texto();
        // Euler: solid and wall alike are spheres, closed at the apex.
        EXPECT_EQ(long(malla.Vertices()) - long(r.aristas) + long(malla.Triangulos()), 2);
    }
    for (std::size_t v = 0; v < malla.Vertices(); ++v) {
        const double l =
            std::hypot(malla.Normales[3 * v], malla.Normales[3 * v + 1], malla.Normales[3 * v + 2]);
        ASSERT_NEAR(l, 1, 1e-6) << "vertex " << v;
    }
}

std::vector<Caso> Casos() {
    std::vector<Caso> v;
    for (const Concha& c : Conchas)
        for (const TipoMalla t : {TipoMalla::Superficie, TipoMalla::Solido, TipoMalla::Pared})
            for (const bool medida : {false, true})
                v.push_back({&c, t, medida});
    return v;
}

INSTANTIATE_TEST_SUITE_P(Conchas, Forma, testing::ValuesIn(Casos()),
                         [](const testing::TestParamInfo<Caso>& i) {
                             return std::string(i.param.concha->nombre) + "_" +
                                    NombreTipo(i.param.tipo) + (i.param.aMedida ? "_size" : "");
                         });

// The 3D Studio scale: 50 over the largest extent of the turned mesh plus 0.01.
float Escala3ds(const Modelo& m) {
    double lo[3] = {1e300, 1e300, 1e300}, hi[3] = {-1e300, -1e300, -1e300};
    for (int i = 0; i <= m.TotalAnillos; ++i)
        for (int j = 0; j <= m.Resolucion; ++j) {
            const double v[3] = {m.VistaX(i, j), m.VistaY(i, j), m.VistaZ(i, j)};
            for (int k = 0; k < 3; ++k)
                lo[k] = std::min(lo[k], v[k]), hi[k] = std::max(hi[k], v[k]);
        }
    return float(50 / (std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]}) + 0.01));
}

TEST(ConstruyeMalla, PositionsAreTheScaledGridsWithTheAxesMapped) {
    auto m = Regenerada(Conchas[1], 40);
    const float s = Escala3ds(*m);
    ASSERT_EQ(s, 0.0787930787f);
    MallaTriangulos modelo, y, z, solido;
    ConstruyeMalla(*m, {}, modelo);
    ConstruyeMalla(*m, {TipoMalla::Superficie, 0.1, EjeArriba::Y}, y);
    ConstruyeMalla(*m, {TipoMalla::Superficie, 0.1, EjeArriba::Z}, z);
    ConstruyeMalla(*m, {TipoMalla::Solido, 0.1, EjeArriba::Modelo}, solido);
    const int P = int(m->Resolucion) + 1;
    for (int i = 0; i <= m->TotalAnillos; ++i)
        for (int j = 0; j < P; ++j) {
            const std::size_t v = 3 * (std::size_t(i) * P + j);
            const float x = float(double(s) * m->MallaX(i, j)),
                        yy = float(double(s) * m->MallaY(i, j)),
                        zz = float(double(s) * m->MallaZ(i, j));
            // Model -y is up: Y up takes (x, -y, -z), Z up (x, z, -y).
            const std::array<float, 3> esperadas[3] = {{x, yy, zz}, {x, -yy, -zz}, {x, zz, -yy}};
            const MallaTriangulos* mallas[3] = {&modelo, &y, &z};
            for (int e = 0; e < 3; ++e)
                for (int k = 0; k < 3; ++k)
                    ASSERT_EQ(mallas[e]->Posiciones[v + std::size_t(k)], esperadas[e][k])
                        << "axes " << e << " ring " << i << " point " << j;
            if (j < P - 1) { // the solid welds point Q onto point 0
                const std::size_t w = 3 * (std::size_t(i) * (P - 1) + j);
                ASSERT_EQ(solido.Posiciones[w], x);
                ASSERT_EQ(solido.Posiciones[w + 2], zz);
            }
        }
    // Same triangles as the 3D Studio file, in its order: ring 0's first pair
    // is (0, 1), (0, 0), (1, 1), up to the winding.
    std::array<std::uint32_t, 3> t{modelo.Indices[0], modelo.Indices[1], modelo.Indices[2]};
    std::sort(t.begin(), t.end());
    EXPECT_EQ(t, (std::array<std::uint32_t, 3>{0, 1, std::uint32_t(P) + 1}));
}

// The inner tube of the start-up torus, from the generating curve with the
// radius r (1 - F); it begins at ring 1 (the tip is solid), which has
// r = 0.25, c = 0.25 + 0.001, h = 0, phi = -40 degrees and point 0 theta = 24
// degrees. It follows the outer tube's 19 rings of 15 and the apex centre.
TEST(ConstruyeMalla, WallInnerTubeFollowsTheGeneratingCurve) {
    auto m = Regenerada(Conchas[0]);
    const float s = Escala3ds(*m);
    ASSERT_EQ(s, 49.4066887f); // 50 / (1.002 + 0.01): the torus is 2 (0.25 + 0.251) across
    for (const double F : {0.1, 0.5, 0.9}) {
        MallaTriangulos w;
        ConstruyeMalla(*m, {TipoMalla::Pared, F, EjeArriba::Modelo, 0}, w);
        const double g = 6.283184 / 360, r = 0.25 * (1 - F), c = 0.25 + double(0.001f);
        const double rho = std::cos(24 * g) * r + c;
        const double esperado[3] = {std::cos(-40 * g) * rho, std::sin(24 * g) * r,
                                    -std::sin(-40 * g) * rho};
        const std::size_t dentro = 3 * std::size_t(19 * 15 + 1);
        for (int k = 0; k < 3; ++k)
            EXPECT_NEAR(w.Posiciones[dentro + k], s * esperado[k], 2e-5)
                << "F " << F << " axis " << k;
    }
}

// Placed on the ground, the apex sits far from the origin, so its tiny rings
// round to one point each.
TEST(ConstruyeMalla, CollapsedRingsAreLeftOutOfSolidsOnly) {
    auto m = Regenerada(Conchas[2]);
    MallaTriangulos superficie, solido, pared;
    ConstruyeMalla(*m, {TipoMalla::Superficie, 0.1, EjeArriba::Z, 60}, superficie);
    ConstruyeMalla(*m, {TipoMalla::Solido, 0.1, EjeArriba::Z, 60}, solido);
    ConstruyeMalla(*m, {TipoMalla::Pared, 0.1, EjeArriba::Z, 60}, pared);
    EXPECT_EQ(superficie.PrimerAnillo, 0);
    EXPECT_GT(solido.PrimerAnillo, 0);
    EXPECT_GE(pared.PrimerAnillo, solido.PrimerAnillo);
    EXPECT_EQ(solido.UltimoAnillo, int(m->TotalAnillos));
    // Ring 0 of the surface, seen from above, is one float point repeated.
    const int P = int(m->Resolucion) + 1;
    for (int j = 1; j < P; ++j)
        for (int k = 0; k < 2; ++k)
            EXPECT_EQ(superficie.Posiciones[3 * std::size_t(j) + k], superficie.Posiciones[k]);
}

TEST(ConstruyeMalla, SizeGivesTheLargestExtentOnTheGroundCentred) {
    for (const EjeArriba eje : {EjeArriba::Modelo, EjeArriba::Y, EjeArriba::Z})
        for (const TipoMalla tipo : {TipoMalla::Superficie, TipoMalla::Solido, TipoMalla::Pared}) {
            auto m = Regenerada(Conchas[1], 30);
            MallaTriangulos malla;
            ConstruyeMalla(*m, {tipo, 0.2, eje, 60}, malla);
            float lo[3], hi[3];
            for (int k = 0; k < 3; ++k) {
                lo[k] = std::numeric_limits<float>::max(), hi[k] = -lo[k];
                for (std::size_t v = 0; v < malla.Vertices(); ++v)
                    lo[k] = std::min(lo[k], malla.Posiciones[3 * v + k]),
                    hi[k] = std::max(hi[k], malla.Posiciones[3 * v + k]);
            }
            const int arriba = eje == EjeArriba::Z ? 2 : 1;
            EXPECT_EQ(lo[arriba], 0.0f) << NombreTipo(tipo);
            EXPECT_NEAR(std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]}), 60, 1e-4);
            for (int k = 0; k < 3; ++k) {
                if (k != arriba) {
                    EXPECT_NEAR(lo[k] + hi[k], 0, 1e-4) << NombreTipo(tipo) << k;
                }
            }
        }
}

// A tube that reaches the coiling axis (no gap growth, no climb) touches
// itself there; placed on the ground, those points round together (13 of
// them in this shell, whose inner edges at 180 degrees a whorl apart meet
// in float). They are kept apart: every position distinct, and the mesh
// joined by position is still closed.
TEST(ConstruyeMalla, TouchingWhorlsKeepTheirVerticesApart) {
    const Concha nautilo{"nautilus", 0, 3, 0, 1, 3, 20, 10};
    auto m = Regenerada(nautilo);
    for (const TipoMalla tipo : {TipoMalla::Solido, TipoMalla::Pared}) {
        MallaTriangulos malla;
        ConstruyeMalla(*m, {tipo, 0.1, EjeArriba::Z, 60}, malla);
        std::map<std::array<float, 3>, std::uint32_t> unicos;
        std::vector<float> pos;
        std::vector<std::uint32_t> ind;
        for (const std::uint32_t i : malla.Indices) {
            const std::array<float, 3> p{malla.Posiciones[3 * i], malla.Posiciones[3 * i + 1],
                                         malla.Posiciones[3 * i + 2]};
            const auto [it, nuevo] = unicos.try_emplace(p, std::uint32_t(unicos.size()));
            if (nuevo) pos.insert(pos.end(), p.begin(), p.end());
            ind.push_back(it->second);
        }
        EXPECT_EQ(unicos.size(), malla.Vertices()) << NombreTipo(tipo);
        const Revision r = Revisa(pos, ind);
        EXPECT_TRUE(r.Cerrada()) << NombreTipo(tipo) << ": " << r.Texto();
        EXPECT_EQ(r.nulas, 0u) << NombreTipo(tipo) << ": " << r.Texto();
    }
}

// On a surface of whole Resolucion, points 0 and Q of a ring lie together,
// so they must share one normal, the area-weighted mean of the faces on both
// sides of the seam (worked out here from the float positions), or a .glb
// would show a shading seam down the shell.
TEST(ConstruyeMalla, TheSeamsTwoPointsShareTheNormalOfBothSides) {
    for (const Concha& c : {Conchas[0], Conchas[1]}) {
        auto m = Regenerada(c, 30);
        MallaTriangulos malla;
        ConstruyeMalla(*m, {}, malla);
        const std::size_t P = std::size_t(c.Resolucion) + 1, Q = P - 1;
        const std::size_t anillos = malla.Vertices() / P;
        const auto pos = [&](std::uint32_t v, int k) {
            return double(malla.Posiciones[3 * v + k]);
        };
        for (std::size_t r = 0; r < anillos; ++r) {
            const std::uint32_t cero = std::uint32_t(r * P), fin = std::uint32_t(r * P + Q);
            double n[3] = {0, 0, 0}; // twice the area-weighted sum, over both copies' faces
            for (std::size_t t = 0; t < malla.Triangulos(); ++t) {
                const std::uint32_t* i = &malla.Indices[3 * t];
                if (std::find(i, i + 3, cero) == i + 3 && std::find(i, i + 3, fin) == i + 3)
                    continue;
                double a[3], b[3];
                for (int k = 0; k < 3; ++k)
                    a[k] = pos(i[1], k) - pos(i[0], k), b[k] = pos(i[2], k) - pos(i[0], k);
                n[0] += a[1] * b[2] - a[2] * b[1];
                n[1] += a[2] * b[0] - a[0] * b[2];
                n[2] += a[0] * b[1] - a[1] * b[0];
            }
            const double l = std::hypot(n[0], n[1], n[2]);
            if (l < 1e-9) continue; // a collapsed apex ring has no side to shade
            for (int k = 0; k < 3; ++k) {
                EXPECT_EQ(malla.Normales[3 * cero + k], malla.Normales[3 * fin + k])
                    << c.nombre << ", ring " << r << ", axis " << k;
                EXPECT_NEAR(malla.Normales[3 * cero + k], n[k] / l, 2e-3)
                    << c.nombre << ", ring " << r << ", axis " << k;
            }
        }
    }
}

TEST(ConstruyeMalla, RefusesWhatCannotClose) {
    struct Rechazo {
        const char* nombre;
        float resolucion, revoluciones;
        TipoMalla tipo;
        double grosor;
        const char* mensaje;
    };
    const char* const Entera =
        "a solid or a wall needs a whole-number Resolution, so that each ring closes on itself";
    const char* const Grosor = "the wall thickness must be above 0 and below 1";
    const Rechazo casos[] = {
        {"fractional resolution solid", 15.5f, 1, TipoMalla::Solido, 0.1, Entera},
        {"fractional resolution wall", 15.5f, 1, TipoMalla::Pared, 0.1, Entera},
        {"two points a ring", 2, 1, TipoMalla::Solido, 0.1,
         "a solid or a wall needs at least 3 points a ring"},
        {"a single ring", 15, 0.02f, TipoMalla::Solido, 0.1,
         "a solid or a wall needs at least 2 rings"},
        {"wall of zero", 15, 1, TipoMalla::Pared, 0, Grosor},
        {"wall of one", 15, 1, TipoMalla::Pared, 1, Grosor},
        {"negative wall", 15, 1, TipoMalla::Pared, -0.1, Grosor},
        {"wall above one", 15, 1, TipoMalla::Pared, 1.5, Grosor},
        {"wall of NaN", 15, 1, TipoMalla::Pared, std::nan(""), Grosor},
    };
    for (const Rechazo& c : casos) {
        Concha k = Conchas[0];
        k.Resolucion = c.resolucion;
        k.Revoluciones = c.revoluciones;
        auto m = Regenerada(k);
        MallaTriangulos malla;
        try {
            ConstruyeMalla(*m, {c.tipo, c.grosor, EjeArriba::Modelo, 0}, malla);
            ADD_FAILURE() << c.nombre << ": built";
        } catch (const ErrorMalla& e) {
            EXPECT_STREQ(e.what(), c.mensaje) << c.nombre;
        }
    }
    // A fractional resolution is fine for the open surface.
    Concha k = Conchas[0];
    k.Resolucion = 15.5f;
    auto m = Regenerada(k);
    MallaTriangulos malla;
    EXPECT_NO_THROW(ConstruyeMalla(*m, {}, malla));
    EXPECT_EQ(malla.Vertices(), 19u * 16u);
}

} // namespace
