// ---------------------------------------------------------------------------
// A .conch wherever a shell file is taken: the same bytes as the .vel of the
// same shell, save's two formats, and a bad description's one line; and the
// pattern a description carries, drawn flat and read back by Qt's PNG reader.
// ---------------------------------------------------------------------------
#include "aplicacion_prueba.h"
#include "argumentos.h"
#include "lote_prueba.h"
#include "ordenes.h"
#include "valores.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <filesystem>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using Args = std::vector<std::string>;

class ConchaEnOrdenes : public ConAplicacion {
  protected:
    std::string Ruta(const std::string& nombre) const { return carpeta_.Ruta(nombre); }
    std::string Lee(const std::string& nombre) const { return carpeta_.Lee(nombre); }
    void Escribe(const std::string& nombre, const std::string& texto) const {
        carpeta_.Escribe(nombre, texto);
    }

    // Runs the arguments as the program does; the line on standard error.
    int Corre(const Args& args, std::string* error = nullptr) {
        std::ostringstream err;
        const int r = EjecutaOrden(LeeOrden(args), err);
        if (error) *error = err.str();
        return r;
    }

    CarpetaLote carpeta_;
};

} // namespace

TEST_F(ConchaEnOrdenes, EveryCommandDrawsTheSameShellFromEitherFile) {
    // Written by hand, the whelk of the examples in both files.
    Escribe("whelk.vel", "0.1\r\n4\r\n2.5\r\n1.1\r\n6\r\n20\r\n15\r\n");
    Escribe("whelk.conch", R"({"conchwright": 1, "D": 0.1, "W": 4, "T": 2.5, "S": 1.1,
                              "revolutions": 6, "resolution": 20, "rings": 24})");
    struct Caso {
        const char* nombre;
        Args args;
        const char* salida;
    };
    const Caso casos[] = {
        {"render", {"render", "--size", "64"}, "out.png"},
        {"shaded render", {"render", "--size", "48", "--style", "shaded"}, "out.png"},
        {"export", {"export", "--solid"}, "out.stl"},
        {"measure", {"measure"}, "out.csv"},
        {"sheet",
         {"sheet", "--across", "W", "2", "4", "2", "--down", "T", "1", "2", "2"},
         "out.png"},
        {"sweep", {"sweep", "--vary", "D", "0", "0.2", "2", "--jobs", "1"}, "out.csv"},
        {"save", {"save"}, "out.vel"},
    };
    for (const Caso& c : casos) {
        std::string desde[2];
        for (int k = 0; k < 2; ++k) {
            Args a = c.args;
            a.insert(a.end(), {Ruta(k == 0 ? "whelk.vel" : "whelk.conch"), "-o", Ruta(c.salida)});
            std::string error;
            ASSERT_EQ(Corre(a, &error), 0) << c.nombre << ": " << error;
            desde[k] = Lee(c.salida);
        }
        EXPECT_FALSE(desde[0].empty()) << c.nombre;
        EXPECT_TRUE(desde[0] == desde[1]) << c.nombre;
    }
    EXPECT_EQ(Lee("out.vel"), "0.1\r\n4\r\n2.5\r\n1.1\r\n6\r\n20\r\n15\r\n");
}

TEST_F(ConchaEnOrdenes, ARaupDescriptionCarriesItsModel) {
    Escribe("raup.conch", R"({"conchwright": 1, "model": "raup", "D": 0.3, "W": 2, "T": 1})");
    ASSERT_EQ(Corre({"measure", Ruta("raup.conch"), "-o", Ruta("a.csv")}), 0);
    ASSERT_EQ(Corre({"measure", "--model", "raup", "-D", "0.3", "-W", "2", "-T", "1", "-o",
                     Ruta("b.csv")}),
              0);
    EXPECT_EQ(Lee("a.csv"), Lee("b.csv"));
    // --model overrides the file's, as a value option overrides a value.
    ASSERT_EQ(Corre({"measure", Ruta("raup.conch"), "--model", "native", "-o", Ruta("c.csv")}), 0);
    ASSERT_EQ(Corre({"measure", "-D", "0.3", "-W", "2", "-T", "1", "-o", Ruta("d.csv")}), 0);
    EXPECT_EQ(Lee("c.csv"), Lee("d.csv"));
    EXPECT_NE(Lee("a.csv"), Lee("c.csv"));
}

