// ---------------------------------------------------------------------------
// Lienzo: the drawing surface Picture1, a framed widget that shows the
// persistent image it owns and reports double-clicks, key releases and drags.
// ---------------------------------------------------------------------------
#pragma once

#include "grabacion.h"
#include "superficie_imagen.h"

#include <QFrame>
#include <QPoint>
#include <QTimer>

#include <memory>
#include <optional>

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

    // A release waits for EsperaRepeticion to see whether it was auto-repeat.
    bool TeclaPendiente() const { return pendiente_.has_value(); }

    static constexpr int EsperaRepeticion = 30; // milliseconds

  signals:
    void DobleClic();
    // Once per physical release: the releases of a held key's auto-repeat
    // are not reported. Under X they come as a release and a press with the
    // same timestamp, which Qt does not always flag, so a release is reported
    // only once no such press has followed it.
    void TeclaSoltada(int tecla);
    // The pixels the mouse moved with the left button held, summed over
    // every move that came while the last report was being handled.
    void Arrastre(int dx, int dy);

  protected:
    void paintEvent(QPaintEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

  private:
    struct Suelta {
        int tecla;
        quint64 momento;
    };
    void AvisaSuelta();
    void AvisaArrastre();

    std::optional<Suelta> pendiente_;
    QTimer espera_;
    bool arrastrando_ = false;
    QPoint ultimo_, movido_;
    bool avisoPendiente_ = false;
    std::unique_ptr<SuperficieImagen> imagen_;
    std::unique_ptr<SuperficieGrabada> grabada_;
};
