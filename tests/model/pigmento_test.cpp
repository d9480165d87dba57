// ---------------------------------------------------------------------------
// The pigment pattern against the linearised system solved by hand: which
// stripe spacing grows, when none does, the steady state, and the generator.
// ---------------------------------------------------------------------------
#include "pigmento.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <complex>
#include <cstring>
#include <numbers>

namespace {

// The activator-inhibitor system with no saturation nor basal production:
//   a' = s a^2 / b - ra a + Da a'',   b' = s a^2 - rb b + Db b''.
// Homogeneous steady state: s a / b = ra and s a^2 = rb b, so
//   a* = rb / ra,   b* = s rb / ra^2.
// Linearised there, with a perturbation exp(i k x):
//   J = [[ra - Da q, -ra^2 / s], [2 s rb / ra, -rb - Db q]],
// where on the lattice of cells q = 2 - 2 cos(k), k = 2 pi m / N. A mode grows
// when J's largest eigenvalue is positive; for q = 0, tr = ra - rb < 0 and
// det = ra rb > 0, so the homogeneous state is stable when rb > ra. A mode
// can grow only when det(q) < 0 for some q: Db ra - Da rb > 2 sqrt(Da Db ra rb),
// that is Db / Da > (3 + 2 sqrt 2) rb / ra, the Turing threshold.
Patron Sistema(double da, double db) {
    Patron p;
    p.celdas = 400, p.iteraciones = 10;
    p.produccion = 0.05, p.decaeA = 0.02, p.decaeB = 0.04;
    p.difusionA = da, p.difusionB = db;
    p.saturacion = 0, p.basalA = 0, p.basalB = 0;
    p.inicioA = p.decaeB / p.decaeA;
    p.inicioB = p.produccion * p.decaeB / (p.decaeA * p.decaeA);
    p.fluctuacion = 1e-3, p.semilla = 5;
    return p;
}

double Crecimiento(const Patron& p, int m) {
    const double q = 2 - 2 * std::cos(2 * std::numbers::pi * m / p.celdas);
    const double ra = p.decaeA, rb = p.decaeB, s = p.produccion;
    const double j11 = ra - p.difusionA * q, j12 = -ra * ra / s, j21 = 2 * s * rb / ra,
                 j22 = -rb - p.difusionB * q;
    const double tr = j11 + j22, det = j11 * j22 - j12 * j21, disc = tr * tr / 4 - det;
    return disc >= 0 ? tr / 2 + std::sqrt(disc) : tr / 2;
}

// The mode m >= 1 whose amplitude in the ring's activator is largest.
int ModoDominante(const Concentraciones& c, int anillo) {
    const int n = c.celdas;
    int mejor = 1;
    double tope = -1;
    for (int m = 1; m <= n / 2; ++m) {
        std::complex<double> f = 0;
        for (int i = 0; i < n; ++i)
            f += double(c.A(anillo, i)) * std::polar(1.0, -2 * std::numbers::pi * m * i / n);
        if (std::abs(f) > tope) tope = std::abs(f), mejor = m;
    }
    return mejor;
}

double Desvio(const Concentraciones& c, int anillo, double a) {
    double d = 0;
    for (int i = 0; i < c.celdas; ++i)
        d = std::max(d, std::abs(c.A(anillo, i) - a) / a);
    return d;
}

} // namespace

TEST(Pigmento, TheStripeSpacingThatGrowsIsTheFastestGrowingWavelength) {
    const Patron p = Sistema(0.02, 0.4);
    int rapido = 1;
    for (int m = 2; m <= p.celdas / 2; ++m)
        if (Crecimiento(p, m) > Crecimiento(p, rapido)) rapido = m;
    ASSERT_GT(Crecimiento(p, rapido), 0);
    const Concentraciones c = CalculaPatron(p, 400);
    // The first ring where the stripes stand out of the noise, still linear.
    int anillo = 0;
    while (anillo + 1 < c.anillos && Desvio(c, anillo, p.inicioA) < 0.05)
        ++anillo;
    ASSERT_LT(anillo + 1, c.anillos) << "no pattern grew";
    const double esperada = double(p.celdas) / rapido;
    const double medida = double(p.celdas) / ModoDominante(c, anillo);
    EXPECT_NEAR(medida, esperada, 1.0) << "ring " << anillo;
    // And it grows on into stripes well away from the homogeneous state.
    EXPECT_GT(Desvio(c, c.anillos - 1, p.inicioA), 0.5);
}

