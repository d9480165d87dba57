// ---------------------------------------------------------------------------
// Numbers to text and text to numbers, as the text boxes use them.
// ---------------------------------------------------------------------------
#include "texto.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>

namespace {

TEST(TextoDeNumero, SevenSignificantDigits) {
    struct Caso {
        float valor;
        const char* texto;
    } casos[] = {{0.001f, "0.001"},  {0.5f, "0.5"},    {15, "15"},
                 {1.5f, "1.5"},      {10000, "10000"}, {float(360.0 / 29), "12.41379"},
                 {28.999998f, "29"}, {0, "0"},         {-0.0f, "0"},
                 {0.12f, "0.12"},    {360, "360"},     {-5, "-5"}};
    for (const auto& c : casos)
        EXPECT_EQ(TextoDeNumero(c.valor), c.texto) << c.texto;
}

TEST(LeeNumero, LenientReading) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Caso {
        const char* texto;
        double valor;
    } casos[] = {{"12abc", 12},  {"abc", 0},       {"  7", 7},     {"1E-03", 0.001}, {"-5", -5},
                 {"1e400", inf}, {"-1e400", -inf}, {"1e-400", 0},  {".5", 0.5},      {"5.", 5},
                 {"0.50", 0.5},  {"", 0},          {"1.2.3", 1.2}, {"3e", 3},        {"3e+", 3},
                 {"+4", 4},      {"-", 0},         {".", 0},       {"2,5", 2},       {"7 8", 7}};
    for (const auto& c : casos)
        EXPECT_EQ(LeeNumero(c.texto), c.valor) << '"' << c.texto << '"';
}

TEST(LeeNumero, IgnoresTheLocale) {
    const char* antes = std::setlocale(LC_NUMERIC, nullptr);
    const std::string guardado = antes ? antes : "C";
    if (std::setlocale(LC_NUMERIC, "de_DE.UTF-8") == nullptr) GTEST_SKIP() << "no de_DE locale";
    EXPECT_EQ(LeeNumero("0.5"), 0.5);
    EXPECT_EQ(TextoDeNumero(1.5f), "1.5");
    std::setlocale(LC_NUMERIC, guardado.c_str());
}

} // namespace
