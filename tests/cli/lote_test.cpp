// ---------------------------------------------------------------------------
// batch, run as a user runs it: a table's files against single render and
// export runs, and the rows it refuses before anything is written.
// ---------------------------------------------------------------------------
#include "lote_prueba.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

namespace {

using Args = std::vector<std::string>;

// Quoted names and values, a byte-order mark, CR LF, empty cells that keep
// the command line's values, an orientation column and a view column.
const std::string Tabla = "\xEF\xBB\xBFname,W,D,T,revolutions,rings,orientation_y,view\r\n"
                          "\"snail-a\",2,0.2,,3,20,,\r\n"
                          "\"whelk.b\",\"3\",0.05,\"2.5\",4,24,40,\r\n"
                          "apex,3,0.05,2.5,4,24,,apical\r\n";

// The same shells as single commands' value options.
const Args ValoresA = {"-W", "2", "-D", "0.2", "--revolutions", "3", "--rings", "20"};
// Both whelk.b and apex have these values; they differ only in how their pictures are turned.
// ValoresA has no -T because snail-a's T cell is empty.
const Args ValoresB = {"-W", "3", "-D", "0.05", "-T", "2.5", "--revolutions", "4", "--rings", "24"};

// The first list is taken by value, so the shared constants passed to it stay as they are.
Args Une(Args a, const Args& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(Lote, TableRowsWriteTheFilesOfSingleRenderAndExportRuns) {
    CarpetaLote c;
    c.Escribe("t.csv", Tabla);
    // Pictures and meshes come from two batches into the same folder. The second must leave the
    // first's files in place, as the set of names below expects all 3 × 4 = 12 of them.
    ASSERT_EQ(c.Corre({"batch", "t.csv", "-o", "out", "--render", "png", "--render", "svg",
                       "--orientation", "330", "0", "10", "--size", "300"})
                  .codigo,
              0);
    const Resultado r =
        c.Corre({"batch", "t.csv", "-o", "out", "--export", "stl", "--export", "3ds", "--solid"});
    ASSERT_EQ(r.codigo, 0) << r.error;
    EXPECT_EQ(r.error, "");
    std::set<std::string> nombres;
    for (const char* n : {"snail-a", "whelk.b", "apex"})
        for (const char* ext : {"png", "svg", "stl", "3ds"})
            nombres.insert(std::string(n) + "." + ext);
    // The sets must be equal, and Nombres lists hidden files too, so a temporary file left behind
    // would fail here as a missing one would.
    EXPECT_EQ(c.Nombres("out"), nombres);

    // What each row amounts to as a single command. whelk.b's orientation_y of 40 replaces only
    // the middle one of the angles 330, 0, 10, while apex's view takes the place of all three.
    const struct {
        const char* nombre;
        Args valores;
        Args giro; // the row's orientation_y or view, else the command line's angles
    } filas[] = {{"snail-a", ValoresA, {"--orientation", "330", "0", "10"}},
                 {"whelk.b", ValoresB, {"--orientation", "330", "40", "10"}},
                 {"apex", ValoresB, {"--view", "apical"}}};
    for (const auto& f : filas) {
        for (const char* ext : {"png", "svg"}) {
            const std::string uno = std::string("one.") + ext;
            ASSERT_EQ(
                c.Corre(Une(Une({"render", "-o", uno, "--size", "300"}, f.giro), f.valores)).codigo,
                0);
            // Compared inside EXPECT_TRUE so that a difference prints the file's name and not two
            // whole pictures.
            EXPECT_TRUE(c.Lee(uno) == c.Lee(std::string("out/") + f.nombre + "." + ext))
                << f.nombre << "." << ext;
        }
        // The single exports get no angles or view, though the table still holds orientation_y and
        // view cells when its meshes are written: equal bytes show that those columns leave a mesh
        // alone.
        for (const char* ext : {"stl", "3ds"}) {
            // A mesh carries its file's name: the same stem, beside out/.
            const std::string uno = std::string(f.nombre) + "." + ext;
            ASSERT_EQ(c.Corre(Une({"export", "-o", uno, "--solid"}, f.valores)).codigo, 0);
            EXPECT_TRUE(c.Lee(uno) == c.Lee(std::string("out/") + f.nombre + "." + ext))
                << f.nombre << "." << ext;
        }
    }
}

TEST(Lote, BadRowsAreNamedAndNothingIsWritten) {
    struct Caso {
        const char* nombre;
        std::string tabla;
        std::string error;
    };
    const std::string cabeza = "name,W,D\n";
    const Caso casos[] = {
        {"value out of range", cabeza + "a,2,0.2\nb,3,0.1\nc,0.5,0.1\n",
         "conchwright-cli: t.csv:4: W: 0.5 is outside 1..10000\n"},
        {"duplicate name", cabeza + "a,2,0.2\nb,3,0.1\na,4,0.1\n",
         "conchwright-cli: t.csv:4: name: \"a\" is also on line 2\n"},
        {"name with a slash", cabeza + "a,2,0.2\n\"x/y\",3,0.1\n",
         "conchwright-cli: t.csv:3: name: \"x/y\" is not a plain file name (ASCII letters, digits, "
         "-, _ "
         "and ., not starting with . or -)\n"},
        {"hidden name", cabeza + ".a,2,0.2\n",
         "conchwright-cli: t.csv:2: name: \".a\" is not a plain file name (ASCII letters, digits, "
         "-, _ "
         "and ., not starting with . or -)\n"},
        {"not a number", cabeza + "a,2x,0.2\n",
         "conchwright-cli: t.csv:2: W: no number in \"2x\"\n"},
        {"ring limit", "name,revolutions,rings\na,10,360\n",
         "conchwright-cli: t.csv:2: 10 revolutions × 360 rings per revolution = 3600 rings, more "
         "than the limit of 1500\n"},
        {"orientation", "name,orientation_z\na,361\n",
         "conchwright-cli: t.csv:2: orientation_z: 361 is outside the orientation range 0..360\n"},
        {"fields", cabeza + "a,2\n", "conchwright-cli: t.csv:2: 2 fields where the header has 3\n"},
        {"one field", cabeza + "a\n", "conchwright-cli: t.csv:2: 1 field where the header has 3\n"},
        {"unknown column", "name,X\na,1\n",
         "conchwright-cli: t.csv:1: unknown column \"X\"; the columns are name, D, W, T, S, "
         "revolutions, resolution, rings, model, view, orientation_x, orientation_y, "
         "orientation_z, shell, specimen, outline_view\n"},
        {"model", "name,model\na,raup\nb,Raup\n",
         "conchwright-cli: t.csv:3: model: \"Raup\" is not native, raup or tube\n"},
        {"range of the row's model", "name,model,W\na,raup,2e5\nb,,2e5\n",
         "conchwright-cli: t.csv:3: W: 200000 is outside 1..10000\n"},
        {"view and an angle", "name,view,orientation_x\na,apical,\nb,lateral,30\n",
         "conchwright-cli: t.csv:3: view: a view and orientation_x exclude each other\n"},
        {"unknown view", "name,view\na,top\n",
         "conchwright-cli: t.csv:2: view: \"top\" is none of apertural, abapertural, apical, "
         "umbilical, lateral\n"},
        {"no name column", "W,D\n2,0.2\n", "conchwright-cli: t.csv:1: no name column\n"},
        {"header only", cabeza, "conchwright-cli: t.csv: no rows after the header\n"},
        {"quote in a field", cabeza + "a,2,0\"2\n",
         "conchwright-cli: t.csv:2: a quote inside a field that is not quoted\n"},
        {"name that a spreadsheet takes for a formula", cabeza + "a,2,0.2\n-A1,3,0.1\n",
         "conchwright-cli: t.csv:3: name: \"-A1\" is not a plain file name (ASCII letters, digits, "
         "-, "
         "_ and ., not starting with . or -)\n"},
        {"NUL in a name", cabeza + std::string("ab\0c,2,0.2\n", 11),
         "conchwright-cli: t.csv:2: name: \"ab\\x00c\" is not a plain file name (ASCII letters, "
         "digits, -, _ and ., not starting with . or -)\n"},
        {"NUL in a value", cabeza + std::string("a,2\0,0.2\n", 9),
         "conchwright-cli: t.csv:2: W: no number in \"2\\x00\"\n"},
        {"names that differ by case only", cabeza + "Snail,2,0.2\nb,3,0.1\nsnail,4,0.1\n",
         "conchwright-cli: t.csv:4: name: \"snail\" differs from \"Snail\" on line 2 only by "
         "case, which some disks ignore\n"},
        {"a value past the header's columns", "name,W,,\na,2,,\nb,3,,0.1\n",
         "conchwright-cli: t.csv:3: 4 fields where the header has 2\n"},
        {"rows of commas only", "name,W\n,\n , \n",
         "conchwright-cli: t.csv: no rows after the header\n"},
        {"UTF-16 without its mark", std::string("n\0a\0m\0e\0\n\0a\0\n\0", 14),
         "conchwright-cli: t.csv:1: UTF-16 text without a byte-order mark; save the table as "
         "UTF-8, or as UTF-16 with its mark\n"},
        {"UTF-16 cut in a character", std::string("\xFF\xFEn\0a\0m\0e\0\n\0a\0\n", 15),
         "conchwright-cli: t.csv:2: half a character at the end in UTF-16 text\n"},
    };
    // Each case has a folder of its own, so an out/ found after the run can only come from that
    // case.
    for (const Caso& k : casos) {
        CarpetaLote c;
        c.Escribe("t.csv", k.tabla);
        const Resultado r = c.Corre({"batch", "t.csv", "-o", "out", "--render", "png"});
        EXPECT_EQ(r.codigo, 1) << k.nombre;
        // The whole of standard error is compared, so a second message or a stray warning fails
        // the case as well.
        EXPECT_EQ(r.error, k.error) << k.nombre;
        // In several cases good rows come before the bad one, as a and b do in the first; a
        // program that wrote row by row as it checked would have made the folder by then.
        EXPECT_FALSE(c.Existe("out")) << k.nombre;
    }
}

TEST(Lote, MeasuresAreThoseOfSingleMeasureRunsInTableOrder) {
    CarpetaLote c;
    // The names z, a, m are in no alphabetical order, so a sorted output would differ from the
    // expected one. Row a's T of 0 and row m's model native are left out of the single commands
    // below, which therefore rely on these being the values a run starts from.
    c.Escribe("t.csv", "name,model,W,D,T,revolutions\n"
                       "z,,2,0.2,1.5,3\n"
                       "a,raup,2,0.5,0,3\n"
                       "m,native,3,0.05,2,2\n");
    const Resultado r = c.Corre(
        {"batch", "t.csv", "-o", "out", "--measure", "--accuracy", "1e-5", "--wall", "0.2"});
    ASSERT_EQ(r.codigo, 0) << r.error;
    // With --measure alone the batch leaves one table and no file per row.
    EXPECT_EQ(c.Nombres("out"), std::set<std::string>{"measures.csv"});
    const struct {
        const char* nombre;
        Args valores;
    } filas[] = {
        {"z", {"-W", "2", "-D", "0.2", "-T", "1.5", "--revolutions", "3"}},
        {"a", {"--model", "raup", "-W", "2", "-D", "0.5", "--revolutions", "3"}},
        {"m", {"-W", "3", "-D", "0.05", "-T", "2", "--revolutions", "2"}},
    };
    // The expected table is put together from single runs: the header once, then each run's values
    // with the row's name in front.
    std::string esperado;
    for (const auto& f : filas) {
        ASSERT_EQ(c.Corre(Une({"measure", "-o", "uno.csv", "--accuracy", "1e-5", "--wall", "0.2"},
                              f.valores))
                      .codigo,
                  0);
        const std::string uno = c.Lee("uno.csv");
        // The first line break parts the header from the values. Taking salto + 1 characters keeps
        // the break with the header, and the rest of the file starts just after it.
        const std::size_t salto = uno.find('\n');
        if (esperado.empty()) esperado = "name," + uno.substr(0, salto + 1);
        // The brackets make "," join a std::string first; without them two C strings would be
        // added, which does not compile.
        esperado += f.nombre + ("," + uno.substr(salto + 1));
    }
    EXPECT_EQ(c.Lee("out/measures.csv"), esperado);
}

// A row's shell file, found beside the table, is where its values start;
// the row's own cells and --model still come after it.
TEST(Lote, AShellColumnStartsTheRowFromItsFile) {
    CarpetaLote c;
    // The table and its shell file sit in a subfolder while the program runs in the folder above,
    // so r.conch is found only if it is looked up from the table's place.
    std::filesystem::create_directory(c.Ruta("tablas"));
    ASSERT_EQ(c.Corre({"save", "--model", "raup", "-W", "3", "-D", "0.4", "-T", "1",
                       "--revolutions", "3", "-o", "tablas/r.conch"})
                  .codigo,
              0);
    // Row a's empty D keeps the file's 0.4, row b's cell overrides it with 0.2, and row c names no
    // file and so starts from the program's own values, not from those of the row before.
    c.Escribe("tablas/t.csv", "name,shell,D\n"
                              "a,r.conch,\n"
                              "b,r.conch,0.2\n"
                              "c,,0.2\n");
    const Resultado r = c.Corre({"batch", "tablas/t.csv", "-o", "out", "--export", "stl"});
    ASSERT_EQ(r.codigo, 0) << r.error;
    const struct {
        const char* nombre;
        Args valores;
    } filas[] = {
        {"a", {"--model", "raup", "-W", "3", "-D", "0.4", "-T", "1", "--revolutions", "3"}},
        {"b", {"--model", "raup", "-W", "3", "-D", "0.2", "-T", "1", "--revolutions", "3"}},
        {"c", {"-D", "0.2"}},
    };
    for (const auto& f : filas) {
        const std::string uno = std::string(f.nombre) + ".stl";
        ASSERT_EQ(c.Corre(Une({"export", "-o", uno}, f.valores)).codigo, 0);
        EXPECT_TRUE(c.Lee(uno) == c.Lee("out/" + uno)) << f.nombre;
    }
    c.Escribe("tablas/u.csv", "name,shell\nx,falta.conch\n");
    const Resultado falta = c.Corre({"batch", "tablas/u.csv", "-o", "out2", "--export", "stl"});
    EXPECT_EQ(falta.codigo, 1);
    // The table is named by the path given on the command line, folder included. The check below
    // asks only that the missing file's name appears, not for the reason's exact words.
    EXPECT_NE(falta.error.find("tablas/u.csv:2: shell: "), std::string::npos) << falta.error;
    EXPECT_NE(falta.error.find("falta.conch"), std::string::npos) << falta.error;
}

TEST(Lote, KeepGoingDoesTheGoodRowsAndFailsAtTheEnd) {
    CarpetaLote c;
    c.Escribe("t.csv", "name,W,D\na,2,0.2\nb,0.5,0.1\n\"c/d\",2,0.1\ne,3,0.1\na,4,0.1\n");
    const Resultado r = c.Corre({"batch", "t.csv", "-o", "out", "--export", "obj", "--keep-going"});
    EXPECT_EQ(r.codigo, 1);
    // Every refused row has its message, in table order, and the status is still 1 although files
    // were written.
    EXPECT_EQ(r.error, "conchwright-cli: t.csv:3: W: 0.5 is outside 1..10000\n"
                       "conchwright-cli: t.csv:4: name: \"c/d\" is not a plain file name "
                       "(ASCII letters, digits, -, _ and ., not starting with . or -)\n"
                       "conchwright-cli: t.csv:6: name: \"a\" is also on line 2\n");
    EXPECT_EQ(c.Nombres("out"), (std::set<std::string>{"a.obj", "e.obj"}));
    // The first a's shell, not the later one's.
    ASSERT_EQ(c.Corre({"export", "-W", "2", "-D", "0.2", "-o", "a.obj"}).codigo, 0);
    // The two rows named a differ in W and D (2 and 0.2 against 4 and 0.1), so the bytes tell
    // which of them made the file.
    EXPECT_TRUE(c.Lee("a.obj") == c.Lee("out/a.obj"));
}

TEST(Lote, CommandLineFaultsAreUsageErrors) {
    // Each error is given without the program's name and the closing hint, which are added in the
    // loop. Where a number is not itself the fault it is an acceptable one: --render-size 60 lies
    // within 16 to 4096, so with --export alone it is refused for the kind of batch and not for
    // its value.
    const struct {
        Args args;
        const char* error;
    } casos[] = {
        {{"batch", "t.csv", "-o", "out"}, "batch needs --render, --export or --measure"},
        {{"batch", "-o", "out", "--render", "png"}, "batch needs a TABLE.csv"},
        {{"batch", "t.csv", "-o", "out", "--render", "png", "--export", "stl", "--size", "60"},
         "--size counts pixels for --render and millimetres for --export and --measure: give it "
         "to a batch of one kind, or the pictures --render-size"},
        {{"batch", "t.csv", "-o", "out", "--export", "stl", "--render-size", "60"},
         "--render-size applies to batch with --render only"},
        {{"batch", "t.csv", "-o", "out", "--render", "png", "--render-size", "60", "--size", "60"},
         "--size with --render-size counts millimetres, for --export and --measure only"},
        {{"batch", "t.csv", "-o", "out", "--render", "png", "--render-size", "8"},
         "--render-size needs a whole number of pixels from 16 to 4096, not '8'"},
        {{"batch", "t.csv", "-o", "out", "--render", "jpg"},
         "--render is png, svg or pdf, not 'jpg'"},
        {{"batch", "t.csv", "-o", "out", "--render", "png", "--view", "apical", "--orientation",
          "1", "2", "3"},
         "--view and --orientation exclude each other"},
        {{"batch", "t.csv", "-o", "out", "--export", "stl", "--export", "stl"},
         "--export stl given twice"},
        {{"batch", "t.csv", "-o", "out", "--export", "stl", "--mode", "rings"},
         "--mode applies to batch with --render only"},
    };
    for (const auto& k : casos) {
        CarpetaLote c;
        // The table is a good one, so that only the command line can be what the program refuses.
        c.Escribe("t.csv", "name\na\n");
        const Resultado r = c.Corre(k.args);
        // Status 2 marks a fault in the command line; faults in the table's rows end with 1, as in
        // the tests above.
        EXPECT_EQ(r.codigo, 2) << k.error;
        EXPECT_EQ(r.error, std::string("conchwright-cli: ") + k.error +
                               "\nTry 'conchwright-cli batch --help'.\n");
        EXPECT_FALSE(c.Existe("out"));
    }
}

// What spreadsheets and hands write: the padding columns and rows a
// spreadsheet leaves, blanks after the commas, and "Unicode text" (UTF-16
// with its mark, either byte order) all give the plain table's files.
TEST(Lote, TablesFromSpreadsheetsAndByHandReadAsThePlainOne) {
    // Every table below must come out as this one does, down to the last byte of its measures.
    const std::string llana = "name,W,D\na,2,0.2\nb,3,0.1\n";
    // UTF-16 of an ASCII text, little- or big-endian, after its mark.
    const auto utf16 = [](const std::string& t, bool grande) {
        std::string u = grande ? "\xFE\xFF" : "\xFF\xFE";
        // Each character becomes two bytes, one of them zero: "a" is 61 00 little-endian and 00 61
        // big-endian. This holds for ASCII only. The braces build a string of exactly two
        // characters, so the zero byte is kept.
        for (char ch : t)
            u += grande ? std::string{'\0', ch} : std::string{ch, '\0'};
        return u;
    };
    const struct {
        const char* nombre;
        std::string tabla;
    } casos[] = {
        {"empty columns at the end", "name,W,D,,\r\na,2,0.2,,\r\nb,3,0.1,,\r\n"},
        {"rows of commas only", "name,W,D\na,2,0.2\n,,\nb,3,0.1\n,,\n,,\n"},
        {"blanks after the commas", "name, W, D\na, 2, 0.2\n b ,3, 0.1\n"},
        {"UTF-16 little-endian", utf16(llana, false)},
        {"UTF-16 big-endian", utf16("name,W,D\r\na,2,0.2\r\nb,3,0.1\r\n", true)},
    };
    CarpetaLote c;
    c.Escribe("llana.csv", llana);
    // The plain table runs once, into a folder of its own, and serves as the reference for every
    // case.
    ASSERT_EQ(c.Corre({"batch", "llana.csv", "-o", "llana", "--export", "obj", "--measure"}).codigo,
              0);
    for (const auto& k : casos) {
        c.Escribe("t.csv", k.tabla);
        // The folder is shared by all cases, so the last one's output has to go first; otherwise
        // its files could pass for those of a run that wrote nothing.
        std::filesystem::remove_all(c.Ruta("out"));
        const Resultado r =
            c.Corre({"batch", "t.csv", "-o", "out", "--export", "obj", "--measure"});
        ASSERT_EQ(r.codigo, 0) << k.nombre << ": " << r.error;
        // Exactly two meshes: a row of commas only must not become a shell, and the name " b "
        // must lose its blanks to give b.obj.
        EXPECT_EQ(c.Nombres("out"), (std::set<std::string>{"a.obj", "b.obj", "measures.csv"}))
            << k.nombre;
        // The measures carry the names and follow the row order, so they would also show a name or
        // a row that was read differently.
        for (const char* n : {"a.obj", "b.obj", "measures.csv"})
            EXPECT_TRUE(c.Lee(std::string("out/") + n) == c.Lee(std::string("llana/") + n))
                << k.nombre << ": " << n;
    }
}

// A UTF-16 name outside ASCII comes through as UTF-8, surrogate pairs too,
// and is refused by name: "é" and U+1F41A, the spiral shell.
TEST(Lote, UTF16NamesComeThroughAsUTF8) {
    CarpetaLote c;
    // The length is given because the text is full of zero bytes: 2 for the mark, 10 for "name"
    // and its line break, 2 for é, 4 for the surrogate pair and 2 for the last break make 20. The
    // pair D83D DC1A stands for 10000 + (3D << 10) + 1A = 1F41A, all in hexadecimal.
    const std::string tabla = std::string("\xFF\xFEn\0a\0m\0e\0\n\0\xE9\0\x3D\xD8\x1A\xDC\n\0", 20);
    c.Escribe("t.csv", tabla);
    const Resultado r = c.Corre({"batch", "t.csv", "-o", "out", "--measure"});
    EXPECT_EQ(r.codigo, 1);
    // The name appears in the message as its UTF-8 bytes, C3 A9 and F0 9F 90 9A, not escaped the
    // way a NUL is.
    EXPECT_EQ(r.error,
              "conchwright-cli: t.csv:2: name: \"\xC3\xA9\xF0\x9F\x90\x9A\" is not a "
              "plain file name (ASCII letters, digits, -, _ and ., not starting with . or -)\n");
}

// A file that fails as it is written (more vertices than a .3ds holds) is
// named with its row's line; with --keep-going the other rows are written and
// the row keeps its measures.
TEST(Lote, AFailedWriteNamesItsRowAndKeepsItsMeasures) {
    CarpetaLote c;
    // 10 revolutions of 150 rings: 1501 rings of 41 points each, 61541 vertices.
    c.Escribe("t.csv", "name,W,revolutions,rings,resolution\n"
                       "small,2,2,12,10\n"
                       "big,2,10,150,40\n"
                       "last,3,2,12,10\n");
    const std::string error = "conchwright-cli: t.csv:3: out/big.3ds: the mesh has 61541 "
                              "vertices, more than the 32767 a 3D Studio file can hold\n";
    // Without --keep-going the batch ends at the failed row: small.3ds is already there, but last
    // is never reached and no measures are written.
    Resultado r = c.Corre({"batch", "t.csv", "-o", "out", "--export", "3ds", "--measure"});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(r.error, error);
    EXPECT_EQ(c.Nombres("out"), std::set<std::string>{"small.3ds"});

    // Cleared so that the small.3ds of the first run cannot stand in for one the second should
    // write.
    std::filesystem::remove_all(c.Ruta("out"));
    r = c.Corre({"batch", "t.csv", "-o", "out", "--export", "3ds", "--measure", "--keep-going"});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(r.error, error);
    // No big.3ds appears, so the failed write leaves no partial file under its name, nor under a
    // temporary one.
    EXPECT_EQ(c.Nombres("out"), (std::set<std::string>{"small.3ds", "last.3ds", "measures.csv"}));
    std::vector<std::string> nombres;
    std::istringstream medidas(c.Lee("out/measures.csv"));
    // The text before the first comma is the row's name; the header line gives "name" in the same
    // way.
    for (std::string l; std::getline(medidas, l);)
        nombres.push_back(l.substr(0, l.find(',')));
    // big stands in its place between the others: its shell could be measured even though the file
    // could not hold it, and the measures keep the table's order.
    EXPECT_EQ(nombres, (std::vector<std::string>{"name", "small", "big", "last"}));
}

// --render-size sizes the pictures and --size the meshes, in one batch.
TEST(Lote, PicturesHaveTheirOwnSize) {
    CarpetaLote c;
    c.Escribe("t.csv", "name,W,D\na,2,0.2\n");
    const Resultado r = c.Corre({"batch", "t.csv", "-o", "out", "--render", "png", "--render-size",
                                 "64", "--export", "stl", "--size", "30"});
    ASSERT_EQ(r.codigo, 0) << r.error;
    // Each single command takes as its --size the number meant for its own kind, 64 pixels here
    // and 30 millimetres below, so a batch that mixed up the two would differ in both files.
    ASSERT_EQ(c.Corre({"render", "-W", "2", "-D", "0.2", "--size", "64", "-o", "a.png"}).codigo, 0);
    ASSERT_EQ(c.Corre({"export", "-W", "2", "-D", "0.2", "--size", "30", "-o", "a.stl"}).codigo, 0);
    EXPECT_TRUE(c.Lee("a.png") == c.Lee("out/a.png"));
    EXPECT_TRUE(c.Lee("a.stl") == c.Lee("out/a.stl"));
    // 64 x 64: the width and height of the PNG's IHDR.
    EXPECT_EQ(c.Lee("out/a.png").substr(16, 8), std::string("\0\0\0\x40\0\0\0\x40", 8));
}

// Links planted in the folder are not followed: the files they name, outside
// it, stay as they were, and none is made where a link leads nowhere.
TEST(Lote, LinksInTheFolderAreNotFollowed) {
    CarpetaLote c;
    c.Escribe("t.csv", "name,W,D\na,2,0.2\nb,3,0.1\n");
    c.Escribe("victima.png", "keep me");
    std::filesystem::create_directory(c.Ruta("out"));
    // A link's target is resolved from the folder the link is in, so ../ leads from out/ to the
    // test's own folder. This link points at a file that exists, the next one at none.
    ASSERT_EQ(::symlink("../victima.png", c.Ruta("out/a.png").c_str()), 0);
    ASSERT_EQ(::symlink("../nada.csv", c.Ruta("out/measures.csv").c_str()), 0);
    const Resultado r =
        c.Corre({"batch", "t.csv", "-o", "out", "--render", "png", "--measure", "--keep-going"});
    EXPECT_EQ(r.codigo, 1);
    // The picture belongs to a row and is reported with its line; measures.csv belongs to the
    // whole batch, so its message names the file alone.
    EXPECT_EQ(r.error, "conchwright-cli: t.csv:2: out/a.png: a symbolic link, which batch does "
                       "not follow; remove it\n"
                       "conchwright-cli: out/measures.csv: a symbolic link, which batch does not "
                       "follow; remove it\n");
    EXPECT_EQ(c.Lee("victima.png"), "keep me");
    // Opening the dangling link for writing would have created this file.
    EXPECT_FALSE(c.Existe("nada.csv"));
    // Row b has no link in its way, and with --keep-going it is written in spite of row a's
    // failure.
    EXPECT_TRUE(c.Existe("out/b.png"));
}
