// ---------------------------------------------------------------------------
// LeeOrden for the shaded pictures' light, framing, views, threads and PDF
// output: what each option sets, and the lines refused.
// ---------------------------------------------------------------------------
#include "argumentos.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using Args = std::vector<std::string>;

// One line gives only the style and shows the defaults; a second sets each option to something
// else, so an option that was read but not stored would show.
TEST(LeeOrden, ShadedLightFramingViewAndThreads) {
    const Orden d = LeeOrden({"render", "--style", "shaded", "-o", "a.png"});
    EXPECT_FALSE(d.sombreado.transparente);
    EXPECT_EQ(d.sombreado.muestras, 4);
    EXPECT_FALSE(d.sombreado.plano);
    EXPECT_FALSE(d.vista);
    // 0 comes only from leaving --jobs out: given as a value, it is refused in the next test.
    EXPECT_EQ(d.hilos, 0) << "every core";
    // A percentage stays one until Pixeles gets the picture's side: 3% of 400 is 12.
    EXPECT_DOUBLE_EQ(d.margen.Pixeles(400), 12) << "3%";
    const Orden t = LeeOrden({"render", "--style", "shaded", "--background", "none", "--margin",
                              "7", "--samples", "16", "--flat", "--ao", "--view", "lateral",
                              "--jobs", "3", "-o", "a.pdf"});
    EXPECT_TRUE(t.sombreado.transparente);
    // A bare number is pixels whatever the side: 7 stays 7, where 7% of 400 would be 28.
    EXPECT_DOUBLE_EQ(t.margen.Pixeles(400), 7);
    EXPECT_EQ(t.sombreado.muestras, 16);
    EXPECT_TRUE(t.sombreado.plano);
    EXPECT_TRUE(t.sombreado.oclusion);
    EXPECT_EQ(t.vista, VistaConcha::Lateral);
    EXPECT_EQ(t.hilos, 3);
    // No option names the format; it follows from the .pdf ending of the output.
    EXPECT_EQ(t.formato, Formato::Pdf);
    // The same 10% would be 40 on a side of 400, so the side passed here matches the --size given.
    EXPECT_DOUBLE_EQ(
        LeeOrden({"render", "--style", "shaded", "--margin", "10%", "--size", "500", "-o", "a.png"})
            .margen.Pixeles(500),
        50);
    // A sheet takes --view and --jobs too, and neither needs --style shaded.
    const Orden h = LeeOrden({"sheet", "--across", "W", "1", "10", "2", "--down", "T", "0", "4",
                              "3", "--view", "apical", "--jobs", "2", "-o", "h.svg"});
    EXPECT_EQ(h.vista, VistaConcha::Apical);
    EXPECT_EQ(h.hilos, 2);
}

// The margin is taken from both sides: 200 twice uses up a picture of 400, and 60 twice is 120,
// more than a cell of 100. A margin of 50% leaves nothing at any size.
TEST(LeeOrden, BadShadedFramingAndViewLines) {
    const struct {
        const char* nombre;
        Args args;
        // A piece of the message, not the whole; where it is in quotes, the message must repeat
        // the value as typed.
        const char* dice;
    } casos[] = {
        {"unknown view", {"render", "--view", "frontal", "-o", "a.png"}, "'frontal'"},
        {"view and angles",
         {"render", "--view", "apical", "--orientation", "1", "2", "3", "-o", "a.png"},
         "exclude each other"},
        {"view on export", {"export", "--view", "apical", "-o", "a.3ds"}, "--view"},
        {"flat with wire", {"render", "--flat", "-o", "a.png"}, "--flat"},
        {"samples not square",
         {"render", "--style", "shaded", "--samples", "5", "-o", "a.png"},
         "1, 4, 9 or 16"},
        {"margin of half",
         {"render", "--style", "shaded", "--margin", "50%", "-o", "a.png"},
         "50%"},
        {"margin wider than the picture",
         {"render", "--style", "shaded", "--margin", "200", "--size", "400", "-o", "a.png"},
         "no room"},
        {"margin wider than a cell",
         {"sheet", "--across", "W", "1", "10", "2", "--down", "T", "0", "4", "3", "--style",
          "shaded", "--margin", "60", "--cell", "100", "-o", "a.png"},
         "no room"},
        {"margin not a number",
         {"render", "--style", "shaded", "--margin", "wide", "-o", "a.png"},
         "'wide'"},
        {"no threads", {"render", "--jobs", "0", "-o", "a.png"}, "--jobs"},
        {"unknown format", {"render", "-o", "a.jpg"}, ".png, .svg or .pdf"},
    };
    for (const auto& c : casos) {
        try {
            LeeOrden(c.args);
            // Reached only if LeeOrden returns; the failure is not fatal, so the remaining rows
            // still run.
            ADD_FAILURE() << c.nombre << ": accepted";
        } catch (const ErrorUso& e) {
            EXPECT_NE(std::string(e.what()).find(c.dice), std::string::npos)
                << c.nombre << ": " << e.what();
        }
    }
}

} // namespace
