// ---------------------------------------------------------------------------
// LeeOrden: what each command line asks for, and the command lines refused.
// ---------------------------------------------------------------------------
#include "argumentos.h"
#include "ordenes.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <sstream>

namespace {

using Args = std::vector<std::string>;

// The command is the first argument, with no program name before it. entrada stays empty because a
// parameter file is optional, while a render without -o is refused in BadCommandLines. The values
// below are the defaults, so a change to one of them shows here first.
TEST(LeeOrden, RenderWithNothingButTheOutputUsesTheDefaults) {
    const Orden o = LeeOrden({"render", "-o", "out.png"});
    EXPECT_FALSE(o.ayuda || o.version);
    EXPECT_EQ(o.comando, Comando::Pinta);
    EXPECT_EQ(o.entrada, "");
    EXPECT_EQ(o.salida, "out.png");
    EXPECT_TRUE(o.ajustes.empty());
    // An orientation that was not given is an empty optional, which keeps it apart from one typed
    // as 0 0 0.
    EXPECT_FALSE(o.orientacion);
    EXPECT_EQ(o.dibujo.modo, ModoMalla::Cuadros);
    EXPECT_FALSE(o.dibujo.espiral || o.dibujo.eje);
    EXPECT_EQ(o.lado, 377);
    EXPECT_EQ(o.formato, Formato::Png);
}

TEST(LeeOrden, EveryRenderOptionInAnyOrder) {
    // The parameter file stands between two options and --orientation takes exactly the three
    // arguments after it, so --spiral is read as an option again. The upper-case extension still
    // gives Svg, while salida keeps the name as typed.
    const Orden o =
        LeeOrden({"render", "--axis", "-o", "Shell.SVG", "--size", "754", "shell.vel", "--mode",
                  "vertexs", "--orientation", "10", "20.5", "360", "--spiral"});
    EXPECT_EQ(o.entrada, "shell.vel");
    EXPECT_EQ(o.salida, "Shell.SVG");
    EXPECT_EQ(o.formato, Formato::Svg);
    EXPECT_EQ(o.lado, 754);
    EXPECT_EQ(o.dibujo.modo, ModoMalla::Vertices);
    EXPECT_TRUE(o.dibujo.espiral && o.dibujo.eje);
    // An assertion that ends the test, because the next two lines dereference the optional.
    ASSERT_TRUE(o.orientacion);
    // Exact comparison works because 10, 20.5 and 360 all have exact binary values.
    EXPECT_EQ(o.orientacion->grados, (std::array<double, 3>{10, 20.5, 360}));
    EXPECT_EQ(o.orientacion->texto, "--orientation 10 20.5 360");
}

TEST(LeeOrden, EachModeByItsName) {
    // These strings are what a user types, so the spellings vertexs and cuads are part of the
    // command line: changing one here or in the parser breaks commands that use it.
    const std::pair<const char*, ModoMalla> modos[] = {{"none", ModoMalla::SinMalla},
                                                       {"vertexs", ModoMalla::Vertices},
                                                       {"rings", ModoMalla::Anillos},
                                                       {"cuads", ModoMalla::Cuadros},
                                                       {"triangles", ModoMalla::Triangulos}};
    for (const auto& [nombre, modo] : modos)
        EXPECT_EQ(LeeOrden({"render", "-o", "a.png", "--mode", nombre}).dibujo.modo, modo)
            << nombre;
}

// Options that set a value are collected in ajustes in the order typed, and a repeated one does
// not replace the earlier. Here -W comes as 2 and then as 3, so seven different options leave
// eight entries.
TEST(LeeOrden, ValuesKeepTheirOrderTheirTextAndTheirExactValue) {
    // A value may be negative or written with an exponent; it is read, not
    // judged: the ranges are checked later, against the model's controls.
    const Orden o =
        LeeOrden({"save", "-W", "2", "-T", "-1", "-D", "1E-03", "--rings", "29", "-W", "3",
                  "--revolutions", "2", "--resolution", "12.5", "-S", ".5", "-o", "out.vel"});
    EXPECT_EQ(o.comando, Comando::Guarda);
    // texto is the option, one space and the value as typed: 1E-03 keeps its exponent although
    // valor is 0.001, and .5 gains no leading zero. The -1 after -T is taken as its value in spite
    // of the dash.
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
    // The loop indexes esperados by the length of ajustes, so a surplus entry would read past the
    // table if the sizes were not asserted first.
    ASSERT_EQ(o.ajustes.size(), std::size(esperados));
    for (std::size_t i = 0; i < o.ajustes.size(); ++i) {
        EXPECT_EQ(o.ajustes[i].campo, esperados[i].campo) << esperados[i].texto;
        // EXPECT_EQ compares doubles exactly, so 1E-03 has to parse to the same double as the
        // literal 0.001; a value passed through a float on its way would fail here.
        EXPECT_EQ(o.ajustes[i].valor, esperados[i].valor) << esperados[i].texto;
        EXPECT_EQ(o.ajustes[i].texto, esperados[i].texto);
    }
}

TEST(LeeOrden, ExportAndSaveTakeAnyOutputName) {
    // Unlike render, which refuses a.jpg, export accepts a name with no extension and save one
    // that does not end in .vel.
    EXPECT_EQ(LeeOrden({"export", "in.vel", "-o", "mesh"}).comando, Comando::Exporta);
    EXPECT_EQ(LeeOrden({"save", "-o", "shell.txt"}).salida, "shell.txt");
}

// Two choices are independent: the extension picks the file format whatever its case, and the
// options pick the kind of mesh. --solid gives Solido, --wall gives Pared with its thickness, and
// neither gives Superficie.
TEST(LeeOrden, ExportTakesItsFormatFromTheExtension) {
    const struct {
        Args args;
        FormatoMalla formato;
        TipoMalla tipo;
        // Without --wall the thickness is still 0.1. Without --size tamano is 0, which cannot be
        // confused with a typed size because --size starts at 0.01 for export.
        double grosor, tamano;
    } casos[] = {
        {{"export", "-o", "a.STL", "--solid"}, FormatoMalla::Stl, TipoMalla::Solido, 0.1, 0},
        {{"export", "--wall", "0.25", "-o", "d/a.3mf", "--size", "60"},
         FormatoMalla::Tmf,
         TipoMalla::Pared,
         0.25,
         60},
        {{"export", "-o", "a.glb", "--size", "0.5"},
         FormatoMalla::Glb,
         TipoMalla::Superficie,
         0.1,
         0.5},
        {{"export", "-o", "a.obj"}, FormatoMalla::Obj, TipoMalla::Superficie, 0.1, 0},
        {{"export", "-o", "a.ply"}, FormatoMalla::Ply, TipoMalla::Superficie, 0.1, 0},
        {{"export", "-o", "a.3ds", "--solid"}, FormatoMalla::Tds, TipoMalla::Solido, 0.1, 0},
        // A name without an extension is a .3ds file, as before.
        {{"export", "-o", "v1.0/mesh"}, FormatoMalla::Tds, TipoMalla::Superficie, 0.1, 0},
    };
    // In v1.0/mesh the one dot belongs to the folder. The extension therefore has to be sought in
    // the last part of the path, or that name would be taken for an unknown extension.
    for (const auto& c : casos) {
        const Orden o = LeeOrden(c.args);
        EXPECT_EQ(o.malla, c.formato) << o.salida;
        EXPECT_EQ(o.exporta.Tipo, c.tipo) << o.salida;
        // The comparison is exact, so a thickness kept in single precision would differ from the
        // double 0.1.
        EXPECT_EQ(o.exporta.Grosor, c.grosor) << o.salida;
        EXPECT_EQ(o.exporta.Tamano, c.tamano) << o.salida;
    }
    // --size is pixels for render.
    EXPECT_EQ(LeeOrden({"render", "-o", "a.png", "--size", "500"}).lado, 500);
}

TEST(LeeOrden, HelpAndVersion) {
    EXPECT_TRUE(LeeOrden({"--help"}).ayuda);
    // A bare --help leaves comando empty, so a caller has to look at ayuda and version before it
    // uses comando.
    EXPECT_FALSE(LeeOrden({"--help"}).comando);
    EXPECT_TRUE(LeeOrden({"--version"}).version);
    // Help wins over everything else on a command's line, even a bad option.
    const Orden o = LeeOrden({"export", "--bogus", "--help"});
    // This line also lacks -o, which an export otherwise needs, and still is not refused. comando
    // stays set beside ayuda, so the caller can tell whose help was asked for.
    EXPECT_TRUE(o.ayuda);
    EXPECT_EQ(o.comando, Comando::Exporta);
}

TEST(LeeOrden, BadCommandLines) {
    // nombre only labels a failure. Whether an option is good depends on the command: --size 400
    // is refused on save and 400.5 on render, where the size is whole pixels, while export takes
    // 0.5 because its size is a length.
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
        // A name that is only an extension names no picture.
        {"render to a bare .png", {"render", "-o", ".png"}},
        {"sheet to a bare .svg in a folder",
         {"sheet", "--across", "W", "1", "2", "2", "--down", "T", "0", "1", "2", "-o", "d/.svg"}},
        {"drawing option on export", {"export", "-o", "a.3ds", "--spiral"}},
        {"drawing option on save", {"save", "-o", "a.vel", "--size", "400"}},
        {"two parameter files", {"save", "a.vel", "b.vel", "-o", "c.vel"}},
        {"empty parameter file name", {"save", "", "-o", "c.vel"}},
        {"export to an unknown extension", {"export", "-o", "a.gltf"}},
        {"solid on render", {"render", "-o", "a.png", "--solid"}},
        {"wall on save", {"save", "-o", "a.vel", "--wall", "0.1"}},
        {"wall without a value", {"export", "-o", "a.stl", "--wall"}},
        {"wall below 0", {"export", "-o", "a.stl", "--wall", "-0.1"}},
        {"wall of 1", {"export", "-o", "a.stl", "--wall", "1"}},
        {"solid and wall", {"export", "-o", "a.stl", "--solid", "--wall", "0.1"}},
        {"export size zero", {"export", "-o", "a.stl", "--size", "0"}},
        {"export size not a number", {"export", "-o", "a.stl", "--size", "big"}},
    };
    for (const auto& c : casos) {
        // A line that is wrongly accepted is recorded and the loop goes on to the next row. An
        // exception of another type is not caught here, so it fails the test and skips the
        // remaining rows.
        try {
            LeeOrden(c.args);
            ADD_FAILURE() << c.nombre << ": accepted";
        } catch (const ErrorUso& e) {
            // The message has to be a single line. The program's own prefix and the hint to try
            // --help are not part of it, as the whole texts expected from a sweep's refusals show.
            EXPECT_EQ(std::string(e.what()).find('\n'), std::string::npos) << c.nombre;
        }
    }
}

