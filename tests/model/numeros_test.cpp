// ---------------------------------------------------------------------------
// The checked stores into singles and the half-to-even rounding.
// ---------------------------------------------------------------------------
#include "numeros.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <limits>

namespace {

TEST(Sencillo, OverflowAtTheFloatLimit) {
    // Floats just below FLT_MAX are 2^104 apart, so half a step above it is a tie, and the tie
    // goes up and out of range. Any double below that still rounds to FLT_MAX, so the failure test
    // belongs after the rounding and not on value > FLT_MAX.
    const double mitad = double(FLT_MAX) + 0x1p103; // halfway: rounds to infinity
    EXPECT_EQ(Sencillo(double(FLT_MAX)), FLT_MAX);
    EXPECT_EQ(Sencillo(std::nextafter(mitad, 0.0)), FLT_MAX);
    EXPECT_THROW(Sencillo(mitad), ErrorAritmetico);
    EXPECT_THROW(Sencillo(-1e300), ErrorAritmetico);
    EXPECT_THROW(Sencillo(std::nan("")), ErrorAritmetico);
    // EnSencillo rounds the same way but returns the infinity where Sencillo throws.
    EXPECT_EQ(EnSencillo(1e300), std::numeric_limits<float>::infinity());
    EXPECT_EQ(EnSencillo(-mitad), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(EnSencillo(0.1), 0.1f);
}

TEST(Redondea, HalvesGoToTheEvenNeighbour) {
    // Rounding halves away from zero, as std::round does, would give 3 here and -3 for -2.5.
    EXPECT_EQ(Redondea(2.5), 2.0);
    EXPECT_EQ(Redondea(7.5), 8.0);
    EXPECT_EQ(Redondea(0.1), 0.0);
    EXPECT_EQ(Redondea(-2.5), -2.0);
}

} // namespace