TEST_F(ConchaEnOrdenes, SaveWritesADescriptionAndAVelOnlyWhatItHolds) {
    ASSERT_EQ(Corre({"save", "--model", "raup", "-D", "0.3", "-W", "2", "--rings", "29", "-o",
                     Ruta("s.conch")}),
              0);
    EXPECT_EQ(Lee("s.conch"), "{\n  \"conchwright\": 1,\n  \"model\": \"raup\",\n  \"D\": 0.3,\n"
                              "  \"W\": 2,\n  \"T\": 0,\n  \"S\": 1,\n  \"revolutions\": 1,\n"
                              "  \"resolution\": 15,\n  \"rings\": 29,\n  \"hand\": \"left\",\n"
                              "  \"section\": {\"kind\": \"ellipse\"}\n}\n");
    std::string error;
    EXPECT_EQ(Corre({"save", Ruta("s.conch"), "-o", Ruta("s.vel")}, &error), 1);
    EXPECT_EQ(error, "conchwright-cli: " + Ruta("s.vel") +
                         ": a .vel file holds only the native model's seven values: it would "
                         "lose model raup; save a .conch\n");
    EXPECT_FALSE(fs::exists(Ruta("s.vel")));

    // The hand is kept by save, and --hand overrides the file's: a right-handed
    // file told left draws the start-up shell's very picture; told nothing, the
    // mirror, which shows once the depth axis is turned into the picture.
    Escribe("right.conch", R"({"conchwright": 1, "hand": "right"})");
    ASSERT_EQ(Corre({"save", Ruta("right.conch"), "-W", "3", "-o", Ruta("r.conch")}), 0);
    EXPECT_NE(Lee("r.conch").find("\"hand\": \"right\""), std::string::npos);
    ASSERT_EQ(Corre({"save", "--hand", "right", "-o", Ruta("h.conch")}), 0);
    EXPECT_NE(Lee("h.conch").find("\"hand\": \"right\""), std::string::npos);
    ASSERT_EQ(Corre({"render", Ruta("right.conch"), "-T", "2", "--orientation", "60", "30", "0",
                     "-o", Ruta("r.png")}),
              0);
    ASSERT_EQ(Corre({"render", Ruta("right.conch"), "-T", "2", "--orientation", "60", "30", "0",
                     "--hand", "left", "-o", Ruta("l.png")}),
              0);
    ASSERT_EQ(Corre({"render", "-T", "2", "--orientation", "60", "30", "0", "-o", Ruta("p.png")}),
              0);
    EXPECT_EQ(Lee("l.png"), Lee("p.png"));
    EXPECT_NE(Lee("r.png"), Lee("p.png"));
}

TEST_F(ConchaEnOrdenes, ABadDescriptionIsOneLineAndWritesNothing) {
    struct Caso {
        const char* nombre;
        const char* texto;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"range", R"({"conchwright": 1, "W": 20000})", "W: 20000 is outside W's range 1..10000"},
        {"unknown key", R"({"conchwright": 1, "ribs": {}})", "ribs: unknown key; the keys are "},
        {"type", R"({"conchwright": 1, "hand": null})", "hand: a string, not null"},
        {"NaN", R"({"conchwright": 1, "S": NaN})", "S: line 1, column 25: NaN and infinities"},
    };
    for (const Caso& c : casos) {
        Escribe("bad.conch", c.texto);
        for (const char* orden : {"render", "export", "measure", "save"}) {
            const std::string salida = std::string("out.") + (orden[0] == 'r' ? "png" : "stl");
            Args a{orden, Ruta("bad.conch"), "-o", Ruta(orden[1] == 'a' ? "out.vel" : salida)};
            std::string error;
            EXPECT_EQ(Corre(a, &error), 1) << c.nombre << " " << orden;
            const std::string esperado = "conchwright-cli: " + Ruta("bad.conch") + ": " + c.mensaje;
            EXPECT_EQ(error.substr(0, esperado.size()), esperado) << c.nombre << " " << orden;
            EXPECT_EQ(error.find('\n'), error.size() - 1) << c.nombre << " " << orden;
        }
        EXPECT_EQ(carpeta_.Nombres(), std::set<std::string>{"bad.conch"}) << c.nombre;
    }
    // An option that a value does not fit names the option, as for a .vel.
    Escribe("ok.conch", R"({"conchwright": 1})");
    std::string error;
    EXPECT_EQ(Corre({"measure", Ruta("ok.conch"), "-W", "0.5"}, &error), 1);
    EXPECT_EQ(error, "conchwright-cli: -W 0.5: 0.5 is outside W's range 1..10000\n");
}

