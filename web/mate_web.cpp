// ---------------------------------------------------------------------------
// hypot as the native build's C library computes it: emscripten's own rounds
// differently in one case of eight, which the ornament's normals and a
// section's arc lengths carry into the last bit of a mesh.
// ---------------------------------------------------------------------------
#include <cmath>

#undef hypot // compat_web.h's name for the three-argument form

namespace {

// sqrt(ax^2 + ay^2), ax >= ay, with the error of the first square root
// corrected by one Newton step on the exact residual (Borges' method).
double Nucleo(double ax, double ay) {
    double h = std::sqrt(ax * ax + ay * ay);
    double t1, t2;
    if (h <= 2.0 * ay) {
        const double delta = h - ay;
        t1 = ax * (2.0 * delta - ax);
        t2 = (delta - 2.0 * (ax - ay)) * delta;
    } else {
        const double delta = h - ax;
        t1 = 2.0 * delta * (ax - 2.0 * ay);
        t2 = (4.0 * delta - ay) * ay + delta * delta;
    }
    h -= (t1 + t2) / (2.0 * h);
    return h;
}

} // namespace

// Defined here, it stands in for the C library's at link time.
extern "C" double hypot(double x, double y) {
    if (!std::isfinite(x) || !std::isfinite(y)) {
        if (std::isinf(x) || std::isinf(y)) return INFINITY;
        return x + y;
    }
    x = std::fabs(x);
    y = std::fabs(y);
    const double ax = x < y ? y : x, ay = x < y ? x : y;
    constexpr double Escala = 0x1p-600, Grande = 0x1p+511, Diminuto = 0x1p-511, Eps = 0x1p-54;
    // Scaled where a square would overflow or underflow.
    if (ax > Grande) {
        if (ay <= ax * Eps) return ax + ay;
        return Nucleo(ax * Escala, ay * Escala) / Escala;
    }
    if (ay < Diminuto) {
        if (ax >= ay / Eps) return ax + ay;
        return Nucleo(ax / Escala, ay / Escala) * Escala;
    }
    if (ay <= ax * Eps) return ax + ay;
    return Nucleo(ax, ay);
}
