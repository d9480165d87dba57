// ---------------------------------------------------------------------------
// The built conchwright-cli, run as a user runs it: its pictures, meshes and
// parameter files against the window's own code, and its refusals.
// ---------------------------------------------------------------------------
#include "aplicacion_prueba.h"
#include "concha_prueba.h"
#include "dibuja.h"
#include "exporta.h"
#include "imagen_prueba.h"
#include "mallas.h"
#include "parametros.h"
#include "regenera.h"
#include "superficie_imagen.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

struct Salida {
    int codigo = -1;
    std::string salida, error;
};

QImage Dibujo(const Modelo& m, const OpcionesDibujo& o, int lado) {
    SuperficieImagen s(lado);
    Dibuja(m, s, o);
    return s.Imagen().convertToFormat(QImage::Format_RGB32);
}

class Programa : public ConAplicacion {
  protected:
    // antes runs in the child just before the program starts.
    Salida Ejecuta(const QStringList& args, const std::function<void()>& antes = {}) {
        QProcess p;
        if (antes) p.setChildProcessModifier(antes);
        p.start(QStringLiteral(PROGRAMA_CLI), args);
        // Generous: under the sanitizers a big mesh takes a while.
        if (!p.waitForFinished(300000)) {
            ADD_FAILURE() << "conchwright-cli did not finish";
            p.kill();
            p.waitForFinished();
        }
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
    }

    QString Ruta(const char* nombre) const { return carpeta_.filePath(nombre); }

    static QByteArray Lee(const QString& ruta) {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    static void Escribe(const QString& ruta, const QByteArray& datos) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(datos);
    }

    QTemporaryDir carpeta_;
};

// A file as File > Save would write it, and as people write them by hand.
const QByteArray Archivo = "0.2\r\n2\r\n1.5\r\n1\r\n2\r\n10\r\n30\r\n";

TEST_F(Programa, RenderHasTheWindowsPicture) {
    const struct {
        const char* nombre;
        QStringList args;
        Ajuste ajuste;
        OpcionesDibujo opciones;
        int lado;
    } casos[] = {
        {"start-up shell", {}, nullptr, {}, 377},
        {"every value option, overlays, triangles",
         {"-D",      "0.123",        "-W",
          "3",       "-T",           "2",
          "-S",      "0.7",          "--revolutions",
          "3",       "--resolution", "12",
          "--rings", "29",           "--orientation",
          "60",      "30.5",         "0",
          "--mode",  "triangles",    "--spiral",
          "--axis"},
         [](Modelo& m) {
             // As given: the controls would have made D 0.12 and GiroY 30 or 31.
             m.D = 0.123f, m.W = 3, m.T = 2, m.S = 0.7f, m.Revoluciones = 3, m.Resolucion = 12;
             m.PasoAngular = 12.413793563842773f;
             m.GiroX = 60, m.GiroY = 30.5f;
         },
         {ModoMalla::Triangulos, true, true},
         377},
        {"file, then an option over it",
         {"shell.vel", "-T", "3", "--mode", "rings"},
         [](Modelo& m) {
             m.D = 0.2f, m.W = 2, m.T = 3, m.S = 1, m.Revoluciones = 2, m.Resolucion = 10;
             m.PasoAngular = 30;
         },
         {ModoMalla::Anillos, false, false},
         377},
        {"larger picture, vertices",
         {"--size", "754", "--mode", "vertexs"},
         nullptr,
         {ModoMalla::Vertices, false, false},
         754},
        {"no mesh, spiral only",
         {"--mode", "none", "--spiral"},
         nullptr,
         {ModoMalla::SinMalla, true, false},
         377},
    };
    Escribe(Ruta("shell.vel"), Archivo);
    for (const auto& c : casos) {
        QStringList args = {"render", "-o", Ruta("out.png")};
        for (const QString& a : c.args)
            args << (a == "shell.vel" ? Ruta("shell.vel") : a);
        const Salida s = Ejecuta(args);
        ASSERT_EQ(s.codigo, 0) << c.nombre << ": " << s.error;
        EXPECT_EQ(s.error, "") << c.nombre;
        const QImage png = QImage(Ruta("out.png")).convertToFormat(QImage::Format_RGB32);
        ASSERT_EQ(png.width(), c.lado) << c.nombre;
        const QImage ventana = Dibujo(*Concha(c.ajuste), c.opciones, c.lado);
        EXPECT_EQ(PixelesDistintos(png, ventana), 0) << c.nombre;
    }
}

