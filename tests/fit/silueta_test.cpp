// ---------------------------------------------------------------------------
// fit --outline, run as a user runs it: shaded pictures of shells drawn here
// in a view, turned and scaled, fitted back; outlines no shell explains;
// pictures that hold no outline.
// ---------------------------------------------------------------------------
#include "aplicacion_prueba.h"

#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPainter>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <random>
#include <sstream>
#include <string>

namespace {

// Starts the conchwright-cli program as a separate process and checks its exit code, its two
// output streams and the files it leaves. A picture is either rendered by that program from known
// values and then turned by Gira, or drawn here, and goes to fit --outline; Filas splits the CSV
// report into rows looked up by name. Pictures and fits live in the fixture's temporary directory,
// new for each test and removed with it. Code 0 goes with a fitted shell, 3 with a poor fit that
// is still written, 1 with a picture that gives no outline.
struct Salida {
    int codigo = -1;
    std::string out, err;
};

class Silueta : public ConAplicacion {
  protected:
    // Waits up to ten minutes for the program. A crash or a kill gives -1, a code that no test
    // here expects, so it cannot pass for an ordinary failure.
    Salida Ejecuta(const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(PROGRAMA_CLI), args);
        if (!p.waitForFinished(600000)) {
            ADD_FAILURE() << "conchwright-cli did not finish";
            p.kill();
            // kill() returns at once; this second wait lets the process end before its status and
            // output are read.
            p.waitForFinished();
        }
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                p.readAllStandardOutput().toStdString(), p.readAllStandardError().toStdString()};
    }
    QString Ruta(const QString& nombre) const { return carpeta_.filePath(nombre); }
    QTemporaryDir carpeta_;
};

// The report's rows: name -> (value, error, unit).
struct Fila {
    // An empty valor is how the report shows a value that the view does not fix.
    std::string valor, error, unidad;
};
// A name that comes twice keeps its last row, and fields missing at the end of a line stay empty.
std::map<std::string, Fila> Filas(const std::string& csv) {
    std::map<std::string, Fila> f;
    std::istringstream s(csv);
    std::string linea;
    while (std::getline(s, linea)) {
        std::istringstream l(linea);
        std::string n, v, e, u;
        // The last read has no delimiter and takes the rest of the line: "T,,,not fixed by the
        // view" gives the name T, an empty value and error, and the text as unit.
        std::getline(l, n, ','), std::getline(l, v, ','), std::getline(l, e, ','),
            std::getline(l, u);
        f[n] = {v, e, u};
    }
    return f;
}

// The picture turned by grados and scaled by escala about its centre, on a
// black ground, with Gaussian grain of `grano` levels: a photograph is
// seldom upright, of the render's size or clean.
void Gira(const QString& ruta, double grados, double escala, double grano) {
    // Read whole into memory first, because the result is saved over the same path.
    const QImage a(ruta);
    // A square picture needs its diagonal, 1.414 times its side, to turn without losing corners.
    // At 500 pixels and a scale of 0.8 that is 566, and 1.5 gives 600.
    const int lado = int(std::ceil(a.width() * escala * 1.5));
    QImage b(lado, lado, QImage::Format_RGB32);
    b.fill(Qt::black);
    QPainter p(&b);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    // The painter applies these to a point in reverse order: drawImage puts the picture's centre
    // at the origin, then it is scaled, turned, and moved to the middle of b. In another order it
    // would not turn about its own centre.
    p.translate(lado / 2.0, lado / 2.0);
    p.rotate(grados);
    p.scale(escala, escala);
    p.drawImage(QPointF(-a.width() / 2.0, -a.height() / 2.0), a);
    p.end();
    std::mt19937 azar(5);
    std::normal_distribution<double> ruido(0, grano);
    // The test of grano stands in the row condition, so a picture without grain skips the whole
    // loop.
    for (int y = 0; grano > 0 && y < lado; ++y)
        for (int x = 0; x < lado; ++x) {
            const QRgb c = b.pixel(x, y);
            // Each channel gets its own draw. Without the clamp, 250 + 12 = 262 would wrap in
            // qRgb's eight bits to 6, a dark speck in a bright place.
            auto g = [&](int v) { return std::clamp(int(std::lround(v + ruido(azar))), 0, 255); };
            b.setPixel(x, y, qRgb(g(qRed(c)), g(qGreen(c)), g(qBlue(c))));
        }
    // ASSERT leaves only this function: after a failed save the calling test goes on, with the
    // failure recorded.
    ASSERT_TRUE(b.save(ruta));
}

