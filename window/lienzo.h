// ---------------------------------------------------------------------------
// Lienzo: the drawing surface Picture1, a framed widget that shows the
// persistent image it owns and reports double-clicks and key releases.
// ---------------------------------------------------------------------------
#pragma once

#include "grabacion.h"
#include "superficie_imagen.h"

#include <QFrame>

#include <memory>

class Lienzo : public QFrame {
    Q_OBJECT
  public:
    explicit Lienzo(QWidget* padre = nullptr);
    ~Lienzo() override;

    // What Dibuja draws on; its twip origin is the top-left of the drawing
    // area, inside the border.
    Superficie& Dibujo() { return *grabada_; }
    // The picture as it stands, every pending line drawn.
    const QImage& Imagen() { return imagen_->Imagen(); }
    // What was drawn on it since it was last cleared, to paint again elsewhere.
    const SuperficieGrabada& Grabacion() const { return *grabada_; }

  signals:
    void DobleClic();
    // Once per physical release: the releases of a held key's auto-repeat
    // are not reported.
    void TeclaSoltada(int tecla);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

  private:
    std::unique_ptr<SuperficieImagen> imagen_;
    std::unique_ptr<SuperficieGrabada> grabada_;
};