// The description's names for its values are the value options' without dashes,
// which the sheet's title and the sweep's columns show.
TEST(NombreDeCampo, IsEachValueOptionsName) {
    for (const OpcionValor& ov : OpcionesValor)
        EXPECT_EQ(NombreDeCampo(ov.campo), SinGuiones(ov.nombre)) << ov.nombre;
}

// Nothing made, nothing lost and nothing spread: the activator stays at its
// start, 1 of a scale of 2, half way from black to (200, 100, 50).
TEST_F(ConchaEnOrdenes, AStillSystemIsHalfWayToThePigmentEverywhere) {
    Escribe("quieto.json", R"({"production": 0, "decay_a": 0, "decay_b": 0, "diffusion_a": 0,
        "diffusion_b": 0, "fluctuation": 0, "start_a": 1, "scale": 2, "rows": 7,
        "ground": "#000000", "pigment": "#c86432"})");
    std::string error;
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
    ASSERT_EQ(Corre({"pattern", "--pattern", Ruta("quieto.json"), "--size", "40x90", "-o",
                     Ruta("q.png")}),
              0);
    EXPECT_EQ(QImage(QString::fromStdString(Ruta("q.png"))).size(), QSize(40, 90));
}

TEST_F(ConchaEnOrdenes, OneSeedTheSameBytesForAnyJobsAnotherSeedOthers) {
    for (const char* nombre : {"axial", "chevrons", "triangles"}) {
        std::string bytes[3];
        const char* hilos[] = {"1", "3", "8"};
        for (int k = 0; k < 3; ++k) {
            ASSERT_EQ(Corre({"pattern", "--pattern", nombre, "--pattern-seed", "42", "--jobs",
                             hilos[k], "--size", "300x200", "-o", Ruta("p.png")}),
                      0);
            bytes[k] = Lee("p.png");
        }
        EXPECT_EQ(bytes[0], bytes[1]) << nombre;
        EXPECT_EQ(bytes[0], bytes[2]) << nombre;
        ASSERT_EQ(Corre({"pattern", "--pattern", nombre, "--pattern-seed", "43", "--size",
                         "300x200", "-o", Ruta("p.png")}),
                  0);
        EXPECT_NE(Lee("p.png"), bytes[0]) << nombre;
    }
}

TEST_F(ConchaEnOrdenes, ADescriptionCarriesItsPatternAndBadOnesSayWhy) {
    // A preset saved into a .conch comes back as the same flat pattern.
    ASSERT_EQ(Corre({"save", "--pattern", "dots", "--pattern-seed", "9", "-o", Ruta("d.conch")}),
              0);
    EXPECT_NE(Lee("d.conch").find("\"seed\": 9\n"), std::string::npos);
    ASSERT_EQ(Corre({"pattern", Ruta("d.conch"), "-o", Ruta("a.png")}), 0);
    ASSERT_EQ(Corre({"pattern", "--pattern", "dots", "--pattern-seed", "9", "-o", Ruta("b.png")}),
              0);
    EXPECT_EQ(Lee("a.png"), Lee("b.png"));
    struct Caso {
        const char* nombre;
        Args args;
        const char* dice;
    };
    Escribe("malo.json", R"({"cells": 1})");
    const Caso casos[] = {
        {"no pattern",
         {"pattern"},
         "conchwright-cli: pattern needs a shell with a pattern: give --pattern NAME or "
         "FILE.json, or a .conch that holds one\n"},
        {"unknown preset",
         {"pattern", "--pattern", "zebra"},
         "conchwright-cli: --pattern zebra is no pattern; the patterns are stripes, axial, "
         "oblique, chevrons, dots, branching, triangles, or a FILE.json\n"},
        {"seed without a pattern",
         {"render", "--pattern-seed", "3"},
         "conchwright-cli: --pattern-seed: the shell has no pattern to seed\n"},
        {"bad file",
         {"pattern", "--pattern", Ruta("malo.json")},
         "cells: 1 is outside 3..100000\n"},
    };
    for (const Caso& c : casos) {
        Args a = c.args;
        a.insert(a.end(), {"-o", Ruta("x.png")});
        std::string error;
        EXPECT_EQ(Corre(a, &error), 1) << c.nombre;
        EXPECT_TRUE(error.ends_with(c.dice)) << c.nombre << ": " << error;
    }
    EXPECT_THROW(LeeOrden({"pattern", "-o", "x.svg"}), ErrorUso);
    EXPECT_THROW(LeeOrden({"pattern", "--pattern-seed", "-1", "-o", "x.png"}), ErrorUso);
}

