// ---------------------------------------------------------------------------
// The picture and package files as other readers see them. SOURCE_DATE_EPOCH:
// the PDF pictures and sheet and the 3MF package dated by it, the same bytes
// from run to run (and, for the ZIP entries, from time zone to time zone); a
// value that is no time refused in one line. Pictures embedded in an SVG or
// a PDF at their own pixels, smoothed when enlarged, and --dpi the PDF's
// page size, as poppler's pdfimages and pdfinfo read them.
// ---------------------------------------------------------------------------
#include <QByteArray>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <thread>

namespace {

struct Corrida {
    int codigo;
    QByteArray bytes, error;
};

// The program run in its own folder, writing `nombre` there; `hecho`, when
// given, reads the file there before the folder goes.
Corrida Corre(const QStringList& args, const QString& nombre, const QString& fecha,
              const QString& zona, const std::function<void(const QString&)>& hecho = {}) {
    QTemporaryDir carpeta;
    QProcessEnvironment entorno = QProcessEnvironment::systemEnvironment();
    if (!fecha.isEmpty()) entorno.insert("SOURCE_DATE_EPOCH", fecha);
    entorno.insert("TZ", zona);
    entorno.insert("QT_QPA_PLATFORM", "offscreen");
    QProcess p;
    p.setProcessEnvironment(entorno);
    p.start(QStringLiteral(PROGRAMA_CLI), args + QStringList{"-o", carpeta.filePath(nombre)});
    if (!p.waitForFinished(300000)) p.kill(), p.waitForFinished();
    if (hecho) hecho(carpeta.filePath(nombre));
    QFile f(carpeta.filePath(nombre));
    return {p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1,
            f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray(), p.readAllStandardError()};
}

std::uint16_t U16(const QByteArray& b, qsizetype i) {
    return std::uint16_t(std::uint8_t(b[i]) | std::uint8_t(b[i + 1]) << 8);
}

const struct Caso {
    const char* nombre;
    QStringList args;
    const char* archivo;
    const char* otraZona; // the second run's time zone
} Casos[] = {
    {"shaded PDF picture", {"render", "--style", "shaded", "--size", "200"}, "shell.pdf", "UTC"},
    {"wire PDF picture", {"render"}, "shell.pdf", "UTC"},
    {"PDF sheet",
     {"sheet", "--across", "W", "2", "3", "2", "--down", "T", "0", "1", "2", "--cell", "120"},
     "sheet.pdf",
     "UTC"},
    {"3MF package", {"export", "--solid", "--resolution", "8"}, "shell.3mf", "Asia/Kolkata"},
};

// 1700000000 s is 2023-11-14 22:13:20 UTC (19675 days and 80000 s).
TEST(SourceDateEpoch, DatesTheFileAndGivesTheSameBytesTwice) {
    std::vector<Corrida> primeras;
    for (const Caso& c : Casos)
        primeras.push_back(Corre(c.args, c.archivo, "1700000000", "UTC"));
    // A second later, where the clock would show.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    for (std::size_t k = 0; k < std::size(Casos); ++k) {
        const Caso& c = Casos[k];
        const Corrida& a = primeras[k];
        const Corrida b = Corre(c.args, c.archivo, "1700000000", c.otraZona);
        ASSERT_EQ(a.codigo, 0) << c.nombre << ": " << a.error.toStdString();
        ASSERT_EQ(b.codigo, 0) << c.nombre << ": " << b.error.toStdString();
        EXPECT_TRUE(a.bytes == b.bytes) << c.nombre;
        if (a.bytes.startsWith("%PDF")) {
            EXPECT_TRUE(a.bytes.contains("/CreationDate (D:20231114221320Z)")) << c.nombre;
            continue;
        }
        // Every local header: DOS time 22:13:20, date 2023-11-14.
        int cabeceras = 0;
        for (qsizetype i = a.bytes.indexOf("PK\x03\x04"); i >= 0;
             i = a.bytes.indexOf("PK\x03\x04", i + 4), ++cabeceras) {
            EXPECT_EQ(U16(a.bytes, i + 10), (22 << 11) | (13 << 5) | (20 / 2)) << c.nombre;
            EXPECT_EQ(U16(a.bytes, i + 12), ((2023 - 1980) << 9) | (11 << 5) | 14) << c.nombre;
        }
        EXPECT_EQ(cabeceras, 3) << c.nombre;
    }
}

