// ---------------------------------------------------------------------------
// MideConcha against closed forms worked out by hand from the two models'
// equations, and the union against points sampled from those equations.
// ---------------------------------------------------------------------------
#include "medidas.h"

#include "genera.h"
#include "integra.h"
#include "modelo.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <memory>
#include <numbers>
#include <random>
#include <stdexcept>
#include <string>

namespace {

constexpr double Pi = std::numbers::pi;

struct Forma {
    double D, W, T, S, revoluciones, anillos; // anillos: rings per revolution
};

std::unique_ptr<Modelo> ModeloDe(const Forma& f) {
    auto m = std::make_unique<Modelo>();
    ValoresIniciales(*m);
    m->D = float(f.D);
    m->W = float(f.W);
    m->T = float(f.T);
    m->S = float(f.S);
    m->Revoluciones = float(f.revoluciones);
    m->PasoAngular = float(360 / f.anillos);
    return m;
}

// A named shell of either model, for the tables of cases.
struct Caso {
    const char* nombre;
    TipoModelo tipo;
    Forma f;
};

Medidas Mide(const Forma& f, TipoModelo t, OpcionesMedida o = {}) {
    return MideConcha(*ModeloDe(f), t, o);
}

// Raup's ring at angle psi (radians; ring i at (i + 1) steps), from the
// definitions: r = 0.25 W^(psi / 2 pi) when the rings make whole turns,
// c = r (1 + D) / (1 - D), h = T c.
struct Anillo {
    double r, c, h;
};
Anillo RaupEn(double D, double W, double T, double psi) {
    const double r = 0.25 * std::pow(W, psi / (2 * Pi));
    const double c = r * (1 + D) / (1 - D);
    return {r, c, T * c};
}

double Rel(double a, double b) {
    return std::fabs(a - b) / std::fabs(b);
}

TEST(MideConcha, ATorusHasPappusVolumeAndArea) {
    // W 1: every ring the same circle, r 0.25 at c = 0.25 (1 + D) / (1 - D);
    // one whole turn closes it.
    for (double D : {0.0, 0.2, 0.5, 0.9}) {
        SCOPED_TRACE(D);
        const double d = float(D); // the model stores a single
        const double r = 0.25, c = r * (1 + d) / (1 - d);
        const Medidas x = Mide({D, 1, 0, 1, 1, 18}, TipoModelo::Raup);
        EXPECT_LT(Rel(x.tube_volume, 2 * Pi * Pi * c * r * r), 3e-6);
        EXPECT_LT(Rel(x.volume, 2 * Pi * Pi * c * r * r), 3e-6);
        EXPECT_LT(Rel(x.area, 4 * Pi * Pi * c * r), 3e-6);
        EXPECT_LT(Rel(x.area_to_volume, 2 / r), 6e-6);
        // The inner tube's radius is 0.9 r.
        EXPECT_LT(Rel(x.wall_volume, 2 * Pi * Pi * c * r * r * (1 - 0.81)), 3e-5);
        EXPECT_NEAR(x.height, 2 * r, 1e-12);
        EXPECT_LT(Rel(x.diameter, 2 * (c + r)), 1e-9);
        EXPECT_NEAR(x.umbilicus, c - r, 1e-12);
        EXPECT_NEAR(x.aperture_area, Pi * r * r, 1e-12);
        // The centre of a whole ring lies on the axis.
        EXPECT_NEAR(x.centroid_x, 0, 1e-6 * c);
        EXPECT_NEAR(x.centroid_y, 0, 1e-6 * c);
        EXPECT_NEAR(x.centroid_z, 0, 1e-6 * c);
        // The last ring lies on the first: the whole section inside.
        EXPECT_NEAR(x.whorl_overlap, 1, 1e-12);
        EXPECT_STREQ(TextoDeEnrollamiento(x.coiling), "overlapping");
    }
}

TEST(MideConcha, FlatTubeVolumeFollowsTheGrowthClosedForm) {
    // T 0: the section pi S r^2 at distance c = k r turns about the axis, so the
    // volume is the integral of pi S k r^3 d psi with r = r0 W^(psi / 2 pi):
    // pi S k r0^3 (2 pi / (3 ln W)) (W^(3 Psi / 2 pi) - W^(3 Psi0 / 2 pi)).
    // Three turns of 18 rings: Psi0 = 20 degrees, Psi = 55 x 20 degrees.
    const double D = float(0.4), S = float(1.5), k = (1 + D) / (1 - D), r0 = 0.25;
    const double psi0 = 20 * Pi / 180, psi1 = 55 * 20 * Pi / 180;
    for (double W : {2.0, 3.0, 100.0, 1e6}) {
        SCOPED_TRACE(W);
        const double esperado =
            Pi * S * k * r0 * r0 * r0 * (2 * Pi / (3 * std::log(W))) *
            (std::pow(W, 3 * psi1 / (2 * Pi)) - std::pow(W, 3 * psi0 / (2 * Pi)));
        const Medidas x = Mide({0.4, W, 0, 1.5, 3, 18}, TipoModelo::Raup);
        EXPECT_LT(Rel(x.tube_volume, esperado), 2e-6);
    }
}

TEST(MideConcha, RaupWhorlsTouchAtDEqualToOneOverW) {
    // Planispiral circles: the aperture (r, k r) and the whorl a turn before
    // (r / W, k r / W) are k r (1 - 1 / W) apart, centre to centre, and their
    // radii add to r (1 + 1 / W): they touch where k = (W + 1) / (W - 1),
    // which is D = 1 / W.
    struct Contacto {
        double factor;
        const char* enrollamiento;
    };
    for (double W : {2.0, 3.0, 10.0})
        for (const Contacto& c :
             {Contacto{1.0, "touching"}, Contacto{0.9, "overlapping"}, Contacto{1.1, "open"}}) {
            SCOPED_TRACE(std::to_string(W) + " " + c.enrollamiento);
            const double D = float(c.factor / W), k = (1 + D) / (1 - D);
            const Medidas x = Mide({c.factor / W, W, 0, 1, 3, 18}, TipoModelo::Raup);
            const double r = RaupEn(D, W, 0, 55 * 20 * Pi / 180).r;
            const double hueco = k * r * (1 - 1 / W) - r * (1 + 1 / W);
            EXPECT_NEAR(x.whorl_gap, hueco, 1e-9 * r);
            EXPECT_STREQ(TextoDeEnrollamiento(x.coiling), c.enrollamiento);
            if (c.factor == 1.0) {
                EXPECT_NEAR(x.whorl_gap, 0, 1e-6 * r);
            } else if (c.factor == 1.1) {
                EXPECT_GT(x.whorl_gap, 0);
                EXPECT_EQ(x.whorl_overlap, 0);
            } else {
                EXPECT_LT(x.whorl_gap, 0);
                EXPECT_GT(x.whorl_overlap, 0);
            }
        }
}

TEST(MideConcha, RaupCoordinatesOfAShellAreItsOwnValues) {
    // Raup's values come back exactly; the native W too, up to the native full
    // turn of 6.283184 radians, 1.3e-6 short of 2 pi: W^(2 pi / 6.283184).
    const Caso casos[] = {
        {"raup planispiral", TipoModelo::Raup, {0.3, 2, 0, 1, 3, 18}},
        {"raup spire", TipoModelo::Raup, {0.05, 1.8, 4.5, 1.4, 6, 24}},
        {"raup wide", TipoModelo::Raup, {0.9, 1e6, 0.2, 0.4, 1, 36}},
        {"native snail", TipoModelo::Propio, {0.3, 3, 2, 1, 3, 18}},
        {"native ear", TipoModelo::Propio, {0.2, 10000, 0.3, 0.6, 1, 90}},
        {"native torus", TipoModelo::Propio, {0.001, 1, 0, 1, 1, 18}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Medidas x = Mide(c.f, c.tipo);
        const double W = float(c.f.W);
        if (c.tipo == TipoModelo::Raup) {
            EXPECT_LT(Rel(x.raup_W, W), 1e-9);
            EXPECT_NEAR(x.raup_D, double(float(c.f.D)), 1e-12);
            EXPECT_NEAR(x.raup_T, double(float(c.f.T)), 1e-12);
        } else {
            EXPECT_LT(Rel(x.raup_W, std::pow(W, 2 * Pi / 6.283184)), 1e-9);
            EXPECT_LT(Rel(x.raup_W, W), 2e-6 * std::max(1.0, std::log(W)));
        }
        EXPECT_EQ(x.raup_S, double(float(c.f.S)));
    }
}

TEST(MideConcha, FieldMeasuresFollowTheDiameterThroughTheAperture) {
    // Raup's planispiral of 18 rings a turn: the aperture (r, c = k r) at
    // 55 x 20 degrees, the whorl half a turn back (r / sqrt W, k r / sqrt W)
    // across the axis. So Dm = (k + 1) r (1 + 1 / sqrt W), U the same with
    // k - 1, and U / Dm = (k - 1) / (k + 1), which is D.
    struct Campo {
        const char* nombre;
        Forma f;
    };
    const Campo casos[] = {
        {"evolute", {0.5, 2, 0, 1, 3, 18}},
        {"involute", {0.1, 3, 0, 0.8, 4, 18}},
        {"tight, high W", {0.02, 1000, 0, 1.5, 2, 18}},
    };
    for (const Campo& c : casos) {
        SCOPED_TRACE(c.nombre);
        const double D = float(c.f.D), W = float(c.f.W), S = float(c.f.S);
        const double k = (1 + D) / (1 - D);
        const double psi = (18 * c.f.revoluciones + 1) * 20 * Pi / 180;
        const double r = RaupEn(D, W, 0, psi).r, medio = 1 + 1 / std::sqrt(W);
        const Medidas x = Mide(c.f, TipoModelo::Raup);
        EXPECT_LT(Rel(x.Dm, (k + 1) * r * medio), 1e-12);
        EXPECT_LT(Rel(x.U, (k - 1) * r * medio), 1e-12);
        EXPECT_LT(Rel(x.H, 2 * r), 1e-12);
        EXPECT_LT(Rel(x.Wh, 2 * S * r), 1e-12);
        EXPECT_LT(Rel(x.U_Dm, D), 1e-12);
        EXPECT_LT(Rel(x.H_Dm, 2 / ((k + 1) * medio)), 1e-12);
        EXPECT_LT(Rel(x.Wh_Dm, 2 * S / ((k + 1) * medio)), 1e-12);
        // Millimetres scale the lengths, never the ratios.
        OpcionesMedida o;
        o.Tamano = 80;
        const Medidas mm = Mide(c.f, TipoModelo::Raup, o);
        const double escala = mm.diameter / x.diameter;
        EXPECT_LT(Rel(mm.Dm, escala * x.Dm), 1e-12);
        EXPECT_LT(Rel(mm.U, escala * x.U), 1e-12);
        EXPECT_EQ(mm.U_Dm, x.U_Dm);
        EXPECT_EQ(mm.H_Dm, x.H_Dm);
    }
}

TEST(MideConcha, IntegralsKeepTheAccuracyAskedFor) {
    // The flat tube's volume in closed form (see above), and the union's:
    // an open coil of W 1000 overlaps nowhere, so its union is its tube.
    // Steep growth over ten turns makes the quadrature work for each digit.
    const double D = float(0.6), S = float(1.2), k = (1 + D) / (1 - D), r0 = 0.25, W = 1000;
    const double psi0 = 20 * Pi / 180, psi1 = (18 * 10 + 1) * 20 * Pi / 180;
    const double esperado = Pi * S * k * r0 * r0 * r0 * (2 * Pi / (3 * std::log(W))) *
                            (std::pow(W, 3 * psi1 / (2 * Pi)) - std::pow(W, 3 * psi0 / (2 * Pi)));
    for (double precision : {0.1, 1e-2, 1e-3, 1e-5, 1e-8, 1e-11}) {
        SCOPED_TRACE(precision);
        OpcionesMedida o;
        o.Precision = precision;
        const Medidas x = Mide({0.6, W, 0, 1.2, 10, 18}, TipoModelo::Raup, o);
        EXPECT_STREQ(TextoDeEnrollamiento(x.coiling), "open");
        EXPECT_LT(Rel(x.tube_volume, esperado), precision);
        EXPECT_LT(Rel(x.volume, esperado), precision);
    }
}

// Noise, whose error estimate never falls as the pieces shrink: the
// integrator gives up at its bound of 4000 pieces, each of 15 points, with
// the accuracy it could not reach, rather than halving on and on.
TEST(Integra, AnEstimateThatNeverFallsFailsAtThePieceBound) {
    long llamadas = 0;
    const auto ruido = [&](double x) {
        ++llamadas;
        std::uint64_t h;
        std::memcpy(&h, &x, sizeof h);
        h *= 0x9E3779B97F4A7C15u;
        return std::array<double, 1>{double(h >> 11) / double(1ull << 53)};
    };
    try {
        Integra<1>(ruido, {0.0, 1.0}, 1e-3);
        ADD_FAILURE() << "noise reached the accuracy";
    } catch (const ErrorPrecision& e) {
        EXPECT_STREQ(e.what(), "the integrals do not reach the relative accuracy 0.001");
    }
    EXPECT_LE(llamadas, 15L * 2 * 4000);
}

TEST(MideConcha, SectionsThatGrazeTheAxisReachTheAccuracy) {
    // Flat shells of the program's own model whose sections pass within a
    // hair of the axis: there the surface element falls to rounding noise,
    // and the arcs beside it must still count as done. Each accuracy's area
    // lies within that accuracy of the finest one's.
    const Forma formas[] = {
        {0.4354, 515, 0, 0.5265, 9, 64},
        {0.3072, 514.4, 0, 1.933, 7, 80},
        {0.1630, 1086, 0, 0.4954, 2, 328},
        {0.0757, 454.4, 0, 0.418, 4, 355},
    };
    for (const Forma& f : formas) {
        SCOPED_TRACE(f.W);
        OpcionesMedida fina;
        fina.Precision = 1e-12;
        const double area = Mide(f, TipoModelo::Propio, fina).area;
        for (double precision : {1e-3, 1e-6, 1e-9}) {
            OpcionesMedida o;
            o.Precision = precision;
            EXPECT_LT(Rel(Mide(f, TipoModelo::Propio, o).area, area), precision);
        }
    }
}

TEST(MideConcha, TouchingIsAGapWithinTheAccuracyOfTheSectionsSize) {
    // Planispiral: the gap over the two radii's sum R = r (1 + 1 / W) is
    // k (W - 1) / (W + 1) - 1, so D follows from the gap wanted. Touching is
    // |gap| <= accuracy x R, at any size of shell.
    struct Umbral {
        const char* nombre;
        double W, revoluciones, parte; // the gap as a part of accuracy x R
        const char* enrollamiento;
    };
    const Umbral casos[] = {
        {"small, just inside", 2, 1, 0.7, "touching"},
        {"small, just inside, overlapping", 2, 1, -0.7, "touching"},
        {"small, just outside", 2, 1, 1.4, "open"},
        {"small, just outside, overlapping", 2, 1, -1.4, "overlapping"},
        {"large, just inside", 30, 4, 0.7, "touching"},
        {"large, just outside", 30, 4, 1.4, "open"},
        {"large, just outside, overlapping", 30, 4, -1.4, "overlapping"},
    };
    const double precision = 1e-3;
    for (const Umbral& c : casos) {
        SCOPED_TRACE(c.nombre);
        const double g = c.parte * precision;
        const double kBuscado = (1 + g) * (c.W + 1) / (c.W - 1);
        const double D = float((kBuscado - 1) / (kBuscado + 1)), k = (1 + D) / (1 - D);
        // The single D moves the gap by far less than the margins above.
        ASSERT_NEAR((k * (c.W - 1) / (c.W + 1) - 1) / precision, c.parte, 1e-3);
        OpcionesMedida o;
        o.Precision = precision;
        const Medidas x = Mide({D, c.W, 0, 1, c.revoluciones, 18}, TipoModelo::Raup, o);
        EXPECT_STREQ(TextoDeEnrollamiento(x.coiling), c.enrollamiento);
    }
}

TEST(MideConcha, NativeApertureIsTheGeneratedMeshsLastRing) {
    // The mesh that GeneraConcha makes is the model's definition; at 40
    // points a ring its sections hold their extremes (theta 0, 90, 180 and
    // 270 of the program's degrees, within 1e-11 of the true angles). The
    // mesh rounds its angles to singles as it goes, the tube does not: they
    // agree to a few parts in 10^7, where a ring off would be 6 % off.
    const Forma f{0.5, 2, 1.5, 1.2, 2, 12};
    const auto m = ModeloDe(f);
    m->Resolucion = 40;
    GeneraConcha(*m);
    ASSERT_EQ(m->TotalAnillos, 24.0f);
    const auto rho = [&](int i, int j) { return std::hypot(m->MallaX(i, j), m->MallaZ(i, j)); };
    const double fuera = rho(24, 39), dentro = rho(24, 19); // theta 360 and 180
    const Medidas x = MideConcha(*m, TipoModelo::Propio);
    EXPECT_LT(Rel(x.aperture_width, fuera - dentro), 3e-6);
    EXPECT_LT(Rel(x.aperture_height, m->MallaY(24, 9) - m->MallaY(24, 29)), 3e-6);
    EXPECT_LT(Rel(x.raup_D, dentro / fuera), 3e-6);
    EXPECT_LT(Rel(x.raup_T, m->MallaY(24, 39) / ((fuera + dentro) / 2)), 3e-6);
    // One turn before the aperture is ring 12, a hair before it (the
    // program's turn is 1.3e-6 short of 2 pi).
    EXPECT_LT(Rel(x.umbilicus, rho(12, 19)), 3e-6);
    // From the lowest point of ring 0 to the highest of the last.
    EXPECT_LT(Rel(x.height, m->MallaY(24, 9) - m->MallaY(0, 29)), 3e-6);
    // 2^(25 / 12) / 4 is 2^(1 / 12), the equal-tempered semitone.
    EXPECT_NEAR(x.H, 2 * 1.0594630943592953, 1e-12);
    EXPECT_NEAR(x.Wh, 2 * 1.2f * 1.0594630943592953, 1e-6);
}

// A point is inside the shell when, in its own half-plane, it lies inside the
// section of some whorl: the whorls there are at psi = phi + 2 pi j.
struct Muestreo {
    double D, W, T, S;
    bool raup;
    double psi0, psi1;

    bool Dentro(double x, double y, double z) const {
        const double rho = std::hypot(x, z);
        double phi = std::atan2(z, x);
        while (phi < psi0)
            phi += 2 * Pi;
        for (double psi = phi; psi <= psi1; psi += 2 * Pi) {
            double r, c, h;
            if (raup) {
                const Anillo a = RaupEn(D, W, T, psi);
                r = a.r, c = a.c, h = a.h;
            } else {
                // 20-degree rings at the program's degree 6.283184 / 360.
                const double i = psi / (20 * 6.283184 / 360) - 1;
                r = 0.25 * std::pow(W, (i + 1) / 18);
                c = r + double(0.001f) * std::exp(D * i * 20 * 3.14159 / 180);
                h = T * r;
            }
            const double u = (rho - c) / r, v = (y - h) / (S * r);
            if (u * u + v * v <= 1) return true;
        }
        return false;
    }
};

TEST(MideConcha, UnionVolumeAgreesWithSampledPoints) {
    const Caso casos[] = {
        {"raup overlapping spire", TipoModelo::Raup, {0.3, 2, 0.5, 1, 3, 18}},
        {"raup flat overlapping", TipoModelo::Raup, {0.2, 2.5, 0, 1.6, 3, 18}},
        {"native snail", TipoModelo::Propio, {0.0, 3, 0.8, 1.3, 3, 18}},
    };
    std::mt19937_64 azar(20261222);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const auto m = ModeloDe(c.f);
        const bool raup = c.tipo == TipoModelo::Raup;
        const double grado = raup ? Pi / 180 : 6.283184 / 360;
        const Muestreo s{double(m->D),
                         double(m->W),
                         double(m->T),
                         double(m->S),
                         raup,
                         20 * grado,
                         (18 * c.f.revoluciones + 1) * 20 * grado};
        const Medidas x = MideConcha(*m, c.tipo);
        // A box around the shell from its own measures, widened.
        const double R = x.diameter, bajo = -x.height - 1, alto = x.height + 1;
        std::uniform_real_distribution<double> ux(-R, R), uy(bajo, alto);
        const int n = 400000;
        int dentro = 0;
        double sumaY = 0;
        for (int i = 0; i < n; ++i) {
            const double px = ux(azar), py = uy(azar), pz = ux(azar);
            if (s.Dentro(px, py, pz)) ++dentro, sumaY += py;
        }
        const double caja = 4 * R * R * (alto - bajo), p = double(dentro) / n;
        const double estimado = caja * p, error = caja * std::sqrt(p * (1 - p) / n);
        EXPECT_NEAR(x.volume, estimado, 3 * error);
        EXPECT_LT(x.volume, x.tube_volume - 3 * error);
        EXPECT_NEAR(x.centroid_y, sumaY / dentro, 0.02 * x.height);
    }
}

TEST(MideConcha, AShellShorterThanATurnHasNoEarlierWhorl) {
    // 28.999998 rings of a turn at 29 per turn: rings 0..28, 28/29 of a turn,
    // so neither the gap nor the coiling it decides exists.
    const Medidas x = Mide({0.3, 2, 1, 1, 1, 29}, TipoModelo::Raup);
    EXPECT_TRUE(std::isnan(x.whorl_gap));
    EXPECT_TRUE(std::isnan(x.whorl_overlap));
    EXPECT_EQ(x.coiling, Enrollamiento::Ninguno);
    EXPECT_STREQ(TextoDeEnrollamiento(x.coiling), "");
    // Nothing overlaps, so the union is the tube.
    EXPECT_LT(Rel(x.volume, x.tube_volume), 3e-6);
}

TEST(MideConcha, RefusesValuesOutsideTheModelsRanges) {
    const Forma bien{0.3, 2, 1, 1, 3, 18};
    struct ConOpciones {
        const char* nombre;
        TipoModelo tipo;
        Forma f;
        OpcionesMedida o;
    };
    const double nan = std::nan("");
    const ConOpciones casos[] = {
        {"raup D 0.995", TipoModelo::Raup, {0.995, 2, 1, 1, 3, 18}, {}},
        {"raup W 2e6", TipoModelo::Raup, {0.3, 2e6, 1, 1, 3, 18}, {}},
        {"raup S 0.01", TipoModelo::Raup, {0.3, 2, 1, 0.01, 3, 18}, {}},
        {"raup T nan", TipoModelo::Raup, {0.3, 2, nan, 1, 3, 18}, {}},
        {"native W 20000", TipoModelo::Propio, {0.3, 20000, 1, 1, 3, 18}, {}},
        {"native D nan", TipoModelo::Propio, {nan, 2, 1, 1, 3, 18}, {}},
        {"revolutions 11", TipoModelo::Raup, {0.3, 2, 1, 1, 11, 18}, {}},
        {"accuracy 0", TipoModelo::Raup, bien, {0, 0.1, 0, true}},
        {"wall 1", TipoModelo::Raup, bien, {1e-6, 1, 0, true}},
        {"size nan", TipoModelo::Raup, bien, {1e-6, 0.1, nan, true}},
    };
    for (const ConOpciones& c : casos) {
        SCOPED_TRACE(c.nombre);
        EXPECT_THROW(Mide(c.f, c.tipo, c.o), std::invalid_argument);
    }
    EXPECT_NO_THROW(Mide({0.99, 1e6, 100, 20, 1, 4}, TipoModelo::Raup));
}

TEST(MideConcha, SizeScalesLikeAnExport) {
    // The torus of D 0.5: c 0.75, r 0.25; across the axis it is 2 wide, along
    // it 0.5 high, so 50 mm makes every length 25 times longer.
    OpcionesMedida o;
    o.Tamano = 50;
    const Medidas x = Mide({0.5, 1, 0, 1, 1, 18}, TipoModelo::Raup, o);
    const double k = 25, c = 0.75 * k, r = 0.25 * k;
    EXPECT_LT(Rel(x.volume, 2 * Pi * Pi * c * r * r), 3e-6);
    EXPECT_LT(Rel(x.area, 4 * Pi * Pi * c * r), 3e-6);
    EXPECT_LT(Rel(x.diameter, 50), 1e-9);
    EXPECT_NEAR(x.height, 2 * r, 1e-9);
    // Lowest point at 0, the box centred on the axis.
    EXPECT_NEAR(x.centroid_y, r, 1e-4);
    EXPECT_NEAR(x.centroid_x, 0, 1e-4);
    EXPECT_NEAR(x.centroid_z, 0, 1e-4);
}

TEST(FormatoMedidas, RowsAndLinesAreTheSameTextEverywhere) {
    Medidas x{};
    x.tube_volume = 1.5;
    x.volume = 1.0 / 3;
    x.wall_volume = std::nan("");
    x.area = 12345678901.0;
    x.whorl_gap = -0.0;
    x.coiling = Enrollamiento::Tocando;
    x.raup_W = 1e-7;
    x.raup_S = 2;
    x.U_Dm = std::nan("");
    EXPECT_EQ(CabeceraCsv(),
              "tube_volume,volume,wall_volume,area,area_to_volume,whorl_gap,whorl_overlap,"
              "coiling,umbilicus,aperture_area,aperture_width,aperture_height,height,"
              "diameter,centroid_x,centroid_y,centroid_z,raup_W,raup_D,raup_T,raup_S,"
              "Dm,H,Wh,U,U/Dm,H/Dm,Wh/Dm,method");
    EXPECT_EQ(FilaCsv(x), "1.5,0.3333333333,,1.23456789e+10,0,0,0,touching,0,0,0,0,0,0,0,0,0,"
                          "1e-07,0,0,2,0,0,0,0,,0,0,equations");
    EXPECT_EQ(LineaJson(x),
              "{\"tube_volume\":1.5,\"volume\":0.3333333333,\"wall_volume\":null,"
              "\"area\":1.23456789e+10,\"area_to_volume\":0,\"whorl_gap\":0,\"whorl_overlap\":0,"
              "\"coiling\":\"touching\",\"umbilicus\":0,\"aperture_area\":0,"
              "\"aperture_width\":0,\"aperture_height\":0,\"height\":0,\"diameter\":0,"
              "\"centroid_x\":0,\"centroid_y\":0,\"centroid_z\":0,\"raup_W\":1e-07,"
              "\"raup_D\":0,\"raup_T\":0,\"raup_S\":2,\"Dm\":0,\"H\":0,\"Wh\":0,\"U\":0,"
              "\"U/Dm\":null,\"H/Dm\":0,\"Wh/Dm\":0,\"method\":\"equations\"}");
}

TEST(FormatoMedidas, SinglesPrintTheirShortestDigitsAndNoCoilingIsEmpty) {
    // 0.3 as a single is 0.300000011920928955078125: a double of that value
    // prints its ten digits, a single the 0.3 that reads back as it.
    Medidas x{};
    x.coiling = Enrollamiento::Ninguno;
    x.volume = double(0.3f);
    x.raup_W = double(1e6f);
    x.raup_D = double(0.3f);
    x.raup_T = double(0.123456789f); // 0.123456791043281555..., 8 digits back
    x.raup_S = double(1.2f);
    x.raupPropios = true;
    const auto t = TextosDeMedidas(x);
    EXPECT_EQ(t[1], "0.3000000119");
    EXPECT_EQ(t[7], "");
    EXPECT_EQ(t[17], "1000000");
    EXPECT_EQ(t[18], "0.3");
    EXPECT_EQ(t[19], "0.12345679");
    EXPECT_EQ(t[20], "1.2");
    EXPECT_NE(LineaJson(x).find("\"coiling\":null,"), std::string::npos) << LineaJson(x);
    // The program's own model measures Raup's W, D and T: doubles. S is its own.
    x.raupPropios = false;
    const auto d = TextosDeMedidas(x);
    EXPECT_EQ(d[18], "0.3000000119");
    EXPECT_EQ(d[20], "1.2");
}

} // namespace
