// ---------------------------------------------------------------------------
// CodificaPng and CodificaSvg: Qt's PNG writer and SVG generator into memory,
// so that a file is only written once the whole picture exists.
// ---------------------------------------------------------------------------
#include "codifica.h"

#include "hilos.h"

#include "png.h"
#include "rasteriza.h"

#include "fecha.h"

#include <QBuffer>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRgb>
#include <QSvgGenerator>

#include <algorithm>
#include <ctime>
#include <exception>
#include <memory>
#include <new>
#include <stdexcept>
#include <vector>

QImage ImagenQt(const ImagenRgba& imagen) {
    const QImage vista(imagen.pixeles.data(), imagen.ancho, imagen.alto, 4 * imagen.ancho,
                       QImage::Format_RGBA8888);
    return vista.copy();
}

void FilaArgb(const QImage& imagen, int y, QRgb* fila) {
    const int ancho = imagen.width();
    const uchar* s = imagen.constScanLine(y);
    const QRgb* p = reinterpret_cast<const QRgb*>(s);
    switch (imagen.format()) {
    case QImage::Format_RGB32:
        for (int x = 0; x < ancho; ++x)
            fila[x] = p[x] | 0xFF000000u;
        return;
    case QImage::Format_ARGB32:
        std::copy(p, p + ancho, fila);
        return;
    default: {
        QImage uno(s, ancho, 1, imagen.bytesPerLine(), imagen.format());
        if (imagen.colorCount() > 0) uno.setColorTable(imagen.colorTable());
        const QImage argb = uno.convertToFormat(QImage::Format_ARGB32);
        if (argb.isNull()) throw std::bad_alloc();
        const QRgb* q = reinterpret_cast<const QRgb*>(argb.constScanLine(0));
        std::copy(q, q + ancho, fila);
    }
    }
}

QByteArray CodificaPng(const QImage& imagen, int hilos) {
    if (imagen.isNull()) throw ErrorDibujo("the picture could not be encoded as PNG");
    ImagenRgba img;
    img.ancho = imagen.width(), img.alto = imagen.height();
    img.pixeles.resize(4 * std::size_t(img.ancho) * std::size_t(img.alto));
    EnParalelo(hilos, (img.alto + FilasBanda - 1) / FilasBanda, [&](int b) {
        std::vector<QRgb> fila(std::size_t(img.ancho));
        const int desde = b * FilasBanda, hasta = std::min(img.alto, desde + FilasBanda);
        for (int y = desde; y < hasta; ++y) {
            FilaArgb(imagen, y, fila.data());
            std::uint8_t* d = img.pixeles.data() + 4 * std::size_t(img.ancho) * std::size_t(y);
            for (const QRgb p : fila) {
                d[0] = std::uint8_t(qRed(p)), d[1] = std::uint8_t(qGreen(p));
                d[2] = std::uint8_t(qBlue(p)), d[3] = std::uint8_t(qAlpha(p));
                d += 4;
            }
        }
    });
    const std::string png = CodificaPngRapido(img, hilos);
    return QByteArray(png.data(), qsizetype(png.size()));
}

void PintaEn(QPaintDevice& d, const std::function<void(QPainter&)>& pinta, const char* error) {
    auto pintor = std::make_unique<QPainter>();
    if (!pintor->begin(&d)) throw ErrorDibujo(error);
    // Images keep every pixel where a device could compress them with loss (PDF).
    pintor->setRenderHint(QPainter::LosslessImageRendering, true);
    // An embedded picture enlarged by a viewer is smoothed, not blocky: SVG's
    // image-rendering and PDF's /Interpolate follow this hint.
    pintor->setRenderHint(QPainter::SmoothPixmapTransform, true);
    std::exception_ptr fallo;
    try {
        pinta(*pintor);
    } catch (...) {
        fallo = std::current_exception();
    }
    try {
        pintor->end();
    } catch (...) {
        // Out of memory, as a rule: the process is about to say so and end.
        (void)pintor.release();
        if (!fallo) fallo = std::current_exception();
    }
    if (fallo) std::rethrow_exception(fallo);
}

