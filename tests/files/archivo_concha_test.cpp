// ---------------------------------------------------------------------------
// The .conch file: exact round trips, the .vel beside it, and one line naming
// the JSON path for every bad file.
// ---------------------------------------------------------------------------
#include "archivo_concha.h"
#include "ayuda_archivos.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <random>

namespace {

namespace fs = std::filesystem;

// The raw bits of a single. With == on floats, -0.0 equals 0.0 and a lost sign would pass; as
// integers 0x80000000 and 0 differ, and two equal NaN patterns match.
std::uint32_t Bits(float v) {
    return std::bit_cast<std::uint32_t>(v);
}

// Compares two descriptions field by field, the singles by their bits. The pattern is not compared
// here, so a test that sets d.patron has to check it itself. The text is added to each message, so
// a failure shows the file that caused it.
void EsperaIdenticas(const Descripcion& a, const Descripcion& b, const std::string& texto) {
    EXPECT_EQ(a.modelo, b.modelo) << texto;
    // The table holds pointers to members, so a field listed in it is compared here without a
    // further line, and its name goes into the message.
    for (const CampoDescripcion& c : CamposDescripcion)
        EXPECT_EQ(Bits(a.*c.campo), Bits(b.*c.campo)) << c.nombre << "\n" << texto;
    EXPECT_EQ(a.mano, b.mano) << texto;
    EXPECT_TRUE(a.seccion == b.seccion) << texto;
}

// GoogleTest builds a new fixture for each test, so each gets an empty folder of its own and the
// same file names can be used in several tests.
class ArchivoConcha : public ::testing::Test {
  protected:
    std::string Ruta(const std::string& nombre) const { return carpeta_.Ruta(nombre); }
    // The file's bytes as they are, read in binary. A file that is not there throws and so fails
    // the test.
    std::string Lee(const std::string& nombre) const { return LeeArchivo(Ruta(nombre)); }

  private:
    CarpetaTemporal carpeta_;
};

} // namespace

TEST_F(ArchivoConcha, StartUpShellIsWrittenKeyByKey) {
    // The whole text is fixed: key order, spacing and number spelling. D is a single, and 0.001 is
    // its short form; widened to a double it would print as 0.00100000004749745. The angle step is
    // written as the ring count it gives, 18.
    EXPECT_EQ(TextoDeConcha(DescripcionInicial()), "{\n"
                                                   "  \"conchwright\": 1,\n"
                                                   "  \"model\": \"native\",\n"
                                                   "  \"D\": 0.001,\n"
                                                   "  \"W\": 1,\n"
                                                   "  \"T\": 0,\n"
                                                   "  \"S\": 1,\n"
                                                   "  \"revolutions\": 1,\n"
                                                   "  \"resolution\": 15,\n"
                                                   "  \"rings\": 18,\n"
                                                   "  \"hand\": \"left\",\n"
                                                   "  \"section\": {\"kind\": \"ellipse\"}\n"
                                                   "}\n");
    // Only the version is required; the rest keeps the start-up shell.
    EsperaIdenticas(LeeConcha(R"({"conchwright": 1})"), DescripcionInicial(), "version only");
}

