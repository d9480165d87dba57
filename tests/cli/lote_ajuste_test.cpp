// ---------------------------------------------------------------------------
// batch's specimen column: scans and photographs fitted into one table, which
// a sheet then marks.
// ---------------------------------------------------------------------------
#include "lote_prueba.h"

#include <cmath>
#include <map>
#include <sstream>

namespace {

// fits.csv as rows of name -> column -> cell.
std::map<std::string, std::map<std::string, std::string>> Tabla(const std::string& csv) {
    std::istringstream s(csv);
    std::string linea;
    std::vector<std::string> cabeza;
    std::map<std::string, std::map<std::string, std::string>> t;
    // Cells are cut at every comma with no regard to quotes, so a quoted cell holding a comma
    // would count as two. Starting from one empty string keeps empty cells: "a,," gives three.
    auto campos = [](const std::string& l) {
        std::vector<std::string> c(1);
        for (char ch : l)
            if (ch == ',')
                c.emplace_back();
            else
                c.back() += ch;
        return c;
    };
    std::getline(s, linea);
    cabeza = campos(linea);
    while (std::getline(s, linea)) {
        const auto c = campos(linea);
        // EXPECT and not ASSERT, which cannot be used in a function that returns a value. The loop
        // below therefore stops at the shorter of row and header, so a ragged row is reported
        // without reading past its end.
        EXPECT_EQ(c.size(), cabeza.size()) << linea;
        for (std::size_t k = 0; k < std::min(c.size(), cabeza.size()); ++k)
            t[c[0]][cabeza[k]] = c[k];
    }
    return t;
}

TEST(LoteAjuste, SpecimensAreFittedIntoOneTableThatASheetMarks) {
    CarpetaLote c;
    // A scan (the program's own surface of a shell) and a photograph (its
    // shaded picture from the front), each of values chosen here.
    ASSERT_EQ(c.Corre({"export", "--model", "raup", "-W", "2.2", "-D", "0.1", "-T", "2", "-S",
                       "1.2", "--revolutions", "5", "-o", "caracol.stl"})
                  .codigo,
              0);
    ASSERT_EQ(c.Corre({"render",    "--model", "raup",    "-W",           "3",
                       "-D",        "0.15",    "-T",      "1.5",          "--revolutions",
                       "4.5",       "--hand",  "right",   "--resolution", "40",
                       "--rings",   "60",      "--style", "shaded",       "--view",
                       "apertural", "--size",  "400",     "-o",           "foto.png"})
                  .codigo,
              0);
    // The scan leaves outline_view empty; the photograph names the view it was rendered from
    // above.
    c.Escribe("t.csv", "name,specimen,outline_view\n"
                       "escaneo,caracol.stl,\n"
                       "foto,foto.png,apertural\n");
    const Resultado r = c.Corre({"batch", "t.csv", "-o", "out", "--render", "png"});
    ASSERT_EQ(r.codigo, 0) << r.error;
    EXPECT_TRUE(c.Existe("out/escaneo.png") && c.Existe("out/foto.png"));
    auto t = Tabla(c.Lee("out/fits.csv"));
    ASSERT_EQ(t.size(), 2u);
    const struct {
        const char* nombre;
        double W, D, T;
        const char* mano;
    } filas[] = {{"escaneo", 2.2, 0.1, 2, "left"}, {"foto", 3, 0.15, 1.5, "right"}};
    // W may be off by 2 % and T by 5 % of the chosen value, D by 0.02 outright: for escaneo that
    // is 2.2 ± 0.044, 2 ± 0.1 and 0.1 ± 0.02.
    for (const auto& f : filas) {
        SCOPED_TRACE(f.nombre);
        // A column the table lacks reads as an empty string here: the comparisons with text then
        // fail, and std::stod throws, which also fails the test.
        auto& fila = t[f.nombre];
        EXPECT_EQ(fila["fit"], "shell");
        EXPECT_EQ(fila["exit"], "0");
        EXPECT_EQ(fila["hand"], f.mano);
        EXPECT_NEAR(std::stod(fila["W"]), f.W, 0.02 * f.W);
        EXPECT_NEAR(std::stod(fila["D"]), f.D, 0.02);
        EXPECT_NEAR(std::stod(fila["T"]), f.T, 0.05 * f.T);
        EXPECT_FALSE(fila["W_error"].empty());
        EXPECT_EQ(fila["not_fixed"].find('W'), std::string::npos);
    }
    EXPECT_EQ(t["foto"]["view"], "apertural");

    // The table marks a sheet of W and T as it is.
    const Resultado h =
        c.Corre({"sheet", "--model", "raup", "--across", "W", "1.5", "3.5", "3", "--down", "T", "1",
                 "3", "3", "--cell", "48", "--mark", "out/fits.csv", "-o", "hoja.svg"});
    // Both specimens lie inside the sheet's ranges, W 1.5 to 3.5 and T 1 to 3. The angle brackets
    // in the searches below match a name only as the whole text between two tags.
    ASSERT_EQ(h.codigo, 0) << h.error;
    const std::string svg = c.Lee("hoja.svg");
    EXPECT_NE(svg.find(">escaneo<"), std::string::npos);
    EXPECT_NE(svg.find(">foto<"), std::string::npos);

    // A specimen that cannot be read stops the batch before anything is written.
    c.Escribe("u.csv", "name,specimen\nx,falta.ply\n");
    const Resultado falta = c.Corre({"batch", "u.csv", "-o", "out2", "--render", "png"});
    EXPECT_EQ(falta.codigo, 1);
    EXPECT_NE(falta.error.find("u.csv:2: specimen: "), std::string::npos) << falta.error;
    EXPECT_FALSE(c.Existe("out2"));
}

} // namespace