// Each message names what is wrong, whole, and a value typed at any length
// is cut to 40 characters as a file's excerpts are.
TEST(LeeOrden, TheMessageNamesTheOptionAtFault) {
    // cuarenta is the excerpt expected of largo: its first 40 characters and three dots. For an
    // option the leading dash counts towards the 40, so only 39 of the x are left in that row.
    const std::string largo(100000, 'x'), cuarenta = std::string(40, 'x') + "...";
    // 1e39 is above the largest float, about 3.4e38, and 1e999 above the largest double, about
    // 1.8e308, yet both must give the same range message as 0.00999. The long axis name comes
    // without --down or -o, and the complaint is about the name, so a bad value is reported before
    // an absent option.
    const struct {
        const char* nombre;
        Args args;
        std::string mensaje;
    } casos[] = {
        {"a size beyond a single",
         {"export", "-o", "a.stl", "--size", "1e39"},
         "--size needs millimetres from 0.01 to 10000, not '1e39'"},
        {"a size beyond a double",
         {"export", "-o", "a.stl", "--size", "1e999"},
         "--size needs millimetres from 0.01 to 10000, not '1e999'"},
        {"a size below a hundredth of a millimetre",
         {"export", "-o", "a.stl", "--size", "0.00999"},
         "--size needs millimetres from 0.01 to 10000, not '0.00999'"},
        {"two walls",
         {"export", "-o", "a.stl", "--wall", "0.1", "--wall", "0.2"},
         "--wall is given more than once"},
        {"two solids",
         {"export", "--solid", "-o", "a.stl", "--solid"},
         "--solid is given more than once"},
        {"a wall then a solid",
         {"export", "--wall", "0.1", "--solid", "-o", "a.stl"},
         "--solid and --wall exclude each other"},
        {"a long value",
         {"render", "-o", "a.png", "-D", largo},
         "-D needs a number, not '" + cuarenta + "'"},
        {"a long option",
         {"render", "-o", "a.png", "-" + largo},
         "unknown option -" + std::string(39, 'x') + "..."},
        {"a long command", {largo}, "unknown command " + cuarenta},
        {"a long colour",
         {"render", "--style", "shaded", "--color", largo, "-o", "a.png"},
         "--color needs a colour name or #rrggbb, not '" + cuarenta + "'"},
        {"a long sheet axis name",
         {"sheet", "--across", largo, "1", "2", "2"},
         "--across NAME is one of D W T S revolutions resolution rings, not '" + cuarenta + "'"},
    };
    for (const auto& c : casos) {
        try {
            LeeOrden(c.args);
            ADD_FAILURE() << c.nombre << ": accepted";
        } catch (const ErrorUso& e) {
            // The whole text is compared, not a fragment. what() gives a char pointer, but the
            // std::string on the other side makes this a comparison of characters.
            EXPECT_EQ(e.what(), c.mensaje) << c.nombre;
        }
    }
    // The edges of the size's range are sizes.
    EXPECT_EQ(LeeOrden({"export", "-o", "a.stl", "--size", "0.01"}).exporta.Tamano, 0.01);
    // 1e4 is the upper end, 10000, so both limits belong to the range; it also shows that a size
    // may be written with an exponent.
    EXPECT_EQ(LeeOrden({"export", "-o", "a.stl", "--size", "1e4"}).exporta.Tamano, 10000);
}

