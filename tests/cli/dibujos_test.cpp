// ---------------------------------------------------------------------------
// conchwright-cli's shaded renders and morphospace sheets, run as a user runs
// them: the files they write, and the cells they refuse.
// ---------------------------------------------------------------------------
#include "aplicacion_prueba.h"
#include "hoja.h"
#include "pinta_hoja.h"

#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <map>
#include <optional>
#include <string>

namespace {

// Outcome of one run. A process that crashed or was killed reports -1, which no test here accepts
// as an expected code.
struct Salida {
    int codigo = -1;
    std::string error;
};

class Dibujos : public ConAplicacion {
  protected:
    // Runs the program to its end before returning, so a test may read the output file at once. A
    // run past five minutes is recorded with ADD_FAILURE, since gtest's ASSERT macros can't be
    // used in a function that returns a value. The killed process is then waited for, so that its
    // exit status is settled before it is read.
    Salida Ejecuta(const QStringList& args) {
        QProcess p;
        p.start(QStringLiteral(PROGRAMA_CLI), args);
        if (!p.waitForFinished(300000)) {
            ADD_FAILURE() << "conchwright-cli did not finish";
            p.kill();
            p.waitForFinished();
        }
        return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
                p.readAllStandardError().toStdString()};
    }
    QString Ruta(const char* nombre) const { return carpeta_.filePath(nombre); }
    // gtest builds a new fixture for each test, so each test has an empty folder of its own,
    // removed with its files when the fixture goes. Runs within one test do share it and may
    // overwrite each other's files.
    QTemporaryDir carpeta_;
};

// The box is half open: its left and top edges belong to it, its right and bottom edges don't. A
// box at x 10 that is 100 wide holds pixels 10 to 109, so two boxes side by side don't both claim
// a pixel.
bool Dentro(const Caja& c, int x, int y) {
    return x >= c.x && x < c.x + c.ancho && y >= c.y && y < c.y + c.alto;
}

TEST_F(Dibujos, ASheetHasACellForEveryPairAndItsLabelsOutsideThem) {
    // The title leaves out the two parameters on the axes, as they differ from cell to cell: with
    // W across and T down it lists D, S and the rest. Its text must follow the program's own
    // title, because its drawn width enters the layout computed below.
    const struct {
        const char* nombre;
        const char* args; // split at the blanks
        int nx, ny, celda;
        QRgb fondo;
        const char* titulo; // the values the cells share
    } casos[] = {
        {"W log across, T down, wire", "--across W 1 1000 4 --log W --down T 0 4 3 --cell 100", 4,
         3, 100, qRgb(0, 0, 0),
         "D 0.001   S 1   revolutions 1   resolution 15   rings 18   orientation 0 0 0"},
        {"one row of revolutions, shaded on white",
         "--down D 0.2 0.2 1 --across revolutions 1 3 3 --style shaded --background white "
         "--cell 64 --orientation 60 0 0",
         3, 1, 64, qRgb(255, 255, 255),
         "W 1   T 0   S 1   resolution 15   rings 18   orientation 60 0 0"},
        {"a column of rings, default cell", "--across S 1 1 1 --down rings 6 30 2", 1, 2, 200,
         qRgb(0, 0, 0), "D 0.001   W 1   T 0   revolutions 1   resolution 15   orientation 0 0 0"},
    };
    for (const auto& c : casos) {
        // The cases write to the same path one after another. Cutting the arguments at single
        // blanks works because no value in the table contains one, and a doubled blank would pass
        // an empty argument.
        const Salida s = Ejecuta(QStringList{"sheet", "-o", Ruta("hoja.png")} +
                                 QString::fromUtf8(c.args).split(u' '));
        ASSERT_EQ(s.codigo, 0) << c.nombre << ": " << s.error;
        QImage img(Ruta("hoja.png"), "PNG");
        ASSERT_FALSE(img.isNull()) << c.nombre;
        // RGB32 reads back every pixel with alpha 255, as qRgb builds its colours, so the
        // comparisons with the background below are exact.
        img = img.convertToFormat(QImage::Format_RGB32);

        // The boxes depend on the counts, the cell and the title's width alone.
        EjeHoja x{"x", std::vector<std::string>(std::size_t(c.nx), "v")};
        EjeHoja y{"y", std::vector<std::string>(std::size_t(c.ny), "v")};
        // The test calls the layout function itself instead of keeping coordinates, with "v"
        // standing in for each axis value. The two size checks that follow must stop the test on a
        // mismatch, as the loops after them read pixels at positions taken from this layout.
        const DisposicionHoja h =
            DisponHoja(x, y, c.titulo, c.celda, AnchoTexto(c.titulo, LetraTitulo));
        ASSERT_EQ(img.width(), h.ancho) << c.nombre;
        ASSERT_EQ(img.height(), h.alto) << c.nombre;

        // Every cell holds a shell: many pixels inside its border.
        for (std::size_t k = 0; k < h.celdas.size(); ++k) {
            const Caja& z = h.celdas[k];
            int dibujados = 0;
            // Two pixels are left out along each side so that the cell's border isn't counted as
            // part of the shell.
            for (int py = int(z.y) + 2; py < int(z.y + z.alto) - 2; ++py)
                for (int px = int(z.x) + 2; px < int(z.x + z.ancho) - 2; ++px)
                    dibujados += img.pixel(px, py) != c.fondo;
            // A twentieth of the cell's area must differ from the background: more than 500 pixels
            // for a cell of 100, 204 for one of 64 (4096 / 20, rounded down) and 2000 for one of
            // 200.
            EXPECT_GT(dibujados, c.celda * c.celda / 20) << c.nombre << ", cell " << k;
        }
        // Outside the cells only the labels draw, each inside its own box.
        std::vector<int> tinta(h.rotulos.size(), 0);
        // Counts pixels that differ from the background yet lie in no cell and no label box. Even
        // the faintest smoothed edge of a letter counts, so the boxes must hold the letters
        // completely.
        int sueltos = 0;
        for (int py = 0; py < img.height(); ++py)
            for (int px = 0; px < img.width(); ++px) {
                if (img.pixel(px, py) == c.fondo) continue;
                bool enCelda = false;
                for (const Caja& z : h.celdas)
                    enCelda = enCelda || Dentro(z, px, py);
                if (enCelda) continue;
                bool enRotulo = false;
                for (std::size_t r = 0; r < h.rotulos.size(); ++r)
                    if (Dentro(h.rotulos[r].caja, px, py)) {
                        // The loop goes on after a hit, so a pixel shared by two overlapping boxes
                        // would count for both labels.
                        ++tinta[r];
                        enRotulo = true;
                    }
                sueltos += !enRotulo;
            }
        EXPECT_EQ(sueltos, 0) << c.nombre << ": ink outside every cell and label";
        for (std::size_t r = 0; r < tinta.size(); ++r)
            EXPECT_GT(tinta[r], 5) << c.nombre << ": label " << r << " is empty";
    }
}

