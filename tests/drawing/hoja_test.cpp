// ---------------------------------------------------------------------------
// The sheet's numbers and boxes: the axis values, their labels, and a layout
// whose cells and labels never meet.
// ---------------------------------------------------------------------------
#include "hoja.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(ValoresEje, EvenAndGeometricSteps) {
    const struct {
        const char* nombre;
        double desde, hasta;
        int n;
        bool log;
        // On a log axis neighbours share one ratio: 1 to 1000 in 4 values has three steps, each
        // times 1000^(1/3) = 10. Otherwise they share one difference: 0 to 1.5 in 4 steps by 0.5.
        std::vector<double> esperado;
    } casos[] = {
        {"W log 1..1000 in 4", 1, 1000, 4, true, {1, 10, 100, 1000}},
        {"W log 1..10000 in 5", 1, 10000, 5, true, {1, 10, 100, 1000, 10000}},
        {"log below one", 0.01, 1, 3, true, {0.01, 0.1, 1}},
        {"log, falling", 100, 1, 3, true, {100, 10, 1}},
        {"T 0..4 in 5", 0, 4, 5, false, {0, 1, 2, 3, 4}},
        {"D 0..1.5 in 4", 0, 1.5, 4, false, {0, 0.5, 1, 1.5}},
        {"falling", 4, 0, 3, false, {4, 2, 0}},
        {"one value is the first", 2, 9, 1, false, {2}},
        {"one value on a log axis", 3, 30, 1, true, {3}},
        {"both ends equal", 5, 5, 3, false, {5, 5, 5}},
    };
    for (const auto& c : casos) {
        const std::vector<double> v = ValoresEje(c.desde, c.hasta, c.n, c.log);
        ASSERT_EQ(v.size(), c.esperado.size()) << c.nombre;
        // The tolerance is relative, since a log axis spans decades, plus a tiny absolute part so
        // that an expected 0 doesn't demand a tolerance of zero.
        for (std::size_t k = 0; k < v.size(); ++k)
            EXPECT_NEAR(v[k], c.esperado[k], 1e-12 * std::fabs(c.esperado[k]) + 1e-15)
                << c.nombre << ", value " << k;
        EXPECT_EQ(v.front(), c.desde) << c.nombre << ": the first end is exact";
        // With one value the last is also the first, so it can't equal hasta: 2 to 9 in 1 gives
        // only 2.
        if (c.n > 1) {
            EXPECT_EQ(v.back(), c.hasta) << c.nombre << ": the last end is exact";
        }
    }
}

TEST(ValoresEje, LogStepsAreSinglesOnTheDecades) {
    // What a cell stores: W is a single, and 10 and 100 must be 10 and 100.
    const std::vector<double> v = ValoresEje(1, 1000, 4, true);
    // Singles near 10 lie about 1e-6 apart, so a double off by a few of its last digits still
    // rounds to exactly 10.
    EXPECT_EQ(float(v[1]), 10.0f);
    EXPECT_EQ(float(v[2]), 100.0f);
}

// The header's preconditions end the sanitizer build's program (asserts on);
// the other build runs on, as the header leaves the result open.
TEST(ValoresEje, ItsPreconditionsAreAsserted) {
    // The threadsafe style starts the test program afresh for the child process instead of only
    // forking, which is more reliable if other threads are running.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_DEBUG_DEATH(ValoresEje(1, 2, 0, false), "n >= 1");
    EXPECT_DEBUG_DEATH(ValoresEje(0, 10, 3, true), "desde > 0");
    // Thirteen values are one more than the longest axis the layout test below accepts, and a cell
    // of 47 is one less than its smallest, 48. The axis uno is within the limits, so only the
    // argument under test can end the program.
    const EjeHoja trece{"W", std::vector<std::string>(13, "1")}, uno{"T", {"0"}};
    EXPECT_DEBUG_DEATH(DisponHoja(trece, uno, "", 100), "EjeMaximo");
    EXPECT_DEBUG_DEATH(DisponHoja(uno, uno, "", 47), "CeldaMinima");
}

TEST(TextoValor, FourDigitsAndWholeThousands) {
    const struct {
        double v;
        const char* texto;
    } casos[] = {{1, "1"},
                 {5.6234132519, "5.623"},
                 {31.6227766, "31.62"},
                 {177.827941, "177.8"},
                 {1000, "1000"},
                 {1778.2794, "1778"},
                 {10000, "10000"},
                 {0.001, "0.001"},
                 {0, "0"},
                 {0.5, "0.5"},
                 {2.25, "2.25"},
                 {-0.0, "0"}};
    for (const auto& c : casos)
        EXPECT_EQ(TextoValor(c.v), c.texto) << c.v;
}

// Labels are the numbers 0 to n - 1, so a label's text is also the index of its column or row. The
// layout test relies on this to pair labels with cells.
EjeHoja Eje(const char* nombre, int n) {
    EjeHoja e{nombre, {}};
    for (int k = 0; k < n; ++k)
        e.valores.push_back(std::to_string(k));
    return e;
}

