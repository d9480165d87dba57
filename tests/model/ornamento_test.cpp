// ---------------------------------------------------------------------------
// A ring's ornamented columns: leaning ribs pushed by the bump of their
// place, worked out here point by point with std::floor, wherever the place
// falls (below zero, on a half, past 2^31 and 2^52).
// ---------------------------------------------------------------------------
#include "ornamento.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// The bump as the header words it: round (1 - 4 t^2)^2 or sharp 1 - 2 |t|,
// t the place's distance from the nearest whole number over the width.
double Bump(double x, double w, Perfil p) {
    const double r = x - std::floor(x + 0.5);
    if (std::fabs(r) >= w / 2) return 0;
    const double t = r / w;
    if (p == Perfil::Agudo) return 1 - 2 * std::fabs(t);
    const double c = 1 - 4 * t * t;
    return c * c;
}

TEST(Ornamento, LeaningRibsPushEachPointByTheBumpAtItsOwnPlace) {
    struct Caso {
        std::string nombre;
        float cuenta, anchura, inclinacion;
        Perfil perfil;
        int anillo;
    };
    const Caso casos[] = {
        {"round, a gentle lean", 18, 0.5f, 0.3f, Perfil::Redondo, 700},
        {"sharp, leaning back past zero", 7, 0.8f, -2.5f, Perfil::Agudo, 3},
        {"places on whole halves", 4, 1.0f, 0.5f, Perfil::Redondo, 39},
        {"past 2^31", 20, 0.3f, 3e9f, Perfil::Agudo, 100},
        {"past 2^52", 20, 0.9f, 1e17f, Perfil::Redondo, 1200},
    };
    // A section of 41 points round a unit circle, 40 to the turn, S 1.
    constexpr int n = 41;
    Columna u{}, v{};
    for (int j = 0; j < n; ++j)
        u[j] = std::cos((j + 1) * 0.15707963267948966),
        v[j] = std::sin((j + 1) * 0.15707963267948966);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        Ornamento o;
        o.costillas = {c.cuenta, 0.05f, c.anchura, c.perfil, c.inclinacion};
        const BaseOrnamento b = BaseDe(o, u, v, n, 40, 1);
        Columna uo{}, vo{};
        constexpr double porVuelta = 150;
        ColumnasOrnamentadas(o, b, c.anillo, 1500, porVuelta, n, u, v, uo, vo);
        const double vueltas = double(c.anillo + 1) / porVuelta;
        for (int j = 0; j < n; ++j) {
            const double f = double(j + 1) / 40;
            const double d =
                double(0.05f) * Bump(vueltas * c.cuenta + c.inclinacion * f, c.anchura, c.perfil);
            EXPECT_EQ(uo[j], u[j] + d * b.normalU[j]) << j;
            EXPECT_EQ(vo[j], v[j] + d * b.normalVS[j]) << j;
        }
    }
}

} // namespace
