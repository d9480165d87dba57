// ---------------------------------------------------------------------------
// GeneraConcha and the model's start-up values, against the worked examples.
// ---------------------------------------------------------------------------
#include "genera.h"
#include "modelo.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

namespace {

std::unique_ptr<Modelo> Inicial() {
    // The grids of a fresh model read 0 and ValoresIniciales leaves them alone, so a test can tell
    // a written point by its being nonzero, or plant a mark such as 777 beforehand.
    auto m = std::make_unique<Modelo>();
    ValoresIniciales(*m);
    return m;
}

double Rho(const Modelo& m, int i, int j) {
    // Distance from the y axis, about which the shell winds. The ring's angle phi drops out
    // because x and z are cos(phi) and -sin(phi) times the same rho.
    return std::hypot(m.MallaX(i, j), m.MallaZ(i, j));
}

TEST(ValoresIniciales, MatchTheStartUpTable) {
    auto m = Inicial();
    // D is a single, so 0.001 is held as the nearest float; the tests below use its exact double
    // value, 0.0010000000474974513, when they work out c.
    EXPECT_EQ(std::bit_cast<std::uint32_t>(m->D), 0x3A83126Fu);
    EXPECT_EQ(double(m->D), 0.0010000000474974513);
    EXPECT_EQ(m->W, 1.0f);
    EXPECT_EQ(m->T, 0.0f);
    EXPECT_EQ(m->S, 1.0f);
    EXPECT_EQ(m->Revoluciones, 1.0f);
    EXPECT_EQ(m->Resolucion, 15.0f);
    EXPECT_EQ(m->PasoAngular, 20.0f);
    // Derived, not free: 1 revolution * 360 / 20 degrees = 18 rings, and 18 / 1 per revolution.
    EXPECT_EQ(m->TotalAnillos, 18.0f);
    EXPECT_EQ(m->AnillosPorVuelta, 18.0f);
    EXPECT_EQ(m->GiroX, 0.0f);
    EXPECT_EQ(m->GiroY, 0.0f);
    EXPECT_EQ(m->GiroZ, 0.0f);
}

TEST(GeneraConcha, StartUpRingZeroPointZero) {
    auto m = Inicial();
    GeneraConcha(*m);
    EXPECT_EQ(m->TotalAnillos, 18.0f);
    // Angles advance before a point is placed, so ring 0, point 0 is already one step along in
    // both: 360 / 15 = 24 degrees for theta and -20 for phi. The exponential in c still sees the
    // old phi of 0 and is exactly 1.
    EXPECT_NEAR(m->MallaX(0, 0), 0.450476, 5e-7);
    EXPECT_NEAR(m->MallaY(0, 0), 0.101684, 5e-7);
    EXPECT_NEAR(m->MallaZ(0, 0), 0.163960, 5e-7);
    // theta = 24 degrees, phi = -20 degrees, r = 0.25, c = 0.25 + the single 0.001
    const double c = 0.25 + 0.0010000000474974513;
    // The factor 6.283184 / 360 has to be the generator's own; a conversion with a more exact pi
    // would miss the tight EXPECT_DOUBLE_EQ.
    const double rho = std::cos(24 * (6.283184 / 360)) * 0.25 + c;
    EXPECT_DOUBLE_EQ(m->MallaX(0, 0), std::cos(-20 * (6.283184 / 360)) * rho);
}

// The start-up shell closes into a torus: ring 18 lies where ring 0 does.
TEST(GeneraConcha, StartUpShellClosesOnItself) {
    auto m = Inicial();
    GeneraConcha(*m);
    for (int i = 0; i <= 18; ++i) {
        // point 14 is at theta 360, the far side: rho = r + c, at centre height 0
        const double c = 0.25 + 0.0010000000474974513 * std::exp(0.001 * i * 20 * 3.14159 / 180);
        EXPECT_NEAR(Rho(*m, i, 14), 0.25 + c, 1e-6) << "ring " << i;
        EXPECT_NEAR(m->MallaY(i, 14), 0.0, 1e-6) << "ring " << i;
    }
    EXPECT_NEAR(Rho(*m, 18, 14) - 0.25, 0.251006, 5e-7);
    // X and z differ slightly between the two rings: c has grown by about 6e-6 over the turn, and
    // 360 degrees is not an exact full turn here. Y depends on neither, since W is 1 and T is 0,
    // so its tolerance can be far smaller.
    EXPECT_NEAR(m->MallaX(18, 3), m->MallaX(0, 3), 1e-4);
    EXPECT_NEAR(m->MallaZ(18, 3), m->MallaZ(0, 3), 1e-4);
    EXPECT_NEAR(m->MallaY(18, 3), m->MallaY(0, 3), 1e-12);
}

TEST(GeneraConcha, GrowingClimbingExample) {
    auto m = Inicial();
    m->D = 0.5f;
    m->W = 2;
    m->T = 1.5f;
    m->S = 1.2f;
    m->Revoluciones = 2;
    m->Resolucion = 8;
    m->PasoAngular = 30;
    GeneraConcha(*m);
    // 2 * 360 / 30 = 24 rings, 12 to a revolution, so r grows by the factor 2^(1/12) per ring and
    // doubles in a turn.
    EXPECT_EQ(m->TotalAnillos, 24.0f);
    EXPECT_EQ(m->AnillosPorVuelta, 12.0f);

    EXPECT_NEAR(m->MallaX(0, 0), 0.392443, 5e-7);
    EXPECT_NEAR(m->MallaY(0, 0), 0.622045, 5e-7);
    EXPECT_NEAR(m->MallaZ(0, 0), 0.226577, 5e-7);
    EXPECT_NEAR(m->MallaX(24, 0), 2.030058, 5e-7);
    EXPECT_NEAR(m->MallaY(24, 0), 2.488179, 5e-7);
    EXPECT_NEAR(m->MallaZ(24, 0), 1.172047, 5e-7);

    // Point 3 is at theta 180 (nearest the axis), point 7 at 360 (farthest):
    // rho = c -/+ r, y = h there.
    struct Anillo {
        // Ring 0 has r = 0.25 * 2^(1/12) = 0.264866, c = r + 0.001 and h = 1.5 r = 0.397299. By
        // ring 12 r has doubled to 0.529732, and the exponential term has grown to 0.001 * exp(0.5
        // * 6.28318) = 0.02314, which gives c = 0.552872.
        int i;
        double r, c, h;
    } anillos[] = {{0, 0.264866, 0.265866, 0.397299},
                   {12, 0.529732, 0.552872, 0.794597},
                   {24, 1.059463, 1.594952, 1.589195}};
    for (const auto& a : anillos) {
        // With rho = c - r at point 3 and c + r at point 7, half the difference gives r and half
        // the sum gives c, so the two are checked separately.
        EXPECT_NEAR((Rho(*m, a.i, 7) - Rho(*m, a.i, 3)) / 2, a.r, 2e-6) << "ring " << a.i;
        EXPECT_NEAR((Rho(*m, a.i, 7) + Rho(*m, a.i, 3)) / 2, a.c, 2e-6) << "ring " << a.i;
        EXPECT_NEAR(m->MallaY(a.i, 3), a.h, 2e-6) << "ring " << a.i;
    }
}

TEST(GeneraConcha, TwentyNineRingsPerRevolutionGiveTwentyNineRings) {
    auto m = Inicial();
    // As a float the step is slightly larger than 360 / 29, so dividing back gives 28.999998 and
    // not 29. The loop bound i <= TotalAnillos then ends at ring 28; an exact 29 would add a
    // thirtieth ring.
    m->PasoAngular = static_cast<float>(360.0 / 29);
    EXPECT_EQ(double(m->PasoAngular), 12.413793563842773);
    m->MallaX(29, 0) = 777; // ring 29 must stay untouched
    GeneraConcha(*m);
    EXPECT_EQ(double(m->TotalAnillos), 28.999998092651367);
    EXPECT_EQ(double(m->AnillosPorVuelta), 28.999998092651367);
    EXPECT_NE(m->MallaX(28, 0), 0.0);
    EXPECT_EQ(m->MallaX(29, 0), 777.0);
}

TEST(GeneraConcha, FractionalCountsBoundTheLoops) {
    auto m = Inicial();
    m->PasoAngular = 48;  // TotalAnillos 7.5: rings 0..7
    m->Resolucion = 7.5f; // 48 degree steps: points 0..7
    // Marks just past both bounds. The index is compared with the unrounded 7.5, so 7 is the last
    // one in; rounding the count first would reach 8 and overwrite them.
    m->MallaX(8, 0) = 777;
    m->MallaX(0, 8) = 777;
    GeneraConcha(*m);
    EXPECT_EQ(m->TotalAnillos, 7.5f);
    EXPECT_NE(m->MallaX(7, 7), 0.0);
    EXPECT_EQ(m->MallaX(8, 0), 777.0);
    EXPECT_EQ(m->MallaX(0, 8), 777.0);
    // last point at 384 degrees (about 24), first at 48: the ring does not close
    EXPECT_NEAR(m->MallaY(0, 7), 0.25 * std::sin(384 * (6.283184 / 360)), 1e-12);
    EXPECT_NEAR(m->MallaY(0, 0), 0.25 * std::sin(48 * (6.283184 / 360)), 1e-12);
}

TEST(GeneraConcha, ThreeSegmentsMakeAClosedTriangle) {
    auto m = Inicial();
    // Points run from 0 to Resolucion inclusive, one more than the segments: 120, 240, 360 and 480
    // degrees. The last repeats the first, which is what closes the outline.
    m->Resolucion = 3;
    GeneraConcha(*m);
    EXPECT_NEAR(m->MallaX(0, 3), m->MallaX(0, 0), 1e-5);
    EXPECT_NEAR(m->MallaY(0, 3), m->MallaY(0, 0), 1e-5);
    EXPECT_NE(m->MallaY(0, 3), m->MallaY(0, 0)); // 6.283184 is not a full turn
}

TEST(GeneraConcha, DegenerateShapes) {
    auto m = Inicial();
    // S multiplies the sine term of y, so 0 leaves only the centre height r * T = 0.25 * 2. W = 1
    // keeps r at 0.25 on every ring.
    m->S = 0; // every point at the ring's centre height
    m->T = 2;
    m->W = 1;
    GeneraConcha(*m);
    for (int j = 0; j <= 15; ++j)
        EXPECT_DOUBLE_EQ(m->MallaY(5, j), 0.25 * 2);

    m->S = 1;
    // With D at 0 the exponential is 1 on every ring and c = r + 0.001. Four segments put point 1
    // at 180 degrees, where rho = c - r = 0.001. T is still 2 from the first half, but Rho does
    // not look at y.
    m->D = 0; // the ring comes within 0.001 of the axis at theta 180
    m->Resolucion = 4;
    GeneraConcha(*m);
    EXPECT_NEAR(Rho(*m, 10, 1), 0.001, 1e-6);
}

TEST(GeneraConcha, TooManyRingsFillTheGridThenFail) {
    auto m = Inicial();
    m->Revoluciones = 10;
    m->PasoAngular = 2; // 180 rings per revolution
    EXPECT_THROW(GeneraConcha(*m), ErrorIndice);
    // The counts are stored before the loop starts and stay at their new values after the failure,
    // so 1800 here says nothing about how many rings were written. Ring 1500 is the last row of
    // the grid; ring 1501 throws.
    EXPECT_EQ(m->TotalAnillos, 1800.0f);
    EXPECT_EQ(m->AnillosPorVuelta, 180.0f);
    EXPECT_NE(m->MallaX(1500, 15), 0.0);
}

TEST(GeneraConcha, APointBeyondFortyFailsAfterTheEarlierOnes) {
    auto m = Inicial();
    m->Resolucion = 41;
    // Indices end at 40, so a Resolucion of 41 asks for a 42nd point. Points 0 to 40 of ring 0 are
    // stored before it throws.
    EXPECT_THROW(GeneraConcha(*m), ErrorIndice);
    EXPECT_NE(m->MallaX(0, 40), 0.0);
    EXPECT_EQ(m->MallaX(1, 0), 0.0); // stopped in ring 0
}

TEST(GeneraConcha, FullCapacityIsAccepted) {
    auto m = Inicial();
    m->Revoluciones = 10;
    // 2.4 is not exact in a float, so the quotient is about 1499.99994. Storing it as a single
    // rounds it to 1500, without which the loop would stop at ring 1499.
    m->PasoAngular = static_cast<float>(360.0 / 150);
    m->Resolucion = 40;
    EXPECT_NO_THROW(GeneraConcha(*m));
    EXPECT_EQ(m->TotalAnillos, 1500.0f);
    EXPECT_NE(m->MallaX(1500, 40), 0.0);
}

TEST(GeneraConcha, ZeroDivisorsFailBeforeAnyPoint) {
    struct Caso {
        const char* nombre;
        // A member pointer lets one loop zero each divisor in turn: 360 / Resolucion, the ring
        // total over PasoAngular, and the rings per revolution over Revoluciones. These are worked
        // out ahead of the loop, so the 777 at the first point survives.
        float Modelo::*campo;
    } casos[] = {{"Resolucion", &Modelo::Resolucion},
                 {"PasoAngular", &Modelo::PasoAngular},
                 {"Revoluciones", &Modelo::Revoluciones}};
    for (const auto& c : casos) {
        auto m = Inicial();
        (*m).*c.campo = 0;
        m->MallaX(0, 0) = 777;
        EXPECT_THROW(GeneraConcha(*m), ErrorAritmetico) << c.nombre;
        EXPECT_EQ(m->MallaX(0, 0), 777.0) << c.nombre;
    }
}

TEST(GeneraConcha, HugeGrowthOverflows) {
    auto m = Inicial();
    // Ring 0 has an exponent of 0 and passes. Ring 1's is 1e30 times 20 degrees in radians, about
    // 3.5e29, while exp leaves the range of a double past about 709.
    m->D = 1e30f;
    m->Revoluciones = 2;
    EXPECT_THROW(GeneraConcha(*m), ErrorAritmetico);
}

TEST(GeneraConcha, ASmallerMeshLeavesTheOldValuesBeyondIt) {
    auto m = Inicial();
    m->Resolucion = 40;
    m->Revoluciones = 3;
    GeneraConcha(*m);
    // This point lies inside the large mesh (54 rings, 40 segments) but outside the start-up one
    // (18 and 15). Nothing clears the grids between meshes, so a reader must stop at TotalAnillos
    // and Resolucion.
    const double viejo = m->MallaX(40, 30);
    ValoresIniciales(*m);
    GeneraConcha(*m);
    EXPECT_EQ(m->MallaX(40, 30), viejo);
    EXPECT_NE(viejo, 0.0);
}

TEST(CabeEnMalla, ProductOfRevolutionsAndRingsPerRevolution) {
    struct Caso {
        float revoluciones, anillos;
        bool cabe;
    } casos[] = {
        {10, 150, true}, {10, 151, false}, {4, 360, true}, {5, 300, true}, {5, 301, false}};
    for (const auto& c : casos) {
        // Only the two factors are set, no mesh is generated. The limit on the product is
        // inclusive: 5 * 300 = 1500 fits because rings 0 to 1500 exist, and 5 * 301 = 1505 does
        // not.
        Modelo m;
        m.Revoluciones = c.revoluciones;
        m.AnillosPorVuelta = c.anillos;
        EXPECT_EQ(CabeEnMalla(m), c.cabe) << c.revoluciones << " x " << c.anillos;
    }
}

TEST(Malla, ChecksEveryIndex) {
    Modelo m;
    EXPECT_EQ(m.MallaX(1500, 40), 0.0);
    EXPECT_THROW(m.MallaX(1501, 0), ErrorIndice);
    EXPECT_THROW(m.VistaY(0, 41), ErrorIndice);
    EXPECT_THROW(m.VistaZ(-1, 0), ErrorIndice);
    // The cast goes through a const model, as Rho does, so read-only access has to check its
    // indices too.
    EXPECT_THROW(static_cast<const Modelo&>(m).MallaY(0, -1), ErrorIndice);
}

} // namespace