// Touching the sheet's edge counts as inside.
bool Dentro(const Caja& c, double ancho, double alto) {
    return c.x >= 0 && c.y >= 0 && c.x + c.ancho <= ancho && c.y + c.alto <= alto;
}

TEST(DisponHoja, CellsInRowsAndLabelsOutsideThem) {
    const struct {
        int nx, ny, celda;
    } casos[] = {{1, 1, 200}, {4, 3, 200}, {3, 4, 48}, {12, 12, 200}, {12, 1, 400}};
    for (const auto& c : casos) {
        const std::string caso =
            std::to_string(c.nx) + " x " + std::to_string(c.ny) + " at " + std::to_string(c.celda);
        const DisposicionHoja h = DisponHoja(Eje("W", c.nx), Eje("T", c.ny), "title", c.celda);
        ASSERT_EQ(int(h.celdas.size()), c.nx * c.ny) << caso;
        EXPECT_GE(h.ancho, c.nx * c.celda) << caso;
        EXPECT_GE(h.alto, c.ny * c.celda) << caso;
        const Caja& primera = h.celdas[0];
        for (int f = 0; f < c.ny; ++f)
            for (int k = 0; k < c.nx; ++k) {
                // Cells are stored row by row: with 4 columns, row 1, column 2 is cell 1 x 4 + 2 =
                // 6.
                const Caja& z = h.celdas[std::size_t(f * c.nx + k)];
                EXPECT_EQ(z.ancho, c.celda) << caso;
                EXPECT_EQ(z.alto, c.celda) << caso;
                // Positions are exact multiples of the cell size from the first cell, so
                // neighbours share an edge with no gap or overlap.
                EXPECT_EQ(z.x, primera.x + k * c.celda) << caso << ", row by row";
                EXPECT_EQ(z.y, primera.y + f * c.celda) << caso << ", row by row";
                EXPECT_TRUE(Dentro(z, h.ancho, h.alto)) << caso;
            }

        // The title, two names and a label for every value.
        ASSERT_EQ(int(h.rotulos.size()), 3 + c.nx + c.ny) << caso;
        for (const Rotulo& r : h.rotulos) {
            EXPECT_TRUE(Dentro(r.caja, h.ancho, h.alto)) << caso << ": " << r.texto;
            for (const Caja& z : h.celdas)
                EXPECT_FALSE(SeCortan(r.caja, z)) << caso << ": " << r.texto;
        }
        // Each value label stands over its column or beside its row.
        int columna = 0, fila = 0;
        for (const Rotulo& r : h.rotulos) {
            // Passes over the title, the axis names and numbers that are not next in turn on
            // either axis.
            if (r.texto != std::to_string(columna) && r.texto != std::to_string(fila)) continue;
            // The bound on columna keeps the index below within the first row of cells.
            if (r.caja.y + r.caja.alto <= primera.y && r.caja.ancho == c.celda && columna < c.nx) {
                const Caja& z = h.celdas[std::size_t(columna)];
                EXPECT_EQ(r.caja.x + r.caja.ancho / 2, z.x + z.ancho / 2) << caso;
                ++columna;
            } else if (r.caja.x + r.caja.ancho <= primera.x && fila < c.ny) {
                // The first cell of a row stands for the whole row, as its cells share one y and
                // height.
                const Caja& z = h.celdas[std::size_t(fila * c.nx)];
                EXPECT_EQ(r.caja.y + r.caja.alto / 2, z.y + z.alto / 2) << caso;
                ++fila;
            }
        }
        // A label that is missing, misplaced or out of order leaves its counter short, so these
        // two checks catch what the loop silently passed over.
        EXPECT_EQ(columna, c.nx) << caso << ": a label above every column";
        EXPECT_EQ(fila, c.ny) << caso << ": a label beside every row";
    }
}

TEST(DisponHoja, ANarrowSheetWidensForItsTitle) {
    const DisposicionHoja estrecha = DisponHoja(Eje("W", 1), Eje("T", 1), "t", 48);
    // The last argument is the title's width. A single cell of 48 leaves the sheet under 300 wide,
    // so a 900 wide title decides the width, while a width of 10 under twelve cells of 200 changes
    // nothing.
    const DisposicionHoja ancha = DisponHoja(Eje("W", 1), Eje("T", 1), "t", 48, 900);
    EXPECT_LT(estrecha.ancho, 300);
    // Label 0 is the title, and its x is the left margin, counted once for each side.
    EXPECT_GE(ancha.ancho, 900 + 2 * ancha.rotulos[0].caja.x) << "the title and its margins";
    EXPECT_GE(ancha.rotulos[0].caja.ancho, 900);
    EXPECT_EQ(ancha.celdas[0].x, estrecha.celdas[0].x) << "the cells stay where they were";
    EXPECT_EQ(ancha.alto, estrecha.alto);
    // A wide grid is not narrowed by a short title.
    EXPECT_EQ(DisponHoja(Eje("W", 12), Eje("T", 1), "t", 200, 10).ancho,
              DisponHoja(Eje("W", 12), Eje("T", 1), "t", 200).ancho);
}

} // namespace
