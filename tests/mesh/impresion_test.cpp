// ---------------------------------------------------------------------------
// A print's mesh: the flat pose is a turn (no shear in any axes), a wall is
// never thinner than the finest detail, and apex rings go by their diameter.
// ---------------------------------------------------------------------------
#include "conchas_prueba.h"
#include "genera.h"
#include "informe.h"
#include "malla.h"
#include "postura.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>

namespace {

std::unique_ptr<Modelo> Regenerada(const Concha& c) {
    auto m = std::make_unique<Modelo>();
    ValoresIniciales(*m);
    m->D = c.D, m->W = c.W, m->T = c.T, m->S = c.S;
    m->Revoluciones = c.Revoluciones, m->Resolucion = c.Resolucion, m->PasoAngular = c.PasoAngular;
    GeneraConcha(*m);
    return m;
}

double Distancia(const MallaTriangulos& malla, std::size_t a, std::size_t b) {
    const float* p = &malla.Posiciones[3 * a];
    const float* q = &malla.Posiciones[3 * b];
    return std::hypot(double(p[0]) - q[0], double(p[1]) - q[1], double(p[2]) - q[2]);
}

// The turn onto each axis, downward, from directions all round: orthonormal
// rows, determinant +1, and n lands on d.
TEST(GiroEntre, IsARotationThatBringsNOntoD) {
    std::mt19937 azar(7);
    std::normal_distribution<double> normal;
    for (int e = 0; e < 3; ++e)
        for (int k = 0; k < 200; ++k) {
            P3 n{normal(azar), normal(azar), normal(azar)};
            n = (1 / Largo(n)) * n;
            if (k == 0) n = {0, 0, 0}, (e == 0 ? n.x : e == 1 ? n.y : n.z) = 1; // opposite
            P3 d{0, 0, 0};
            (e == 0 ? d.x : e == 1 ? d.y : d.z) = -1;
            const Giro g = GiroEntre(n, d);
            const P3 f[3] = {{g[0], g[1], g[2]}, {g[3], g[4], g[5]}, {g[6], g[7], g[8]}};
            for (int a = 0; a < 3; ++a)
                for (int b = 0; b < 3; ++b)
                    ASSERT_NEAR(Punto(f[a], f[b]), a == b ? 1 : 0, 1e-12) << e << " " << k;
            ASSERT_NEAR(Punto(f[0], Cruz(f[1], f[2])), 1, 1e-12);
            const P3 r = Aplica(g, n);
            ASSERT_NEAR(Largo(r - d), 0, 1e-12) << e << " " << k;
        }
}

// A flat solid in the axes of a .glb (Y up) and of an STL (Z up) is the same
// shape: the distances from vertex 0 keep one ratio, the ratio of the scales.
// A sheared turn stretches some directions more than others.
TEST(ConstruyeMalla, AFlatPoseIsATurnInEveryAxes) {
    auto m = Regenerada(Conchas[1]);
    MallaTriangulos y, z;
    OpcionesMalla o{TipoMalla::Solido, 0.1, EjeArriba::Y, 60, Postura::Tumbada};
    ConstruyeMalla(*m, o, y);
    o.Eje = EjeArriba::Z;
    ConstruyeMalla(*m, o, z);
    ASSERT_EQ(y.Vertices(), z.Vertices());
    const double razon = Distancia(y, 0, y.Vertices() / 2) / Distancia(z, 0, z.Vertices() / 2);
    for (std::size_t v = 1; v < y.Vertices(); ++v) {
        const double dz = Distancia(z, 0, v);
        ASSERT_NEAR(Distancia(y, 0, v), razon * dz, 1e-4 * (1 + dz)) << "vertex " << v;
    }
}

// With a wall fraction far too thin for 60 mm, each inner point lies at
// least the finest detail from its outer point, all along the wall.
TEST(ConstruyeMalla, AThinWallIsThickenedToTheFinestDetail) {
    auto m = Regenerada(Conchas[1]);
    const double F = 0.4;
    OpcionesMalla o{TipoMalla::Pared, 0.005, EjeArriba::Z, 60, Postura::Libre, 1, F};
    MallaTriangulos malla;
    ConstruyeMalla(*m, o, malla);
    const std::size_t Q = std::size_t(m->Resolucion);
    // K outer rings, the apex, D inner rings, the inner apex: K + D rings of Q
    // and two centres; the inner rings are the last D outer ones drawn in.
    const std::size_t anillos = (malla.Vertices() - 2) / Q;
    // K outer rings of Q, then the apex (the mean of the first ring), then
    // the inner rings, the last D outer ones drawn in: K is where the apex is.
    double c[3] = {0, 0, 0};
    for (std::size_t j = 0; j < Q; ++j)
        for (int e = 0; e < 3; ++e)
            c[e] += malla.Posiciones[3 * j + std::size_t(e)] / double(Q);
    std::size_t K = 0;
    for (std::size_t k = 2; k < anillos && K == 0; ++k) {
        const float* p = &malla.Posiciones[3 * k * Q];
        if (std::hypot(p[0] - c[0], p[1] - c[1], p[2] - c[2]) < 1e-3) K = k;
    }
    ASSERT_GT(K, 0u);
    const std::size_t D = anillos - K, dentro = K * Q + 1;
    double fina = std::numeric_limits<double>::infinity();
    for (std::size_t d = 0; d < D; ++d)
        for (std::size_t j = 0; j < Q; ++j)
            fina = std::min(fina, Distancia(malla, (K - D + d) * Q + j, dentro + d * Q + j));
    EXPECT_GE(fina, F * (1 - 1e-4));
    // Not all of it is thickened: 0.005 of the aperture is far below F.
    EXPECT_LT(fina, 2 * F);
}

// Apex rings go when their diameter falls below the finest detail: the
// smallest ring kept is between F and a little more across (the thinning
// keeps rings F / 4 apart), not twice F as a cut by radius would leave.
TEST(ConstruyeMalla, ApexRingsGoByTheirDiameter) {
    const Concha fina{"fine whelk", 0, 3, 3, 1.5f, 6, 16, 3};
    auto m = Regenerada(fina);
    const double F = 0.4;
    MallaTriangulos malla;
    ConstruyeMalla(*m, {TipoMalla::Solido, 0.1, EjeArriba::Z, 60, Postura::Libre, 1, F}, malla);
    ASSERT_GT(malla.PrimerAnillo, 0);
    const std::size_t Q = std::size_t(m->Resolucion);
    // Ring 0 of the mesh: its diameter as twice its nearest point to its mean.
    double c[3] = {0, 0, 0};
    for (std::size_t j = 0; j < Q; ++j)
        for (int k = 0; k < 3; ++k)
            c[k] += malla.Posiciones[3 * j + k] / double(Q);
    double radio = std::numeric_limits<double>::infinity();
    for (std::size_t j = 0; j < Q; ++j)
        radio = std::min(radio, std::hypot(malla.Posiciones[3 * j] - c[0],
                                           malla.Posiciones[3 * j + 1] - c[1],
                                           malla.Posiciones[3 * j + 2] - c[2]));
    EXPECT_GE(2 * radio, F * (1 - 1e-3));
    EXPECT_LT(2 * radio, 1.6 * F);
}

} // namespace

