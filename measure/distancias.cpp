// ---------------------------------------------------------------------------
// DistanciaAElipse (the nearest point's parameter found by bisection on its
// one root, which never fails to converge) and AreaComun (the lens).
// ---------------------------------------------------------------------------
#include "distancias.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

// The root s of (r0 z0 / (s + r0))^2 + (z1 / (s + 1))^2 = 1, g its value at 0.
double Raiz(double r0, double z0, double z1, double g) {
    // The left side falls as s grows. At z1 - 1 the second term alone is 1, so the root is not
    // below; with r0 >= 1 the sum is at most 1 at hypot(n0, z1) - 1, so it is not above.
    const double n0 = r0 * z0;
    double s0 = z1 - 1, s1 = g < 0 ? 0 : std::hypot(n0, z1) - 1;
    double s = 0;
    for (int i = 0; i < 1100; ++i) {
        s = (s0 + s1) / 2;
        // The midpoint equals an end once no double lies between them, so halving further would
        // change nothing.
        if (s == s0 || s == s1) break;
        const double a = n0 / (s + r0), b = z1 / (s + 1);
        const double v = a * a + b * b - 1;
        if (v > 0)
            s0 = s;
        else if (v < 0)
            s1 = s;
        else
            break;
    }
    return s;
}

// First quadrant, e0 >= e1 > 0, y0, y1 >= 0: the distance to the curve.
double DistanciaCuadrante(double e0, double e1, double y0, double y1) {
    if (y1 > 0) {
        if (y0 > 0) {
            const double z0 = y0 / e0, z1 = y1 / e1, g = z0 * z0 + z1 * z1 - 1;
            if (g == 0) return 0;
            // With e0 = e1 = 1 and the point (3, 4), g is 24, r0 is 1 and s is 4: the nearest
            // point is (0.6, 0.8), at distance 4.
            const double r0 = (e0 / e1) * (e0 / e1);
            const double s = Raiz(r0, z0, z1, g);
            const double x0 = r0 * y0 / (s + r0), x1 = y1 / (s + 1);
            return std::hypot(x0 - y0, x1 - y1);
        }
        return std::fabs(y1 - e1);
    }
    const double numerador = e0 * y0, denominador = e0 * e0 - e1 * e1;
    // On the long axis near the centre the nearest point lies off the axis: e0 = 2, e1 = 1, y0 = 1
    // gives q = 2/3 and about 0.816. For a circle denominador is 0, the test fails and nothing is
    // divided by it.
    if (numerador < denominador) {
        const double q = numerador / denominador;
        return std::hypot(e0 * q - y0, e1 * std::sqrt(1 - q * q));
    }
    return std::fabs(y0 - e0);
}

} // namespace

double DistanciaAElipse(double x, double y, double a, double b) {
    x = std::fabs(x);
    y = std::fabs(y);
    if (b == 0) return x <= a ? y : std::hypot(x - a, y);
    // DistanciaCuadrante needs the longer half-axis first; the coordinates swap along with it.
    if (b > a) {
        std::swap(a, b);
        std::swap(x, y);
    }
    const double d = DistanciaCuadrante(a, b, x, y);
    const double dentro = (x / a) * (x / a) + (y / b) * (y / b);
    return dentro < 1 ? -d : d;
}

double AreaComun(double r1, double r2, double d) {
    if (d >= r1 + r2) return 0;
    const double menor = std::min(r1, r2);
    // One disc lies within the other. This also catches d = 0 before the divisions by d below.
    if (d <= std::fabs(r1 - r2)) return std::numbers::pi * menor * menor;
    // Rounding can push the cosine just past 1, where acos gives NaN, hence the clamp. Two unit
    // discs 1 apart give a1 = a2 = pi/3 and k = 3, an area of about 1.228.
    const double a1 = std::acos(std::clamp((d * d + r1 * r1 - r2 * r2) / (2 * d * r1), -1.0, 1.0));
    const double a2 = std::acos(std::clamp((d * d + r2 * r2 - r1 * r1) / (2 * d * r2), -1.0, 1.0));
    const double k = (-d + r1 + r2) * (d + r1 - r2) * (d - r1 + r2) * (d + r1 + r2);
    return r1 * r1 * a1 + r2 * r2 * a2 - std::sqrt(std::max(k, 0.0)) / 2;
}
