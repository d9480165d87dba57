// ---------------------------------------------------------------------------
// PintaHoja and LetraRotulos.
// ---------------------------------------------------------------------------
#include "pinta_hoja.h"

#include "codifica.h"

#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>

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

    const bool oscuro = fondo.lightness() < 128;
    pintor.save();
    pintor.setRenderHint(QPainter::Antialiasing, true);
    pintor.setRenderHint(QPainter::TextAntialiasing, true);
    pintor.setBrush(Qt::NoBrush);
    QPen borde(oscuro ? QColor(96, 96, 96) : QColor(160, 160, 160), 1.0);
    borde.setJoinStyle(Qt::MiterJoin);
    pintor.setPen(borde);
    // On the pixel centres, so that a one-pixel line covers one pixel row.
    for (const Caja& c : hoja.celdas)
        pintor.drawRect(QRectF(c.x + 0.5, c.y + 0.5, c.ancho - 1, c.alto - 1));
    pintor.setPen(oscuro ? QColor(230, 230, 230) : QColor(24, 24, 24));
    for (const Rotulo& r : hoja.rotulos)
        PintaRotulo(pintor, r);
    pintor.restore();
}