// Random singles anywhere in each range, with the bit patterns that trip a
// writer up: signed zeros, subnormal-sized steps, counts whose angle step has
// no whole ring count, singles whose shortest text a double rounds otherwise.
TEST_F(ArchivoConcha, RandomDescriptionsComeBackExactly) {
    // A fixed seed, so a failing k comes back on the next run with the same standard library. The
    // distributions' algorithms are not fixed by the standard, so another library may draw other
    // values.
    std::mt19937 azar(20270103);
    // Positive singles are ordered as their bit patterns are, so an integer drawn between the two
    // patterns is a single between a and b. It needs 0 <= a <= b: a negative bound has the top bit
    // set and breaks the order. Between 1 and 4, half the draws fall below 2.
    const auto entre = [&](float a, float b) {
        // Uniform in the bits, not the value, so every exponent is met.
        std::uniform_int_distribution<std::uint32_t> bits(Bits(a), Bits(b));
        return std::bit_cast<float>(bits(azar));
    };
    // The remainders of k choose the cases. Their divisors 2, 3, 5, 7, 89 and 97 are primes, so
    // over the run each choice meets the others in varying combinations: k = 97 is a Raup shell
    // with D = -0.0, k = 194 a native one.
    for (int k = 0; k < 4000; ++k) {
        Descripcion d = DescripcionInicial();
        const bool raup = k % 2 == 1;
        d.modelo = raup ? TipoModelo::Raup : TipoModelo::Propio;
        d.D = k % 97 == 0 ? -0.0f : entre(1e-30f, raup ? 0.99f : 1.5f);
        d.W = entre(1, raup ? 1e6f : 10000);
        d.T = k % 89 == 0 ? -0.0f : entre(1e-30f, raup ? 100 : 10);
        d.S = entre(raup ? 0.05f : 0.005f, raup ? 20 : 2);
        d.Revoluciones = float(1 + k % 10);
        d.Resolucion = entre(3, 40);
        // A whole ring count, a fractional one, or any angle step.
        const float anillos = k % 3 == 0 ? float(4 + k % 357) : entre(4.5f, 359.5f);
        // With k % 3 = 0 the count is whole, 4 to 360: k = 3 gives 7 rings, and the step is 360/7
        // rounded to a single, about 51.42857. With 1 the count is fractional. With 2 the step
        // itself is drawn, 1 to 90 degrees, and need not match a short ring count.
        d.PasoAngular = k % 3 == 2 ? entre(1.0f, 90.0f) : float(360.0 / double(anillos));
        if (k % 3 == 2 && !std::isfinite(360.0f / d.PasoAngular)) continue;
        d.mano = k % 5 == 0 ? Mano::Derecha : Mano::Izquierda;
        // A random polygon round a centre, or a few small harmonics: any doubles.
        std::uniform_real_distribution<double> u(-1, 1);
        if (k % 7 == 1) {
            d.seccion.tipo = TipoSeccion::Puntos;
            const int n = 3 + k % 11;
            // The angle grows by equal steps of at most 120 degrees and the radius stays within
            // 0.6 to 1.4, so the polygon goes once round the origin without crossing itself.
            // Stretching x by 1e3 and y by 1e-3 keeps that, and puts large and small coordinates
            // in one list.
            for (int i = 0; i < n; ++i) {
                const double t = 6.283185307179586 * i / n, r = 1 + 0.4 * u(azar);
                d.seccion.puntos.push_back({r * std::cos(t) * 1e3, r * std::sin(t) * 1e-3});
            }
        } else if (k % 7 == 4) {
            d.seccion.tipo = TipoSeccion::Fourier;
            // One to five harmonics: k = 4 gives five, k = 11 two. d is made anew for each k, so
            // none are left over from an earlier round.
            for (int i = 0; i < 1 + k % 5; ++i)
                d.seccion.armonicos.push_back({0.1 * u(azar), 0.1 * u(azar)});
        }
        // Only a description the program accepts has to come back, so a refused draw is passed
        // over instead of counted as a failure.
        try {
            CompruebaDescripcion(d);
        } catch (const ErrorArchivo&) {
            continue; // a step outside the rings' range, say
        }
        const std::string texto = TextoDeConcha(d);
        EsperaIdenticas(LeeConcha(texto), d, texto);
        // Stops at the first description that fails, so the log holds one text and not thousands.
        if (HasFailure()) break;
    }
}

