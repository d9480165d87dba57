// ---------------------------------------------------------------------------
// PintaHoja and LetraRotulos.
// ---------------------------------------------------------------------------
#include "pinta_hoja.h"

#include "codifica.h"
#include "hilos.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cassert>
#include <cmath>
#include <exception>
#include <new>
#include <utility>
#include <vector>

namespace {
const QString Familia = QStringLiteral("DejaVu Sans");

QRectF Rect(const Caja& c) {
    return QRectF(c.x, c.y, c.ancho, c.alto);
}

int Banderas(const Rotulo& r) {
    const int horizontal = r.alineacion == Alineacion::Izquierda ? Qt::AlignLeft
                           : r.alineacion == Alineacion::Derecha ? Qt::AlignRight
                                                                 : Qt::AlignHCenter;
    return horizontal | Qt::AlignVCenter | Qt::TextSingleLine;
}

void PintaRotulo(QPainter& pintor, const Rotulo& r) {
    pintor.setFont(LetraRotulos(r.letra));
    const QString texto = QString::fromStdString(r.texto);
    if (!r.vertical) {
        pintor.drawText(Rect(r.caja), Banderas(r), texto);
        return;
    }
    // Turned a quarter to the left about the box's centre, so it reads upwards.
    pintor.save();
    pintor.translate(r.caja.x + r.caja.ancho / 2, r.caja.y + r.caja.alto / 2);
    pintor.rotate(-90);
    pintor.drawText(QRectF(-r.caja.alto / 2, -r.caja.ancho / 2, r.caja.alto, r.caja.ancho),
                    Banderas(r), texto);
    pintor.restore();
}

QPen PlumaBorde(QColor fondo) {
    QPen borde(fondo.lightness() < 128 ? QColor(96, 96, 96) : QColor(160, 160, 160), 1.0);
    borde.setJoinStyle(Qt::MiterJoin);
    return borde;
}

// On the pixel centres, so that a one-pixel line covers one pixel row.
void PintaBorde(QPainter& pintor, const Caja& c) {
    pintor.drawRect(QRectF(c.x + 0.5, c.y + 0.5, c.ancho - 1, c.alto - 1));
}

} // namespace

QColor ColorRotulos(const DisposicionHoja& hoja, QColor fondo) {
    if (hoja.colorRotulos) return QColor::fromRgb(QRgb(*hoja.colorRotulos));
    // With no background the sheet may land on a white page or a dark
    // slide: a grey of 4.5 : 1 contrast against either.
    if (fondo.alpha() == 0) return ColorRotulosSinFondo;
    return fondo.lightness() < 128 ? QColor(230, 230, 230) : QColor(24, 24, 24);
}

namespace {

void PintaRotulos(QPainter& pintor, const DisposicionHoja& hoja, QColor fondo) {
    pintor.setPen(ColorRotulos(hoja, fondo));
    for (const Rotulo& r : hoja.rotulos)
        PintaRotulo(pintor, r);
}

void Suaviza(QPainter& pintor) {
    pintor.setRenderHint(QPainter::Antialiasing, true);
    pintor.setRenderHint(QPainter::TextAntialiasing, true);
    pintor.setBrush(Qt::NoBrush);
}

// The thin borders and the labels, over the cells.
void PintaBordesYRotulos(QPainter& pintor, const DisposicionHoja& hoja, QColor fondo) {
    pintor.save();
    Suaviza(pintor);
    pintor.setPen(PlumaBorde(fondo));
    for (const Caja& c : hoja.celdas)
        PintaBorde(pintor, c);
    PintaRotulos(pintor, hoja, fondo);
    pintor.restore();
}

// Qt's source-over of a premultiplied pixel's channels by a (0..255).
QRgb PorAlfa(QRgb x, uint a) {
    uint t = (x & 0xff00ff) * a;
    t = (t + ((t >> 8) & 0xff00ff) + 0x800080) >> 8;
    t &= 0xff00ff;
    x = ((x >> 8) & 0xff00ff) * a;
    x = x + ((x >> 8) & 0xff00ff) + 0x800080;
    x &= 0xff00ff00;
    return x | t;
}

// The cell's picture laid over the sheet's pixels of box c, from
// (desplazamiento, desplazamiento) within it, as QPainter::drawImage lays
// it: each pixel premultiplied and put over what is there.
void Pon(QImage& hoja, const Caja& c, int desplazamiento, const QImage& celda) {
    const int x0 = int(c.x) + desplazamiento, y0 = int(c.y) + desplazamiento;
    const int ancho = std::min(celda.width(), int(c.ancho) - desplazamiento);
    const int alto = std::min(celda.height(), int(c.alto) - desplazamiento);
    if (ancho <= 0 || alto <= 0) return;
    std::vector<QRgb> fila(std::size_t(celda.width()));
    // The sheet's pixels by their address: asking the image for a row would
    // detach it, which threads may not.
    uchar* bits = const_cast<uchar*>(std::as_const(hoja).constBits());
    for (int y = 0; y < alto; ++y) {
        FilaArgb(celda, y, fila.data());
        QRgb* d = reinterpret_cast<QRgb*>(bits + (y0 + y) * hoja.bytesPerLine()) + x0;
        for (int x = 0; x < ancho; ++x) {
            const QRgb s = qPremultiply(fila[std::size_t(x)]);
            const uint a = qAlpha(s);
            if (a == 255)
                d[x] = s;
            else if (a > 0)
                d[x] = s + PorAlfa(d[x], 255 - a);
        }
    }
}

// The background's pixel in the sheet's format, as Qt fills it over the
// sheet's first fill.
QRgb PixelDeFondo(QColor fondo, QImage::Format formato, bool alfa) {
    QImage uno(1, 1, formato);
    if (uno.isNull()) throw std::bad_alloc();
    uno.fill(alfa ? Qt::transparent : Qt::black);
    PintaEn(
        uno, [&](QPainter& p) { p.fillRect(QRectF(0, 0, 1, 1), fondo); },
        "the sheet could not be started");
    return *reinterpret_cast<const QRgb*>(uno.constScanLine(0));
}
} // namespace

