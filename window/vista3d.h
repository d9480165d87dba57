// ---------------------------------------------------------------------------
// Vista3D: the live 3D view beside the main window. It keeps its own copy of
// the shell's parameters, its own model and mesh and its own camera, and
// draws off the user-interface thread, one frame at a time.
// ---------------------------------------------------------------------------
#pragma once

#include "camara_vista.h"
#include "descripcion.h"
#include "dialogos.h"
#include "modelo.h"
#include "pigmento.h"

#include <QImage>
#include <QPoint>
#include <QString>
#include <QTimer>
#include <QWidget>

#include <memory>
#include <optional>

class TrabajoVista;

// The seven parameters (and PasoAngular with them) that make a shell, and
// the pigment pattern it wears, if any; or, with `descrita`, a described
// shell that the seven cannot hold, shown in their place (one description is
// one shell: its address compares).
struct ParametrosVista {
    float D = 0, W = 0, T = 0, S = 0;
    float Revoluciones = 0, Resolucion = 0, AnillosPorVuelta = 0, PasoAngular = 0;
    std::optional<Patron> patron;
    std::shared_ptr<const Descripcion> descrita;
    bool operator==(const ParametrosVista&) const = default;
};
ParametrosVista ParametrosVistaDe(const Modelo& m);

// Samples per pixel at rest, and while a drag or a stream of control changes
// is under way.
inline constexpr int MuestrasQuieta = 4, MuestrasMovida = 1;
// A pause this long after the last move or change counts as its end.
inline constexpr int MilisegundosCalma = 150;
// Pixels left free on each side of the shell at zoom 1.
inline constexpr double MargenVista = 16;

class Vista3D : public QWidget {
    Q_OBJECT
  public:
    // A window of its own. `dialogos` (Save picture's) must outlive it.
    explicit Vista3D(Dialogos& dialogos, QWidget* padre = nullptr);
    ~Vista3D() override;

    // The shell to show from now on; only a copy is kept. Asks for a frame
    // when the parameters differ from the last ones; a described shell shown
    // then gives way to m's.
    void PonParametros(const Modelo& m);
    // Shows d, a shell the window's controls cannot hold, until the next
    // change of the seven parameters; `linea` says so over the picture.
    void PonDescripcion(std::shared_ptr<const Descripcion> d, const QString& linea);
    // The line over a described shell; empty when the view shows the seven.
    const QString& Linea() const { return linea_; }
    // The pattern the shell wears from now on (its colours on the surface,
    // at the pattern's own resolution), or none: one colour. Kept across
    // PonParametros. Precondition: FallaDePatron(*p) is empty.
    void PonPatron(std::optional<Patron> p);
    const std::optional<Patron>& PatronVista() const { return parametros_.patron; }
    const EstadoCamara& Camara() const { return camara_; }
    void PonCamara(const EstadoCamara& c);

    // The last frame drawn, at the view's size; null before the first.
    const QImage& Imagen() const { return imagen_; }
    // The capacity guard's words, or an error's, when the shell cannot be
    // drawn; empty otherwise.
    const QString& Mensaje() const { return mensaje_; }
    // Whether the latest frame asked for is still to be shown. A new request
    // replaces one that waits, so at most one frame is drawn behind the
    // latest: there is no backlog to work off.
    bool Pendiente() const { return pedido_ != mostrado_; }
    int FramesMostrados() const { return frames_; }
    // A drag or a stream of changes under way: frames take fewer samples.
    bool Movida() const { return movida_; }

    // The frame of the current parameters and camera at `ancho` x `alto`
    // with the resting samples, drawn here and now (Save picture, tests).
    QImage DibujaAhora(int ancho, int alto) const;

    // Save picture: the frame at the view's size in device pixels (twice
    // that with `doble`), to a file chosen in a dialog over the view.
    void GuardaDibujo(bool doble);

    // Shows the view, raised, where it was when last closed in this run,
    // within the screen's available area, above the window it belongs to.
    void Muestra();
    // The frame's size in device pixels: the view's own size at its screen's
    // scale.
    QSize LadoDispositivo() const;

  signals:
    void FrameMostrado();

  protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void moveEvent(QMoveEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void wheelEvent(QWheelEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void showEvent(QShowEvent* e) override;
    void hideEvent(QHideEvent* e) override;

  private:
    void Pide();
    void Movimiento();
    void Calma();
    void Recibe(int numero, QImage imagen, QString mensaje);
    void AbreMenu(const QPoint& global);
    void EncajaEnPantalla();

    Dialogos& dialogos_;
    std::unique_ptr<TrabajoVista> trabajo_;
    ParametrosVista parametros_;
    bool hayParametros_ = false;
    EstadoCamara camara_;
    QImage imagen_;
    QString mensaje_;
    QString linea_;
    int pedido_ = 0, mostrado_ = 0, frames_ = 0;
    bool movida_ = false;
    QTimer calma_;
    QPoint origen_, ultimo_;
    Qt::MouseButton boton_ = Qt::NoButton;
    bool arrastre_ = false; // the pointer has moved far enough to drag
    QByteArray geometria_;  // where the view was when last hidden
    bool encajar_ = false;  // to be fitted again once its frame is known
};