TEST(LeeOrden, AfterADoubleDashEveryArgumentIsAFileName) {
    // Without the double dash, -f.vel would be read as an option because of its first character.
    EXPECT_EQ(LeeOrden({"save", "-o", "a.vel", "--", "-f.vel"}).entrada, "-f.vel");
    // The first double dash is the separator and the second is already a file name.
    EXPECT_EQ(LeeOrden({"save", "-o", "a.vel", "--", "--"}).entrada, "--");
    // Help wins over a bad option elsewhere, but not from behind the double dash, where it is just
    // a name.
    const Orden o = LeeOrden({"render", "-o", "a.png", "--", "--help"});
    EXPECT_FALSE(o.ayuda);
    EXPECT_EQ(o.entrada, "--help");
    // So -o after it is a second file, not the output.
    EXPECT_THROW(LeeOrden({"save", "--", "a.vel", "-o", "b.vel"}), ErrorUso);
}

// EjecutaOrden runs a command, never the help or the version: the sanitizer
// build's asserts stop a caller that forgets.
TEST(EjecutaOrden, ItsPreconditionIsAsserted) {
    // In this style the child process starts the test program anew and runs this test up to the
    // death statement, instead of carrying on from a fork. The lines before that statement
    // therefore run twice and must bear repeating.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const std::string ruta = testing::TempDir() + "/conchwright-precondition.vel";
    // The order is a complete save, with comando and salida set, so the flag put in by hand below
    // is the one thing that breaks the precondition.
    Orden o = LeeOrden({"save", "-o", ruta});
    o.ayuda = true;
    std::ostringstream err;
    // Where NDEBUG is defined this macro just runs the statement and expects no death, so the
    // order may really be carried out. Otherwise the process must die with the word ayuda on its
    // standard error.
    EXPECT_DEBUG_DEATH(EjecutaOrden(o, err), "ayuda");
    // The result is ignored because there may be no file to delete when the assert stopped the
    // order.
    std::remove(ruta.c_str());
}