namespace {

// Qt dates the page now, in local time: "/CreationDate (D:YYYYMMDDHHmmSS"
// and then "Z)" or "+HH'mm')". SOURCE_DATE_EPOCH's date goes in its place,
// in UTC and in as many bytes, so that the cross-reference offsets hold.
void FijaFecha(QByteArray& pdf) {
    std::optional<std::time_t> fecha;
    try {
        fecha = FechaFijada();
    } catch (const std::invalid_argument& e) {
        throw ErrorDibujo(e.what());
    }
    if (!fecha) return;
    const QByteArray clave = "/CreationDate (D:";
    const qsizetype k = pdf.indexOf(clave);
    const qsizetype desde = k + clave.size(), fin = k < 0 ? -1 : pdf.indexOf(')', desde);
    if (k < 0 || fin < 0 || (fin - desde != 15 && fin - desde != 21))
        throw ErrorDibujo("the PDF picture has no creation date to fix");
    std::tm t{};
    gmtime_r(&*fecha, &t);
    char dia[16];
    std::strftime(dia, sizeof dia, "%Y%m%d%H%M%S", &t);
    pdf.replace(desde, fin - desde, QByteArray(dia) + (fin - desde == 15 ? "Z" : "+00'00'"));
}

// Qt's PDF writer has no way to ask a viewer to smooth an enlarged picture:
// each image's dictionary gets /Interpolate true, and the cross-reference
// table the offsets that this moves.
void Interpola(QByteArray& pdf) {
    const auto falla = [] { throw ErrorDibujo("the PDF picture has no cross-reference table"); };
    const qsizetype fin = pdf.lastIndexOf("startxref\n");
    if (fin < 0) falla();
    bool bien = false;
    const qsizetype xref = pdf.mid(fin + 10, 24).split('\n').value(0).trimmed().toLongLong(&bien);
    if (!bien || xref <= 0 || xref >= fin || !pdf.mid(xref).startsWith("xref\n0 ")) falla();
    const QByteArray imagen = "/Subtype /Image\n", suave = "/Interpolate true\n";
    std::vector<qsizetype> donde; // where each goes, in the bytes as Qt wrote them
    for (qsizetype k = pdf.indexOf(imagen); k >= 0 && k < xref; k = pdf.indexOf(imagen, k + 1))
        donde.push_back(k + imagen.size());
    if (donde.empty()) return;
    const auto Movido = [&](qsizetype o) {
        return o + suave.size() *
                       qsizetype(std::lower_bound(donde.begin(), donde.end(), o) - donde.begin());
    };
    // "xref\n0 N\n", then N entries of 20 bytes: "oooooooooo ggggg n \n".
    const qsizetype linea = pdf.indexOf('\n', xref + 5);
    const qsizetype n = pdf.mid(xref + 7, linea - xref - 7).trimmed().toLongLong(&bien);
    if (!bien || linea < 0 || linea + 1 + 20 * n > fin) falla();
    for (qsizetype e = 0; e < n; ++e) {
        const qsizetype k = linea + 1 + 20 * e;
        if (pdf.at(k + 17) != 'n') continue;
        const qsizetype o = pdf.mid(k, 10).toLongLong(&bien);
        if (!bien) falla();
        pdf.replace(k, 10, QByteArray::number(Movido(o)).rightJustified(10, '0'));
    }
    pdf.replace(fin + 10, pdf.indexOf('\n', fin + 10) - fin - 10, QByteArray::number(Movido(xref)));
    for (auto k = donde.rbegin(); k != donde.rend(); ++k)
        pdf.insert(*k, suave);
}

} // namespace

QByteArray CodificaSvg(QSize lado, const std::function<void(QPainter&)>& pinta) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QSvgGenerator svg;
    svg.setOutputDevice(&buffer);
    svg.setSize(lado);
    svg.setViewBox(QRect(QPoint(0, 0), lado));
    svg.setResolution(96); // so that a pixel of the PNG is a pixel of the SVG
    svg.setTitle("Conchwright");
    svg.setDescription("A shell drawn by Conchwright");
    PintaEn(svg, pinta, "the SVG picture could not be started");
    // The generator gives the page's size in millimetres, which readers round
    // to a pixel more or less; in pixels it is exact.
    const QByteArray mm = "width=\"" + QByteArray::number(lado.width() * 25.4 / 96, 'g', 6) +
                          "mm\" height=\"" + QByteArray::number(lado.height() * 25.4 / 96, 'g', 6) +
                          "mm\"";
    const qsizetype k = bytes.indexOf(mm);
    if (k < 0 || k > 512) throw ErrorDibujo("the SVG picture has no size");
    bytes.replace(k, mm.size(),
                  "width=\"" + QByteArray::number(lado.width()) + "\" height=\"" +
                      QByteArray::number(lado.height()) + "\"");
    return bytes;
}

QByteArray CodificaPdf(QSize lado, const std::function<void(QPainter&)>& pinta, int ppp) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setResolution(ppp);
    const double puntos = 72.0 / ppp; // a point is 1/72 inch
    pdf.setPageSize(QPageSize(QSizeF(lado.width() * puntos, lado.height() * puntos),
                              QPageSize::Point, QString(), QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setTitle("Conchwright");
    pdf.setCreator("Conchwright");
    PintaEn(pdf, pinta, "the PDF picture could not be started");
    FijaFecha(bytes);
    Interpola(bytes);
    return bytes;
}
