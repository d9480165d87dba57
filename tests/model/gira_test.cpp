// ---------------------------------------------------------------------------
// GiraConcha: the rotation examples, the order of the turns and the bounds.
// ---------------------------------------------------------------------------
#include "genera.h"
#include "gira.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

struct Caso {
    const char* nombre;
    float gx, gy, gz;
    Punto3 esperado; // for the model point (1, 2, 3)
    // 0 demands an exact result, which the unturned case can give because sin 0 and cos 0 are
    // exact.
    double tolerancia;
};

// (1, 2, 3) under single and combined turns. The remainders of about 3.3e-7
// come from 90 degrees being 1.570796 radians here, not pi / 2.
const Caso casos[] = {
    {"none", 0, 0, 0, {1, 2, 3}, 0},
    {"z90", 0, 0, 90, {2.0000003, -0.9999993, 3}, 1e-7},
    {"y90", 0, 90, 0, {3, 2, -1}, 2e-6},
    {"x90", 90, 0, 0, {1, 3, -2}, 2e-6},
    {"z90 then x90", 90, 0, 90, {2, 3, 1}, 2e-6}, // x first would give (3, -1, -2)
};

TEST(GiraConcha, TurnsAPointAsTheExamplesSay) {
    for (const auto& c : casos) {
        auto m = std::make_unique<Modelo>();
        // Both bounds are inclusive, so zero counts still turn ring 0, point 0, the one point set
        // here.
        m->TotalAnillos = 0;
        m->Resolucion = 0;
        m->MallaX(0, 0) = 1;
        m->MallaY(0, 0) = 2;
        m->MallaZ(0, 0) = 3;
        m->GiroX = c.gx;
        m->GiroY = c.gy;
        m->GiroZ = c.gz;
        GiraConcha(*m);
        // For z90, x becomes 1 * cos + 2 * sin = 2.0000003 and y becomes -1 * sin + 2 * cos =
        // -0.9999993, since cos(1.570796) is about 3.3e-7. The turns go about z, then y, then x,
        // each working on the result of the one before.
        EXPECT_NEAR(m->VistaX(0, 0), c.esperado.x, c.tolerancia) << c.nombre;
        EXPECT_NEAR(m->VistaY(0, 0), c.esperado.y, c.tolerancia) << c.nombre;
        EXPECT_NEAR(m->VistaZ(0, 0), c.esperado.z, c.tolerancia) << c.nombre;
    }
}

TEST(GiraConcha, ZeroAnglesCopyTheMeshExactly) {
    auto m = std::make_unique<Modelo>();
    ValoresIniciales(*m);
    GeneraConcha(*m);
    GiraConcha(*m);
    for (int i = 0; i <= 18; ++i)
        for (int j = 0; j <= 15; ++j) {
            // ASSERT rather than EXPECT: the first differing point ends the test instead of
            // reporting hundreds of them.
            ASSERT_EQ(m->VistaX(i, j), m->MallaX(i, j));
            ASSERT_EQ(m->VistaY(i, j), m->MallaY(i, j));
            ASSERT_EQ(m->VistaZ(i, j), m->MallaZ(i, j));
        }
}

TEST(GiraConcha, FullTurnIsNotQuiteTheIdentity) {
    auto m = std::make_unique<Modelo>();
    m->MallaY(0, 0) = 1;
    // Turning about x gives z = -y * sin(angle) + z * cos(angle), so y = 1 and z = 0 leave just
    // the sine's error, with its sign reversed.
    m->GiroX = 360;
    GiraConcha(*m);
    // sin(6.283184) = -sin(2 pi - 6.283184) = -1.3071795864769e-6
    EXPECT_NEAR(m->VistaZ(0, 0), 1.3071795864769e-6, 1e-15);
}

TEST(GiraConcha, VisitsOnlyTheCurrentRingsAndPoints) {
    auto m = std::make_unique<Modelo>();
    m->TotalAnillos = 28.999998f;
    m->Resolucion = 15.3f;
    m->VistaX(29, 0) = 777;
    m->VistaX(0, 16) = 777;
    // The last point the bounds 28.999998 and 15.3 let in. Its 5 must arrive in the view grid,
    // while the marks one ring and one point further on must survive.
    m->MallaX(28, 15) = 5;
    GiraConcha(*m);
    EXPECT_EQ(m->VistaX(28, 15), 5.0);
    EXPECT_EQ(m->VistaX(29, 0), 777.0);
    EXPECT_EQ(m->VistaX(0, 16), 777.0);
}

} // namespace
