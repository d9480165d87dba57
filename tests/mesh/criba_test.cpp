// ---------------------------------------------------------------------------
// CribaInteriores: points known by construction to lie on the hull stay, in
// their order; points known to lie well inside it go.
// ---------------------------------------------------------------------------
#include "postura.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

struct Nube {
    std::string nombre;
    std::vector<P3> hull;   // on the hull's surface (or within 1e-9 of it)
    std::vector<P3> dentro; // at least a tenth of the size inside it
};

// The box [o, o + lado]^3: its corners, its face centres and edge midpoints,
// a point a hair inside a face, and a grid of points well inside.
Nube Cubo(const std::string& nombre, P3 o, double lado) {
    Nube n{nombre, {}, {}};
    const auto En = [&](double a, double b, double c) { return o + lado * P3{a, b, c}; };
    for (double a : {0.0, 0.5, 1.0})
        for (double b : {0.0, 0.5, 1.0})
            for (double c : {0.0, 0.5, 1.0})
                if (!(a == 0.5 && b == 0.5 && c == 0.5)) n.hull.push_back(En(a, b, c));
    n.hull.push_back(En(0.3, 0.7, 1 - 1e-9));
    for (double a = 0.1; a < 0.95; a += 0.2)
        for (double b = 0.1; b < 0.95; b += 0.2)
            for (double c = 0.1; c < 0.95; c += 0.2)
                n.dentro.push_back(En(a, b, c));
    return n;
}

// Every point of a sphere is a vertex of its hull, most of them extreme along
// none of the cube's axes; a ball of half its radius lies well inside.
Nube Esfera() {
    Nube n{"sphere", {}, {}};
    const int N = 300;
    for (int k = 0; k < N; ++k) {
        const double z = 1 - (2 * k + 1) / double(N), r = std::sqrt(1 - z * z),
                     t = k * 2.399963229728653;
        const P3 p{r * std::cos(t), r * std::sin(t), z};
        n.hull.push_back(p);
        if (k % 3 == 0) n.dentro.push_back(0.5 * p);
    }
    return n;
}

TEST(CribaInteriores, KeepsTheHullAndDropsWhatIsInside) {
    const Nube casos[] = {
        Cubo("unit cube", {0, 0, 0}, 1),
        Cubo("small cube far out", {1000, -2000, 500}, 0.01),
        Esfera(),
    };
    for (const Nube& c : casos) {
        SCOPED_TRACE(c.nombre);
        // Interleaved, so that the order kept shows.
        std::vector<P3> q;
        for (std::size_t k = 0; k < std::max(c.hull.size(), c.dentro.size()); ++k) {
            if (k < c.dentro.size()) q.push_back(c.dentro[k]);
            if (k < c.hull.size()) q.push_back(c.hull[k]);
        }
        const std::vector<P3> r = CribaInteriores(q);
        ASSERT_EQ(r.size(), c.hull.size());
        for (std::size_t k = 0; k < r.size(); ++k) {
            EXPECT_EQ(r[k].x, c.hull[k].x) << k;
            EXPECT_EQ(r[k].y, c.hull[k].y) << k;
            EXPECT_EQ(r[k].z, c.hull[k].z) << k;
        }
    }
}

} // namespace