QFont LetraRotulos(double pixeles) {
    static const bool hay = QFontDatabase::hasFamily(Familia);
    if (!hay)
        throw ErrorDibujo("the labels need the DejaVu Sans font (Debian's fonts-dejavu-core)");
    QFont letra(Familia);
    letra.setPixelSize(int(pixeles));
    letra.setStyleHint(QFont::SansSerif, QFont::PreferAntialias);
    return letra;
}

double AnchoTexto(const std::string& texto, double pixeles) {
    return QFontMetricsF(LetraRotulos(pixeles)).horizontalAdvance(QString::fromStdString(texto));
}

void PintaHoja(QPainter& pintor, const DisposicionHoja& hoja, QColor fondo,
               const std::function<void(int, QPainter&)>& pintaCelda) {
    pintor.fillRect(QRectF(0, 0, hoja.ancho, hoja.alto), fondo);
    for (std::size_t k = 0; k < hoja.celdas.size(); ++k) {
        const Caja& c = hoja.celdas[k];
        pintor.save();
        pintor.setClipRect(Rect(c));
        pintor.translate(c.x, c.y);
        pintaCelda(int(k), pintor);
        pintor.restore();
    }
    PintaBordesYRotulos(pintor, hoja, fondo);
}

QImage PintaHojaEnImagen(const DisposicionHoja& hoja, QColor fondo, bool alfa, int hilos,
                         int desplazamiento, const std::function<QImage(int, int)>& imagenCelda) {
    const QImage::Format formato =
        alfa ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
    QImage imagen(hoja.ancho, hoja.alto, formato);
    if (imagen.isNull()) throw std::bad_alloc();
    const QRgb pixelFondo = PixelDeFondo(fondo, formato, alfa);
    uchar* bits = imagen.bits(); // detached here, on the calling thread
    EnParalelo(hilos, (hoja.alto + FilasBanda - 1) / FilasBanda, [&](int b) {
        const int desde = b * FilasBanda, hasta = std::min(hoja.alto, desde + FilasBanda);
        for (int y = desde; y < hasta; ++y) {
            QRgb* fila = reinterpret_cast<QRgb*>(bits + y * imagen.bytesPerLine());
            std::fill(fila, fila + hoja.ancho, pixelFondo);
        }
    });
    // The cells do not overlap, so each task lays its own pixels alone.
    std::vector<std::exception_ptr> errores(hoja.celdas.size());
    EnParaleloPorHilo(hilos, int(hoja.celdas.size()), [&](int k, int hilo) {
        try {
            const Caja& c = hoja.celdas[std::size_t(k)];
            assert(c.x == std::floor(c.x) && c.y == std::floor(c.y) &&
                   c.ancho == std::floor(c.ancho) && c.alto == std::floor(c.alto));
            Pon(imagen, c, desplazamiento, imagenCelda(k, hilo));
        } catch (...) {
            errores[std::size_t(k)] = std::current_exception();
        }
    });
    for (const std::exception_ptr& e : errores)
        if (e) std::rethrow_exception(e);
    PintaEn(
        imagen, [&](QPainter& pintor) { PintaBordesYRotulos(pintor, hoja, fondo); },
        "the sheet could not be started");
    return imagen;
}
