// ---------------------------------------------------------------------------
// --model tube on the command line: save's .conch and the options draw and
// export the same shell, and each bad value is one line that writes nothing.
// ---------------------------------------------------------------------------
#include "lote_prueba.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

using Args = std::vector<std::string>;

// Writes the tube options to t.conch with save and checks the file's exact text, then runs each
// drawing or export command twice, once on that file and once on the options themselves, and asks
// for identical bytes.
TEST(TuboCli, SavedTubeDrawsAndExportsAsItsOptions) {
    CarpetaLote c;
    // Holds neither a command nor an output name, so the same list can be appended to save, render
    // and export alike. --profile takes two arguments, the value's name and its l:value points.
    const Args tubo = {"--model",
                       "tube",
                       "-E",
                       "0.03",
                       "-C",
                       "0.4",
                       "-T",
                       "-0.2",
                       "--length",
                       "30",
                       "--profile",
                       "C",
                       "0:0,8:0.9,30:0.9",
                       "--rings",
                       "8",
                       "--hand",
                       "right"};
    Args guarda = {"save", "-o", "t.conch"};
    guarda.insert(guarda.end(), tubo.begin(), tubo.end());
    // Fatal, because everything below reads t.conch.
    ASSERT_EQ(c.Corre(guarda).codigo, 0);
    // -C gives way to the later profile of C; -T is the torsion.
    EXPECT_EQ(c.Lee("t.conch"), R"({
  "conchwright": 1,
  "model": "tube",
  "E": 0.03,
  "C": [[0, 0], [8, 0.9], [30, 0.9]],
  "T": -0.2,
  "S": 1,
  "length": 30,
  "rings": 8,
  "resolution": 15,
  "hand": "right",
  "section": {"kind": "ellipse"}
}
)");
    const struct {
        Args orden;
        const char* salida;
    } casos[] = {
        {{"render", "--size", "64", "--style", "shaded"}, ".png"},
        {{"export", "--solid"}, ".stl"},
        {{"export", "--wall", "0.1"}, ".3mf"},
    };
    for (const auto& k : casos) {
        // One output name: a mesh's header carries it.
        const std::string salida = std::string("x") + k.salida;
        // Both runs share the command and its own options; t.conch in one stands for the whole of
        // tubo in the other.
        Args desdeArchivo = k.orden, desdeOpciones = k.orden;
        desdeArchivo.insert(desdeArchivo.end(), {"t.conch", "-o", salida});
        desdeOpciones.insert(desdeOpciones.end(), tubo.begin(), tubo.end());
        desdeOpciones.insert(desdeOpciones.end(), {"-o", salida});
        const auto ra = c.Corre(desdeArchivo);
        ASSERT_EQ(ra.codigo, 0) << ra.error;
        // Read before the second run, which writes to the same name and replaces this output.
        const std::string a = c.Lee(salida);
        const auto rb = c.Corre(desdeOpciones);
        // Had the second run failed without writing, the first run's file would still be there and
        // the comparison below would match it against itself.
        ASSERT_EQ(rb.codigo, 0) << rb.error;
        // Two empty or cut-off files would also be equal, so a minimum size is asked for as well.
        EXPECT_GT(a.size(), 100u) << k.salida;
        EXPECT_TRUE(a == c.Lee(salida)) << k.salida;
    }
}

