// ---------------------------------------------------------------------------
// Raup's generator against its equations, and the two models' names and ranges.
// ---------------------------------------------------------------------------
#include "raup.h"

#include "errores.h"
#include "modelo.h"
#include "regenera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

// The full-precision pi, unlike the 6.283184 of the other generator's tests. At a tolerance of
// 1e-12 the two can be told apart.
constexpr double Pi = std::numbers::pi;

TEST(GeneraConchaRaup, PointsFollowTheGeneratingCurve) {
    auto m = std::make_unique<Modelo>();
    ValoresIniciales(*m);
    m->D = 0.25f, m->W = 3, m->T = 1.5f, m->S = 0.5f, m->Revoluciones = 2, m->PasoAngular = 30;
    m->Resolucion = 8;
    GeneraConchaRaup(*m);
    EXPECT_EQ(m->TotalAnillos, 24.0f);
    // Ratio of the centre's distance c to the ring's radius r: 1.25 / 0.75 = 5/3 for D = 0.25.
    const double D = 0.25, T = 1.5, S = 0.5, k = (1 + D) / (1 - D);
    for (int i : {0, 11, 24})
        for (int j : {0, 3, 8}) {
            SCOPED_TRACE(std::to_string(i) + "," + std::to_string(j));
            // A 30 degree step makes 12 rings a turn, so r triples every 12 rings: at i = 11 it is
            // 0.25 * 3 = 0.75, with c = 1.25 and h = 1.875. Here the height follows c, where
            // GeneraConcha takes it from r.
            const double r = 0.25 * std::pow(3.0, (i + 1) / 12.0), c = r * k, h = T * c;
            const double psi = (i + 1) * 30 * Pi / 180, theta = (j + 1) * 45 * Pi / 180;
            const double rho = c + r * std::cos(theta);
            EXPECT_NEAR(m->MallaX(i, j), rho * std::cos(psi), 1e-12);
            EXPECT_NEAR(m->MallaY(i, j), h + S * r * std::sin(theta), 1e-12);
            EXPECT_NEAR(m->MallaZ(i, j), rho * std::sin(psi), 1e-12);
        }
}

TEST(GeneraConchaRaup, FailsAsTheNativeGeneratorDoes) {
    auto m = std::make_unique<Modelo>();
    ValoresIniciales(*m);
    m->D = 1; // (1 + D) / (1 - D) divides by zero
    EXPECT_THROW(GeneraConchaRaup(*m), ErrorAritmetico);
    // Restores the start-up values so that the previous case's D does not cause the next failure.
    ValoresIniciales(*m);
    m->Revoluciones = 10, m->PasoAngular = 2; // 1800 rings
    EXPECT_THROW(GeneraConchaRaup(*m), ErrorIndice);
    ValoresIniciales(*m);
    m->Resolucion = 0;
    // Goes through RegeneraConcha with the model chosen, so the generator's error must also pass
    // out of the whole pipeline.
    EXPECT_THROW(RegeneraConcha(*m, TipoModelo::Raup), ErrorAritmetico);
}

TEST(TipoModelo, NamesAndRanges) {
    EXPECT_EQ(TipoModeloDeNombre("raup"), TipoModelo::Raup);
    EXPECT_EQ(TipoModeloDeNombre("native"), TipoModelo::Propio);
    // Names match exactly, case included; an unknown or empty one gives no value instead of a
    // default model.
    EXPECT_FALSE(TipoModeloDeNombre("Raup"));
    EXPECT_FALSE(TipoModeloDeNombre(""));
    struct Caso {
        TipoModelo t;
        float Modelo::*campo;
        double valor;
        bool admitido;
    };
    // Pairs of rows sit on either side of a limit, or show one value judged differently by the two
    // models. D stops at float(0.99) for Raup, short of the 1 that divides by zero; that float is
    // slightly above 0.99, so a limit held as a plain double would refuse it. The NaN row needs
    // care as well: every ordering comparison with NaN is false, so a check written as "below or
    // above" would let it in.
    const Caso casos[] = {
        {TipoModelo::Raup, &Modelo::W, 1e6, true},
        {TipoModelo::Raup, &Modelo::W, 1.1e6, false},
        {TipoModelo::Propio, &Modelo::W, 1e4, true},
        {TipoModelo::Propio, &Modelo::W, 1e5, false},
        {TipoModelo::Raup, &Modelo::D, float(0.99), true},
        {TipoModelo::Raup, &Modelo::D, 1.0, false},
        {TipoModelo::Propio, &Modelo::D, 1.5, true},
        {TipoModelo::Raup, &Modelo::S, 0.04, false},
        {TipoModelo::Raup, &Modelo::S, 20, true},
        {TipoModelo::Raup, &Modelo::T, 100, true},
        {TipoModelo::Propio, &Modelo::T, 100, false},
        {TipoModelo::Raup, &Modelo::T, std::nan(""), false},
        {TipoModelo::Raup, &Modelo::Revoluciones, 11, false},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(AdmiteValor(c.t, c.campo, c.valor), c.admitido) << c.valor;
    auto m = std::make_unique<Modelo>();
    ValoresIniciales(*m);
    m->W = 2e6;
    EXPECT_EQ(ValorFueraDeRango(*m, TipoModelo::Raup), "2000000 is outside W's range 1..1000000 in Raup's model");
    // 20000 lies within 1..1000000 but beyond 1..10000, so the same model passes for Raup and
    // fails for Propio. Raup's message ends with the model's name, the other has no such ending.
    m->W = 2e4;
    EXPECT_FALSE(ValorFueraDeRango(*m, TipoModelo::Raup));
    EXPECT_EQ(ValorFueraDeRango(*m, TipoModelo::Propio), "20000 is outside W's range 1..10000");
}

} // namespace