TEST_F(Silueta, AShadedPictureOfAShellIsFittedBackToItsValues) {
    // Snails' shells, their whorls touching, seed fixed here; each drawn in
    // its view, turned and scaled (one grainy), then fitted. Along the axis
    // only W shows.
    std::mt19937 azar(34);
    std::uniform_real_distribution<double> u(0, 1);
    struct Caso {
        const char* vista;
        double W, D, T, S, vueltas;
        bool derecha;
        double grados, escala;
    };
    // A braced list is evaluated from left to right, so the draws are taken in the order written;
    // one more or one fewer changes every shell after it. W runs from 1.6 to 4, D up to 0.2, T
    // from 0.5 to 3.5, S from 0.75 to 1.35, the scale from 0.7 to 1.3.
    std::vector<Caso> casos;
    for (const char* vista : {"apertural", "apertural", "apertural", "lateral", "apical"})
        casos.push_back({vista, 1.6 + 2.4 * u(azar), 0.2 * u(azar), 0.5 + 3 * u(azar),
                         0.75 + 0.6 * u(azar), 4 + 3 * u(azar), u(azar) < 0.5, 360 * u(azar),
                         0.7 + 0.6 * u(azar)});
    std::printf("view        W      D      T      S    | fitted W      D      T      S\n");
    for (std::size_t i = 0; i < casos.size(); ++i) {
        const Caso& c = casos[i];
        SCOPED_TRACE(std::string(c.vista) + " shell " + std::to_string(i));
        const QString foto = Ruta(QString("foto%1.png").arg(i)),
                      conch = Ruta(QString("foto%1.conch").arg(i));
        // QString::number keeps six significant digits, so the shell drawn differs from c by far
        // less than the tolerances below.
        const Salida r = Ejecuta({"render",
                                  "--model",
                                  "raup",
                                  "-W",
                                  QString::number(c.W),
                                  "-D",
                                  QString::number(c.D),
                                  "-T",
                                  QString::number(c.T),
                                  "-S",
                                  QString::number(c.S),
                                  "--revolutions",
                                  QString::number(c.vueltas, 'f', 2),
                                  "--hand",
                                  c.derecha ? "right" : "left",
                                  "--resolution",
                                  "40",
                                  "--rings",
                                  "60",
                                  "--style",
                                  "shaded",
                                  "--view",
                                  c.vista,
                                  "--size",
                                  "500",
                                  "-o",
                                  foto});
        ASSERT_EQ(r.codigo, 0) << r.err;
        // Only the second shell, an apertural one, gets grain. The upright render is replaced, so
        // the fit sees the turned picture alone.
        Gira(foto, c.grados, c.escala, i == 1 ? 12 : 0);
        const Salida s = Ejecuta({"fit", "--outline", foto, "--view", c.vista, "-o", conch});
        ASSERT_EQ(s.codigo, 0) << s.err << s.out;
        // Not const, because operator[] adds an empty row for a missing name; the checks then fail
        // on empty text.
        auto f = Filas(s.out);
        EXPECT_EQ(f["fit"].valor, "shell");
        EXPECT_EQ(f["view"].valor, c.vista);
        EXPECT_EQ(f["hand"].valor, c.derecha ? "right" : "left");
        // An empty value becomes NAN, which prints in the table and fails EXPECT_NEAR if it was
        // expected to be fixed.
        auto valor = [&](const char* n) {
            return f[n].valor.empty() ? NAN : std::stod(f[n].valor);
        };
        const bool eje = std::string(c.vista) == "apical";
        // What each view must fix; what it fixes must be right.
        for (const char* n : {"W", "D", "T", "S"}) {
            // The unit's text, the view and the presence of a value must agree: apical fixes W
            // alone, the other views all four.
            const bool fijo = f[n].unidad != "not fixed by the view";
            EXPECT_EQ(fijo, !eje || std::string(n) == "W") << n;
            EXPECT_EQ(fijo, !f[n].valor.empty()) << n;
            if (fijo) {
                EXPECT_FALSE(f[n].error.empty()) << n;
            }
        }
        std::printf("%-10s %5.3f %6.3f %6.3f %6.3f | %6.3f %6.3f %6.3f %6.3f\n", c.vista, c.W, c.D,
                    c.T, c.S, valor("W"), valor("D"), valor("T"), valor("S"));
        EXPECT_NEAR(valor("W"), c.W, 0.02 * c.W);
        if (!eje) {
            EXPECT_NEAR(valor("D"), c.D, 0.02);
            // Below T = 1 the margin is absolute, since 5 % of 0.5 would leave only 0.025.
            EXPECT_NEAR(valor("T"), c.T, c.T < 1 ? 0.05 : 0.05 * c.T);
            EXPECT_NEAR(valor("S"), c.S, 0.03 * c.S);
        }
        EXPECT_TRUE(QFile::exists(conch));
        if (!eje) continue;
        // The same in JSON: what the view cannot fix is null, and named.
        const Salida j =
            Ejecuta({"fit", "--outline", foto, "--view", c.vista, "--json", "-o", conch});
        ASSERT_EQ(j.codigo, 0) << j.err;
        // Text that is not JSON gives an empty object. As o is const, a key it lacks reads as
        // undefined, for which isNull() is false, so T, S and T_error must be present as null.
        const QJsonObject o = QJsonDocument::fromJson(QByteArray::fromStdString(j.out)).object();
        EXPECT_EQ(o["view"].toString(), c.vista);
        EXPECT_TRUE(o["T"].isNull() && o["S"].isNull() && o["T_error"].isNull());
        EXPECT_NEAR(o["W"].toDouble(), c.W, 0.02 * c.W);
        const QJsonArray n = o["not_fixed"].toArray();
        EXPECT_TRUE(n.contains("T") && n.contains("S") && !n.contains("W"));
    }
}

