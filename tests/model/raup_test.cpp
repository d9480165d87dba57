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

namespace {

TEST(GeneraConchaRaup, PointsFollowTheGeneratingCurve) {
    // W 4096 over 12 rings a turn doubles the radius at every ring, from
    // 0.5 at the first, 30 degrees round; D 1/2 puts the centre at 3 r from
    // the axis, T 1/2 at 1.5 r up, and S 1/2 makes the section 0.5 r high.
    // Four points a ring, at 90, 180, 270 and 360 degrees: the top, the
    // inner edge, the bottom and the outer edge. Worked out by hand.
    auto m = std::make_unique<Modelo>();
    ValoresIniciales(*m);
    m->D = 0.5f, m->W = 4096, m->T = 0.5f, m->S = 0.5f, m->Revoluciones = 2, m->PasoAngular = 30;
    m->Resolucion = 4;
    GeneraConchaRaup(*m);
    EXPECT_EQ(m->TotalAnillos, 24.0f);
    const double raiz3 = 1.7320508075688772; // cos 30 = sqrt 3 / 2
    const struct {
        int i, j;
        double x, y, z;
    } puntos[] = {
        {0, 0, 1.5 * raiz3 / 2, 1, 0.75},              // r 0.5 at 30 degrees: top, rho 1.5
        {0, 1, raiz3 / 2, 0.75, 0.5},                  // inner edge, rho 1
        {0, 3, raiz3, 0.75, 1},                        // outer edge, rho 2
        {2, 0, 0, 4, 6},                               // r 2 at 90 degrees
        {2, 1, 0, 3, 4},                               //
        {2, 2, 0, 2, 6},                               // bottom
        {5, 0, -48, 32, 0},                            // r 16 at 180 degrees
        {5, 3, -64, 24, 0},                            //
        {11, 1, 2048, 1536, 0},                        // r 1024, a whole turn
        {24, 3, 16777216 * raiz3, 12582912, 16777216}, // r 2^23 at 750 degrees
    };
    for (const auto& p : puntos) {
        SCOPED_TRACE(std::to_string(p.i) + "," + std::to_string(p.j));
        const double tolerancia = 1e-12 * std::hypot(p.x, p.y, p.z);
        EXPECT_NEAR(m->MallaX(p.i, p.j), p.x, tolerancia);
        EXPECT_NEAR(m->MallaY(p.i, p.j), p.y, tolerancia);
        EXPECT_NEAR(m->MallaZ(p.i, p.j), p.z, tolerancia);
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
    EXPECT_FALSE(TipoModeloDeNombre("Raup"));
    EXPECT_FALSE(TipoModeloDeNombre(""));
    struct Caso {
        TipoModelo t;
        float Modelo::*campo;
        double valor;
        bool admitido;
    };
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
    EXPECT_EQ(ValorFueraDeRango(*m, TipoModelo::Raup),
              "2000000 is outside W's range 1..1000000 in Raup's model");
    m->W = 2e4;
    EXPECT_FALSE(ValorFueraDeRango(*m, TipoModelo::Raup));
    EXPECT_EQ(ValorFueraDeRango(*m, TipoModelo::Propio), "20000 is outside W's range 1..10000");
}

} // namespace