// Every constant a random double in its range, in the bits as above; the
// colours, the seed up to 2^64 - 1 and the names too.
TEST_F(ArchivoConcha, RandomPatternsComeBackExactly) {
    std::mt19937_64 azar(20270104);
    // As for singles above, with 64 bits: both bounds must be positive and in order.
    const auto entre = [&](double a, double b) {
        std::uniform_int_distribution<std::uint64_t> bits(std::bit_cast<std::uint64_t>(a),
                                                          std::bit_cast<std::uint64_t>(b));
        return std::bit_cast<double>(bits(azar));
    };
    for (int k = 0; k < 500; ++k) {
        Descripcion d = DescripcionInicial();
        Patron p;
        // The cast needs the values 0, 1 and 2 each to be a system. With the edge taken from k %
        // 2, all six pairs come round every six steps.
        p.sistema = SistemaPatron(k % 3);
        p.borde = k % 2 ? BordePatron::Sellado : BordePatron::Periodico;
        // The first pattern has 3 cells, the fewest a file may give, with one step and one row;
        // the last has 3496 cells, 500 steps and 1498 rows.
        p.celdas = 3 + k * 7, p.iteraciones = 1 + k, p.filas = 1 + 3 * k;
        // Drawn in the bits, these span about 995 powers of two, so a value above 0.25 comes about
        // once in a thousand. That keeps 4 diffusion_a + decay_a well under its limit of 2 in
        // nearly every draw. A larger lower bound would make unstable pairs common, and LeeConcha
        // refuses those.
        for (const CampoPatron& c : CamposPatron)
            p.*c.campo = entre(1e-300, 0.5);
        // Set after the loop, so that this wider range stands whatever the loop gave the field.
        p.escala = entre(1e-9, 1e6);
        // The casts wrap at 256, so k = 256 gives 0 and 255 again. The fixed 0x0a needs its
        // leading zero in #rrggbb.
        p.fondo = {std::uint8_t(k), std::uint8_t(255 - k % 256), 0x0a};
        p.pigmento = {0xff, std::uint8_t(k * 3), std::uint8_t(k * 5)};
        // The first seed is 2^64 - 1. A double holds whole numbers exactly only up to 2^53, so a
        // seed read by way of one would come back changed.
        p.semilla = k == 0 ? ~std::uint64_t(0) : azar();
        d.patron = p;
        const std::string texto = TextoDeConcha(d);
        const Descripcion leida = LeeConcha(texto);
        // Stops the test here if the pattern is missing, since the lines below dereference it.
        ASSERT_TRUE(leida.patron) << texto;
        for (const CampoPatron& c : CamposPatron)
            EXPECT_EQ(std::bit_cast<std::uint64_t>((*leida.patron).*c.campo),
                      std::bit_cast<std::uint64_t>(p.*c.campo))
                << c.nombre << "\n"
                << texto;
        // Covers what the loop over the constants does not: system, edge, counts, colours and
        // seed.
        EXPECT_TRUE(*leida.patron == p) << texto;
        // Writing what was read gives the same text, so saving a file again does not alter it.
        EXPECT_EQ(TextoDeConcha(leida), texto);
        if (HasFailure()) break;
    }
    // A pattern given by a few keys keeps the defaults for the rest.
    const Descripcion d =
        LeeConcha(R"({"conchwright": 1, "pattern": {"system": "global", "seed": 7}})");
    Patron esperado;
    esperado.sistema = SistemaPatron::Global, esperado.semilla = 7;
    // The first half guards the second: an empty optional must not be dereferenced.
    EXPECT_TRUE(d.patron && *d.patron == esperado);
    // Without the key there is no pattern at all, which is not the same as a pattern of defaults.
    EXPECT_FALSE(LeeConcha(R"({"conchwright": 1})").patron);
}

