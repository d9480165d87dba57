// ---------------------------------------------------------------------------
// Separa in float: each vertex that lands on an earlier one's position moves
// a float step at a time along its normal's largest axis, until it is alone;
// -0 and 0 are one position.
// ---------------------------------------------------------------------------
#include "separa.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <limits>
#include <vector>

namespace {

TEST(Separa, RepeatedPositionsStepAlongTheirNormalsUntilAlone) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    struct Vertice {
        std::array<float, 3> p, n, despues;
    };
    const float tres = 3, arriba1 = std::nextafter(tres, inf),
                arriba2 = std::nextafter(arriba1, inf);
    const Vertice vertices[] = {
        {{1, 2, 3}, {0, 0, 1}, {1, 2, 3}},                // the first stays
        {{1, 2, 3}, {0.1f, 0.2f, 0.9f}, {1, 2, arriba1}}, // one step up in z
        {{1, 2, 3}, {0, -0.5f, 0.8f}, {1, 2, arriba2}},   // past the first step, to the second
        {{-0.0f, 0, 5}, {0, 1, 0}, {-0.0f, 0, 5}},
        // 0 is -0: one step down in x, to the smallest negative float
        {{0, -0.0f, 5}, {-1, 0, 0.5f}, {-std::numeric_limits<float>::denorm_min(), -0.0f, 5}},
        {{7, 8, 9}, {0, 0, 1}, {7, 8, 9}}, // alone from the start
    };
    std::vector<Vertice> todos(std::begin(vertices), std::end(vertices));
    // And many more pairs at zeros of either sign, so that no luck of the
    // table finds them together.
    for (int k = 1; k <= 40; ++k) {
        const float z = float(k) + 10;
        todos.push_back({{0, 0, z}, {0, 0, 1}, {0, 0, z}});
        todos.push_back(
            {{-0.0f, -0.0f, z}, {1, 0, 0}, {std::numeric_limits<float>::denorm_min(), 0, z}});
    }
    MallaTriangulos malla;
    for (const Vertice& v : todos) {
        malla.Posiciones.insert(malla.Posiciones.end(), v.p.begin(), v.p.end());
        malla.Normales.insert(malla.Normales.end(), v.n.begin(), v.n.end());
    }
    Separa(malla, 0);
    for (std::size_t k = 0; k < todos.size(); ++k)
        for (std::size_t e = 0; e < 3; ++e)
            EXPECT_EQ(malla.Posiciones[3 * k + e], todos[k].despues[e]) << k << " " << e;
}

} // namespace