TEST(Uso, EachCommandsHelpNamesItsOwnOptions) {
    EXPECT_NE(Uso().find("conchwright-cli export"), std::string::npos);
    EXPECT_NE(Uso(Comando::Pinta).find("--size"), std::string::npos);
    // This is a plain substring search, so mentioning --size anywhere in save's help fails it,
    // even a sentence saying that the option does not apply.
    EXPECT_EQ(Uso(Comando::Guarda).find("--size"), std::string::npos);
    EXPECT_NE(Uso(Comando::Guarda).find("--rings"), std::string::npos);
}

TEST(LeeOrden, ShadedStyleAndItsColours) {
    // Case does not matter in a colour name or in hexadecimal digits, which is why both are typed
    // in mixed case.
    const Orden o = LeeOrden({"render", "--style", "shaded", "--color", "SteelBlue", "--background",
                              "#fFeE01", "-o", "a.svg"});
    EXPECT_EQ(o.estilo, Estilo::Sombreado);
    EXPECT_EQ(o.sombreado.color, 0x4682B4u); // steelblue in the SVG colour table
    // A colour is packed as 0xRRGGBB: #fFeE01 gives red FF, green EE and blue 01, with red in the
    // highest byte.
    EXPECT_EQ(o.sombreado.fondo, 0xFFEE01u);
    const Orden d = LeeOrden({"render", "--style", "shaded", "-o", "a.png"});
    EXPECT_EQ(d.sombreado.color, 0xFFFFF0u) << "ivory";
    EXPECT_EQ(d.sombreado.fondo, 0x000000u) << "black";
    EXPECT_EQ(LeeOrden({"render", "-o", "a.png"}).estilo, Estilo::Alambre);
    // Typing --style wire equals leaving it out, and --mode stays allowed beside it; with shaded
    // it is refused.
    EXPECT_EQ(LeeOrden({"render", "--style", "wire", "--mode", "rings", "-o", "a.png"}).estilo,
              Estilo::Alambre);
}

