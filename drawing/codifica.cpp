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
#include <QSvgGenerator>

#include <algorithm>
#include <ctime>
#include <stdexcept>
#include <cstring>

QImage ImagenQt(const ImagenRgba& imagen) {
    const QImage vista(imagen.pixeles.data(), imagen.ancho, imagen.alto, 4 * imagen.ancho,
                       QImage::Format_RGBA8888);
    return vista.copy();
}

QByteArray CodificaPng(const QImage& imagen, int hilos) {
    if (imagen.isNull()) throw ErrorDibujo("the picture could not be encoded as PNG");
    // A band of an indexed image would lose its colour table.
    if (imagen.colorCount() > 0)
        return CodificaPng(imagen.convertToFormat(QImage::Format_ARGB32), hilos);
    ImagenRgba img;
    img.ancho = imagen.width(), img.alto = imagen.height();
    img.pixeles.resize(4 * std::size_t(img.ancho) * std::size_t(img.alto));
    const std::size_t fila = 4 * std::size_t(img.ancho);
    // Qt's conversion, band by band: each pixel converts on its own.
    constexpr int FilasBanda = 64;
    EnParalelo(hilos, (img.alto + FilasBanda - 1) / FilasBanda, [&](int b) {
        const int desde = b * FilasBanda, filas = std::min(FilasBanda, img.alto - desde);
        const QImage banda(imagen.constScanLine(desde), img.ancho, filas, imagen.bytesPerLine(),
                           imagen.format());
        const QImage rgba = banda.convertToFormat(QImage::Format_RGBA8888);
        for (int y = 0; y < filas; ++y)
            std::memcpy(img.pixeles.data() + fila * std::size_t(desde + y), rgba.constScanLine(y),
                        fila);
    });
    const std::string png = CodificaPngRapido(img, hilos);
    return QByteArray(png.data(), qsizetype(png.size()));
}

namespace {
// `pinta` on a painter of the device, ended whatever happens. Images keep
// every pixel where a device could compress them with loss (PDF).
void PintaEn(QPaintDevice& d, const std::function<void(QPainter&)>& pinta, const char* error) {
    QPainter pintor;
    if (!pintor.begin(&d)) throw ErrorDibujo(error);
    pintor.setRenderHint(QPainter::LosslessImageRendering, true);
    try {
        pinta(pintor);
    } catch (...) {
        pintor.end();
        throw;
    }
    pintor.end();
}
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

QByteArray CodificaPdf(QSize lado, const std::function<void(QPainter&)>& pinta) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    QPdfWriter pdf(&buffer);
    pdf.setResolution(96);
    pdf.setPageSize(QPageSize(QSizeF(lado.width() * 0.75, lado.height() * 0.75), QPageSize::Point,
                              QString(), QPageSize::ExactMatch));
    pdf.setPageMargins(QMarginsF(0, 0, 0, 0));
    pdf.setTitle("Conchwright");
    pdf.setCreator("Conchwright");
    PintaEn(pdf, pinta, "the PDF picture could not be started");
    FijaFecha(bytes);
    return bytes;
}
