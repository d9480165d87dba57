// ---------------------------------------------------------------------------
// CodificaPng and CodificaSvg: Qt's PNG writer and SVG generator into memory,
// so that a file is only written once the whole picture exists.
// ---------------------------------------------------------------------------
#include "codifica.h"

#include "rasteriza.h"

#include <QBuffer>
#include <QPainter>
#include <QSvgGenerator>

QImage ImagenQt(const ImagenRgba& imagen) {
    const QImage vista(imagen.pixeles.data(), imagen.ancho, imagen.alto, 4 * imagen.ancho,
                       QImage::Format_RGBA8888);
    return vista.copy();
}

QByteArray CodificaPng(const QImage& imagen) {
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    if (!imagen.save(&buffer, "PNG")) throw ErrorDibujo("the picture could not be encoded as PNG");
    return bytes;
}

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
    QPainter pintor;
    if (!pintor.begin(&svg)) throw ErrorDibujo("the SVG picture could not be started");
    try {
        pinta(pintor);
    } catch (...) {
        pintor.end();
        throw;
    }
    pintor.end();
    return bytes;
}
