// ---------------------------------------------------------------------------
// The pattern command and options, run as a user runs them: a flat pattern
// read back by Qt's PNG reader, the same bytes for any thread count and seed.
// ---------------------------------------------------------------------------
#include "aplicacion_prueba.h"
#include "argumentos.h"
#include "lote_prueba.h"
#include "ordenes.h"

#include <QImage>
#include <gtest/gtest.h>

#include <sstream>

namespace {

using Args = std::vector<std::string>;

// Runs commands inside the test process, from argument list through LeeOrden to EjecutaOrden, and
// checks the PNG or .conch files they write and the errors they report. Inputs and outputs share
// one folder per test, so a later run may overwrite or read an earlier run's file. The tests cover
// exact colours and sizes, repeatable bytes, a pattern's trip through a saved description, and
// refusals.
class PatronEnOrdenes : public ConAplicacion {
  protected:
    std::string Ruta(const std::string& nombre) const { return carpeta_.Ruta(nombre); }
    std::string Lee(const std::string& nombre) const { return carpeta_.Lee(nombre); }
    void Escribe(const std::string& nombre, const std::string& texto) const {
        carpeta_.Escribe(nombre, texto);
    }
    // Captures only what EjecutaOrden reports. An exception from LeeOrden passes straight through
    // to the caller, which is why usage errors are tested on LeeOrden itself.
    int Corre(const Args& args, std::string* error = nullptr) {
        std::ostringstream err;
        const int r = EjecutaOrden(LeeOrden(args), err);
        if (error) *error = err.str();
        return r;
    }
    CarpetaLote carpeta_;
};

} // namespace

// Nothing made, nothing lost and nothing spread: the activator stays at its
// start, 1 of a scale of 2, half way from black to (200, 100, 50).
TEST_F(PatronEnOrdenes, AStillSystemIsHalfWayToThePigmentEverywhere) {
    // With every rate at 0 the start value 1 never changes, and 1 / 2 of #c86432 over black is
    // (100, 50, 25). All three halves are whole numbers, so the pixels can be compared exactly.
    Escribe("quieto.json", R"({"production": 0, "decay_a": 0, "decay_b": 0, "diffusion_a": 0,
        "diffusion_b": 0, "fluctuation": 0, "start_a": 1, "scale": 2, "rows": 7,
        "ground": "#000000", "pigment": "#c86432"})");
    std::string error;
    // A single --size number sets the width; the height then follows from the rows and
    // revolutions.
    ASSERT_EQ(Corre({"pattern", "--pattern", Ruta("quieto.json"), "--revolutions", "3", "--size",
                     "33", "-o", Ruta("p.png")},
                    &error),
              0)
        << error;
    const QImage imagen(QString::fromStdString(Ruta("p.png")));
    ASSERT_EQ(imagen.width(), 33);
    ASSERT_EQ(imagen.height(), 21); // 7 rows a revolution, 3 revolutions
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x)
            ASSERT_EQ(imagen.pixel(x, y), qRgb(100, 50, 25)) << x << " " << y;
    // WxH sets both sides, whatever the row count would give.
    ASSERT_EQ(Corre({"pattern", "--pattern", Ruta("quieto.json"), "--size", "40x90", "-o",
                     Ruta("q.png")}),
              0);
    EXPECT_EQ(QImage(QString::fromStdString(Ruta("q.png"))).size(), QSize(40, 90));
}

TEST_F(PatronEnOrdenes, OneSeedTheSameBytesForAnyJobsAnotherSeedOthers) {
    for (const char* nombre : {"axial", "chevrons", "triangles"}) {
        std::string bytes[3];
        const char* hilos[] = {"1", "3", "8"};
        for (int k = 0; k < 3; ++k) {
            // Each run overwrites p.png, so its bytes are read before the next one starts.
            ASSERT_EQ(Corre({"pattern", "--pattern", nombre, "--pattern-seed", "42", "--jobs",
                             hilos[k], "--size", "300x200", "-o", Ruta("p.png")}),
                      0);
            bytes[k] = Lee("p.png");
        }
        EXPECT_EQ(bytes[0], bytes[1]) << nombre;
        EXPECT_EQ(bytes[0], bytes[2]) << nombre;
        // Only the seed matters here: --jobs is left out, and the checks above have shown that the
        // thread count does not change the bytes.
        ASSERT_EQ(Corre({"pattern", "--pattern", nombre, "--pattern-seed", "43", "--size",
                         "300x200", "-o", Ruta("p.png")}),
                  0);
        EXPECT_NE(Lee("p.png"), bytes[0]) << nombre;
    }
}

TEST_F(PatronEnOrdenes, ADescriptionCarriesItsPatternAndBadOnesSayWhy) {
    // A preset saved into a .conch comes back as the same flat pattern.
    ASSERT_EQ(Corre({"save", "--pattern", "dots", "--pattern-seed", "9", "-o", Ruta("d.conch")}),
              0);
    // The newline straight after the 9 rules out a longer number such as 90, and a comma after it.
    EXPECT_NE(Lee("d.conch").find("\"seed\": 9\n"), std::string::npos);
    // No pattern option is given, so name and seed can come only from the file. Both pictures use
    // the default size, which lets their bytes be compared.
    ASSERT_EQ(Corre({"pattern", Ruta("d.conch"), "-o", Ruta("a.png")}), 0);
    ASSERT_EQ(Corre({"pattern", "--pattern", "dots", "--pattern-seed", "9", "-o", Ruta("b.png")}),
              0);
    EXPECT_EQ(Lee("a.png"), Lee("b.png"));
    struct Caso {
        const char* nombre;
        Args args;
        const char* dice;
    };
    // One cell is below the lower limit of 3 that the message quotes.
    Escribe("malo.json", R"({"cells": 1})");
    const Caso casos[] = {
        {"no pattern", {"pattern"},
         "conchwright-cli: pattern needs a shell with a pattern: give --pattern NAME or "
         "FILE.json, or a .conch that holds one\n"},
        {"unknown preset", {"pattern", "--pattern", "zebra"},
         "conchwright-cli: --pattern zebra is no pattern; the patterns are stripes, axial, "
         "oblique, chevrons, dots, branching, triangles, or a FILE.json\n"},
        {"seed without a pattern", {"render", "--pattern-seed", "3"},
         "conchwright-cli: --pattern-seed: the shell has no pattern to seed\n"},
        {"bad file", {"pattern", "--pattern", Ruta("malo.json")},
         "cells: 1 is outside 3..100000\n"},
    };
    // The output option is added to a copy, as the cases are const. Only the end of each message
    // is compared, so the bad file case need not spell out what comes before "cells:".
    for (const Caso& c : casos) {
        Args a = c.args;
        a.insert(a.end(), {"-o", Ruta("x.png")});
        std::string error;
        EXPECT_EQ(Corre(a, &error), 1) << c.nombre;
        EXPECT_TRUE(error.ends_with(c.dice)) << c.nombre << ": " << error;
    }
    // These fail while the arguments are read, before any command runs, so the bare file names
    // create nothing: an .svg output for a flat pattern, and a negative seed.
    EXPECT_THROW(LeeOrden({"pattern", "-o", "x.svg"}), ErrorUso);
    EXPECT_THROW(LeeOrden({"pattern", "--pattern-seed", "-1", "-o", "x.png"}), ErrorUso);
}