// WCAG's relative luminance of an sRGB colour.
double Luminancia(QRgb c) {
    // Undoes the sRGB encoding of one channel, which is linear near black and a power curve above.
    // Value 10 gives 0.0392, below the threshold, so it is divided by 12.92 to about 0.0030; 11
    // gives 0.0431 and takes the curve.
    const auto lineal = [](int v) {
        const double s = v / 255.0;
        return s <= 0.04045 ? s / 12.92 : std::pow((s + 0.055) / 1.055, 2.4);
    };
    // The weights add up to 1, so white comes out as 1 and black as 0. The contrast checks in the
    // label test count on those two ends.
    return 0.2126 * lineal(qRed(c)) + 0.7152 * lineal(qGreen(c)) + 0.0722 * lineal(qBlue(c));
}

// The labels' colour: on no background a grey that reads on a white page and
// on a black slide (WCAG's 4.5 : 1 against both), else what --label-color
// says. Read where the title's letters are solid: opaque pixels of its box.
TEST_F(Dibujos, LabelsReadOnAnyPageOrTakeTheirColour) {
    const struct {
        const char* nombre;
        QStringList args;
        std::optional<QRgb> color; // empty: any that reads on white and black
    } casos[] = {
        {"no background", {"--background", "none"}, std::nullopt},
        {"no background, white labels",
         {"--background", "none", "--label-color", "white"},
         qRgb(255, 255, 255)},
        {"on white, red labels",
         {"--background", "white", "--label-color", "#ff0000"},
         qRgb(255, 0, 0)},
        {"wire, on black, by name",
         {"--style", "wire", "--label-color", "gold"},
         qRgb(255, 215, 0)},
    };
    // T and S are the axes in this test, so neither appears among the shared values. As above, the
    // text matters through its width, which places the box that is searched for ink.
    const char* titulo =
        "D 0.001   W 1   revolutions 1   resolution 15   rings 18   orientation 0 0 0";
    for (const auto& c : casos) {
        QStringList args = QString("sheet --across T 0 1 2 --down S 1 1 1 --cell 64").split(u' ');
        args += QStringList{"-o", Ruta("r.png")};
        // Shaded is the style for every case but the one that names its own, so the option isn't
        // passed twice.
        if (!c.args.contains("--style")) args += QStringList{"--style", "shaded"};
        const Salida s = Ejecuta(args + c.args);
        ASSERT_EQ(s.codigo, 0) << c.nombre << ": " << s.error;
        const QImage img = QImage(Ruta("r.png"), "PNG").convertToFormat(QImage::Format_ARGB32);
        // Two columns and one row, matching the counts given to --across and --down. The first
        // label of the layout is taken as the title, so this test depends on DisponHoja putting
        // the title first.
        EjeHoja x{"x", {"v", "v"}}, y{"y", {"v"}};
        const Caja t =
            DisponHoja(x, y, titulo, 64, AnchoTexto(titulo, LetraTitulo)).rotulos[0].caja;
        std::map<QRgb, int> tintas;
        for (int py = int(t.y); py < int(t.y + t.alto); ++py)
            for (int px = int(t.x); px < int(t.x + t.ancho); ++px) {
                const QRgb p = img.pixel(px, py);
                // Chooses how to recognise the background from the case's own arguments. "none"
                // has to be tested first: the second case also contains "white", but there it is
                // the colour of the labels, and its background is known by zero alpha.
                const bool fondo = c.args.contains("none") ? qAlpha(p) == 0
                                   : c.args.contains("white") && !c.args.contains("none")
                                       ? p == qRgb(255, 255, 255)
                                       : p == qRgb(0, 0, 0);
                // Half-transparent letter edges are dropped here. On an opaque background the
                // blended edge pixels still have alpha 255 and are counted, but the solid colour
                // is expected to outnumber each blend. The mask removes the alpha, which is put
                // back when the winner is picked.
                if (!fondo && qAlpha(p) == 255) ++tintas[p & 0xFFFFFF];
            }
        // Must end the test on an empty map, since the search for the largest count below would
        // otherwise dereference its end iterator.
        ASSERT_FALSE(tintas.empty()) << c.nombre;
        // The solid ink: the commonest colour of the letters.
        const QRgb tinta =
            0xFF000000 | std::max_element(tintas.begin(), tintas.end(), [](auto& a, auto& b) {
                             // Compares how often each colour occurs, not the colours themselves.
                             // On a tie the lowest colour value wins, as the map is sorted by
                             // colour and max_element keeps the first of equals.
                             return a.second < b.second;
                         })->first;
        if (c.color) {
            EXPECT_EQ(tinta, *c.color) << c.nombre;
            continue;
        }
        // Contrast is the lighter luminance plus 0.05 over the darker plus 0.05. Both limits
        // together leave only luminances from 0.175 to about 0.183, so among pure greys just 117
        // (about 0.178) and 118 (about 0.181) pass.
        const double l = Luminancia(tinta);
        EXPECT_GE(1.05 / (l + 0.05), 4.5) << c.nombre << ": against white";
        EXPECT_GE((l + 0.05) / 0.05, 4.5) << c.nombre << ": against black";
    }
}

