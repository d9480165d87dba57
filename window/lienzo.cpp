// ---------------------------------------------------------------------------
// Lienzo: paints its image, never the model, so uncovering costs no redraw.
// ---------------------------------------------------------------------------
#include "lienzo.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

Lienzo::Lienzo(QWidget* padre)
    : QFrame(padre), imagen_(std::make_unique<SuperficieImagen>(LadoPixeles, devicePixelRatioF())),
      grabada_(std::make_unique<SuperficieGrabada>(*imagen_)) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
}

Lienzo::~Lienzo() = default;

void Lienzo::paintEvent(QPaintEvent* e) {
    {
        QPainter pintor(this);
        const QRect area = contentsRect();
        pintor.setClipRect(area);
        pintor.drawImage(area.topLeft(), imagen_->Imagen());
    }
    QFrame::paintEvent(e);
}

void Lienzo::mouseDoubleClickEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) emit DobleClic();
    QFrame::mouseDoubleClickEvent(e);
}

void Lienzo::keyReleaseEvent(QKeyEvent* e) {
    if (!e->isAutoRepeat()) emit TeclaSoltada(e->key());
    QFrame::keyReleaseEvent(e);
}