TEST(TuboCli, ABadValueIsOneLineAndWritesNothing) {
    CarpetaLote c;
    // T is a list of points here, which the raup model refuses; the case that names raup.conch
    // reads it.
    c.Escribe("raup.conch", R"({"conchwright": 1, "model": "raup", "T": [[0, 1], [2, 3]]})");
    // linea leaves out the program's prefix and the final newline, which the check adds. The
    // capacity cases spell out their product: 400 × 4 = 1600 rings, over the limit of 1500.
    const struct {
        const char* nombre;
        Args args;
        const char* linea;
    } casos[] = {
        {"l not increasing",
         {"--model", "tube", "--profile", "C", "0:0,8:0.9,8:1"},
         "--profile C 0:0,8:0.9,8:1: l must increase, 8 after 8"},
        {"NaN in a profile",
         {"--model", "tube", "--profile", "E", "0:0,8:nan"},
         "--profile E 0:0,8:nan: nan is not a number"},
        {"a profile for raup",
         {"--model", "raup", "--profile", "T", "0:0,8:1"},
         "--profile T 0:0,8:1: a profile for the raup model, which has none; give --model tube"},
        {"a profile in a raup file",
         {"raup.conch"},
         "raup.conch: T: a profile for the raup model, which has none: only the tube model's E, "
         "C and T take profiles"},
        {"over the capacity",
         {"--model", "tube", "--length", "400", "--rings", "4"},
         "a length of 400 × 4 rings per unit = 1600 rings, more than the limit of 1500"},
        {"a profile over the capacity",
         {"--model", "tube", "--length", "500", "--profile", "C", "0:0,10:3.141592653589793"},
         "a length of 500 × 18 rings per unit = 9000 rings, more than the limit of 1500"},
        {"revolutions",
         {"--model", "tube", "--revolutions", "3"},
         "--revolutions 3: not a value of the tube model, which grows by --length"},
        {"E without the model",
         {"-E", "0.1"},
         "-E 0.1: a value of the tube model only; give --model tube"},
        {"C out of range",
         {"--model", "tube", "-C", "200"},
         "-C 200: 200 is outside its range -100..100"},
    };
    // Nine cases under three commands give 27 runs in one folder. The expected line doesn't depend
    // on the command, so the three must refuse a value in the same words.
    for (const auto& k : casos)
        for (const char* orden : {"save", "render", "export"}) {
            // The command's first letter picks the extension: save gives out.conch, render out.png
            // and export out.stl.
            const std::string salida = std::string("out.") + (orden[0] == 's'   ? "conch"
                                                              : orden[0] == 'r' ? "png"
                                                                                : "stl");
            Args a = {orden, "-o", salida};
            a.insert(a.end(), k.args.begin(), k.args.end());
            const auto r = c.Corre(a);
            EXPECT_EQ(r.codigo, 1) << k.nombre << " " << orden;
            // Compares the whole error text, so a second line or a missing newline fails too.
            EXPECT_EQ(r.error, std::string("conchwright-cli: ") + k.linea + "\n")
                << k.nombre << " " << orden;
            // The out.* names are reused from case to case, so a file wrongly written by one would
            // also fail the later cases of that command.
            EXPECT_FALSE(c.Existe(salida)) << k.nombre << " " << orden;
        }
}

// A profile's break point as a sheet's axis: its values label the columns,
// and a point that is not there, or an l out of order, stops the sheet.
TEST(TuboCli, ASheetStepsAProfilesBreakPoint) {
    CarpetaLote c;
    // Places count from 0: C.1 is the point [10, 0.3], C.1.0 its l of 10 and C.1.1 its value of
    // 0.3.
    c.Escribe("t.conch", R"({"conchwright": 1, "model": "tube", "E": 0.05,
        "C": [[0, 0.2], [10, 0.3], [20, 0.3]], "length": 20, "rings": 4, "resolution": 12})");
    // Lacks --across and -o, which each run below adds. An axis is given as name, first value,
    // last value and number of steps, so E takes 0.03 and 0.06.
    const Args hoja = {"sheet", "t.conch", "--down", "E", "0.03", "0.06", "2", "--cell", "60"};
    Args bien = hoja;
    for (const char* a : {"--across", "C.1.1", "0.125", "0.75", "2", "-o", "s.svg"})
        bien.push_back(a);
    const auto r = c.Corre(bien);
    ASSERT_EQ(r.codigo, 0) << r.error;
    const std::string svg = c.Lee("s.svg");
    // The surrounding > and < make the label a whole text element; a bare E could match anywhere
    // in the SVG.
    for (const char* rotulo : {">C.1.1<", ">0.125<", ">0.75<", ">E<"})
        EXPECT_NE(svg.find(rotulo), std::string::npos) << rotulo;
    // C has places 0 to 2, so 3 is refused. C.1.0 is good at 5, but at 20 it meets the third
    // point's l of 20. A length of 0 fails in the first cell.
    const struct {
        Args eje;
        const char* linea;
    } casos[] = {
        {{"--across", "C.3.1", "0", "1", "2"},
         "--across C.3.1: C is a list of 3, counted from 0, and 3 is no place in it"},
        {{"--across", "C.1.0", "5", "20", "2"},
         "cell C.1.0 20, E 0.03: C: l must increase, 20 after 20"},
        {{"--across", "length", "0", "20", "2"},
         "cell length 0, E 0.03: length: 0 is outside its range 0.001..1000000"},
    };
    for (const auto& k : casos) {
        Args a = hoja;
        a.insert(a.end(), k.eje.begin(), k.eje.end());
        a.insert(a.end(), {"-o", "z.png"});
        const auto f = c.Corre(a);
        EXPECT_EQ(f.codigo, 1) << k.linea;
        EXPECT_EQ(f.error, std::string("conchwright-cli: ") + k.linea + "\n");
        // With C.1.0 the column at 5 is valid and only the one at 20 fails, yet no partial sheet
        // may be left.
        EXPECT_FALSE(c.Existe("z.png")) << k.linea;
    }
}