TEST_F(Dibujos, ASheetAsSvgHoldsItsLabelsAsText) {
    // Four logarithmic steps from 1 to 1000 fall on 1, 10, 100 and 1000, and two steps from 0 to 4
    // on the ends. These are the value labels looked for below.
    const Salida s = Ejecuta({"sheet", "--across", "W", "1", "1000", "4", "--log", "W", "--down",
                              "T", "0", "4", "2", "-o", Ruta("hoja.svg")});
    ASSERT_EQ(s.codigo, 0) << s.error;
    QFile f(Ruta("hoja.svg"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    QStringList textos;
    QString familia;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"text") {
            // The font must be read before the text: readElementText moves the reader on to the
            // closing tag, where the attributes are no longer available. After the loop this holds
            // the font of the last text element.
            familia = xml.attributes().value("font-family").toString();
            textos << xml.readElementText().trimmed();
        }
    }
    // The loop also ends at a parse error, so without this check a broken file would pass as a
    // short one.
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    for (const char* t : {"W (log)", "T", "1", "10", "100", "1000", "0", "4"})
        EXPECT_TRUE(textos.contains(QString::fromUtf8(t))) << t;
    EXPECT_TRUE(familia.contains(QLatin1String("DejaVu Sans"))) << familia.toStdString();
}