TEST(Pigmento, BelowTheTuringThresholdNoPatternGrows) {
    const double umbral = (3 + 2 * std::numbers::sqrt2) * 0.04 / 0.02;
    const Patron p = Sistema(0.02, 0.02 * umbral * 0.7);
    for (int m = 1; m <= p.celdas / 2; ++m)
        ASSERT_LT(Crecimiento(p, m), 0) << m;
    const Concentraciones c = CalculaPatron(p, 400);
    // Only the sources' own unevenness (1e-3) shows, a little amplified.
    for (int anillo : {100, 399})
        EXPECT_LT(Desvio(c, anillo, p.inicioA), 0.02) << anillo;
}

// With no fluctuation, a homogeneous start and a basal inhibitor production
// bb: s a / b = ra gives b = s a / ra, and then s a^2 - rb b + bb = 0 is
// a^2 - (rb / ra) a + bb / s = 0, whose larger root is the stable state.
// Every cell steps alike, to the bit.
TEST(Pigmento, NoNoiseNoPatternAndTheHandSolvedSteadyState) {
    for (BordePatron borde : {BordePatron::Periodico, BordePatron::Sellado}) {
        Patron p = Sistema(0.02, 0.4);
        p.borde = borde, p.fluctuacion = 0, p.inicioA = 1, p.inicioB = 1, p.basalB = 0.001;
        p.celdas = 50, p.iteraciones = 100;
        const Concentraciones c = CalculaPatron(p, 100);
        const double s = p.produccion, ra = p.decaeA, rb = p.decaeB;
        const double r = rb / ra, a = (r + std::sqrt(r * r - 4 * p.basalB / s)) / 2, b = s * a / ra;
        const float* ultimo = &c.valor[std::size_t(c.anillos - 1) * std::size_t(c.celdas) * 2];
        for (int anillo = 0; anillo < c.anillos; ++anillo)
            for (int i = 1; i < c.celdas; ++i)
                ASSERT_EQ(c.A(anillo, i), c.A(anillo, 0)) << anillo << " " << i;
        EXPECT_NEAR(ultimo[0], a, 1e-6 * a);
        EXPECT_NEAR(ultimo[1], b, 1e-6 * b);
    }
}

TEST(Pigmento, OneSeedOneBytesAnotherSeedAnother) {
    // splitmix64's published first outputs from the seed 0.
    Aleatorio azar(0);
    EXPECT_EQ(azar.Siguiente(), 0xe220a8397b1dcdafULL);
    EXPECT_EQ(azar.Siguiente(), 0x6e789e6aa1b965f4ULL);
    EXPECT_EQ(azar.Siguiente(), 0x06c45d188009454fULL);
    for (const char* nombre : NombresPatron) {
        Patron p = *PatronDeNombre(nombre);
        ASSERT_EQ(FallaDePatron(p), "") << nombre;
        const Concentraciones a = CalculaPatron(p, 60), b = CalculaPatron(p, 60);
        EXPECT_EQ(0, std::memcmp(a.valor.data(), b.valor.data(), a.valor.size() * sizeof(float)))
            << nombre;
        p.semilla = 2;
        const Concentraciones otra = CalculaPatron(p, 60);
        EXPECT_NE(0, std::memcmp(a.valor.data(), otra.valor.data(), a.valor.size() * sizeof(float)))
            << nombre;
    }
}

// With no diffusion each cell settles alone at a* = rb / ra, b* = s rb / ra^2
// (as above), its source s = production (1 + gradient i / (n - 1)) for cell i
// from 0: the inhibitor rises along the edge by the gradient's share.
TEST(Pigmento, TheGradientRaisesTheSourcesAlongTheEdge) {
    Patron p;
    p.difusionA = 0, p.difusionB = 0, p.fluctuacion = 0, p.gradiente = 0.5, p.celdas = 11;
    const Concentraciones c = CalculaPatron(p, 400);
    const double ra = p.decaeA, rb = p.decaeB;
    for (int i = 0; i < p.celdas; ++i) {
        const double s = p.produccion * (1 + p.gradiente * i / (p.celdas - 1));
        EXPECT_NEAR(c.A(c.anillos - 1, i), rb / ra, 1e-4) << "cell " << i;
        EXPECT_NEAR(
            c.valor[(std::size_t(c.anillos - 1) * std::size_t(p.celdas) + std::size_t(i)) * 2 + 1],
            s * rb / (ra * ra), 1e-4)
            << "cell " << i;
    }
}

