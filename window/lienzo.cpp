// ---------------------------------------------------------------------------
// Lienzo: paints its image, never the model, so uncovering costs no redraw.
// ---------------------------------------------------------------------------
#include "lienzo.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

// Shows a persistent image and turns raw mouse and key events into three coarser signals. Drawing
// goes through grabada_, which wraps *imagen_, so the image has to be built first. Mouse moves add
// up in movido_ until a zero timer lets AvisaArrastre report the sum. A key release waits in
// pendiente_ until espera_ runs out, or until another key event either cancels it or forces
// AvisaSuelta to report it.
Lienzo::Lienzo(QWidget* padre)
    : QFrame(padre), imagen_(std::make_unique<SuperficieImagen>(LadoPixeles, devicePixelRatioF())),
      grabada_(std::make_unique<SuperficieGrabada>(*imagen_)) {
    setFrameStyle(QFrame::Panel | QFrame::Sunken);
    setLineWidth(1);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    espera_.setSingleShot(true);
    espera_.setInterval(EsperaRepeticion);
    connect(&espera_, &QTimer::timeout, this, &Lienzo::AvisaSuelta);
}

Lienzo::~Lienzo() = default;

void Lienzo::paintEvent(QPaintEvent* e) {
    {
        // The inner block ends this painter before QFrame::paintEvent opens its own, since a
        // widget takes one active painter at a time.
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

void Lienzo::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) {
        arrastrando_ = true;
        ultimo_ = e->position().toPoint();
    }
    QFrame::mousePressEvent(e);
}

void Lienzo::mouseMoveEvent(QMouseEvent* e) {
    if (arrastrando_ && (e->buttons() & Qt::LeftButton)) {
        const QPoint p = e->position().toPoint();
        // Moves of (3,0) and (2,1) queued behind one redraw leave as a single Arrastre(5,1).
        movido_ += p - ultimo_;
        ultimo_ = p;
        // A zero timer fires once the queued events are handled: every move
        // that piled up behind a slow redraw adds to one report.
        if (!avisoPendiente_ && !movido_.isNull()) {
            avisoPendiente_ = true;
            QTimer::singleShot(0, this, &Lienzo::AvisaArrastre);
        }
    }
    QFrame::mouseMoveEvent(e);
}

void Lienzo::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton) arrastrando_ = false;
    QFrame::mouseReleaseEvent(e);
}

void Lienzo::AvisaArrastre() {
    avisoPendiente_ = false;
    const QPoint d = movido_;
    // Emptied before the signal, so moves that arrive while the handler runs count towards the
    // next report.
    movido_ = QPoint();
    if (!d.isNull()) emit Arrastre(d.x(), d.y());
}

void Lienzo::keyPressEvent(QKeyEvent* e) {
    if (pendiente_) {
        if (pendiente_->tecla == e->key() && pendiente_->momento == e->timestamp()) {
            pendiente_.reset(); // the release was the auto-repeat's
            espera_.stop();
        } else {
            AvisaSuelta(); // a real release, before what comes after it
        }
    }
    QFrame::keyPressEvent(e);
}

void Lienzo::keyReleaseEvent(QKeyEvent* e) {
    if (!e->isAutoRepeat()) {
        // There is room for one waiting release, so an earlier one is reported first and key order
        // is kept.
        if (pendiente_) AvisaSuelta();
        pendiente_ = Suelta{e->key(), e->timestamp()};
        espera_.start();
    }
    QFrame::keyReleaseEvent(e);
}

void Lienzo::AvisaSuelta() {
    espera_.stop();
    if (!pendiente_) return;
    const int tecla = pendiente_->tecla;
    pendiente_.reset();
    emit TeclaSoltada(tecla);
}