TEST_F(Dibujos, ABadCellStopsTheSheetAndNamesItsValues) {
    // Puts a file with known content where the sheet would go, to show that a refused run leaves
    // it untouched. It is closed before the first run so that the bytes have reached the disk.
    QFile antes(Ruta("hoja.png"));
    ASSERT_TRUE(antes.open(QIODevice::WriteOnly));
    antes.write("earlier");
    antes.close();
    // The steps decide which cell is refused. Revolutions run 1, 4, 7, 10, and with 200 rings 7
    // still passes at 1400, so only the last cell exceeds 1500. T runs 0, 4, 8, 12, and the cell
    // named is the one with the first W. W runs 100, 1000, 10000, 100000, where 10000 is still
    // within the range.
    const struct {
        const char* nombre;
        QStringList args;
        const char* dice;
    } casos[] = {
        {"too many rings in the last cell",
         {"--across", "revolutions", "1", "10", "4", "--down", "rings", "100", "200", "2"},
         "conchwright-cli: cell revolutions 10, rings 200: 10 revolutions × 200 rings per "
         "revolution = 2000 "
         "rings, more than the limit of 1500\n"},
        {"a value outside its range",
         {"--across", "T", "0", "12", "4", "--down", "W", "1", "3", "2"},
         "conchwright-cli: cell T 12, W 1: 12 is outside T's range 0..10\n"},
        {"a log step outside the range",
         {"--across", "W", "100", "100000", "4", "--log", "W", "--down", "T", "0", "1", "1"},
         "conchwright-cli: cell W 100000, T 0: 100000 is outside W's range 1..10000\n"},
    };
    for (const auto& c : casos) {
        const Salida s = Ejecuta(QStringList{"sheet", "-o", Ruta("hoja.png")} + c.args);
        EXPECT_EQ(s.codigo, 1) << c.nombre;
        // Compares the whole of standard error, so an extra warning or a second refused cell in
        // the output would fail too.
        EXPECT_EQ(s.error, c.dice) << c.nombre;
        QFile f(Ruta("hoja.png"));
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll(), QByteArray("earlier")) << c.nombre << ": no file written";
    }
}

TEST_F(Dibujos, ASheetIsTheSameFromAnyNumberOfThreads) {
    const struct {
        const char* nombre;
        QStringList args;
    } casos[] = {
        {"shaded, transparent, with occlusion",
         {"--across", "W", "1", "1000", "5", "--log", "W", "--down", "T", "0", "4", "3", "--cell",
          "64", "--style", "shaded", "--background", "none", "--ao"}},
        {"wire",
         {"--across", "D", "0", "1", "3", "--down", "S", "0.5", "1.5", "2", "--cell", "100"}},
        {"one cell, more threads than cells",
         {"--across", "W", "2", "2", "1", "--down", "T", "1", "1", "1", "--cell", "120", "--style",
          "shaded", "--background", "white"}},
    };
    for (const auto& c : casos) {
        // Keeps the file written with one thread, the first in the list, as the reference for the
        // runs with 2 and 7. Bytes are compared rather than pixels, so the PNG encoding has to
        // agree as well.
        QByteArray uno;
        for (const char* hilos : {"1", "2", "7"}) {
            const Salida s =
                Ejecuta(QStringList{"sheet", "-o", Ruta("hoja.png"), "--jobs", hilos} + c.args);
            ASSERT_EQ(s.codigo, 0) << c.nombre << ": " << s.error;
            QFile f(Ruta("hoja.png"));
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            const QByteArray bytes = f.readAll();
            // Decoding first makes sure that the reference is a real picture, and so not empty.
            // The first round then compares the reference with itself, and the later rounds
            // compare against it.
            ASSERT_FALSE(QImage::fromData(bytes, "PNG").isNull()) << c.nombre;
            if (uno.isEmpty()) uno = bytes;
            EXPECT_TRUE(bytes == uno) << c.nombre << ": " << hilos << " threads";
        }
    }
}

TEST_F(Dibujos, TheRingLimitWeighsEachCellNotTheFile) {
    // The file's 10 revolutions with --rings 360 would be 3600 rings, but the
    // axis replaces the revolutions: no cell has more than 4 x 360 = 1440.
    QFile vel(Ruta("diez.vel"));
    ASSERT_TRUE(vel.open(QIODevice::WriteOnly));
    vel.write("0.001\n1\n0\n1\n10\n15\n2.4\n");
    // Closed before the run, since the program opens the file by its path and must find all seven
    // lines. The fifth line is the number of revolutions that the axis replaces.
    vel.close();
    const Salida s =
        Ejecuta({"sheet", Ruta("diez.vel"), "--rings", "360", "--across", "revolutions", "1", "4",
                 "2", "--down", "T", "0", "1", "2", "--cell", "64", "-o", Ruta("hoja.png")});
    EXPECT_EQ(s.codigo, 0) << s.error;
    EXPECT_FALSE(QImage(Ruta("hoja.png"), "PNG").isNull());
}

