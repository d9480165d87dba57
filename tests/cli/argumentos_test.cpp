// ---------------------------------------------------------------------------
// LeeOrden: what each command line asks for, and the command lines refused.
// ---------------------------------------------------------------------------
#include "argumentos.h"

#include <gtest/gtest.h>

namespace {

using Args = std::vector<std::string>;

TEST(LeeOrden, RenderWithNothingButTheOutputUsesTheDefaults) {
    const Orden o = LeeOrden({"render", "-o", "out.png"});
    EXPECT_FALSE(o.ayuda || o.version);
    EXPECT_EQ(o.comando, Comando::Pinta);
    EXPECT_EQ(o.entrada, "");
    EXPECT_EQ(o.salida, "out.png");
    EXPECT_TRUE(o.ajustes.empty());
    EXPECT_FALSE(o.orientacion);
    EXPECT_EQ(o.dibujo.modo, ModoMalla::Cuadros);
    EXPECT_FALSE(o.dibujo.espiral || o.dibujo.eje);
    EXPECT_EQ(o.lado, 377);
    EXPECT_EQ(o.formato, Formato::Png);
}

TEST(LeeOrden, EveryRenderOptionInAnyOrder) {
    const Orden o =
        LeeOrden({"render", "--axis", "-o", "Shell.SVG", "--size", "754", "shell.vel", "--mode",
                  "vertexs", "--orientation", "10", "20.5", "360", "--spiral"});
    EXPECT_EQ(o.entrada, "shell.vel");
    EXPECT_EQ(o.salida, "Shell.SVG");
    EXPECT_EQ(o.formato, Formato::Svg);
    EXPECT_EQ(o.lado, 754);
    EXPECT_EQ(o.dibujo.modo, ModoMalla::Vertices);
    EXPECT_TRUE(o.dibujo.espiral && o.dibujo.eje);
    ASSERT_TRUE(o.orientacion);
    EXPECT_EQ(o.orientacion->grados, (std::array<double, 3>{10, 20.5, 360}));
    EXPECT_EQ(o.orientacion->texto, "--orientation 10 20.5 360");
}

TEST(LeeOrden, EachModeByItsName) {
    const std::pair<const char*, ModoMalla> modos[] = {{"none", ModoMalla::SinMalla},
                                                       {"vertexs", ModoMalla::Vertices},
                                                       {"rings", ModoMalla::Anillos},
                                                       {"cuads", ModoMalla::Cuadros},
                                                       {"triangles", ModoMalla::Triangulos}};
    for (const auto& [nombre, modo] : modos)
        EXPECT_EQ(LeeOrden({"render", "-o", "a.png", "--mode", nombre}).dibujo.modo, modo)
            << nombre;
}

TEST(LeeOrden, ValuesKeepTheirOrderTheirTextAndTheirExactValue) {
    // A value may be negative or written with an exponent; it is read, not
    // judged: the ranges are checked later, against the model's controls.
    const Orden o =
        LeeOrden({"save", "-W", "2", "-T", "-1", "-D", "1E-03", "--rings", "29", "-W", "3",
                  "--revolutions", "2", "--resolution", "12.5", "-S", ".5", "-o", "out.vel"});
    EXPECT_EQ(o.comando, Comando::Guarda);
    const struct {
        Campo campo;
        double valor;
        const char* texto;
    } esperados[] = {
        {Campo::W, 2, "-W 2"},
        {Campo::T, -1, "-T -1"},
        {Campo::D, 0.001, "-D 1E-03"},
        {Campo::Anillos, 29, "--rings 29"},
        {Campo::W, 3, "-W 3"},
        {Campo::Revoluciones, 2, "--revolutions 2"},
        {Campo::Resolucion, 12.5, "--resolution 12.5"},
        {Campo::S, 0.5, "-S .5"},
    };
    ASSERT_EQ(o.ajustes.size(), std::size(esperados));
    for (std::size_t i = 0; i < o.ajustes.size(); ++i) {
        EXPECT_EQ(o.ajustes[i].campo, esperados[i].campo) << esperados[i].texto;
        EXPECT_EQ(o.ajustes[i].valor, esperados[i].valor) << esperados[i].texto;
        EXPECT_EQ(o.ajustes[i].texto, esperados[i].texto);
    }
}

TEST(LeeOrden, ExportAndSaveTakeAnyOutputName) {
    EXPECT_EQ(LeeOrden({"export", "in.vel", "-o", "mesh"}).comando, Comando::Exporta);
    EXPECT_EQ(LeeOrden({"save", "-o", "shell.txt"}).salida, "shell.txt");
}

TEST(LeeOrden, HelpAndVersion) {
    EXPECT_TRUE(LeeOrden({"--help"}).ayuda);
    EXPECT_FALSE(LeeOrden({"--help"}).comando);
    EXPECT_TRUE(LeeOrden({"--version"}).version);
    // Help wins over everything else on a command's line, even a bad option.
    const Orden o = LeeOrden({"export", "--bogus", "--help"});
    EXPECT_TRUE(o.ayuda);
    EXPECT_EQ(o.comando, Comando::Exporta);
}

TEST(LeeOrden, BadCommandLines) {
    const struct {
        const char* nombre;
        Args args;
    } casos[] = {
        {"nothing", {}},
        {"unknown command", {"draw", "-o", "a.png"}},
        {"no output", {"render", "shell.vel"}},
        {"output without a name", {"render", "-o"}},
        {"empty output name", {"save", "-o", ""}},
        {"unknown option", {"render", "-o", "a.png", "--colour", "red"}},
        {"value missing", {"render", "-o", "a.png", "-D"}},
        {"value not a number", {"render", "-o", "a.png", "-W", "abc"}},
        // The text boxes would read 1.5 from this; a command line must say what it means.
        {"number with a tail", {"render", "-o", "a.png", "-D", "1.5x"}},
        {"blank before a number", {"render", "-o", "a.png", "-D", " 1"}},
        {"two angles", {"render", "-o", "a.png", "--orientation", "1", "2"}},
        {"angle not a number", {"render", "-o", "a.png", "--orientation", "1", "x", "3"}},
        {"unknown mode", {"render", "-o", "a.png", "--mode", "wire"}},
        {"size zero", {"render", "-o", "a.png", "--size", "0"}},
        {"size too large", {"render", "-o", "a.png", "--size", "4097"}},
        {"size not whole", {"render", "-o", "a.png", "--size", "400.5"}},
        {"render to jpeg", {"render", "-o", "a.jpg"}},
        {"drawing option on export", {"export", "-o", "a.3ds", "--spiral"}},
        {"drawing option on save", {"save", "-o", "a.vel", "--size", "400"}},
        {"two parameter files", {"save", "a.vel", "b.vel", "-o", "c.vel"}},
        {"empty parameter file name", {"save", "", "-o", "c.vel"}},
    };
    for (const auto& c : casos) {
        try {
            LeeOrden(c.args);
            ADD_FAILURE() << c.nombre << ": accepted";
        } catch (const ErrorUso& e) {
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << c.nombre;
        }
    }
}

TEST(Uso, EachCommandsHelpNamesItsOwnOptions) {
    EXPECT_NE(Uso().find("conchwright-cli export"), std::string::npos);
    EXPECT_NE(Uso(Comando::Pinta).find("--size"), std::string::npos);
    EXPECT_EQ(Uso(Comando::Guarda).find("--size"), std::string::npos);
    EXPECT_NE(Uso(Comando::Guarda).find("--rings"), std::string::npos);
}

} // namespace