// A pattern of one colour shades as that colour given alone, pixel for pixel
// (within a level, for light summed in another order on a shared edge, but
// for a few pixels on a fold or the outline), in a picture and in each cell
// of a sheet.
TEST_F(ConchaEnOrdenes, AOneColourPatternShadesAsThatColour) {
    Escribe("quieto.json", R"({"production": 0, "decay_a": 0, "decay_b": 0, "diffusion_a": 0,
        "diffusion_b": 0, "fluctuation": 0, "start_a": 1, "scale": 2,
        "ground": "#000000", "pigment": "#c86432"})");
    for (const Args& comun : {Args{"render", "--style", "shaded", "-W", "3", "-T", "2",
                                   "--revolutions", "3", "--size", "160"},
                              Args{"sheet", "--style", "shaded", "--across", "W", "2", "3", "2",
                                   "--down", "revolutions", "2", "3", "2", "--cell", "100"}}) {
        SCOPED_TRACE(comun[0]);
        Args a = comun, b = comun;
        a.insert(a.end(), {"--pattern", Ruta("quieto.json"), "-o", Ruta("a.png")});
        b.insert(b.end(), {"--color", "#643219", "-o", Ruta("b.png")});
        std::string error;
        ASSERT_EQ(Corre(a, &error), 0) << error;
        ASSERT_EQ(Corre(b, &error), 0) << error;
        const QImage ia(QString::fromStdString(Ruta("a.png"))),
            ib(QString::fromStdString(Ruta("b.png")));
        ASSERT_EQ(ia.size(), ib.size());
        // The patterned surface is refined to the pattern's cells: its new
        // corners, rounded to float on the same triangles, may move a fold or
        // the outline by a sample in a few pixels.
        int distintos = 0, lejos = 0;
        for (int y = 0; y < ia.height(); ++y)
            for (int x = 0; x < ia.width(); ++x) {
                const QRgb p = ia.pixel(x, y), q = ib.pixel(x, y);
                lejos += std::abs(qRed(p) - qRed(q)) > 1 || std::abs(qGreen(p) - qGreen(q)) > 1 ||
                         std::abs(qBlue(p) - qBlue(q)) > 1;
                distintos += p != q;
            }
        EXPECT_LT(distintos, ia.width() * ia.height() / 100);
        EXPECT_LE(lejos, ia.width() * ia.height() / 2000);
        // And a pattern that varies shows more than one colour on the shell.
        Args c = comun;
        c.insert(c.end(), {"--pattern", "chevrons", "-o", Ruta("c.png")});
        ASSERT_EQ(Corre(c), 0);
        EXPECT_NE(Lee("c.png"), Lee("b.png"));
    }
}

// --detail: ten ribs a revolution ask for 80 rings, off keeps the shell's 18,
// a factor scales what they ask; the STL's triangles are two for each of a
// ring's 13 points (Resolution 12 and the one that closes it) a ring, within
// a ring at the ends.
TEST_F(ConchaEnOrdenes, DetailSetsTheRingsOrnamentIsSampledAt) {
    const auto Triangulos = [&](const std::string& detalle) {
        const Args args{"export", "--revolutions", "2", "--rings",  "18", "--resolution",
                        "12",     "--ribs",        "10", "--detail", detalle, "-o",
                        Ruta("s.stl")};
        EXPECT_EQ(Corre(args), 0) << detalle;
        const std::string stl = Lee("s.stl");
        std::uint32_t n = 0;
        std::memcpy(&n, stl.data() + 80, 4);
        return double(n);
    };
    const struct {
        const char* detalle;
        double anillosPorVuelta;
    } casos[] = {{"auto", 80}, {"off", 18}, {"2", 160}, {"0.5", 40}, {"0.25", 20}};
    for (const auto& c : casos)
        EXPECT_NEAR(Triangulos(c.detalle), 2 * 13 * 2 * c.anillosPorVuelta, 2 * 13) << c.detalle;
    for (const Args& a : {Args{"export", "--ribs", "10", "--detail", "9", "-o", Ruta("t.stl")},
                          Args{"export", "--ribs", "10", "--detail", "fine", "-o", Ruta("t.stl")},
                          Args{"measure", "--ribs", "10", "--detail", "2"}}) {
        try {
            LeeOrden(a);
            ADD_FAILURE() << a[3] << " taken by " << a[0];
        } catch (const ErrorUso& e) {
            EXPECT_NE(std::string(e.what()).find("--detail"), std::string::npos) << e.what();
        }
    }
}