// Travelling waves of the depletion system, in its oscillating regime, while
// they are small: there the explicit step is linear and its dispersion
// relation is a closed form. With the constants of the oblique bands, but
// no gradient, no fluctuation and a periodic edge:
//   a' = s b g(a) - ra a + Da a'',  b' = bb - s b g(a) + Db b'' (rb = 0),
//   g(a) = a^2 / (1 + k a^2) + ba.
// Steady state: a' + b' = bb - ra a = 0 gives a* = bb / ra, and then
// b* = bb / (s g(a*)). Linearised there, J = [[s b* g' - ra, s g], [-s b* g',
// -s g]] with g' = 2 a* / (1 + k a*^2)^2; one step of the mode exp(i q j)
// (q = 2 pi m / N) multiplies it by M = I + J - diag(Da, Db) (2 - 2 cos q).
// Here M's eigenvalues are mu and its conjugate (tr^2 < 4 det: the edge
// oscillates), and the start a* + e Re(v exp(i q j)), v = (M12, mu - M11)
// its eigenvector for mu, stays Re(mu^t v exp(i q j)): a band whose crests
// travel arg(mu) / q cells a step towards the first cell.
TEST(Pigmento, DepletionBandsTravelAtTheSpeedOfTheirDispersionRelation) {
    Patron p = *PatronDeNombre("oblique");
    p.borde = BordePatron::Periodico, p.gradiente = 0, p.fluctuacion = 0;
    p.difusionB = 0.02, p.celdas = 120, p.iteraciones = 10;
    const double s = p.produccion, ra = p.decaeA, k = p.saturacion, ba = p.basalA, bb = p.basalB;
    ASSERT_EQ(p.sistema, SistemaPatron::Agotamiento);
    ASSERT_EQ(p.decaeB, 0);
    const double a = bb / ra, g = a * a / (1 + k * a * a) + ba, b = bb / (s * g);
    const double gp = 2 * a / ((1 + k * a * a) * (1 + k * a * a));
    const int m = 10;
    const double q = 2 * std::numbers::pi * m / p.celdas, lap = 2 - 2 * std::cos(q);
    const double m11 = 1 + s * b * gp - ra - p.difusionA * lap, m12 = s * g, m21 = -s * b * gp,
                 m22 = 1 - s * g - p.difusionB * lap;
    const double tr = m11 + m22, det = m11 * m22 - m12 * m21;
    ASSERT_LT(tr * tr, 4 * det) << "the mode oscillates";
    const std::complex<double> mu(tr / 2, std::sqrt(det - tr * tr / 4));
    const std::complex<double> va(m12, 0), vb = mu - m11;
    const double velocidad = std::arg(mu) / q; // cells a step

    const double e = 1e-4;
    std::vector<double> a0(std::size_t(p.celdas)), b0(a0.size());
    for (int j = 0; j < p.celdas; ++j) {
        const std::complex<double> onda = std::polar(e, q * j);
        a0[std::size_t(j)] = a + (va * onda).real();
        b0[std::size_t(j)] = b + (vb * onda).real();
    }
    const Concentraciones c = CalculaPatronDesde(p, 30, a0, b0);
    // The crests' phase, ring by ring, from the activator's mode m.
    const auto fase = [&](int anillo) {
        std::complex<double> f = 0;
        for (int j = 0; j < c.celdas; ++j)
            f += (double(c.A(anillo, j)) - a) * std::polar(1.0, -q * j);
        return std::arg(f);
    };
    double giro = 0;
    for (int anillo = 1; anillo < c.anillos; ++anillo)
        giro += std::remainder(fase(anillo) - fase(anillo - 1), 2 * std::numbers::pi);
    const double medida = giro / ((c.anillos - 1) * p.iteraciones) / q;
    EXPECT_NEAR(medida, velocidad, 0.05 * velocidad);
    // The bands do travel, some ten cells over the rings measured.
    EXPECT_GT(velocidad * (c.anillos - 1) * p.iteraciones, 10);
}
