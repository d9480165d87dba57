// ---------------------------------------------------------------------------
// The pattern's measures on concentrations built here, whose wavelength,
// stripe angle and pigmented share are known in closed form.
// ---------------------------------------------------------------------------
#include "mide_patron.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

// rings x cells of activator a(t, x); the inhibitor is never read.
Concentraciones Hecho(int anillos, int celdas, const std::function<double(int, int)>& a) {
    Concentraciones c;
    c.anillos = anillos, c.celdas = celdas;
    c.valor.resize(std::size_t(anillos * celdas * 2));
    for (int t = 0; t < anillos; ++t)
        for (int x = 0; x < celdas; ++x)
            c.valor[std::size_t((t * celdas + x) * 2)] = float(a(t, x));
    return c;
}

// A stripe of cos(2 pi (x / L - w t)) moves w L cells along the edge for each
// ring laid down, so it makes 90 - atan(w L) degrees with the growth lines.
double Angulo(double L, double w) {
    return 90 - std::atan(w * L) * 180 / Pi;
}

} // namespace

TEST(MidePatron, ATravellingWaveGivesItsWavelengthAndAngle) {
    const struct {
        const char* nombre;
        int celdas;
        double L, w; // cells a wave, cycles a ring
    } casos[] = {
        {"whole waves, moving towards the last cell", 240, 24, 1.0 / 48},
        {"whole waves, moving back", 240, 30, -0.01},
        {"a wavelength between whole counts", 240, 37.3, 0.004},
        {"standing stripes across the growth lines", 200, 12.5, 0},
        {"steep oblique bands", 300, 60, 0.05},
    };
    for (const auto& k : casos) {
        const Concentraciones c = Hecho(400, k.celdas, [&](int t, int x) {
            return 1 + std::cos(2 * Pi * (x / k.L - k.w * t));
        });
        const MedidasPatron m = MidePatron(c, 2);
        EXPECT_NEAR(m.longitudOnda, k.L, 1) << k.nombre;
        EXPECT_NEAR(m.angulo, Angulo(k.L, k.w), 1) << k.nombre;
    }
}

TEST(MidePatron, StripesAlongTheGrowthLinesHaveAngleZeroAndNoWavelength) {
    // The whole edge pigmented every 20 rings: bands parallel to the lip.
    const Concentraciones c =
        Hecho(300, 120, [](int t, int) { return 1 + std::cos(2 * Pi * t / 20.0); });
    const MedidasPatron m = MidePatron(c, 2);
    EXPECT_EQ(m.angulo, 0);
    EXPECT_TRUE(std::isnan(m.longitudOnda));
}

TEST(MidePatron, AHomogeneousEdgeHasNoStripes) {
    const MedidasPatron m = MidePatron(Hecho(50, 80, [](int, int) { return 1.5; }), 2);
    EXPECT_TRUE(std::isnan(m.longitudOnda));
    EXPECT_TRUE(std::isnan(m.angulo));
    EXPECT_EQ(m.pigmentada, 1); // 1.5 is above half of the scale 2
    EXPECT_EQ(FilaCsvPatron(m), ",,1");
}

TEST(MidePatron, PigmentedShareIsTheShareAboveHalfTheScale) {
    const struct {
        const char* nombre;
        std::function<double(int, int)> a;
        double escala, share;
    } casos[] = {
        // Cells 0..7 of every 16 at full pigment, the rest ground.
        {"half on", [](int, int x) { return x % 16 < 8 ? 3.0 : 0.0; }, 3, 0.5},
        {"a quarter on, moving", [](int t, int x) { return (x + t) % 8 < 2 ? 1.0 : 0.2; }, 1, 0.25},
        {"all at exactly half: not above", [](int, int) { return 0.5; }, 1, 0},
    };
    for (const auto& k : casos)
        EXPECT_DOUBLE_EQ(MidePatron(Hecho(64, 160, k.a), k.escala).pigmentada, k.share) << k.nombre;
}