TEST_F(Silueta, AnOutlineNoShellExplainsEndsWithThree) {
    // A disc and a square, drawn here: the fit is written and reported poor.
    for (const char* forma : {"disc", "square"}) {
        SCOPED_TRACE(forma);
        QImage a(400, 400, QImage::Format_RGB32);
        a.fill(Qt::white);
        QPainter p(&a);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(Qt::NoPen);
        // A dark shape on white, the reverse of the black ground that Gira lays, so the outline
        // must be found on either.
        p.setBrush(QColor(90, 60, 30));
        if (std::string(forma) == "disc")
            p.drawEllipse(QPointF(200, 200), 120, 120);
        else
            p.drawRect(100, 100, 200, 200);
        p.end();
        const QString foto = Ruta(QString(forma) + ".png"), conch = Ruta(QString(forma) + ".conch");
        ASSERT_TRUE(a.save(foto));
        const Salida s = Ejecuta({"fit", "--outline", foto, "--view", "apertural", "-o", conch});
        EXPECT_EQ(s.codigo, 3) << s.err << s.out;
        auto f = Filas(s.out);
        EXPECT_EQ(f["fit"].valor, "poor");
        // A report without this row would hand stod an empty string, and the exception it throws
        // fails the test.
        EXPECT_LT(std::stod(f["explained"].valor), 0.98);
        EXPECT_TRUE(QFile::exists(conch));
    }
}

TEST_F(Silueta, APictureWithNoOutlineGivesOneLineAndWritesNothing) {
    // One grey all over, so nothing stands out from the background.
    QImage gris(200, 150, QImage::Format_RGB32);
    gris.fill(QColor(128, 128, 128));
    ASSERT_TRUE(gris.save(Ruta("gris.png")));
    QFile basura(Ruta("basura.png"));
    ASSERT_TRUE(basura.open(QIODevice::WriteOnly));
    basura.write("not a picture\n");
    // Closing flushes the buffered bytes; the program, a separate process, would otherwise not be
    // sure to find them in the file.
    basura.close();
    const struct {
        const char* nombre;
        QString foto;
        const char* mensaje;
    } casos[] = {
        {"all background", Ruta("gris.png"), "no outline: the picture is all background"},
        {"unreadable", Ruta("basura.png"), "cannot be read as a picture"},
        {"missing", Ruta("no-hay.png"), "cannot be read as a picture"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The three cases name the same output, so a file left by one would also fail those after
        // it.
        const Salida s =
            Ejecuta({"fit", "--outline", c.foto, "--view", "apertural", "-o", Ruta("x.conch")});
        EXPECT_EQ(s.codigo, 1);
        // Exactly one newline: the reason is given in a single line, with no second message after
        // it.
        EXPECT_EQ(std::count(s.err.begin(), s.err.end(), '\n'), 1) << s.err;
        EXPECT_NE(s.err.find(c.mensaje), std::string::npos) << s.err;
        EXPECT_TRUE(s.out.empty());
        EXPECT_FALSE(QFile::exists(Ruta("x.conch")));
    }
}

} // namespace