TEST(LeeOrden, SheetAxesLogAndCell) {
    // Each axis takes four arguments, NAME FROM TO N, so W 1 1000 4 is four values from 1 to 1000.
    // --log names an axis already given, and -T 2 is an ordinary value that neither axis steps.
    const Orden o = LeeOrden({"sheet", "shell.vel", "--across",    "W",     "1",      "1000",
                              "4",     "--down",    "revolutions", "1",     "3",      "3",
                              "--log", "W",         "-T",          "2",     "--cell", "120",
                              "-o",    "sheet.SVG", "--style",     "shaded"});
    EXPECT_EQ(o.comando, Comando::Hoja);
    EXPECT_EQ(o.entrada, "shell.vel");
    // Both axes are optionals that the following lines dereference, so the test has to stop here
    // if one is empty.
    ASSERT_TRUE(o.columnas && o.filas);
    EXPECT_EQ(o.columnas->campo, Campo::W);
    EXPECT_EQ(o.columnas->nombre, "W");
    EXPECT_EQ(o.columnas->desde, 1);
    EXPECT_EQ(o.columnas->hasta, 1000);
    EXPECT_EQ(o.columnas->n, 4);
    // --log applies to the axis it names: W is across, so columnas is marked and filas is not.
    EXPECT_TRUE(o.columnas->logaritmico);
    EXPECT_EQ(o.filas->campo, Campo::Revoluciones);
    EXPECT_FALSE(o.filas->logaritmico);
    EXPECT_EQ(o.celda, 120);
    EXPECT_EQ(o.formato, Formato::Svg);
    EXPECT_EQ(o.estilo, Estilo::Sombreado);
    // The one entry is -T 2; the axes are kept apart and add nothing to ajustes.
    ASSERT_EQ(o.ajustes.size(), 1u);

    // --down comes before --across here, so the rows and columns must follow the option's name and
    // not the order typed. An axis of a single value, N = 1, is accepted.
    const Orden d = LeeOrden({"sheet", "--down", "rings", "8", "36", "2", "--across", "D", "0", "1",
                              "1", "-o", "s.png"});
    EXPECT_EQ(d.celda, 200);
    EXPECT_EQ(d.filas->campo, Campo::Anillos);
    EXPECT_EQ(d.columnas->campo, Campo::D);
    // Each name is tried as the across axis. The down axis is T, except when T itself is across
    // and S takes its place, because the same value on both axes is refused.
    for (const char* nombre : {"D", "W", "T", "S", "revolutions", "resolution", "rings"})
        EXPECT_NO_THROW(
            LeeOrden({"sheet", "--across", nombre, "1", "2", "2", "--down",
                      std::string(nombre) == "T" ? "S" : "T", "0", "1", "2", "-o", "s.png"}))
            << nombre;
}

