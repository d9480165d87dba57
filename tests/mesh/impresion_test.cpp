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
                                             "mass_margin,base_depth,thinnest_wall,volume\n100,",
                                             0),
              0u);
}

MallaTriangulos Malla(const std::vector<P3>& p, std::vector<std::uint32_t> ind) {
    MallaTriangulos m;
    for (const P3& v : p)
        m.Posiciones.insert(m.Posiciones.end(), {float(v.x), float(v.y), float(v.z)});
    m.Normales.assign(m.Posiciones.size(), 0);
    m.Indices = std::move(ind);
    return m;
}

// A box from the origin to (a, b, c), its 12 triangles wound outward.
std::vector<std::uint32_t> CarasDeCaja() {
    //   vertex i is (i & 1 ? a : 0, i & 2 ? b : 0, i & 4 ? c : 0)
    return {0, 2, 3, 0, 3, 1, 4, 5, 7, 4, 7, 6,  // z = 0 down, z = c up
            0, 1, 5, 0, 5, 4, 2, 6, 7, 2, 7, 3,  // y = 0, y = b
            0, 4, 6, 0, 6, 2, 1, 3, 7, 1, 7, 5}; // x = 0, x = a
}
std::vector<P3> Caja(double a, double b, double c) {
    std::vector<P3> p;
    for (int i = 0; i < 8; ++i)
        p.push_back({i & 1 ? a : 0, i & 2 ? b : 0, i & 4 ? c : 0});
    return p;
}

// A slab 10 by 6 by 2: a ray from each face's centre along its inward
// normal crosses 2 (top and bottom), 6 or 10 (the sides); the least is 2.
TEST(GrosorMenor, OfASlabIsItsThickness) {
    EXPECT_NEAR(GrosorMenor(Malla(Caja(10, 6, 2), CarasDeCaja())), 2, 1e-6);
    // Two slabs 1 apart, one mesh: the gap is no wall, the slabs are.
    std::vector<P3> p = Caja(10, 6, 3);
    for (const P3& v : Caja(10, 6, 3))
        p.push_back({v.x, v.y, v.z + 4});
    std::vector<std::uint32_t> ind = CarasDeCaja();
    for (std::uint32_t i : CarasDeCaja())
        ind.push_back(i + 8);
    EXPECT_NEAR(GrosorMenor(Malla(p, ind)), 3, 1e-6);
}

// A cube of side 10 turned 30 degrees about x, on an edge: of its faces, one
// faces 30 degrees from straight down (past 45: it overhangs), one 60 (not),
// so the overhang is one face, 100 of 600; no face lies on the ground.
TEST(InformaImpresion, ACubeOnItsEdgeOverhangsOneFace) {
    const double c = std::cos(M_PI / 6), s = std::sin(M_PI / 6);
    std::vector<P3> p;
    for (const P3& v : Caja(10, 10, 10))
        p.push_back({v.x, c * v.y - s * v.z, s * v.y + c * v.z});
    double lo = HUGE_VAL;
    for (const P3& v : p)
        lo = std::min(lo, v.z);
    for (P3& v : p)
        v.z -= lo;
    const InformeDeImpresion r = InformaImpresion(Malla(p, CarasDeCaja()), 2);
    EXPECT_NEAR(r.voladizo, 100, 1e-3);
    EXPECT_NEAR(r.parteVoladizo, 100.0 / 600, 1e-5);
    EXPECT_EQ(r.primeraCapa, 0);
    EXPECT_NEAR(r.volumen, 1000, 1e-2);
}

// Three shapes whose best face is known by hand, in both axes:
// - a square frustum 10 across at one end and 40 at the other, 10 long: on
//   its small end its four sides lean out 15 in 10 and overhang, on its big
//   end nothing does (its centre of mass lies outside its sides): the big end;
// - a wedge 30 long, 10 high and 10 deep (a right triangle swept along y):
//        C
//        |\          nothing overhangs on the bottom A-B (300) or the
//        | \         hypotenuse B-C (316), and the centre of mass stands
//        A--B        5 inside either (the depth halved): the larger, B-C;
// - a cube turned about z: on every face nothing overhangs, the margin is 5
//   and the face 100: the normal first by (x, y, z), the one facing -x.
TEST(GiroTumbado, RestsOnTheFaceThatNeedsTheLeastSupport) {
    const std::vector<P3> cuna = {{0, 0, 0},  {30, 0, 0},  {0, 0, 10},
                                  {0, 10, 0}, {30, 10, 0}, {0, 10, 10}};
    const std::vector<std::uint32_t> caras = {0, 3, 4, 0, 4, 1, 0, 2, 5, 0, 5, 3,
                                              1, 4, 5, 1, 5, 2, 0, 1, 2, 3, 5, 4};
    std::vector<P3> tronco; // the frustum, on the box's vertices: z = 0 small, z = 10 big
    for (const P3& v : Caja(1, 1, 10))
        tronco.push_back(
            {(v.x - 0.5) * (v.z > 0 ? 40 : 10), (v.y - 0.5) * (v.z > 0 ? 40 : 10), v.z});
    const double c = std::cos(0.3), s = std::sin(0.3);
    std::vector<P3> cubo;
    for (const P3& v : Caja(10, 10, 10))
        cubo.push_back({c * v.x - s * v.y, s * v.x + c * v.y, v.z});
    const struct {
        const char* nombre;
        std::vector<P3> p;
        std::vector<std::uint32_t> ind;
        P3 g, cama; // the centre of volume; the outward normal that goes down
    } casos[] = {
        {"frustum",
         tronco,
         CarasDeCaja(),
         {0, 0, 10 * (100 + 2 * 400 + 3 * 1600) / (4.0 * 2100)},
         {0, 0, 1}},
        {"wedge", cuna, caras, {10, 5, 10.0 / 3}, {1 / std::sqrt(10), 0, 3 / std::sqrt(10)}},
        {"wedge upside down",
         {},
         caras,
         {10, -5, -10.0 / 3},
         {1 / std::sqrt(10), 0, -3 / std::sqrt(10)}},
        {"turned cube", cubo, CarasDeCaja(), {5 * (c - s), 5 * (s + c), 5}, {-c, -s, 0}},
    };
    for (auto caso : casos) {
        if (caso.p.empty())
            for (const P3& v : cuna)
                caso.p.push_back({v.x, -v.y, -v.z}); // half a turn about x
        for (int arriba : {1, 2}) {
            Exigencias x;
            x.arriba = arriba;
            const Giro g = GiroTumbado(caso.p, caso.ind, caso.g, x);
            P3 abajo{0, 0, 0};
            (arriba == 1 ? abajo.y : abajo.z) = -1;
            EXPECT_NEAR(Largo(Aplica(g, caso.cama) - abajo), 0, 1e-9)
                << caso.nombre << ", up " << arriba;
        }
    }
}

} // namespace
