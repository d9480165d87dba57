// ---------------------------------------------------------------------------
// batch, run as a user runs it: a table's files against single render and
// export runs, and the rows it refuses before anything is written.
// ---------------------------------------------------------------------------
#include "lote_prueba.h"

#include <gtest/gtest.h>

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
const Args ValoresB = {"-W", "3", "-D", "0.05", "-T", "2.5", "--revolutions", "4", "--rings", "24"};

Args Une(Args a, const Args& b) {
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

} // namespace

TEST(Lote, TableRowsWriteTheFilesOfSingleRenderAndExportRuns) {
    CarpetaLote c;
    c.Escribe("t.csv", Tabla);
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
    EXPECT_EQ(c.Nombres("out"), nombres);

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
            EXPECT_TRUE(c.Lee(uno) == c.Lee(std::string("out/") + f.nombre + "." + ext))
                << f.nombre << "." << ext;
        }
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
         "and ., not starting with .)\n"},
        {"hidden name", cabeza + ".a,2,0.2\n",
         "conchwright-cli: t.csv:2: name: \".a\" is not a plain file name (ASCII letters, digits, "
         "-, _ "
         "and ., not starting with .)\n"},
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
         "orientation_z\n"},
        {"model", "name,model\na,raup\nb,Raup\n",
         "conchwright-cli: t.csv:3: model: \"Raup\" is neither native nor raup\n"},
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
    };
    for (const Caso& k : casos) {
        CarpetaLote c;
        c.Escribe("t.csv", k.tabla);
        const Resultado r = c.Corre({"batch", "t.csv", "-o", "out", "--render", "png"});
        EXPECT_EQ(r.codigo, 1) << k.nombre;
        EXPECT_EQ(r.error, k.error) << k.nombre;
        EXPECT_FALSE(c.Existe("out")) << k.nombre;
    }
}

TEST(Lote, MeasuresAreThoseOfSingleMeasureRunsInTableOrder) {
    CarpetaLote c;
    c.Escribe("t.csv", "name,model,W,D,T,revolutions\n"
                       "z,,2,0.2,1.5,3\n"
                       "a,raup,2,0.5,0,3\n"
                       "m,native,3,0.05,2,2\n");
    const Resultado r = c.Corre(
        {"batch", "t.csv", "-o", "out", "--measure", "--accuracy", "1e-5", "--wall", "0.2"});
    ASSERT_EQ(r.codigo, 0) << r.error;
    EXPECT_EQ(c.Nombres("out"), std::set<std::string>{"measures.csv"});
    const struct {
        const char* nombre;
        Args valores;
    } filas[] = {
        {"z", {"-W", "2", "-D", "0.2", "-T", "1.5", "--revolutions", "3"}},
        {"a", {"--model", "raup", "-W", "2", "-D", "0.5", "--revolutions", "3"}},
        {"m", {"-W", "3", "-D", "0.05", "-T", "2", "--revolutions", "2"}},
    };
    std::string esperado;
    for (const auto& f : filas) {
        ASSERT_EQ(c.Corre(Une({"measure", "-o", "uno.csv", "--accuracy", "1e-5", "--wall", "0.2"},
                              f.valores))
                      .codigo,
                  0);
        const std::string uno = c.Lee("uno.csv");
        const std::size_t salto = uno.find('\n');
        if (esperado.empty()) esperado = "name," + uno.substr(0, salto + 1);
        esperado += f.nombre + ("," + uno.substr(salto + 1));
    }
    EXPECT_EQ(c.Lee("out/measures.csv"), esperado);
}

TEST(Lote, KeepGoingDoesTheGoodRowsAndFailsAtTheEnd) {
    CarpetaLote c;
    c.Escribe("t.csv", "name,W,D\na,2,0.2\nb,0.5,0.1\n\"c/d\",2,0.1\ne,3,0.1\na,4,0.1\n");
    const Resultado r = c.Corre({"batch", "t.csv", "-o", "out", "--export", "obj", "--keep-going"});
    EXPECT_EQ(r.codigo, 1);
    EXPECT_EQ(r.error, "conchwright-cli: t.csv:3: W: 0.5 is outside 1..10000\n"
                       "conchwright-cli: t.csv:4: name: \"c/d\" is not a plain file name "
                       "(ASCII letters, digits, -, _ and ., not starting with .)\n"
                       "conchwright-cli: t.csv:6: name: \"a\" is also on line 2\n");
    EXPECT_EQ(c.Nombres("out"), (std::set<std::string>{"a.obj", "e.obj"}));
    // The first a's shell, not the later one's.
    ASSERT_EQ(c.Corre({"export", "-W", "2", "-D", "0.2", "-o", "a.obj"}).codigo, 0);
    EXPECT_TRUE(c.Lee("a.obj") == c.Lee("out/a.obj"));
}

TEST(Lote, CommandLineFaultsAreUsageErrors) {
    const struct {
        Args args;
        const char* error;
    } casos[] = {
        {{"batch", "t.csv", "-o", "out"}, "batch needs --render, --export or --measure"},
        {{"batch", "-o", "out", "--render", "png"}, "batch needs a TABLE.csv"},
        {{"batch", "t.csv", "-o", "out", "--render", "png", "--export", "stl", "--size", "60"},
         "--size counts pixels for --render and millimetres for --export and --measure: give it "
         "to a batch of one kind"},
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
        c.Escribe("t.csv", "name\na\n");
        const Resultado r = c.Corre(k.args);
        EXPECT_EQ(r.codigo, 2) << k.error;
        EXPECT_EQ(r.error, std::string("conchwright-cli: ") + k.error +
                               "\nTry 'conchwright-cli batch --help'.\n");
        EXPECT_FALSE(c.Existe("out"));
    }
}