TEST_F(ArchivoConcha, EveryExampleVelComesBackByteForByte) {
    int n = 0;
    for (const auto& e : fs::directory_iterator(CARPETA_EJEMPLOS)) {
        if (e.path().extension() != ".vel") continue;
        const Descripcion d = CargaDescripcion(e.path().string());
        // The ending of the name picks the format, here and in the .conch copy below.
        GuardaDescripcion(Ruta("copia.vel"), d);
        EXPECT_EQ(Lee("copia.vel"), LeeArchivo(e.path().string())) << e.path();
        // And through a .conch and back to a .vel.
        GuardaDescripcion(Ruta("copia.conch"), d);
        // Any digit lost in the .conch would show as a changed byte in this second .vel.
        GuardaDescripcion(Ruta("otra.vel"), CargaDescripcion(Ruta("copia.conch")));
        EXPECT_EQ(Lee("otra.vel"), LeeArchivo(e.path().string())) << e.path();
        ++n;
    }
    // With no .vel in the folder the loop checks nothing, and the test would pass without this.
    EXPECT_GT(n, 0);
}

TEST_F(ArchivoConcha, VelRefusesWhatItCannotHoldAndWritesNothing) {
    struct Caso {
        const char* nombre;
        TipoModelo modelo;
        Mano mano;
        // The words between "it would lose " and "; save a .conch" in the expected message.
        const char* pierde;
    };
    // The last row has the model and hand a .vel can hold, so the pattern alone must cause its
    // refusal.
    const Caso casos[] = {
        {"raup", TipoModelo::Raup, Mano::Izquierda, "model raup"},
        {"right", TipoModelo::Propio, Mano::Derecha, "hand right"},
        {"both", TipoModelo::Raup, Mano::Derecha, "model raup, hand right"},
        {"pattern", TipoModelo::Propio, Mano::Izquierda, "the pattern"},
    };
    // A file already in place, so that a save which empties its target before refusing is caught.
    EscribeArchivo(Ruta("earlier.vel"), "earlier");
    for (const Caso& c : casos) {
        Descripcion d = DescripcionInicial();
        d.modelo = c.modelo;
        d.mano = c.mano;
        // Chosen by the row's name: if that is changed here or in the table alone, the row loses
        // its pattern and nothing is refused.
        if (std::string(c.nombre) == "pattern") d.patron = Patron{};
        try {
            GuardaDescripcion(Ruta("earlier.vel"), d);
            ADD_FAILURE() << c.nombre << ": written";
        } catch (const ErrorArchivo& e) {
            EXPECT_EQ(std::string(e.what()),
                      std::string("a .vel file holds only the native model's seven values: it "
                                  "would lose ") +
                          c.pierde + "; save a .conch")
                << c.nombre;
        }
        EXPECT_EQ(Lee("earlier.vel"), "earlier") << c.nombre;
        // The way out that the message offers has to work: the same description goes into a .conch
        // and comes back.
        GuardaDescripcion(Ruta("kept.conch"), d);
        EsperaIdenticas(CargaDescripcion(Ruta("kept.conch")), d, c.nombre);
    }
}