namespace {

// A base that would take more than 5 % of the height is refused, naming the
// way out; one that fits is as deep as asked, or deeper for the footprint.
TEST(ConstruyeMalla, AFlatBaseFitsOrIsRefused) {
    auto m = Regenerada(Conchas[1]);
    OpcionesMalla o{TipoMalla::Solido, 0.1, EjeArriba::Z, 60, Postura::Tumbada, 1, 0.4};
    o.Base = 0.2, o.Huella = 25;
    MallaTriangulos malla;
    ConstruyeMalla(*m, o, malla);
    EXPECT_GE(malla.Base, 0.2);
    // The lowest vertices lie on the ground, and none below it.
    std::size_t suelo = 0;
    for (std::size_t v = 0; v < malla.Vertices(); ++v) {
        ASSERT_GE(malla.Posiciones[3 * v + 2], 0.0f);
        suelo += malla.Posiciones[3 * v + 2] == 0.0f;
    }
    EXPECT_GE(suelo, 3u);
    o.Tamano = 8; // 25 mm² is more than this small shell's lowest 5 %
    try {
        ConstruyeMalla(*m, o, malla);
        ADD_FAILURE() << "a base of 25 mm² at 8 mm";
    } catch (const ErrorMalla& e) {
        EXPECT_STREQ(e.what(), "a flat base whose first layer has the area asked would take more "
                               "than 5 % of the shell's height: try standing it upright or a "
                               "larger size");
    }
}

} // namespace

namespace {

// A square frustum standing on its small end, 10 mm across at the ground and
// 40 mm at 10 mm up: its sides lean out 15 in 10, past 45 degrees, so they
// all overhang. By hand: the ground 100 mm², each side a trapezoid of
// (10 + 40) / 2 by its slant sqrt(15² + 10²), the volume
// h / 3 (A + a + sqrt(A a)) = 7000 mm³, the centre over the middle, 5 mm
// inside every edge of the footprint.
TEST(InformaImpresion, AFrustumOnItsSmallEnd) {
    //    4-------7      top, z = 10, from -20 to 20
    //     \ 0--3 /      ground, z = 0, from -5 to 5
    //      \1--2/
    //       5--6
    MallaTriangulos m;
    for (const auto& [l, z] : {std::pair{5.0f, 0.0f}, {20.0f, 10.0f}})
        for (const auto& [x, y] : {std::pair{-1, 1}, {-1, -1}, {1, -1}, {1, 1}})
            m.Posiciones.insert(m.Posiciones.end(), {float(x) * l, float(y) * l, z});
    m.Indices = {0, 2, 1, 0, 3, 2, 4, 5, 6, 4, 6, 7, // ground facing down, top up
                 0, 1, 5, 0, 5, 4, 1, 2, 6, 1, 6, 5, 2, 3, 7, 2, 7, 6, 3, 0, 4, 3, 4, 7};
    m.Normales.assign(m.Posiciones.size(), 0);
    m.Base = 0.25;
    const InformeDeImpresion r = InformaImpresion(m, 2);
    const double lado = 4 * (10 + 40) / 2.0 * std::hypot(15, 10);
    EXPECT_NEAR(r.primeraCapa, 100, 1e-9);
    EXPECT_NEAR(r.voladizo, lado, 1e-9);
    EXPECT_NEAR(r.parteVoladizo, lado / (100 + 1600 + lado), 1e-12);
    EXPECT_NEAR(r.margen, 5, 1e-9);
    EXPECT_NEAR(r.volumen, 7000, 1e-9);
    EXPECT_EQ(r.base, 0.25);
    EXPECT_EQ(TextoDeInforme(r, false).rfind("first_layer_area,overhang_area,overhang_share,"
                                             "mass_margin,base_depth,volume\n100,",
                                             0),
              0u);
}

} // namespace