TEST_F(Programa, DefaultRenderIsGreenOnBlackInsideTheFittedSquare) {
    // Independently of the drawing code: only the mesh colour on black, and
    // the 5500-twip square is 366.7 of the 377 pixels, so the last columns
    // and rows stay black while the fitted width reaches both sides.
    ASSERT_EQ(Ejecuta({"render", "-o", Ruta("out.png")}).codigo, 0);
    const QImage img = QImage(Ruta("out.png")).convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(img.size(), QSize(377, 377));
    int verdes = 0, izquierda = 377, derecha = -1;
    for (int y = 0; y < 377; ++y)
        for (int x = 0; x < 377; ++x) {
            const QRgb p = img.pixel(x, y);
            ASSERT_TRUE(p == qRgb(0, 0, 0) || p == qRgb(0, 255, 0)) << x << "," << y;
            if (p != qRgb(0, 255, 0)) continue;
            ++verdes;
            izquierda = std::min(izquierda, x), derecha = std::max(derecha, x);
            EXPECT_LE(y, 367);
        }
    EXPECT_GT(verdes, 1000);
    EXPECT_LE(izquierda, 1);
    EXPECT_GE(derecha, 365);
    EXPECT_LE(derecha, 367);
}

TEST_F(Programa, SvgIsWellFormedAndHoldsEverySegment) {
    // Start-up shell in Cuads: 19 x 15 + 18 x 16 = 573 green segments; the
    // spiral joins the 19 ring centres with 18 red ones.
    const Salida s = Ejecuta({"render", "-o", Ruta("out.svg"), "--spiral"});
    ASSERT_EQ(s.codigo, 0) << s.error;
    QFile f(Ruta("out.svg"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    QString raiz, trazo;
    std::map<QString, int> segmentos; // by stroke colour
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (raiz.isEmpty()) {
            raiz = xml.name().toString();
            EXPECT_EQ(xml.attributes().value("viewBox").toString(), "0 0 377 377");
        }
        if (xml.name() == u"g") trazo = xml.attributes().value("stroke").toString();
        if (xml.name() == u"polyline") {
            // Each line is one polyline of two points.
            const auto puntos = xml.attributes().value("points").trimmed().split(u' ');
            EXPECT_EQ(puntos.size(), 2);
            ++segmentos[trazo];
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    EXPECT_EQ(raiz, "svg");
    EXPECT_EQ(segmentos["#00ff00"], 573);
    EXPECT_EQ(segmentos["#ff0000"], 18);
}

TEST_F(Programa, ExportWritesTheWindowsFile) {
    const struct {
        const char* nombre;
        QStringList args;
        Ajuste ajuste;
    } casos[] = {
        {"start-up shell", {}, nullptr},
        {"29 rings, turned, from a file",
         {"shell.vel", "--rings", "29", "--orientation", "0", "90", "45"},
         [](Modelo& m) {
             m.D = 0.2f, m.W = 2, m.T = 1.5f, m.S = 1, m.Revoluciones = 2, m.Resolucion = 10;
             m.PasoAngular = 12.413793563842773f;
             m.GiroY = 90, m.GiroZ = 45;
         }},
    };
    Escribe(Ruta("shell.vel"), Archivo);
    for (const auto& c : casos) {
        QStringList args = {"export", "-o", Ruta("out.3ds")};
        for (const QString& a : c.args)
            args << (a == "shell.vel" ? Ruta("shell.vel") : a);
        const Salida s = Ejecuta(args);
        ASSERT_EQ(s.codigo, 0) << c.nombre << ": " << s.error;
        auto m = Concha(c.ajuste);
        ExportaMalla(*m, Ruta("ventana.3ds").toStdString());
        EXPECT_EQ(Lee(Ruta("out.3ds")), Lee(Ruta("ventana.3ds"))) << c.nombre;
    }
    // The start-up shell's file, from its published layout: 304 vertices, 576 faces.
    Ejecuta({"export", "-o", Ruta("out.3ds")});
    const QByteArray b = Lee(Ruta("out.3ds"));
    ASSERT_EQ(b.size(), 8301);
    const auto u32 = [&](int at) {
        std::uint32_t v;
        std::memcpy(&v, b.constData() + at, 4);
        return v;
    };
    EXPECT_EQ(u32(2), 8301u);
    EXPECT_EQ(u32(8), 8295u);
    EXPECT_EQ(u32(14), 8289u);
    EXPECT_EQ(u32(25), 8278u);
    EXPECT_EQ(u32(31), 3656u);
    EXPECT_EQ(u32(37 + 12 * 304 + 2), 4616u);
}

// Each format by its extension, solid, walled and sized, is the file the
// library writes for the same shell; a binary STL holds its facet count.
TEST_F(Programa, ExportForPrintingWritesEachFormat) {
    const struct {
        const char* nombre;
        QStringList opciones;
        OpcionesExporta exporta;
    } casos[] = {
        {"solid", {"--solid"}, {TipoMalla::Solido, 0.1, 0}},
        {"wall sized", {"--wall", "0.25", "--size", "60"}, {TipoMalla::Pared, 0.25, 60}},
        {"surface sized", {"--size", "42.5"}, {TipoMalla::Superficie, 0.1, 42.5}},
    };
    Escribe(Ruta("shell.vel"), Archivo);
    for (const char* ext : {"3ds", "stl", "obj", "ply", "glb", "3mf"}) {
        for (const auto& c : casos) {
            const QString salida = Ruta((std::string("out.") + ext).c_str());
            const Salida s =
                Ejecuta(QStringList{"export", Ruta("shell.vel"), "-o", salida} + c.opciones);
            ASSERT_EQ(s.codigo, 0) << ext << " " << c.nombre << ": " << s.error;
            const std::string otra = Ruta("lib.bin").toStdString();
            auto concha = std::make_unique<Modelo>();
            ValoresIniciales(*concha);
            PonParametros(*concha, CargaParametros(Ruta("shell.vel").toStdString()));
            RegeneraConcha(*concha);
            OpcionesExporta nombrada = c.exporta;
            nombrada.Nombre = "out"; // as the command line names it, after its file
            ExportaFormato(*concha, otra, *FormatoDe(salida.toStdString()), nombrada);
            const QByteArray bytes = Lee(salida);
            if (std::string(ext) == "3mf") {
                // A package is dated as it is written, so two may differ by a
                // second; the 3MF tests read its contents.
                EXPECT_TRUE(bytes.startsWith("PK")) << c.nombre;
            } else {
                EXPECT_EQ(bytes, Lee(QString::fromStdString(otra))) << ext << " " << c.nombre;
            }
            if (std::string(ext) == "stl") {
                ASSERT_GE(bytes.size(), 84);
                std::uint32_t n = 0;
                std::memcpy(&n, bytes.constData() + 80, 4);
                EXPECT_GT(n, 0u);
                EXPECT_EQ(qsizetype(84 + 50 * std::size_t(n)), bytes.size()) << c.nombre;
            }
        }
    }
}

TEST_F(Programa, SaveWritesTheWindowsFile) {
    Escribe(Ruta("hand.vel"), " .5 \n2\n  1E0\n1.2\r\n3\r\n20\r\n20\r\nan eighth line\r\n");
    const struct {
        const char* nombre;
        QStringList args;
        Parametros p;
    } casos[] = {
        {"start-up values", {}, {0.001f, 1, 0, 1, 1, 15, 20}},
        {"a hand-written file, normalised", {"hand.vel"}, {0.5f, 2, 1, 1.2f, 3, 20, 20}},
        // As Text10 does it: 4.4 kept as a single first, then 360 / it
        // (360 / 4.4 in double would give 81.818184).
        {"rings per revolution off the step",
         {"--rings", "4.4"},
         {0.001f, 1, 0, 1, 1, 15, 81.818176f}},
        {"options over a file",
         {"hand.vel", "-W", "7", "--rings", "29"},
         {0.5f, 7, 1, 1.2f, 3, 20, 12.413793563842773f}},
    };
    for (const auto& c : casos) {
        QStringList args = {"save", "-o", Ruta("out.vel")};
        for (const QString& a : c.args)
            args << (a == "hand.vel" ? Ruta("hand.vel") : a);
        const Salida s = Ejecuta(args);
        ASSERT_EQ(s.codigo, 0) << c.nombre << ": " << s.error;
        GuardaParametros(Ruta("ventana.vel").toStdString(), c.p);
        EXPECT_EQ(Lee(Ruta("out.vel")), Lee(Ruta("ventana.vel"))) << c.nombre;
    }
    // Read back independently: seven CR LF lines, and 29 rings stored as the
    // single 12.413793563842773, as the controls store them.
    const QList<QByteArray> lineas = Lee(Ruta("out.vel")).split('\n');
    ASSERT_EQ(lineas.size(), 8);
    EXPECT_EQ(lineas[7], "");
    const float esperados[] = {0.5f, 7, 1, 1.2f, 3, 20, 12.413793563842773f};
    for (int i = 0; i < 7; ++i) {
        ASSERT_TRUE(lineas[i].endsWith('\r')) << i;
        EXPECT_EQ(std::strtof(lineas[i].constData(), nullptr), esperados[i]) << "line " << i + 1;
    }
}

TEST_F(Programa, BadInputIsRefusedAndWritesNothing) {
    Escribe(Ruta("bad.vel"), "0.2\r\n2\r\n1.5\r\n1\r\n2\r\n50\r\n30\r\n");
    Escribe(Ruta("short.vel"), "0.2\r\n2\r\n1.5\r\n");
    Escribe(Ruta("shell.vel"), Archivo);
    const struct {
        const char* nombre;
        QStringList args; // before -o; "@" stands for the test's folder
        const char* salida;
        int codigo;
        std::vector<std::string> dice; // what the message must name
    } casos[] = {
        {"a sixth line of 50", {"render", "@/bad.vel"}, "out.png", 1, {"bad.vel", "line 6"}},
        {"a file that ends early", {"save", "@/short.vel"}, "out.vel", 1, {"short.vel", "line 4"}},
        {"a missing file", {"export", "@/missing.vel"}, "out.3ds", 1, {"missing.vel"}},
        {"an option outside its range",
         {"render", "@/shell.vel", "--resolution", "50"},
         "out.png",
         1,
         {"--resolution 50"}},
        {"rings outside their range", {"save", "--rings", "500"}, "out.vel", 1, {"--rings 500"}},
        {"an angle outside 0..360",
         {"render", "--orientation", "0", "400", "0"},
         "out.svg",
         1,
         {"--orientation 0 400 0", "400"}},
        {"more rings than the grids hold",
         {"export", "--revolutions", "10", "--rings", "360"},
         "out.3ds",
         1,
         {"10", "360", "3600", "1500"}},
        {"an unknown option",
         {"render", "--colour", "red"},
         "out.png",
         2,
         {"--colour", "\nTry 'conchwright-cli render --help'.\n"}},
        {"a value that is no number",
         {"save", "-D", "abc"},
         "out.vel",
         2,
         {"abc", "\nTry 'conchwright-cli save --help'.\n"}},
        {"an orientation, which a parameter file cannot hold",
         {"save", "--orientation", "10", "0", "0"},
         "out.vel",
         2,
         {"--orientation", "\nTry 'conchwright-cli save --help'.\n"}},
        {"an unknown extension", {"export"}, "out.txt", 2, {"out.txt", ".stl", ".3mf"}},
        {"a wall of 1", {"export", "--wall", "1"}, "out.stl", 2, {"--wall", "'1'"}},
        {"a wall of 0", {"export", "--wall", "0"}, "out.3mf", 2, {"--wall", "'0'"}},
        {"solid and wall", {"export", "--solid", "--wall", "0.1"}, "out.stl", 2, {"--solid"}},
        {"a size beyond any double",
         {"export", "--size", "1e999"},
         "out.stl",
         2,
         {"--size", "'1e999'"}},
        {"a size beyond ten metres",
         {"export", "--size", "1e39"},
         "out.stl",
         2,
         {"--size", "'1e39'"}},
        {"a wall that leaves nothing inside",
         {"export", "--wall", "0.999999"},
         "out.stl",
         1,
         {"wall"}},
        {"an angle just past a full turn",
         {"render", "--orientation", "0", "360.0001", "0"},
         "out.png",
         1,
         {"--orientation 0 360.0001 0"}},
        {"a solid of a fractional resolution",
         {"export", "--solid", "--resolution", "15.5"},
         "out.stl",
         1,
         {"whole-number"}},
    };
    for (const auto& c : casos) {
        for (const bool existe : {false, true}) {
            const QString salida = Ruta(c.salida);
            QFile::remove(salida);
            if (existe) Escribe(salida, "an earlier file");
            QStringList args;
            for (QString a : c.args)
                args << a.replace("@", carpeta_.path());
            const Salida s = Ejecuta(args << "-o" << salida);
            EXPECT_EQ(s.codigo, c.codigo) << c.nombre;
            EXPECT_TRUE(s.error.starts_with("conchwright-cli: ")) << c.nombre << ": " << s.error;
            // One line, and for a bad command line one more to the help.
            EXPECT_EQ(std::count(s.error.begin(), s.error.end(), '\n'), c.codigo)
                << c.nombre << ": " << s.error;
            for (const auto& d : c.dice)
                EXPECT_NE(s.error.find(d), std::string::npos) << c.nombre << ": " << s.error;
            if (c.codigo == 1) {
                EXPECT_EQ(s.error.find('\n'), s.error.size() - 1) << c.nombre << ": " << s.error;
            }
            if (existe) {
                EXPECT_EQ(Lee(salida), "an earlier file") << c.nombre;
            } else {
                EXPECT_FALSE(QFile::exists(salida)) << c.nombre;
            }
        }
        // No temporary file left behind either: only the three inputs remain.
        QFile::remove(Ruta(c.salida));
        EXPECT_EQ(QDir(carpeta_.path()).entryList(QDir::Files | QDir::Hidden).size(), 3)
            << c.nombre;
    }
}

// 360 closes the angles' range: a full turn on any axis is an orientation.
TEST_F(Programa, AFullTurnOnEachAxisIsAnAngle) {
    const QStringList giros[] = {{"360", "0", "0"}, {"0", "360", "0"}, {"0", "0", "360"}};
    for (const QStringList& g : giros) {
        const Salida s = Ejecuta(QStringList{"render", "-o", Ruta("out.png"), "--orientation"} + g);
        EXPECT_EQ(s.codigo, 0) << g.join(' ').toStdString() << ": " << s.error;
        EXPECT_FALSE(QImage(Ruta("out.png")).isNull()) << g.join(' ').toStdString();
        QFile::remove(Ruta("out.png"));
    }
}

TEST_F(Programa, EveryExampleLoadsAndKeepsItsValues) {
    // An example is a file as File > Save writes it, within the ring limit, and
    // each value sits on its scroll bar's step, so that File > Load shows the
    // very values the examples page gives (an off-step W of 2.5 would become 2).
    int ejemplos = 0;
    for (const auto& e : std::filesystem::directory_iterator(CARPETA_EJEMPLOS)) {
        if (e.path().extension() != ".vel") continue;
        ++ejemplos;
        const std::string nombre = e.path().filename().string();
        const QString ruta = QString::fromStdString(e.path().string());
        const Salida s = Ejecuta({"save", ruta, "-o", Ruta("out.vel")});
        ASSERT_EQ(s.codigo, 0) << nombre << ": " << s.error;
        EXPECT_EQ(Lee(Ruta("out.vel")), Lee(ruta)) << nombre;

        const Parametros p = CargaParametros(e.path().string());
        const struct {
            const char* campo;
            float valor;
            double factor; // scroll position = value x factor
        } campos[] = {{"D", p.D, 100},
                      {"W", p.W, 1},
                      {"T", p.T, 10},
                      {"S", p.S, 100},
                      {"Revolutions", p.Revoluciones, 1},
                      {"Resolution", p.Resolucion, 1}};
        for (const auto& c : campos)
            EXPECT_EQ(float(std::nearbyint(c.valor * c.factor) / c.factor), c.valor)
                << nombre << ", " << c.campo;
        // The angle steps that whole rings per revolution give: 48, 36, 30,
        // 24, 18 and 12 rings.
        const float pasos[] = {7.5f, 10, 12, 15, 20, 30};
        EXPECT_NE(std::find(std::begin(pasos), std::end(pasos), p.PasoAngular), std::end(pasos))
            << nombre << ", Rings/Rev.: " << p.PasoAngular;
    }
    EXPECT_GT(ejemplos, 0);
}

// Standard output is a pipe here, as in "conchwright-cli save -o - | ...":
// each of its names is written through, and nothing is tried beside it.
TEST_F(Programa, StandardOutputByAnyNameIsWrittenThrough) {
    const std::string inicial = "0.001\r\n1\r\n0\r\n1\r\n1\r\n15\r\n20\r\n";
    const struct {
        const char* nombre;
        QStringList args;
        std::string empieza; // the bytes the output starts with
        std::size_t largo;   // its whole length, 0 if not checked
    } casos[] = {
        {"save -o -", {"save", "-o", "-"}, inicial, inicial.size()},
        {"save -o /dev/stdout", {"save", "-o", "/dev/stdout"}, inicial, inicial.size()},
        {"save -o /proc/self/fd/1", {"save", "-o", "/proc/self/fd/1"}, inicial, inicial.size()},
        {"render -o -: a PNG", {"render", "-o", "-"}, "\x89PNG\r\n\x1a\n", 0},
        // The main chunk's id, 0x4D4D, little-endian.
        {"export -o -: a .3ds", {"export", "-o", "-"}, "MM", 0},
    };
    const QByteArray carpeta = carpeta_.path().toLocal8Bit();
    for (const auto& c : casos) {
        const Salida s = Ejecuta(c.args, [&] { (void)!::chdir(carpeta.constData()); });
        EXPECT_EQ(s.codigo, 0) << c.nombre << ": " << s.error;
        EXPECT_EQ(s.error, "") << c.nombre;
        EXPECT_TRUE(s.salida.starts_with(c.empieza)) << c.nombre;
        if (c.largo) {
            EXPECT_EQ(s.salida.size(), c.largo) << c.nombre;
        }
        EXPECT_TRUE(
            QDir(carpeta_.path())
                .isEmpty(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot))
            << c.nombre;
    }
}

TEST_F(Programa, AnOutputThatCannotBeWrittenIsReported) {
    const Salida s = Ejecuta({"render", "-o", Ruta("no-such-folder/out.png")});
    EXPECT_EQ(s.codigo, 1);
    EXPECT_NE(s.error.find("no-such-folder/out.png"), std::string::npos) << s.error;
}

TEST_F(Programa, HelpAndVersionGoToStandardOutput) {
    const Salida ayuda = Ejecuta({"render", "--help"});
    EXPECT_EQ(ayuda.codigo, 0);
    EXPECT_NE(ayuda.salida.find("--mode"), std::string::npos);
    EXPECT_EQ(ayuda.error, "");
    const Salida version = Ejecuta({"--version"});
    EXPECT_EQ(version.codigo, 0);
    EXPECT_EQ(version.salida, "conchwright-cli 1.0\n");
    // And a command line that is not understood gets its problem and the way
    // to the help on standard error.
    const Salida nada = Ejecuta({});
    EXPECT_EQ(nada.codigo, 2);
    EXPECT_EQ(nada.error,
              "conchwright-cli: no command given\nTry 'conchwright-cli COMMAND --help'.\n");
    EXPECT_EQ(nada.salida, "");
}

// The file size limit and a reader that goes away end a write with the usual
// one-line message and exit 1, not with a signal, and leave no temporary file.
TEST_F(Programa, AFileSizeLimitIsAnErrorLikeAnyOther) {
    Escribe(Ruta("shell.3ds"), "an earlier file");
    const Salida s = Ejecuta({"export", "-o", Ruta("shell.3ds")}, [] {
        // ulimit -f 4: below the 8301 bytes of the default export
        const rlimit limite{4096, 4096};
        ::setrlimit(RLIMIT_FSIZE, &limite);
    });
    EXPECT_EQ(s.codigo, 1) << s.error;
    EXPECT_EQ(s.error, "conchwright-cli: " + Ruta("shell.3ds").toStdString() +
                           ": cannot write the file: " + std::strerror(EFBIG) + "\n");
    EXPECT_EQ(Lee(Ruta("shell.3ds")), "an earlier file");
    EXPECT_EQ(QDir(carpeta_.path())
                  .entryList(QDir::Files | QDir::Hidden | QDir::System)
                  .join(' ')
                  .toStdString(),
              "shell.3ds");
}

TEST_F(Programa, AReaderThatLeavesThePipeIsAnErrorLikeAnyOther) {
    const QString fifo = Ruta("pipe.3ds");
    ASSERT_EQ(::mkfifo(fifo.toLocal8Bit().constData(), 0600), 0);
    // Not inherited: the program must not hold a reader of its own pipe.
    const int lector = ::open(fifo.toLocal8Bit().constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    ASSERT_GE(lector, 0);
    // One page of pipe: the 8301 bytes of the export cannot all be in it when
    // the reader leaves, as "head -c 10" does.
    ASSERT_GE(::fcntl(lector, F_SETPIPE_SZ, 4096), 0);
    QProcess p;
    p.start(QStringLiteral(PROGRAMA_CLI), {"export", "-o", fifo});
    char diez[10];
    ssize_t n = -1;
    for (int k = 0; k < 60000 && n <= 0; ++k) {
        n = ::read(lector, diez, sizeof diez);
        if (n <= 0) ::usleep(1000);
    }
    ::close(lector);
    EXPECT_GT(n, 0) << "nothing came through the pipe";
    ASSERT_TRUE(p.waitForFinished(300000));
    EXPECT_EQ(p.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(p.exitCode(), 1);
    EXPECT_EQ(p.readAllStandardError().toStdString(),
              "conchwright-cli: " + fifo.toStdString() +
                  ": cannot write the file: " + std::strerror(EPIPE) + "\n");
}

// Nothing from a file or an argument reaches the terminal as a control byte.
TEST_F(Programa, MessagesShowOddBytesEscaped) {
    Escribe(Ruta("odd.vel"),
            QByteArray("1\x1b[2J\0\x80\xff\r\n1\r\n0\r\n1\r\n1\r\n15\r\n20\r\n", 28));
    const std::string carpeta = carpeta_.path().toStdString();
    const struct {
        const char* nombre;
        QStringList args;
        std::string error;
    } casos[] = {
        {"a file with ESC, NUL and invalid UTF-8",
         {"save", Ruta("odd.vel"), "-o", Ruta("out.vel")},
         "conchwright-cli: " + carpeta +
             "/odd.vel: line 1: unexpected text after the number: "
             "\"\\x1B[2J\\x00\\x80\\xFF\"\n"},
        {"a file name with ESC",
         {"save", QString::fromLatin1(carpeta + "/\x1b]0;x\x07.vel"), "-o", Ruta("out.vel")},
         "conchwright-cli: " + carpeta +
             "/\\x1B]0;x\\x07.vel: cannot open the file: " + std::strerror(ENOENT) + "\n"},
    };
    for (const auto& c : casos) {
        const Salida s = Ejecuta(c.args);
        EXPECT_EQ(s.codigo, 1) << c.nombre;
        EXPECT_EQ(s.error, c.error) << c.nombre;
    }
}

} // namespace