TEST_F(Dibujos, ShadedRendersInBothFormats) {
    const Salida png = Ejecuta({"render", "--style", "shaded", "--orientation", "30", "0", "0",
                                "--size", "200", "-o", Ruta("a.png")});
    ASSERT_EQ(png.codigo, 0) << png.error;
    const QImage img(Ruta("a.png"), "PNG");
    ASSERT_EQ(img.size(), QSize(200, 200));
    EXPECT_EQ(img.pixel(0, 0), qRgb(0, 0, 0));
    // Column 100 is the middle of the 200 pixel picture and row 60 lies above its centre, so
    // together with the black corner this shows that something was drawn and the background was
    // left alone.
    EXPECT_NE(img.pixel(100, 60), qRgb(0, 0, 0)) << "the top of the ring";

    const Salida svg =
        Ejecuta({"render", "--style", "shaded", "--color", "#ff8000", "-o", Ruta("a.svg")});
    ASSERT_EQ(svg.codigo, 0) << svg.error;
    QFile f(Ruta("a.svg"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QXmlStreamReader xml(&f);
    int poligonos = 0;
    QList<QImage> imagenes;
    while (!xml.atEnd()) {
        xml.readNext();
        if (!xml.isStartElement()) continue;
        if (xml.name() == u"path" || xml.name() == u"polygon") ++poligonos;
        if (xml.name() == u"image") {
            // The picture is embedded as a data URI, and what follows its first comma is base64.
            // The attribute is looked up by its qualified name, prefix included. QImage works out
            // the format from the decoded bytes.
            const QString dato = xml.attributes().value("xlink:href").toString();
            const qsizetype coma = dato.indexOf(',');
            imagenes.append(
                QImage::fromData(QByteArray::fromBase64(dato.mid(coma + 1).toLatin1())));
        }
    }
    EXPECT_FALSE(xml.hasError());
    // The shell is one picture at its own pixel size, the same as the PNG's.
    EXPECT_EQ(poligonos, 0);
    ASSERT_EQ(imagenes.size(), 1);
    const Salida mismo =
        Ejecuta({"render", "--style", "shaded", "--color", "#ff8000", "-o", Ruta("c.png")});
    ASSERT_EQ(mismo.codigo, 0) << mismo.error;
    const QImage c(Ruta("c.png"), "PNG");
    ASSERT_EQ(imagenes[0].size(), c.size());
    // Both sides are brought to one format first, since QImage treats pictures of different
    // formats as unequal whatever they show.
    EXPECT_EQ(imagenes[0].convertToFormat(QImage::Format_RGB32),
              c.convertToFormat(QImage::Format_RGB32));

    // The shaded style doesn't accept --axis. That is a usage error with code 2, unlike the code 1
    // of a shell or cell that can't be drawn. The file name is used nowhere else in the test, so
    // its absence proves that nothing was written.
    const Salida uso = Ejecuta({"render", "--style", "shaded", "--axis", "-o", Ruta("b.png")});
    EXPECT_EQ(uso.codigo, 2);
    EXPECT_FALSE(QFile::exists(Ruta("b.png")));
}

// The box of the pixels that are not wholly transparent.
QRect Cubierta(const QImage& img) {
    // Starts as a null rectangle, and uniting that with a first pixel gives just the pixel. A
    // wholly transparent picture therefore returns an empty box, which the sheet test below checks
    // for.
    QRect caja;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (qAlpha(img.pixel(x, y)) != 0) caja |= QRect(x, y, 1, 1);
    return caja;
}

TEST_F(Dibujos, ShadedIsCentredWithinItsMarginAndMayBeTransparent) {
    // The margin is the expected distance in pixels for a picture of 400: 3% is 12 and 10% is 40,
    // while a plain number is taken as pixels.
    const struct {
        const char* nombre;
        QStringList args;
        int margen;
    } casos[] = {
        {"the default, 3% of 400", {"--orientation", "30", "0", "0"}, 12},
        {"in pixels", {"--orientation", "30", "0", "0", "--margin", "40"}, 40},
        {"in percent, on a spire",
         {"--orientation", "30", "0", "0", "-W", "2", "-T", "3", "--revolutions", "4", "--margin",
          "10%"},
         40},
        // Seen along the axis, the ear-shell's last whorl lies far to one side of it.
        {"the ear-shell from the apex",
         {"-W", "1000", "-T", "0.3", "--revolutions", "2", "--view", "apical"},
         12},
        {"the ear-shell from below",
         {"-W", "1000", "-T", "0.3", "--revolutions", "2", "--view", "umbilical"},
         12},
    };
    for (const auto& c : casos) {
        const Salida s = Ejecuta(QStringList{"render", "--style", "shaded", "--size", "400",
                                             "--background", "none", "-o", Ruta("m.png")} +
                                 c.args);
        ASSERT_EQ(s.codigo, 0) << s.error;
        const QImage img(Ruta("m.png"), "PNG");
        ASSERT_TRUE(img.hasAlphaChannel()) << c.nombre;
        EXPECT_EQ(qAlpha(img.pixel(0, 0)), 0) << c.nombre;
        const QRect b = Cubierta(img);
        // QRect's right and bottom are the last pixels inside the box, hence 399 and not 400. A
        // shell covering columns 12 to 387 has 12 free pixels on either side.
        const int izquierda = b.left(), derecha = 399 - b.right();
        const int arriba = b.top(), abajo = 399 - b.bottom();
        EXPECT_LE(std::abs(izquierda - derecha), 1) << c.nombre;
        EXPECT_LE(std::abs(arriba - abajo), 1) << c.nombre;
        // Only the longer extent of the shell reaches the margin, and the shorter one leaves more
        // room, so the smaller of the two distances is compared. One pixel is allowed for
        // rounding.
        EXPECT_NEAR(std::min(izquierda, arriba), c.margen, 1) << c.nombre;
    }
}

// A sheet's cells seen along the axis: each shell centred in its cell within
// the 3% margin, the high-W ones too, whose last whorl stands far off the axis.
TEST_F(Dibujos, ASheetAlongTheAxisCentresEveryCell) {
    const Salida s = Ejecuta(QString("sheet --across W 1 1000 3 --log W --down T 0.3 0.3 1 "
                                     "--view apical --style shaded --background none --cell 200")
                                 .split(u' ') +
                             QStringList{"-o", Ruta("eje.png")});
    ASSERT_EQ(s.codigo, 0) << s.error;
    const QImage img(Ruta("eje.png"), "PNG");
    // With --view given, the title ends in the view's name where other sheets show the
    // orientation. T is on an axis even with a single value, so it is left out here too.
    const char* titulo = "D 0.001   S 1   revolutions 1   resolution 15   rings 18   view apical";
    EjeHoja x{"x", {"v", "v", "v"}}, y{"y", {"v"}};
    const DisposicionHoja h = DisponHoja(x, y, titulo, 200, AnchoTexto(titulo, LetraTitulo));
    ASSERT_EQ(img.size(), QSize(h.ancho, h.alto));
    for (std::size_t k = 0; k < h.celdas.size(); ++k) {
        const Caja& c = h.celdas[k];
        // Inside the cell's border, which is drawn on its outermost pixels.
        const QRect b = Cubierta(img.copy(int(c.x) + 1, int(c.y) + 1, 198, 198));
        ASSERT_FALSE(b.isEmpty()) << "cell " << k;
        // The copy starts one pixel inside the cell, so its coordinates are one short of the
        // cell's. A shell on cell columns 6 to 193 is found at 5 to 192, giving 5 + 1 = 6 and 198
        // - 192 = 6, the 3% of 200 expected below.
        const int izquierda = b.left() + 1, derecha = 198 - b.right();
        const int arriba = b.top() + 1, abajo = 198 - b.bottom();
        EXPECT_LE(std::abs(izquierda - derecha), 1) << "cell " << k;
        EXPECT_LE(std::abs(arriba - abajo), 1) << "cell " << k;
        EXPECT_NEAR(std::min(izquierda, arriba), 6, 1) << "cell " << k;
    }
}

// A flat generating curve (S 0) makes the tube a flat ribbon, which the
// start-up view sees edge-on: a picture of nothing but the background is
// refused in one line, and no file is left; turned, the ribbon draws.
TEST_F(Dibujos, AShellThatCoversNoPixelIsRefused) {
    // Both runs use this same output path. The check that no file exists has to come before the
    // second run, which does write it.
    const QStringList base = {"render", "--style", "shaded",        "-S", "0", "--size",
                              "100",    "-o",      Ruta("nada.png")};
    const Salida s = Ejecuta(base);
    EXPECT_EQ(s.codigo, 1);
    EXPECT_EQ(s.error, "conchwright-cli: the shaded picture would be empty: the shell's surface "
                       "covers no pixel (its tube shrinks to a curve, or it is seen edge-on)\n");
    EXPECT_FALSE(QFile::exists(Ruta("nada.png")));
    const Salida t = Ejecuta(base + QStringList{"--orientation", "30", "0", "0"});
    EXPECT_EQ(t.codigo, 0) << t.error;
    EXPECT_TRUE(QFile::exists(Ruta("nada.png")));
}

// Where the lights sum past the full colour, the highlight keeps its shape:
// no pixel wholly on the shell shows the shell's colour at full strength in
// any channel, for the shells that catch the key light most squarely.
TEST_F(Dibujos, HighlightsAreRolledOffNotClipped) {
    // Each colour is given twice, as the text passed to the program and as the channel values that
    // the pixels are measured against. The two must be changed together.
    const struct {
        const char* color;
        int rgb[3];
    } colores[] = {{"ivory", {255, 255, 240}}, {"#c08040", {0xC0, 0x80, 0x40}}};
    for (const char* concha : {"snail", "whelk", "nautilus"})
        for (const auto& c : colores) {
            const QString entrada = QStringLiteral(CARPETA_EJEMPLOS "/%1.vel").arg(concha);
            const Salida s =
                Ejecuta({"render", entrada, "--style", "shaded", "--size", "300", "--color",
                         c.color, "--background", "none", "-o", Ruta("h.png")});
            ASSERT_EQ(s.codigo, 0) << s.error;
            const QImage img = QImage(Ruta("h.png"), "PNG").convertToFormat(QImage::Format_ARGB32);
            int cubiertos = 0, llenos = 0, brillo = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const QRgb p = img.pixel(x, y);
                    // Pixels on the outline are partly transparent and not wholly shell, so they
                    // are left out of all three figures.
                    if (qAlpha(p) != 255) continue;
                    ++cubiertos;
                    const int v[3] = {qRed(p), qGreen(p), qBlue(p)};
                    // Only red is followed for brightness. It must end above 90% of the shell's
                    // red: over 229.5 for ivory and over 172.8 for #c08040, where the check on
                    // full channels also keeps it at 191 or less.
                    brillo = std::max(brillo, v[0]);
                    llenos += v[0] >= c.rgb[0] || v[1] >= c.rgb[1] || v[2] >= c.rgb[2];
                }
            // Guards the next check: with few or no pixels covered, finding none at full strength
            // would prove nothing. The picture has 90000 pixels.
            ASSERT_GT(cubiertos, 10000) << concha << " in " << c.color;
            EXPECT_EQ(llenos, 0) << concha << " in " << c.color << ": of " << cubiertos;
            // Still bright: the roll-off starts high.
            EXPECT_GT(brillo, 0.9 * c.rgb[0]) << concha << " in " << c.color;
        }
}

// The mean difference of two pictures' colour channels, out of 255, over
// blocks of 4 x 4 pixels: the other programs smooth a line's edges their own
// way, which the blocks average out.
double Diferencia(const QImage& a, const QImage& b) {
    const QImage p = a.convertToFormat(QImage::Format_RGB32);
    const QImage q = b.convertToFormat(QImage::Format_RGB32);
    double suma = 0;
    int bloques = 0;
    for (int y = 0; y + 4 <= p.height(); y += 4)
        for (int x = 0; x + 4 <= p.width(); x += 4) {
            int d[3] = {0, 0, 0};
            for (int j = 0; j < 4; ++j)
                for (int i = 0; i < 4; ++i) {
                    const QRgb u = p.pixel(x + i, y + j), v = q.pixel(x + i, y + j);
                    // The differences keep their sign while a block is added up, so a pixel that
                    // is lighter in one picture cancels a neighbour that is darker by as much.
                    // Absolute values are taken only of the block's totals.
                    d[0] += qRed(u) - qRed(v), d[1] += qGreen(u) - qGreen(v);
                    d[2] += qBlue(u) - qBlue(v);
                }
            // 48 is 16 pixels times 3 channels. A white block against a black one gives 3 x 4080 =
            // 12240, and 12240 / 48 = 255, the largest value possible.
            suma += (std::abs(d[0]) + std::abs(d[1]) + std::abs(d[2])) / 48.0;
            ++bloques;
        }
    return suma / bloques;
}

// Drawn by other programs: pdftoppm for the PDF, rsvg-convert for the SVG,
// each at 96 dots per inch, against the PNG of the same command.
TEST_F(Dibujos, PdfAndSvgOpenElsewhereAndLookLikeThePng) {
    const struct {
        const char* nombre;
        QStringList args;
    } casos[] = {
        {"shaded shell", {"render", "--style", "shaded", "--orientation", "330", "0", "0"}},
        {"wire shell", {"render", "--orientation", "30", "0", "0"}},
        {"shaded sheet",
         {"sheet", "--across", "W", "1", "100", "3", "--log", "W", "--down", "T", "0", "2", "2",
          "--style", "shaded", "--cell", "100", "--background", "white"}},
    };
    for (const auto& c : casos) {
        const Salida png = Ejecuta(c.args + QStringList{"-o", Ruta("v.png")});
        ASSERT_EQ(png.codigo, 0) << png.error;
        const QImage esperada(Ruta("v.png"), "PNG");
        for (const char* formato : {"pdf", "svg"}) {
            const QString salida = Ruta(formato == std::string("pdf") ? "v.pdf" : "v.svg");
            const Salida s = Ejecuta(c.args + QStringList{"-o", salida});
            ASSERT_EQ(s.codigo, 0) << c.nombre << ": " << s.error;
            QProcess p;
            // pdftoppm takes the name without an extension and adds .png itself, while
            // rsvg-convert takes the full name. Both therefore write vista.png, replacing the
            // picture of the round before.
            if (formato == std::string("pdf"))
                // A page holds whole points: at 96 dpi it may round to a pixel more.
                p.start("pdftoppm", {"-scale-to-x", QString::number(esperada.width()),
                                     "-scale-to-y", QString::number(esperada.height()), "-png",
                                     "-singlefile", salida, Ruta("vista")});
            else
                p.start("rsvg-convert", {"-o", Ruta("vista.png"), salida});
            // Also false when the program can't be started, so the test fails, rather than being
            // skipped, on a machine without these tools.
            ASSERT_TRUE(p.waitForFinished(120000)) << formato;
            ASSERT_EQ(p.exitCode(), 0) << formato << ": " << p.readAllStandardError().toStdString();
            const QImage vista(Ruta("vista.png"), "PNG");
            // Must stop the test on a mismatch, since Diferencia reads both pictures with the
            // coordinates of the PNG.
            ASSERT_EQ(vista.size(), esperada.size()) << c.nombre << ", " << formato;
            EXPECT_LT(Diferencia(vista, esperada), 2.0) << c.nombre << ", " << formato;
        }
    }
}

// The largest shaded sheet as an SVG: small, every shell one image, and
// rsvg-convert (which refuses more than a million elements) draws it whole.
TEST_F(Dibujos, ATwelveByTwelveShadedSheetIsASmallSvg) {
    const Salida s = Ejecuta({"sheet", "--across", "W", "1", "1000", "12", "--log", "W", "--down",
                              "T", "0", "4", "12", "--style", "shaded", "-o", Ruta("g.svg")});
    ASSERT_EQ(s.codigo, 0) << s.error;
    QFile f(Ruta("g.svg"));
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_LT(f.size(), 10'000'000);
    QXmlStreamReader xml(&f);
    int imagenes = 0, textos = 0;
    while (!xml.atEnd()) {
        xml.readNext();
        if (xml.isStartElement() && xml.name() == u"image") ++imagenes;
        if (xml.isStartElement() && xml.name() == u"text") ++textos;
    }
    EXPECT_FALSE(xml.hasError());
    // One image for each of the 12 x 12 cells, so no shell is split into several pictures or drawn
    // as shapes alone.
    EXPECT_EQ(imagenes, 144);
    EXPECT_GE(textos, 1 + 2 + 24) << "the title, the axis names, a label per value";
    QProcess p;
    p.start("rsvg-convert", {"-o", Ruta("g.png"), Ruta("g.svg")});
    ASSERT_TRUE(p.waitForFinished(120000));
    ASSERT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    const QImage png(Ruta("g.png"), "PNG");
    EXPECT_FALSE(png.isNull());
    // The cells alone take 12 x 200 = 2400 pixels at the default cell size. The row labels need
    // room beside them, so a picture drawn whole has to be wider.
    EXPECT_GT(png.width(), 12 * 200);
}

} // namespace
