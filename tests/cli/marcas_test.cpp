// ---------------------------------------------------------------------------
// sheet --mark: specimens from a table drawn on the grid where their values
// fall, labelled, and held at the edge beyond it.
// ---------------------------------------------------------------------------
#include "aplicacion_prueba.h"
#include "hoja.h"
#include "pinta_hoja.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <cmath>
#include <string>

namespace {

// Runs the built program as a child process on small CSV tables and checks what it leaves behind.
// The first test works out independently, from DisponHoja, where each mark should fall, then finds
// the mark's pixels in the PNG and its name in the SVG. The second checks exit status, message and
// absence of output for tables that are refused. Tables are written with Escribe before Ejecuta
// runs, and both use the fixture's temporary folder.
class Marcas : public ConAplicacion {
  protected:
    // Gives -1 when the program ends by a crash, so that it cannot pass for an expected 0 or 1.
    int Ejecuta(const QStringList& args, std::string* error = nullptr) {
        QProcess p;
        p.start(QStringLiteral(PROGRAMA_CLI), args);
        p.waitForFinished(300000);
        if (error) *error = p.readAllStandardError().toStdString();
        return p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    }
    QString Ruta(const char* nombre) const { return carpeta_.filePath(nombre); }
    void Escribe(const char* nombre, const char* texto) {
        QFile f(Ruta(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(texto);
    }
    QTemporaryDir carpeta_;
};

TEST_F(Marcas, AMarkSitsWhereItsValuesFallAndIsLabelled) {
    // W 1, 2, 3, 4 across and T 0, 1, 2, 3 down. "mid" sits halfway between
    // two columns; "far" beyond the last W, so at the grid's right edge.
    Escribe("marcas.csv", "name,W,T,rms\n"
                          "cell,2,1,0.1\n"
                          "mid,2.5,3,0.2\n"
                          "far,40,2,0.3\n");
    // Split at single spaces, so no value here may hold a space, and the joined literals need the
    // one after "--style".
    const QStringList hoja = QString("sheet --across W 1 4 4 --down T 0 3 4 --cell 64 --style "
                                     "shaded --background white")
                                 .split(u' ');
    ASSERT_EQ(Ejecuta(hoja + QStringList{"--mark", Ruta("marcas.csv"), "-o", Ruta("h.png")}), 0);
    QImage img(Ruta("h.png"));
    ASSERT_FALSE(img.isNull());
    img = img.convertToFormat(QImage::Format_RGB32);

    // The title's measured width goes into the layout below, so a different text here could move
    // the expected cells.
    const char* titulo =
        "D 0.001   S 1   revolutions 1   resolution 15   rings 18   orientation 0 0 0";
    const EjeHoja x{"W", std::vector<std::string>(4, "v")},
        y{"T", std::vector<std::string>(4, "v")};
    const DisposicionHoja h = DisponHoja(x, y, titulo, 64, AnchoTexto(titulo, LetraTitulo));
    // Cells are stored row by row, four to a row: centro(2, 3) reads celdas[11].
    auto centro = [&](int fila, int columna) {
        const Caja& c = h.celdas[std::size_t(fila * 4 + columna)];
        return std::array<double, 2>{c.x + c.ancho / 2, c.y + c.alto / 2};
    };
    const Caja& esquina = h.celdas[15];
    // W 2 and T 1 are column 1, row 1. W 2.5 lies midway between columns 1 and 2, with T 3 in row
    // 3. W 40 is held at the right edge of the last column, while its T 2 still gives row 2.
    const struct {
        const char* nombre;
        std::array<double, 2> donde;
    } casos[] = {
        {"at a cell's centre", centro(1, 1)},
        {"halfway between two cells", {(centro(3, 1)[0] + centro(3, 2)[0]) / 2, centro(3, 1)[1]}},
        {"beyond the grid, at its edge", {esquina.x + esquina.ancho, centro(2, 3)[1]}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The disc's solid pixels, short of where an arrowhead starts.
        double n = 0, sx = 0, sy = 0;
        // Only the exact mark colour counts, so blended edge pixels are left out. The bounds test
        // keeps pixel() inside the image, and the 0.5 takes each pixel at its centre.
        for (int py = int(c.donde[1]) - 8; py <= int(c.donde[1]) + 8; ++py)
            for (int px = int(c.donde[0]) - 8; px <= int(c.donde[0]) + 8; ++px)
                if (px >= 0 && py >= 0 && px < img.width() && py < img.height() &&
                    img.pixel(px, py) == qRgb(224, 33, 138) &&
                    std::hypot(px + 0.5 - c.donde[0], py + 0.5 - c.donde[1]) < 3.5)
                    n += 1, sx += px + 0.5, sy += py + 0.5;
        // About 38 pixel centres fit in a radius of 3.5. Requiring 8 also keeps the divisions
        // below from dividing by zero.
        ASSERT_GE(n, 8);
        EXPECT_NEAR(sx / n, c.donde[0], 0.75);
        EXPECT_NEAR(sy / n, c.donde[1], 0.75);
    }

    // On an SVG page the names are text.
    ASSERT_EQ(Ejecuta(hoja + QStringList{"--mark", Ruta("marcas.csv"), "-o", Ruta("h.svg")}), 0);
    QFile svg(Ruta("h.svg"));
    ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
    const QByteArray texto = svg.readAll();
    // The brackets make each name the whole text of an element.
    for (const char* nombre : {">cell<", ">mid<", ">far<"})
        EXPECT_TRUE(texto.contains(nombre)) << nombre;
}

TEST_F(Marcas, ATableWithoutAnAxisOrWithAnEmptyValueIsRefused) {
    Escribe("sin_t.csv", "name,W\na,2\n");
    Escribe("vacio.csv", "specimen,W,T\na,2,\n");
    const struct {
        const char* nombre;
        const char* archivo;
        const char* mensaje;
    } casos[] = {
        {"no T column", "sin_t.csv", "sin_t.csv: no T column"},
        {"T not fixed", "vacio.csv", "vacio.csv: line 2: T '' is not a number"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::string error;
        EXPECT_EQ(Ejecuta({"sheet", "--across", "W", "1", "4", "4", "--down", "T", "0", "3", "4",
                           "--mark", Ruta(c.archivo), "-o", Ruta("x.png")},
                          &error),
                  1);
        EXPECT_NE(error.find(c.mensaje), std::string::npos) << error;
        // One newline means a one-line message, with no usage hint after it.
        EXPECT_EQ(std::count(error.begin(), error.end(), '\n'), 1) << error;
        EXPECT_FALSE(QFile::exists(Ruta("x.png")));
    }
}

} // namespace