TEST(SourceDateEpoch, AValueThatIsNoTimeIsOneLine) {
    for (const char* valor : {"yesterday", "-1", "1e9", "253402300800"})
        for (const Caso& c : Casos) {
            const Corrida r = Corre(c.args, c.archivo, valor, "UTC");
            EXPECT_EQ(r.codigo, 1) << c.nombre << ", " << valor;
            EXPECT_EQ(r.error.count('\n'), 1) << c.nombre << ", " << valor;
            EXPECT_TRUE(r.error.contains("SOURCE_DATE_EPOCH")) << c.nombre;
            EXPECT_TRUE(r.bytes.isEmpty()) << c.nombre << ", " << valor;
        }
}

// A tool's standard output, run on the file; the test fails when the tool
// is not there.
QString Herramienta(const QString& programa, const QStringList& args) {
    QProcess p;
    p.start(programa, args);
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0)
        ADD_FAILURE() << programa.toStdString() << " did not run (Debian's poppler-utils)";
    return QString::fromUtf8(p.readAllStandardOutput());
}

// pdfimages -list: per image its width, height, whether it is interpolated
// and its pixels to the inch; pdfinfo: the page's size in points.
struct LecturaPdf {
    QStringList imagenes; // "image 600x600 yes 300"
    QString pagina;       // "144 x 144 pts"
};

LecturaPdf LeePdf(const QString& ruta) {
    LecturaPdf l;
    const QStringList lineas = Herramienta("pdfimages", {"-list", ruta}).split('\n');
    for (const QString& linea : lineas.mid(2)) {
        const QStringList c = linea.simplified().split(' ');
        // page num type width height color comp bpc enc interp object ID x-ppi ...
        if (c.size() >= 13) l.imagenes << c[2] + " " + c[3] + "x" + c[4] + " " + c[9] + " " + c[12];
    }
    for (const QString& linea : Herramienta("pdfinfo", {ruta}).split('\n'))
        if (linea.startsWith("Page size:")) l.pagina = linea.mid(10).simplified();
    return l;
}

TEST(PdfYSvg, PicturesAtTheirOwnPixelsSmoothedAndDpiThePageSize) {
    const struct {
        const char* nombre;
        QStringList args;
        QStringList imagenes;
        QString pagina;
    } casos[] = {
        // 600 pixels at 96 to the inch are 6.25 inches, 450 points.
        {"at 96 dpi",
         {"render", "--style", "shaded", "--size", "600"},
         {"image 600x600 yes 96"},
         "450 x 450 pts"},
        // At 300, 2 inches: 144 points.
        {"at 300 dpi",
         {"render", "--style", "shaded", "--size", "600", "--dpi", "300"},
         {"image 600x600 yes 300"},
         "144 x 144 pts"},
        // A transparent picture's alpha is an image of its own (a soft mask).
        {"transparent",
         {"render", "--style", "shaded", "--size", "300", "--background", "none", "--dpi", "150"},
         {"image 300x300 yes 150", "smask 300x300 yes 150"},
         "144 x 144 pts"},
        // Two cells of 200 pixels and the labels: 72 dpi makes a point a pixel.
        {"sheet",
         {"sheet", "--style", "shaded", "--across", "W", "2", "3", "2", "--down", "T", "0", "1",
          "1", "--cell", "200", "--dpi", "72"},
         {"image 200x200 yes 72", "image 200x200 yes 72"},
         ""},
    };
    for (const auto& c : casos) {
        LecturaPdf l;
        const Corrida r =
            Corre(c.args, "p.pdf", "", "UTC", [&](const QString& ruta) { l = LeePdf(ruta); });
        ASSERT_EQ(r.codigo, 0) << c.nombre << ": " << r.error.toStdString();
        EXPECT_EQ(l.imagenes, c.imagenes)
            << c.nombre << ": " << l.imagenes.join(", ").toStdString();
        if (!c.pagina.isEmpty()) {
            EXPECT_EQ(l.pagina, c.pagina) << c.nombre;
        }
    }
    // An SVG's picture: its own pixels, to be drawn smooth.
    const Corrida svg = Corre({"render", "--style", "shaded", "--size", "300"}, "p.svg", "", "UTC");
    ASSERT_EQ(svg.codigo, 0) << svg.error.toStdString();
    const qsizetype k = svg.bytes.indexOf("<image ");
    ASSERT_GE(k, 0);
    const QByteArray imagen = svg.bytes.mid(k, svg.bytes.indexOf('>', k) - k);
    EXPECT_TRUE(imagen.contains("image-rendering=\"optimizeQuality\"")) << imagen.left(200).data();
    const qsizetype datos = imagen.indexOf("base64,");
    ASSERT_GE(datos, 0);
    const QImage png = QImage::fromData(
        QByteArray::fromBase64(imagen.mid(datos + 7, imagen.indexOf('"', datos) - datos - 7)));
    EXPECT_EQ(png.size(), QSize(300, 300));
}

} // namespace
