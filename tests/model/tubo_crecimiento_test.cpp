// ---------------------------------------------------------------------------
// The growing tube against the closed forms of its special cases: cylinder,
// torus, helix, logarithmic helicospiral, and Raup's shells.
// ---------------------------------------------------------------------------
#include "tubo_crecimiento.h"

#include "errores.h"
#include "modelo.h"
#include "raup.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;
using V = std::array<double, 3>;

V Centro(const Modelo& m, int i, int puntos) {
    V c{};
    for (int j = 0; j < puntos; ++j) {
        c[0] += m.MallaX(i, j) / puntos;
        c[1] += m.MallaY(i, j) / puntos;
        c[2] += m.MallaZ(i, j) / puntos;
    }
    return c;
}
V Resta(const V& a, const V& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
double Pto(const V& a, const V& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}
V Cruz(const V& u, const V& v) {
    return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}
double Norma(const V& a) {
    return std::sqrt(Pto(a, a));
}

struct Caso {
    const char* nombre;
    double E, C, T;
};

// Curvature C/r and torsion T/r of the ring centres by central differences.
TEST(GeneraTubo, ConstantValuesGiveAHelicospiralOfCurvatureCOverRAndTorsionTOverR) {
    for (const Caso& k : {Caso{"coiling", 0.05, 0.6, 0.3}, Caso{"untwisted", 0.08, 0.4, 0},
                          Caso{"left", 0.03, 0.5, -0.7}}) {
        SCOPED_TRACE(k.nombre);
        auto m = std::make_unique<Modelo>();
        ValoresTubo v;
        v.E = k.E, v.C = k.C, v.T = k.T, v.longitud = 20, v.anillosPorUnidad = 50;
        v.resolucion = 16;
        GeneraTubo(*m, v);
        const double h = 1.0 / 50;
        for (int i : {10, 500, 980}) {
            V d1{}, d2{}, d3{};
            const V a = Centro(*m, i - 2, 16), b = Centro(*m, i - 1, 16), c = Centro(*m, i, 16),
                    d = Centro(*m, i + 1, 16), e = Centro(*m, i + 2, 16);
            for (int q = 0; q < 3; ++q) {
                d1[q] = (d[q] - b[q]) / (2 * h);
                d2[q] = (d[q] - 2 * c[q] + b[q]) / (h * h);
                d3[q] = (e[q] - 2 * d[q] + 2 * b[q] - a[q]) / (2 * h * h * h);
            }
            const V x = Cruz(d1, d2);
            const double r = 0.25 * std::exp(k.E * i * h);
            // d/dl is r d/ds, so the standardised values come out directly.
            EXPECT_NEAR(Norma(x) / std::pow(Norma(d1), 3) * r, k.C, 1e-3);
            EXPECT_NEAR(Pto(x, d3) / Pto(x, x) * r, k.T, 1e-3);
            // Points lie at the radius from their centre.
            EXPECT_NEAR(Norma(Resta(V{m->MallaX(i, 3), m->MallaY(i, 3), m->MallaZ(i, 3)}, c)), r,
                        1e-12);
        }
        // The tangent keeps its angle to the fixed Darboux axis and turns
        // about it by sqrt(C^2 + T^2) per unit of l.
        const MarcoTubo f0 = MarcoInicialTubo();
        const double w = std::hypot(k.C, k.T);
        const V eje = {(k.T * f0.t[0] + k.C * f0.b[0]) / w, (k.T * f0.t[1] + k.C * f0.b[1]) / w,
                       (k.T * f0.t[2] + k.C * f0.b[2]) / w};
        const double l = 2.3;
        const MarcoTubo f = AvanzaTubo(f0, k.E, k.C, k.T, l);
        EXPECT_NEAR(Pto(f.t, eje), k.T / w, 1e-14);
        auto Plano = [&](const V& t) {
            const double p = Pto(t, eje);
            return V{t[0] - p * eje[0], t[1] - p * eje[1], t[2] - p * eje[2]};
        };
        const V p0 = Plano(f0.t), p1 = Plano(f.t);
        EXPECT_NEAR(std::atan2(Pto(Cruz(p0, p1), eje), Pto(p0, p1)), w * l, 1e-13);
        EXPECT_NEAR(f.r, 0.25 * std::exp(k.E * l), 1e-15);
    }
}

TEST(GeneraTubo, WithoutExpansionTheTubeIsACylinderTorusOrHelix) {
    const MarcoTubo f0 = MarcoInicialTubo();
    const double r0 = 0.25;
    // Straight: along the first tangent.
    for (double l : {0.5, 7.0}) {
        const MarcoTubo f = AvanzaTubo(f0, 0, 0, 0, l);
        EXPECT_NEAR(Norma(Resta(f.X, {0, 0, r0 * l})), 0, 1e-15);
        EXPECT_NEAR(Norma(Resta(f.t, f0.t)), 0, 1e-15);
    }
    // Torus: a circle of radius r0 / C about X0 + n0 r0 / C, closed at 2 pi / C.
    const double C = 0.4;
    const V centro = {-r0 / C, 0, 0};
    for (double l : {1.0, 5.0, 2 * Pi / C}) {
        const MarcoTubo f = AvanzaTubo(f0, 0, C, 0, l);
        EXPECT_NEAR(Norma(Resta(f.X, centro)), r0 / C, 1e-14);
        const double ang = std::atan2(f.X[2], f.X[0] - centro[0]);
        EXPECT_NEAR(std::remainder(ang - C * l, 2 * Pi), 0, 1e-13);
    }
    EXPECT_NEAR(Norma(AvanzaTubo(f0, 0, C, 0, 2 * Pi / C).X), 0, 1e-14);
    // Helix: radius r0 C / w^2 about the Darboux axis through X0 + n0 r0 C / w^2,
    // rising r0 T / w per unit of l.
    const double Ch = 0.3, Th = 0.2, w2 = Ch * Ch + Th * Th, w = std::sqrt(w2);
    const V eje = {(Th * f0.t[0] + Ch * f0.b[0]) / w, (Th * f0.t[1] + Ch * f0.b[1]) / w,
                   (Th * f0.t[2] + Ch * f0.b[2]) / w};
    const double rho = r0 * Ch / w2;
    const V pie = {f0.n[0] * rho, f0.n[1] * rho, f0.n[2] * rho};
    for (double l : {0.7, 9.0, 40.0}) {
        const V d = Resta(AvanzaTubo(f0, 0, Ch, Th, l).X, pie);
        const double sube = Pto(d, eje);
        EXPECT_NEAR(sube, r0 * Th / w * l, 1e-13);
        EXPECT_NEAR(std::sqrt(Pto(d, d) - sube * sube), rho, 1e-13);
    }
}

// The grid's closed solid (rings and two end caps) of a helical tube: volume
// and area of a tube of polygon section A = n/2 r^2 sin(2 pi/n) swept along a
// path of length r0 L, normal to it (Pappus).
TEST(GeneraTubo, HelicalTubeHasThePappusVolumeAndArea) {
    auto m = std::make_unique<Modelo>();
    ValoresTubo v;
    v.E = 0, v.C = 0.3, v.T = 0.2, v.longitud = 10, v.anillosPorUnidad = 150, v.resolucion = 32;
    GeneraTubo(*m, v);
    const int N = int(m->TotalAnillos), P = v.resolucion;
    auto Q = [&](int i, int j) { return V{m->MallaX(i, j), m->MallaY(i, j), m->MallaZ(i, j)}; };
    double vol = 0, area = 0;
    auto Tri = [&](const V& a, const V& b, const V& c) {
        vol += Pto(a, Cruz(b, c)) / 6;
        area += Norma(Cruz(Resta(b, a), Resta(c, a))) / 2;
    };
    for (int i = 0; i < N; ++i)
        for (int j = 0; j < P; ++j) {
            Tri(Q(i, j), Q(i + 1, j), Q(i + 1, j + 1));
            Tri(Q(i, j), Q(i + 1, j + 1), Q(i, j + 1));
        }
    double caps = 0;
    for (int i : {0, N}) {
        const V c = Centro(*m, i, P);
        for (int j = 0; j < P; ++j) {
            if (i == 0)
                Tri(c, Q(i, j), Q(i, j + 1));
            else
                Tri(c, Q(i, j + 1), Q(i, j));
            caps += Norma(Cruz(Resta(Q(i, j), c), Resta(Q(i, j + 1), c))) / 2;
        }
    }
    const double r0 = 0.25, A = P / 2.0 * r0 * r0 * std::sin(2 * Pi / P);
    const double lado = 2 * r0 * std::sin(Pi / P) * P; // the polygon's perimeter
    EXPECT_NEAR(std::abs(vol) / (A * r0 * 10), 1, 1e-4);
    // The facets twist with the frame, by T / r0 per unit of path: a vertex
    // at p_n along n, half an edge e from the edge's middle, sweeps
    // |v x edge| = sqrt((1 - C p_n / r0)^2 + (T e / r0)^2) per unit of path
    // and edge length, and a facet's two triangles take it at both ends.
    double ancho = 0;
    for (int j = 0; j < P; ++j) {
        const double e = r0 * std::sin(Pi / P);
        for (int q : {1, 2}) {
            const double pn = -r0 * std::cos((j + q) * 2 * Pi / P);
            ancho += e * std::hypot(1 - v.C * pn / r0, v.T * e / r0);
        }
    }
    EXPECT_NEAR((area - caps) / (ancho * r0 * 10), 1, 2e-5);
    EXPECT_NEAR(ancho / lado, 1, 1e-3);
    EXPECT_NEAR(caps, 2 * A, 1e-12);
}

// Raup's circular shells are constant tubes: the mapped tube, started on
// Raup's centreline, runs through every ring centre of Raup's grid.
TEST(GeneraTubo, RaupCircularShellsAreConstantTubesBothWays) {
    auto Compara = [](const RaupCircular& r) {
        auto raup = std::make_unique<Modelo>();
        ValoresIniciales(*raup);
        raup->W = float(r.W), raup->D = float(r.D), raup->T = float(r.T), raup->S = 1;
        raup->Revoluciones = 4, raup->PasoAngular = 10, raup->Resolucion = 20;
        GeneraConchaRaup(*raup);
        const RaupCircular s{double(raup->W), double(raup->D), double(raup->T)};
        const TuboConstante t = TuboDeRaup(s);
        const double paso = 10 * Pi / 180, kq = LongitudPorRadianRaup(s);
        const int N = int(raup->TotalAnillos);
        auto tubo = std::make_unique<Modelo>();
        ValoresTubo v;
        v.E = t.E, v.C = t.C, v.T = t.T, v.longitud = kq * paso * N;
        v.anillosPorUnidad = N / v.longitud, v.resolucion = 20;
        GeneraTubo(*tubo, v, MarcoDeRaup(s, paso));
        ASSERT_EQ(tubo->TotalAnillos, float(N));
        double talla = 0, error = 0;
        for (int i = 0; i <= N; ++i) {
            const V a = Centro(*raup, i, 20), b = Centro(*tubo, i, 20);
            talla = std::max(talla, Norma(a));
            error = std::max(error, Norma(Resta(a, b)));
        }
        EXPECT_LT(error, 1e-9 * talla);
    };
    // Raup to tube, and a tube's values to Raup and back.
    Compara({2.5, 0.2, 0});
    Compara({1.8, 0.1, 1.5});
    const TuboConstante t{0.04, 0.35, -0.12};
    const RaupCircular r = RaupDeTubo(t);
    EXPECT_GT(r.W, 1);
    EXPECT_GT(r.D, 0);
    const TuboConstante u = TuboDeRaup(r);
    EXPECT_NEAR(u.E, t.E, 1e-14);
    EXPECT_NEAR(u.C, t.C, 1e-14);
    EXPECT_NEAR(u.T, t.T, 1e-14);
    // And the tube grown from those values, stored as singles, on Raup's grid.
    Compara({float(r.W), float(r.D), float(r.T)});
    // A planispiral: a = ln W / 2 pi, k = (1 + D)/(1 - D), q = sqrt(1 + a^2):
    // E = a / (k q), C = 1 / (k q), T = 0.
    const double a = std::log(3.0) / (2 * Pi), k = 1.5 / 0.5, q = std::sqrt(1 + a * a);
    const TuboConstante p = TuboDeRaup({3, 0.5, 0});
    EXPECT_NEAR(p.E, a / (k * q), 1e-15);
    EXPECT_NEAR(p.C, 1 / (k * q), 1e-15);
    EXPECT_EQ(p.T, 0);
}

TEST(GeneraTubo, RefusesWhatTheGridsCannotHoldBeforeWriting) {
    auto m = std::make_unique<Modelo>();
    ValoresTubo v;
    v.longitud = 40, v.anillosPorUnidad = 50;
    EXPECT_EQ(TextoTuboNoCabe(v),
              "a length of 40 × 50 rings per unit = 2000 rings, more than the limit of 1500");
    m->MallaX(0, 0) = 7;
    EXPECT_THROW(GeneraTubo(*m, v), ErrorAritmetico);
    EXPECT_EQ(m->MallaX(0, 0), 7);
    v.longitud = 10, v.C = std::nan("");
    EXPECT_THROW(GeneraTubo(*m, v), ErrorAritmetico);
    v.C = 0, v.anillosPorUnidad = 0;
    EXPECT_EQ(AnillosDeTubo(v), 20); // the automatic floor of two a unit
    v.C = 2 * Pi;                    // one full turn a unit: 36 rings
    EXPECT_EQ(AnillosDeTubo(v), 360);
}

PerfilValor P(std::vector<std::array<double, 2>> x) {
    return {std::move(x)};
}

TEST(GeneraTuboPerfilado, EqualValuesAtEveryBreakPointGiveTheConstantShellExactly) {
    auto a = std::make_unique<Modelo>(), b = std::make_unique<Modelo>();
    ValoresTubo v;
    v.E = 0.03, v.C = 0.5, v.T = -0.2, v.longitud = 25, v.anillosPorUnidad = 7.3;
    v.resolucion = 12;
    GeneraTubo(*a, v);
    const PerfilesTubo p{P({{0, 0.03}, {3.1, 0.03}, {30, 0.03}}), P({{-2, 0.5}, {8, 0.5}}),
                         P({{1.05, -0.2}, {2.5, -0.2}, {11, -0.2}})};
    GeneraTuboPerfilado(*b, v, p, 1e-6);
    ASSERT_EQ(a->TotalAnillos, b->TotalAnillos);
    for (int i = 0; i <= int(a->TotalAnillos); ++i)
        for (int j = 0; j <= 12; ++j) {
            ASSERT_EQ(a->MallaX(i, j), b->MallaX(i, j));
            ASSERT_EQ(a->MallaY(i, j), b->MallaY(i, j));
            ASSERT_EQ(a->MallaZ(i, j), b->MallaZ(i, j));
        }
}

// A flat tube with C stepping from 0.2 to 0.8 at l = 5: two circular arcs of
// radii r0/0.2 and r0/0.8 meeting with one tangent, angle 0.2 l then 1 + 0.8 (l - 5).
TEST(GeneraTuboPerfilado, AStepInCurvatureJoinsTwoArcsWithOneFrame) {
    auto m = std::make_unique<Modelo>();
    ValoresTubo v;
    v.longitud = 8, v.anillosPorUnidad = 20, v.resolucion = 8;
    const PerfilesTubo p{P({{0, 0}}), P({{5, 0.2}, {5 + 1e-9, 0.8}}), P({{0, 0}})};
    GeneraTuboPerfilado(*m, v, p, 1e-8);
    const double r0 = 0.25;
    auto Arco = [&](double l) {
        // In the plane of t0 = +z and -n0 = +x: the tube bends towards -x.
        if (l <= 5) {
            const double R = r0 / 0.2, a = 0.2 * l;
            return V{-R * (1 - std::cos(a)), 0, R * std::sin(a)};
        }
        const double R1 = r0 / 0.2, R2 = r0 / 0.8;
        const V c = {-R1 + (R1 - R2) * std::cos(1.0), 0, (R1 - R2) * std::sin(1.0)};
        const double a = 1 + 0.8 * (l - 5);
        return V{c[0] + R2 * std::cos(a), 0, c[2] + R2 * std::sin(a)};
    };
    for (int i : {40, 99, 100, 101, 160}) {
        SCOPED_TRACE(i);
        EXPECT_NEAR(Norma(Resta(Centro(*m, i, 8), Arco(i / 20.0))), 0, 1e-8);
    }
}

// Linear profiles with closed forms: T = 0 turns the tangent by the integral
// of C in one plane; C = 0 turns the normal about the tangent by that of T;
// r follows the integral of E.
TEST(GeneraTuboPerfilado, LinearProfilesTurnByTheirIntegrals) {
    const MarcoTubo f0 = MarcoInicialTubo();
    auto Integral = [](double a, double b, double l) { return a * l + (b - a) * l * l / 20; };
    for (double precision : {1e-6, 1e-10}) {
        SCOPED_TRACE(precision);
        auto m = std::make_unique<Modelo>();
        ValoresTubo v;
        v.longitud = 10, v.anillosPorUnidad = 3, v.resolucion = 4;
        const PerfilesTubo curva{P({{0, 0.02}, {10, 0.1}}), P({{0, 0.1}, {10, 0.9}}), P({{0, 0}})};
        GeneraTuboPerfilado(*m, v, curva, precision);
        // The ring's points 1 and 3 lie along -+b, 0 and 2 along -+n.
        for (int i : {5, 30}) {
            const double l = i / 3.0, ang = Integral(0.1, 0.9, l);
            const double r = 0.25 * std::exp(Integral(0.02, 0.1, l));
            const V n =
                Resta(Centro(*m, i, 4), V{m->MallaX(i, 3), m->MallaY(i, 3), m->MallaZ(i, 3)});
            // n = cos ang n0 - sin ang t0 = (-cos ang, 0, -sin ang), r long.
            EXPECT_NEAR(n[0] / r, -std::cos(ang), 10 * precision);
            EXPECT_NEAR(n[1] / r, 0, 10 * precision);
            EXPECT_NEAR(n[2] / r, -std::sin(ang), 10 * precision);
        }
        const PerfilesTubo torsion{P({{0, 0}}), P({{0, 0}}), P({{0, -0.3}, {10, 0.6}})};
        GeneraTuboPerfilado(*m, v, torsion, precision);
        for (int i : {5, 30}) {
            const double l = i / 3.0, ang = Integral(-0.3, 0.6, l);
            const V c = Centro(*m, i, 4);
            EXPECT_NEAR(Norma(Resta(c, V{0, 0, 0.25 * l})), 0, 1e-12);
            // Point 3 lies along +n, and n = cos ang n0 + sin ang b0.
            const V q = Resta(c, V{m->MallaX(i, 3), m->MallaY(i, 3), m->MallaZ(i, 3)});
            const V n = {std::cos(ang) * f0.n[0] + std::sin(ang) * f0.b[0],
                         std::cos(ang) * f0.n[1] + std::sin(ang) * f0.b[1],
                         std::cos(ang) * f0.n[2] + std::sin(ang) * f0.b[2]};
            EXPECT_NEAR(Norma(Resta(q, V{0.25 * n[0], 0.25 * n[1], 0.25 * n[2]})), 0,
                        10 * precision);
        }
    }
}

// A curvature growing linearly along l, without torsion or expansion, bends
// the centreline into a clothoid: X(l) = r (-int sin th, 0, int cos th) with
// th = int C, its Fresnel integrals summed here by Simpson's rule on a fine
// grid. Two rings over the whole length: the steps follow the accuracy, not
// the ring spacing.
TEST(GeneraTuboPerfilado, TheCentreIsAccurateWhateverTheRingSpacing) {
    const double L = 20, c0 = 0.1, c1 = 0.04;
    const auto Th = [&](double l) { return c0 * l + c1 * l * l / 2; };
    double seno = 0, coseno = 0;
    constexpr int N = 200000;
    for (int k = 0; k <= N; ++k) {
        const double w = (k == 0 || k == N ? 1 : k % 2 ? 4 : 2) * L / (3 * N);
        seno += w * std::sin(Th(L * k / N)), coseno += w * std::cos(Th(L * k / N));
    }
    const V esperado{-0.25 * seno, 0, 0.25 * coseno};
    for (double precision : {1e-4, 1e-7, 1e-10}) {
        auto m = std::make_unique<Modelo>();
        ValoresTubo v;
        v.longitud = L, v.anillosPorUnidad = 0.1, v.resolucion = 4;
        GeneraTuboPerfilado(*m, v, {P({{0, 0}}), P({{0, c0}, {L, c0 + c1 * L}}), P({{0, 0}})},
                            precision);
        ASSERT_EQ(m->TotalAnillos, 2);
        EXPECT_LE(Norma(Resta(Centro(*m, 2, 4), esperado)), precision * 0.25 * L) << precision;
    }
}

// C and T changing at different rates have no closed form: the limit of many
// short exact constant steps at their midpoint values is the reference.
TEST(GeneraTuboPerfilado, MixedProfilesMatchTheLimitOfShortConstantSteps) {
    const PerfilesTubo p{P({{0, 0.05}, {6, -0.02}}), P({{0, 0.9}, {6, 0.1}}),
                         P({{0, -0.6}, {3, 0.8}, {6, 0}})};
    auto m = std::make_unique<Modelo>();
    ValoresTubo v;
    v.longitud = 6, v.anillosPorUnidad = 2, v.resolucion = 4;
    GeneraTuboPerfilado(*m, v, p, 1e-12);
    MarcoTubo f = MarcoInicialTubo();
    constexpr int K = 60000;
    const double h = 6.0 / K;
    for (int k = 0; k < K; ++k) {
        const double l = (k + 0.5) * h;
        f = AvanzaTubo(f, p.E.En(l), p.C.En(l), p.T.En(l), h);
    }
    EXPECT_NEAR(Norma(Resta(Centro(*m, 12, 4), f.X)), 0, 1e-9);
    const V q = Resta(Centro(*m, 12, 4), V{m->MallaX(12, 3), m->MallaY(12, 3), m->MallaZ(12, 3)});
    EXPECT_NEAR(Norma(Resta(q, V{f.r * f.n[0], f.r * f.n[1], f.r * f.n[2]})), 0, 1e-9);
}

TEST(GeneraTuboPerfilado, RefusesABadProfileInOneLineBeforeWriting) {
    struct Malo {
        PerfilValor p;
        const char* texto;
    };
    for (const Malo& k :
         {Malo{P({{0, 0}, {8, 0.9}, {8, 1}}), "C's profile: l must increase, 8 after 8"},
          Malo{P({{0, 0}, {3, 1}, {2, 1}}), "C's profile: l must increase, 2 after 3"},
          Malo{P({{0, std::nan("")}}), "C's profile: nan is not a number"},
          Malo{P({}), "C's profile: it has no points"}}) {
        EXPECT_EQ(TextoPerfilMalo(k.p, "C"), k.texto);
        auto m = std::make_unique<Modelo>();
        m->MallaX(0, 0) = 7;
        ValoresTubo v;
        EXPECT_THROW(GeneraTuboPerfilado(*m, v, {P({{0, 0}}), k.p, P({{0, 0}})}, 1e-6),
                     ErrorAritmetico);
        EXPECT_EQ(m->MallaX(0, 0), 7);
    }
}

} // namespace
