// ---------------------------------------------------------------------------
// Form1: the main window, its controls and menus, the handlers of every
// command, DibujaComando and RegeneraYDibuja.
// ---------------------------------------------------------------------------
#pragma once

#include "controles.h"
#include "dialogos.h"
#include "dibuja.h"
#include "modelo.h"
#include "vista3d.h"

#include <QLineEdit>
#include <QMainWindow>

#include <array>
#include <functional>
#include <memory>

class QAction;
class QCheckBox;
class QPushButton;
class QRadioButton;
class QScrollBar;
class Lienzo;

struct Elemento;

// A text box that reports losing the focus to another control only: a menu
// opening, the menu bar taking the keys or another window becoming active
// leave the value being typed alone.
class CajaTexto : public QLineEdit {
    Q_OBJECT
  public:
    using QLineEdit::QLineEdit;
  signals:
    void PerdioFoco();

  protected:
    bool event(QEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;
    // Files dropped here go to the window, which loads them.
    void dragEnterEvent(QDragEnterEvent* e) override;
};

class Form1 : public QMainWindow {
    Q_OBJECT
  public:
    // The window works on `modelo`, which must outlive it. Without `dialogos`
    // it shows the real boxes and dialogs.
    explicit Form1(Modelo& modelo, std::unique_ptr<Dialogos> dialogos = nullptr);
    ~Form1() override;

    // The start-up sequence: defaults, "Cuads", the window shown, the controls
    // filled, the shell drawn, then the About message. It passes on what
    // DibujaComando and RegeneraYDibuja throw, which the start-up values never
    // cause: in practice it does not throw.
    void Form1Load();

    // Pushes the model into the text boxes and scroll bars and recomputes the
    // ring counts. Throws std::out_of_range for a value whose position its
    // scroll bar cannot take, ErrorAritmetico for a PasoAngular or
    // Revoluciones of 0; it then stops at that control.
    void DibujaComando();

    // The capacity guard, then RegeneraConcha and Dibuja.
    // Over 1500 rings it shows the mesh-too-big message and changes nothing.
    // Throws ErrorConcha only for values outside the controls' ranges.
    void RegeneraYDibuja();

    // Draws the current view grids in the mode of the option buttons, with the
    // overlays of the check boxes. Precondition: the grids hold the current
    // shell (GeneraConcha, GiraConcha, AjustaVista have run).
    void Dibuja();

    // What the option buttons and check boxes ask Dibuja to draw.
    OpcionesDibujo OpcionesActuales() const;

    void MensajeSobre();
    void MensajeEspacioMemoria();

    // The window's activation, once per run: DibujaComando, RegeneraYDibuja.
    // Throws what they throw for the model as it stands: nothing for values
    // the controls can hold; std::out_of_range or ErrorConcha for a model set
    // beyond them in code before the window is activated.
    void Form1Activate();

    // Loads the parameter file at `ruta` as File > Load does once a file is
    // chosen, with the same message for any failure. For a file named on the
    // command line or dropped on the window.
    void AbreArchivo(const QString& ruta);

    // Shell > 3D view: shows the live view, made at its first call, with the
    // current parameters. Null until then.
    void Vista3DClick();
    Vista3D* Vista() const { return vista3d_; }

  protected:
    bool event(QEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

  private:
    void CreaControles();
    QWidget* CreaElemento(const Elemento& e, QWidget* area);
    void ConectaControles();
    void CreaMenus();

    void BarraChange(int campo);
    void TextoLostFocus(int campo);
    void MueveBarra(int campo, double posicion);
    void MuestraCampo(int campo);

    void Command2Click();
    void Picture1DblClick();
    void Picture1KeyUp(int tecla);
    void Picture1Arrastre(int dx, int dy);
    void GiraArrastre(int campo, double grados);
    void ArchivoNuevoClick();
    void CargarArchivoClick();
    void GuardarArchivoClick();
    void ExportarClick();
    void ExportarImpresionClick();
    void GuardarDibujoClick();
    void GuardarDibujoVistaClick();
    void SalirClick();
    void ModoMallaClick(ModoMalla modo);
    void EspiralClick();
    void EjeClick();
    void AyudaClick();
    void EjemplosClick();
    void SobreClick();
    void MedidasClick();

    // Hands the parameters as the controls left them to the 3D view, if shown.
    void AvisaVista();

    QString PideRuta(TipoDialogo tipo, const QString& titulo, const QString& filtro);
    void CargaArchivo(const QString& ruta);
    // Runs a file command; any failure shows "Bad file or bad selection" with
    // its reason and the name of the file in `ruta`, if one was set.
    void OrdenArchivo(const std::function<void(QString& ruta)>& orden);
    void MensajeExportado();

    Modelo& modelo_;
    std::unique_ptr<Dialogos> dialogos_;
    bool activada_ = false;

    Lienzo* Picture1 = nullptr;
    QPushButton* Command2 = nullptr;
    // As the controls of ControlesParametros: Text1..Text10, and VScroll1..3,
    // HScroll1..7 with them.
    std::array<CajaTexto*, ControlesParametros.size()> textos_{};
    std::array<QScrollBar*, ControlesParametros.size()> barras_{};
    // The option buttons and the menu items of each ModoMalla, in its order.
    static constexpr std::size_t Modos = std::size_t(ModoMalla::Triangulos) + 1;
    std::array<QRadioButton*, Modos> opciones_{};
    std::array<QAction*, Modos> modos_{};
    QCheckBox* Check1 = nullptr;
    QCheckBox* Check2 = nullptr;
    QAction* Espiral = nullptr;
    QAction* Eje = nullptr;
    Vista3D* vista3d_ = nullptr;
    // A described shell opened that the controls cannot hold, shown in the 3D
    // view and drawn by Save picture in a view until the seven values change
    // (they are its seven as the controls stood when it was opened), and the
    // line that says so.
    std::shared_ptr<const Descripcion> descrita_;
    ParametrosVista sieteDescrita_;
    QString lineaDescrita_;
    // The view and style last chosen for Save picture in a view, for the run.
    DibujoEnVista dibujoVista_;
};
