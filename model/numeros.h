// ---------------------------------------------------------------------------
// Number helpers shared by every subsystem: the checked stores into double and
// single fields, the two degree-to-radian factors and half-to-even rounding.
// ---------------------------------------------------------------------------
#pragma once

#include "errores.h"

#include <cmath>

// Orientation and ring placement. 6.283184 is the program's full turn, not 2 pi.
inline constexpr double FactorGiro = 6.283184 / 360;
// The gap term of the mesh generation alone uses this one; never mix the two.
inline constexpr double FactorHueco = 3.14159 / 180;

// A stored double: overflow, division by zero and invalid operations all end
// in an infinity or a NaN, so a finite result is a good one.
inline double Doble(double x) {
    if (!std::isfinite(x)) [[unlikely]]
        throw ErrorAritmetico("floating-point overflow or invalid operation");
    return x;
}

// A stored single: rounded to float, and a finite double that overflows the
// float range fails as well.
inline float Sencillo(double x) {
    const float f = static_cast<float>(x);
    if (!std::isfinite(f)) [[unlikely]]
        throw ErrorAritmetico("floating-point overflow or invalid operation");
    return f;
}

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 7.5 -> 8).
// Relies on the default rounding mode, which nothing in the program changes.
inline double Redondea(double x) { return std::nearbyint(x); }
