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

QColor ColorRotulos(const DisposicionHoja& hoja, QColor fondo) {
    if (hoja.colorRotulos) return QColor::fromRgb(QRgb(*hoja.colorRotulos));
    // With no background the sheet may land on a white page or a dark
    // slide: a grey of 4.5 : 1 contrast against either.
    if (fondo.alpha() == 0) return ColorRotulosSinFondo;
    return fondo.lightness() < 128 ? QColor(230, 230, 230) : QColor(24, 24, 24);
}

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

// A box of an image, as an image of its own on the same pixels. Made from
// the pixels' address, as threads may: asking the image for it detaches.
struct Pixeles {
    uchar* bits;
    qsizetype fila;
    QImage::Format formato;
    QImage Trozo(int x, int y, int ancho, int alto) const {
        return QImage(bits + y * fila + 4 * x, ancho, alto, fila, formato);
    }
};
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
                         const std::function<void(int, int, QPainter&)>& pintaCelda) {
    QImage imagen(hoja.ancho, hoja.alto,
                  alfa ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    if (imagen.isNull()) throw std::bad_alloc();
    const Pixeles pixeles{imagen.bits(), imagen.bytesPerLine(), imagen.format()};
    // Each band filled as the whole would be: the fill, then the background
    // over it in the sheet's own coordinates.
    constexpr int FilasBanda = 64;
    EnParalelo(hilos, (hoja.alto + FilasBanda - 1) / FilasBanda, [&](int b) {
        const int desde = b * FilasBanda, filas = std::min(FilasBanda, hoja.alto - desde);
        QImage banda = pixeles.Trozo(0, desde, hoja.ancho, filas);
        banda.fill(alfa ? Qt::transparent : Qt::black);
        QPainter pintor(&banda);
        pintor.translate(0, -desde);
        pintor.fillRect(QRectF(0, 0, hoja.ancho, hoja.alto), fondo);
    });
    // The cells do not overlap, nor do the labels meet them, so each task
    // paints its own pixels alone: the labels first, then a cell and its
    // border a task.
    std::vector<std::exception_ptr> errores(hoja.celdas.size() + 1);
    EnParaleloPorHilo(hilos, int(hoja.celdas.size()) + 1, [&](int tarea, int hilo) {
        try {
            if (tarea == 0) {
                QImage todo = pixeles.Trozo(0, 0, hoja.ancho, hoja.alto);
                QPainter pintor(&todo);
                Suaviza(pintor);
                return PintaRotulos(pintor, hoja, fondo);
            }
            const int k = tarea - 1;
            const Caja& c = hoja.celdas[std::size_t(k)];
            assert(c.x == std::floor(c.x) && c.y == std::floor(c.y) &&
                   c.ancho == std::floor(c.ancho) && c.alto == std::floor(c.alto));
            QImage celda = pixeles.Trozo(int(c.x), int(c.y), int(c.ancho), int(c.alto));
            QPainter pintor(&celda);
            pintor.save();
            pintaCelda(k, hilo, pintor);
            pintor.restore();
            Suaviza(pintor);
            pintor.setPen(PlumaBorde(fondo));
            pintor.translate(-c.x, -c.y);
            PintaBorde(pintor, c);
        } catch (...) {
            errores[std::size_t(tarea)] = std::current_exception();
        }
    });
    // The first failing cell in the sheet's order, then the labels.
    std::rotate(errores.begin(), errores.begin() + 1, errores.end());
    for (const std::exception_ptr& e : errores)
        if (e) std::rethrow_exception(e);
    return imagen;
}