TEST(LeeOrden, AnAxisNamedByAPathOfTheDescription) {
    // --log finds a path axis by the same path that named it.
    const Orden o = LeeOrden({"sheet", "--across", "ornament.ribs.count", "0", "40", "3", "--down",
                              "C.1.1", "0.1", "1", "2", "--log", "C.1.1", "-o", "s.png"});
    EXPECT_EQ(o.columnas->nombre, "ornament.ribs.count");
    EXPECT_EQ(o.columnas->camino, "ornament.ribs.count");
    EXPECT_EQ(o.filas->camino, "C.1.1");
    EXPECT_TRUE(o.filas->logaritmico);
    // A value option's name stays the field it always was.
    const Orden v = LeeOrden({"sweep", "--vary", "W", "1", "2", "2", "--vary", "pattern.seed", "1",
                              "4", "4", "-o", "s.csv"});
    // An empty camino marks an axis named by a value option, and campo then says which value it
    // steps. A path axis holds its path in camino. ejes keeps the repeated --vary options in the
    // order typed.
    EXPECT_EQ(v.ejes[0].camino, "");
    EXPECT_EQ(v.ejes[0].campo, Campo::W);
    EXPECT_EQ(v.ejes[1].camino, "pattern.seed");
    // A -W beside a path axis sets another number, so it is no clash.
    EXPECT_NO_THROW(
        LeeOrden({"sweep", "-W", "3", "--vary", "ornament.ribs.count", "1", "2", "2", "-o", "-"}));
}

