// ---------------------------------------------------------------------------
// Number helpers shared by every subsystem: the checked stores into double and
// single fields, the two degree-to-radian factors and half-to-even rounding.
// ---------------------------------------------------------------------------
#pragma once

#include "errores.h"

#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>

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

// From this magnitude on a double rounds to a float infinity (it is halfway
// between FLT_MAX and the next power of two, and FLT_MAX's last bit is odd).
inline constexpr double LimiteSencillo = double(FLT_MAX) + 0x1p103;

// A double rounded to float the way the hardware does, overflowing to an
// infinity of its sign; never fails. (A plain cast of an out-of-range double
// is undefined behaviour.)
inline float EnSencillo(double x) {
    constexpr float inf = std::numeric_limits<float>::infinity();
    if (std::fabs(x) >= LimiteSencillo) return x > 0 ? inf : -inf;
    return static_cast<float>(x);
}

// A stored single: rounded to float; a NaN, an infinity or a finite double
// that overflows the float range fails.
inline float Sencillo(double x) {
    if (!(std::fabs(x) < LimiteSencillo)) [[unlikely]]
        throw ErrorAritmetico("floating-point overflow or invalid operation");
    return static_cast<float>(x);
}

// Nearest whole number, halves to the even neighbour (2.5 -> 2, 7.5 -> 8).
// Relies on the default rounding mode, which nothing in the program changes.
inline double Redondea(double x) {
    return std::nearbyint(x);
}

// Bit 63 set when x is an infinity or a NaN (an all-ones exponent carries into
// the sign bit). ORed over a loop, it checks a whole ring in integer steps that
// the compiler vectorises, where a test and branch per value would not be.
inline std::uint64_t MarcaNoFinito(double x) {
    constexpr std::uint64_t exponente = 0x7FF0000000000000;
    return (std::bit_cast<std::uint64_t>(x) & exponente) + (std::uint64_t(1) << 52);
}
// The same for a magnitude of 2^1020 and more, or not finite: a few sums and
// products with factors of at most 1 stay finite from anything below it.
inline std::uint64_t MarcaGrande(double x) {
    constexpr std::uint64_t exponente = 0x7FF0000000000000;
    return (std::bit_cast<std::uint64_t>(x) & exponente) + (std::uint64_t(5) << 52);
}
// No value ORed into `marcas` was marked.
inline bool SinMarca(std::uint64_t marcas) {
    return (marcas >> 63) == 0;
}