TEST_F(ArchivoConcha, BadFilesGiveOneLineNamingThePath) {
    struct Caso {
        const char* nombre;
        const char* texto;
        const char* mensaje;
    };
    // Messages begin with the path, keys joined by dots and list places in brackets from 0; a
    // fault of the whole text has none. Syntax faults add line and column, counted from 1: the
    // cut-short text has 24 characters, so it ends too soon at column 25. 1e300 fits a double but
    // becomes inf as a single and fails the range check, while 1e999 is refused as a number.
    const Caso casos[] = {
        {"unknown key", R"({"conchwright": 1, "colour": 3})",
         "colour: unknown key; the keys are conchwright, model, D, W, T, S, revolutions, "
         "resolution, rings, angle_step, hand, section, ornament, pattern, E, C, length"},
        {"unknown key in the pattern", R"({"conchwright": 1, "pattern": {"speed": 1}})",
         "pattern.speed: unknown key; the keys are system, edge, cells, rows, steps, production, "
         "decay_a, decay_b, diffusion_a, diffusion_b, saturation, basal_a, basal_b, "
         "fluctuation, gradient, global, decay_c, start_a, start_b, scale, ground, pigment, seed"},
        {"unstable diffusion", R"({"conchwright": 1, "pattern": {"diffusion_b": 0.7}})",
         "pattern.diffusion_b: 0.7 is outside 0..0.5, where the explicit step is stable"},
        {"unstable step", R"({"conchwright": 1, "pattern": {"diffusion_a": 0.5, "decay_a": 0.2}})",
         "pattern.diffusion_a: 0.5 with decay_a 0.2 makes the explicit step unstable: 4 "
         "diffusion_a + decay_a is at most 2"},
        {"negative source", R"({"conchwright": 1, "pattern": {"fluctuation": 1.5}})",
         "pattern.fluctuation: 1.5 is outside 0..1, so that no source is negative"},
        {"unknown system", R"({"conchwright": 1, "pattern": {"system": "wave"}})",
         "pattern.system: \"wave\" is no system; the systems are saturation, depletion, global"},
        {"unknown edge", R"({"conchwright": 1, "pattern": {"edge": "open"}})",
         "pattern.edge: \"open\" is neither periodic nor sealed"},
        {"fractional cells", R"({"conchwright": 1, "pattern": {"cells": 2.5}})",
         "pattern.cells: a whole number, not 2.5"},
        {"too few cells", R"({"conchwright": 1, "pattern": {"cells": 2}})",
         "pattern.cells: 2 is outside 3..100000"},
        {"colour by name", R"({"conchwright": 1, "pattern": {"ground": "red"}})",
         "pattern.ground: \"red\" is no colour; a colour is written #rrggbb"},
        {"negative seed", R"({"conchwright": 1, "pattern": {"seed": -1}})",
         "pattern.seed: a whole number from 0, not -1"},
        {"no inhibitor to divide by", R"({"conchwright": 1, "pattern": {"start_b": 0}})",
         "pattern.start_b: the inhibitor divides the activator's production, so it starts "
         "above 0"},
        {"pattern not an object", R"({"conchwright": 1, "pattern": "dots"})",
         "pattern: an object, not a string"},
        {"unknown nested key", R"({"conchwright": 1, "section": {"kind": "ellipse", "n": 3}})",
         "section.n: unknown key; the keys are kind, points, fourier"},
        {"string for a number", R"({"conchwright": 1, "W": "3"})", "W: a number, not a string"},
        {"boolean for a number", R"({"conchwright": 1, "T": true})",
         "T: a number, not true or false"},
        {"number for a string", R"({"conchwright": 1, "hand": 1})", "hand: a string, not a number"},
        {"list for the section", R"({"conchwright": 1, "section": []})",
         "section: an object, not a list"},
        {"out of range", R"({"conchwright": 1, "W": 20000})",
         "W: 20000 is outside W's range 1..10000"},
        {"out of Raup's range", R"({"conchwright": 1, "model": "raup", "D": 1})",
         "D: 1 is outside D's range 0..0.99 in Raup's model"},
        {"rings out of range", R"({"conchwright": 1, "rings": 2})",
         "rings: angle step 180 gives 2 rings per revolution, outside Rings/Rev.'s range 4..360"},
        {"beyond a single", R"({"conchwright": 1, "S": 1e300})",
         "S: inf is outside S's range 0..2"},
        {"NaN", "{\"conchwright\": 1,\n \"D\": NaN}",
         "D: line 2, column 7: NaN and infinities are no JSON numbers, and no value of a shell"},
        {"Infinity in a section", "{\"conchwright\": 1, \"section\": {\"kind\": Infinity}}",
         "section.kind: line 1, column 40: NaN and infinities are no JSON numbers, and no "
         "value of a shell"},
        {"beyond a double", R"({"conchwright": 1, "W": 1e999})",
         "W: a number beyond the range of a double"},
        {"key twice", R"({"conchwright": 1, "W": 2, "W": 3})", "W: given twice"},
        {"no version", R"({"W": 2})",
         "conchwright: missing: a shell description starts with \"conchwright\": 1"},
        {"newer version", R"({"conchwright": 2})",
         "conchwright: version 2; this program reads version 1"},
        {"rings and step", R"({"conchwright": 1, "rings": 20, "angle_step": 18})",
         "angle_step: given with rings, which sets it too: give one of them"},
        {"unknown model", R"({"conchwright": 1, "model": "spiral"})",
         "model: \"spiral\" is not native, raup or tube"},
        {"unknown hand", R"({"conchwright": 1, "hand": "up"})",
         "hand: \"up\" is neither left nor right"},
        {"unknown section", R"({"conchwright": 1, "section": {"kind": "square"}})",
         "section.kind: \"square\" is no kind of section; the kinds are ellipse, points, fourier"},
        {"self-crossing section",
         R"({"conchwright": 1, "section": {"kind": "points",
             "points": [[0, 0], [1, 0], [1, 1], [2, 1], [2, -1], [0.5, -1], [0.5, 2]]}})",
         "section.points[0]: the section crosses itself"},
        {"too few points",
         R"({"conchwright": 1, "section": {"kind": "points", "points": [[0, 0], [1, 0], [0, 0]]}})",
         "section.points[2]: a section needs at least 3 distinct points"},
        {"a point not a pair",
         R"({"conchwright": 1, "section": {"kind": "points", "points": [[0, 0], [1]]}})",
         "section.points[1]: a pair [x, y], not a list"},
        {"a coordinate not a number",
         R"({"conchwright": 1, "section": {"kind": "points", "points": [[0, "a"]]}})",
         "section.points[0][1]: a number, not a string"},
        {"points missing", R"({"conchwright": 1, "section": {"kind": "points"}})",
         "section.points: missing: a section of this kind gives its list"},
        {"the other kind's list",
         R"({"conchwright": 1, "section": {"kind": "fourier", "points": []}})",
         "section.points: not a key of a section of kind fourier"},
        {"harmonics through zero",
         R"({"conchwright": 1, "section": {"kind": "fourier", "fourier": [[1.5, 0]]}})",
         "section.fourier: the harmonics take the section's radius to 0 or below"},
        {"not an object", "[1]", "a shell description is a JSON object, not a list"},
        {"cut short", R"({"conchwright": 1, "W": )",
         "W: line 1, column 25: the JSON text ends too soon"},
    };
    for (const Caso& c : casos) {
        // The try is inside the loop, so one wrong message does not keep the later cases from
        // being checked.
        try {
            LeeConcha(c.texto);
            ADD_FAILURE() << c.nombre << ": accepted";
        } catch (const ErrorArchivo& e) {
            EXPECT_EQ(std::string(e.what()), c.mensaje) << c.nombre;
            // The error carries this marker and no line number, even where the message itself
            // names a line and column.
            EXPECT_EQ(e.linea, ErrorArchivo::EnContenido) << c.nombre;
        }
    }
}

TEST_F(ArchivoConcha, FilesThatAreNoDescriptionAreRefused) {
    // 1048577 blanks, one byte over the limit. Blanks are valid JSON space, so a reader without
    // the size check would fail later with another message, and the comparison below would show
    // it.
    EscribeArchivo(Ruta("big.conch"), std::string((1 << 20) + 1, ' '));
    try {
        CargaConcha(Ruta("big.conch"));
        ADD_FAILURE() << "a 1 MiB file accepted";
    } catch (const ErrorArchivo& e) {
        EXPECT_STREQ(e.what(), "larger than 1 MiB, which no shell description is");
    }
    try {
        CargaDescripcion(Ruta("none.conch"));
        ADD_FAILURE() << "a missing file accepted";
    } catch (const ErrorArchivo& e) {
        // Only the line is checked: 0 for a file that cannot be opened, where the bad contents
        // above give EnContenido.
        EXPECT_EQ(e.linea, 0);
    }
}