TEST(LeeOrden, BadShadedAndSheetCommandLines) {
    // A sheet that lacks only its -o. con copies it and appends the rest, so each row starts from
    // the same good axes and hoja itself stays as it is.
    const Args hoja = {"sheet", "--across", "W", "1", "10", "2", "--down", "T", "0", "4", "3"};
    auto con = [&](std::initializer_list<const char*> mas) {
        Args a = hoja;
        a.insert(a.end(), mas.begin(), mas.end());
        return a;
    };
    // dice is a fragment that the message must contain. The row with --spiral before --style
    // shaded shows that the clash is found whichever comes first. The rows with a second --down
    // expect the complaint about its count, not about the repetition, and T starts at 0, where a
    // logarithmic axis has no value.
    const struct {
        const char* nombre;
        Args args;
        const char* dice;
    } casos[] = {
        {"unknown style", {"render", "--style", "solid", "-o", "a.png"}, "solid"},
        {"mode with shaded",
         {"render", "--style", "shaded", "--mode", "rings", "-o", "a.png"},
         "--mode"},
        {"shaded after the spiral",
         {"render", "--spiral", "-o", "a.png", "--style", "shaded"},
         "--spiral"},
        {"axis with shaded", {"render", "--axis", "--style", "shaded", "-o", "a.png"}, "--axis"},
        {"colour with wire", {"render", "--color", "red", "-o", "a.png"}, "--color"},
        {"background with wire", {"render", "--background", "red", "-o", "a.png"}, "--background"},
        {"not a colour",
         {"render", "--style", "shaded", "--color", "reddish", "-o", "a.png"},
         "reddish"},
        {"short hex colour",
         {"render", "--style", "shaded", "--color", "#fff", "-o", "a.png"},
         "#fff"},
        {"a see-through background",
         {"render", "--style", "shaded", "--background", "Transparent", "-o", "a.png"},
         "opaque colour, not 'Transparent'"},
        {"style on export", {"export", "--style", "shaded", "-o", "a.3ds"}, "--style"},
        {"sheet without down", {"sheet", "--across", "W", "1", "10", "2", "-o", "a.png"}, "--down"},
        {"sheet without axes", {"sheet", "-o", "a.png"}, "--across"},
        {"unknown axis name", {"sheet", "--across", "X", "1", "2", "2", "-o", "a.png"}, "'X'"},
        {"option name as axis",
         {"sheet", "--across", "--rings", "8", "9", "2", "-o", "a.png"},
         "--rings"},
        {"axis short of values", {"sheet", "--across", "W", "1", "2"}, "NAME FROM TO N"},
        {"axis value not a number", {"sheet", "--across", "W", "one", "2", "2"}, "one"},
        {"thirteen values", con({"-o", "a.png", "--across", "W", "1", "2", "13"}), "13"},
        {"no value", con({"-o", "a.png", "--down", "T", "0", "1", "0"}), "from 1 to 12"},
        {"count not whole", con({"-o", "a.png", "--down", "T", "0", "1", "2.5"}), "2.5"},
        {"same value both ways",
         {"sheet", "--across", "T", "0", "1", "2", "--down", "T", "1", "4", "2", "-o", "a.png"},
         "same"},
        {"a value option for the across axis", con({"-o", "a.png", "-W", "5"}),
         "-W 5 sets W, which --across steps"},
        {"a value option for the down axis", con({"-T", "2", "-o", "a.png"}),
         "-T 2 sets T, which --down steps"},
        {"log of neither axis", con({"-o", "a.png", "--log", "D"}), "--log D"},
        {"log of an unknown name", con({"-o", "a.png", "--log", "Q"}), "'Q'"},
        {"log from zero", con({"-o", "a.png", "--log", "T"}), "above 0"},
        {"cell too small", con({"-o", "a.png", "--cell", "47"}), "48"},
        {"cell too large", con({"-o", "a.png", "--cell", "401"}), "400"},
        {"sheet to a 3ds", con({"-o", "a.3ds"}), "a.3ds"},
        {"size on a sheet", con({"-o", "a.png", "--size", "300"}), "render only"},
        {"mode on a sheet", con({"-o", "a.png", "--mode", "rings"}),
         "applies to render and batch only"},
        {"axes on render", {"render", "--across", "W", "1", "2", "2", "-o", "a.png"}, "sheet only"},
        {"cell on render", {"render", "--cell", "100", "-o", "a.png"}, "sheet only"},
    };
    for (const auto& c : casos) {
        try {
            LeeOrden(c.args);
            ADD_FAILURE() << c.nombre << ": accepted";
        } catch (const ErrorUso& e) {
            // The fragment may stand anywhere in the message; the whole text is printed on
            // failure, since the label alone would not show what was said instead.
            EXPECT_NE(std::string(e.what()).find(c.dice), std::string::npos)
                << c.nombre << ": " << e.what();
        }
    }
}

TEST(Uso, SheetAndStyleHelp) {
    EXPECT_NE(Uso().find("conchwright-cli sheet"), std::string::npos);
    EXPECT_NE(Uso(Comando::Hoja).find("--across"), std::string::npos);
    // The same list of names appears in the error for an unknown axis name, so a new name has to
    // be added to both texts.
    EXPECT_NE(Uso(Comando::Hoja).find("D W T S revolutions resolution rings"), std::string::npos);
    EXPECT_NE(Uso(Comando::Hoja).find("--style"), std::string::npos);
    // A sheet is sized by --cell, and --size is refused on it, so its help must not mention that
    // option.
    EXPECT_EQ(Uso(Comando::Hoja).find("--size"), std::string::npos);
    EXPECT_NE(Uso(Comando::Pinta).find("--background"), std::string::npos);
    EXPECT_EQ(Uso(Comando::Pinta).find("--across"), std::string::npos);
    EXPECT_EQ(Uso(Comando::Exporta).find("--style"), std::string::npos);
}

} // namespace
