// ---------------------------------------------------------------------------
// Dialogos: the message boxes, the file dialog and opening an address, behind
// one small interface that Form1 owns, so that tests can answer them.
// ---------------------------------------------------------------------------
#pragma once

#include "retrato.h"
#include "vista.h"

#include <QString>
#include <QStringList>

#include <array>
#include <exception>
#include <optional>
#include <utility>

class QWidget;

enum class Botones { Aceptar, SiNo };
enum class Respuesta { Aceptar, Si, No };
enum class TipoDialogo { Abrir, Guardar };

// What File > Export for printing asks for: STL or 3MF, a solid or a wall
// of `grosor` of each ring's radius, the greatest length in millimetres, and
// the pose: resting flat on the face that needs the least support, or upright.
struct Impresion {
    bool tresMf = false;
    bool pared = false;
    double grosor = 0.1; // 0 < grosor < 1
    double tamano = 60;  // millimetres, above 0
    bool tumbada = true;
};

// What File > Save picture in a view asks for: a named view, or the three
// angles in degrees (each 0..360, as --orientation takes them), which are
// either the window's own ("As shown") or typed in the box ("Angles"); the
// wire style as drawn, or shaded.
struct DibujoEnVista {
    std::optional<VistaConcha> vista = VistaConcha::Apertural; // empty: the angles
    std::array<double, 3> grados{};                            // GiroX, GiroY, GiroZ
    bool tecleados = false; // without a view: the angles were typed, not as shown
    bool sombreado = true;
    QString aviso; // a line over the choices, when there is something to say
};

// A file chosen in a dialog, with the filter entry that was showing (0 the
// first; -1 when the dialog cannot say).
struct ArchivoElegido {
    QString ruta;
    int filtro = -1;
};

class Dialogos {
  public:
    virtual ~Dialogos() = default;
    // A modal box titled "Conchwright" with no icon; the text is shown as it
    // stands, "\n" breaking the lines, and `detalle`, when not empty, as the
    // box's informative text below it. Returns the button pressed (closing a
    // Yes/No box otherwise counts as No).
    virtual Respuesta Mensaje(const QString& texto, Botones botones, const QString& detalle) = 0;
    Respuesta Mensaje(const QString& texto, Botones botones) {
        return Mensaje(texto, botones, QString());
    }
    // The open or save dialog with its title, an empty initial name and a
    // filter in the "description|pattern|description|pattern" form.
    // Returns the chosen path, or nothing when the user cancels.
    virtual std::optional<QString> PideArchivo(TipoDialogo tipo, const QString& titulo,
                                               const QString& filtro) = 0;
    // The same dialog, which also says which filter entry was chosen. The
    // save dialog adds the chosen entry's extension to a name typed without
    // one. By default the filter is not known.
    virtual std::optional<ArchivoElegido>
    PideArchivoYFiltro(TipoDialogo tipo, const QString& titulo, const QString& filtro) {
        const std::optional<QString> ruta = PideArchivo(tipo, titulo, filtro);
        if (!ruta) return std::nullopt;
        return ArchivoElegido{*ruta, -1};
    }
    // As PideArchivoYFiltro, but a name typed without an extension is left
    // as it stands (File > Export writes what was typed).
    virtual std::optional<ArchivoElegido>
    PideArchivoSinSufijo(TipoDialogo tipo, const QString& titulo, const QString& filtro) {
        return PideArchivoYFiltro(tipo, titulo, filtro);
    }
    // The small dialog of File > Export for printing, filled with the values
    // of `inicial`; nothing when the user cancels. By default it is cancelled.
    virtual std::optional<Impresion> PideImpresion(const Impresion& inicial) {
        (void)inicial;
        return std::nullopt;
    }
    // The small box of File > Save picture in a view, filled with the values
    // of `inicial`; nothing when the user cancels. By default it is cancelled.
    virtual std::optional<DibujoEnVista> PideDibujoEnVista(const DibujoEnVista& inicial) {
        (void)inicial;
        return std::nullopt;
    }
    // Shell > Measures: a small box listing each measure's name and value (an
    // empty value shows as "none"), with a Copy button that puts `copia` on
    // the clipboard. By default nothing is shown.
    virtual void MuestraMedidas(const QList<std::pair<QString, QString>>& filas,
                                const QString& copia) {
        (void)filas;
        (void)copia;
    }
    // Hands the address to the desktop's default handler; the result is ignored.
    virtual void AbreDireccion(const QString& direccion) = 0;
    // The window the boxes and dialogs open over from now on; null for the
    // one they were made for. Returns the one before.
    virtual QWidget* PonSobre(QWidget* ventana) {
        (void)ventana;
        return nullptr;
    }
};

// The picture formats a Save picture dialog offers, in the order of Formato.
inline const QString FiltroPinturas =
    QStringLiteral("PNG picture (*.png)|*.png|SVG picture (*.svg)|*.svg|"
                   "PDF document (*.pdf)|*.pdf");

// The format of a picture chosen in a dialog of FiltroPinturas: a typed
// .png, .svg or .pdf decides, in any case; else the entry chosen (PNG when
// it is not known), whose extension is then added to the path.
Formato FormatoElegido(ArchivoElegido& elegido);

// What went wrong, under "Bad file or bad selection": the file's name, when
// one was chosen, then the reason, as the command line says them.
QString CausaArchivo(const QString& ruta, const std::exception& e);

// The real boxes and dialogs, modal over `ventana`.
class DialogosQt : public Dialogos {
  public:
    explicit DialogosQt(QWidget* ventana);
    using Dialogos::Mensaje;
    Respuesta Mensaje(const QString& texto, Botones botones, const QString& detalle) override;
    std::optional<QString> PideArchivo(TipoDialogo tipo, const QString& titulo,
                                       const QString& filtro) override;
    std::optional<ArchivoElegido> PideArchivoYFiltro(TipoDialogo tipo, const QString& titulo,
                                                     const QString& filtro) override;
    std::optional<ArchivoElegido> PideArchivoSinSufijo(TipoDialogo tipo, const QString& titulo,
                                                       const QString& filtro) override;
    std::optional<Impresion> PideImpresion(const Impresion& inicial) override;
    std::optional<DibujoEnVista> PideDibujoEnVista(const DibujoEnVista& inicial) override;
    void MuestraMedidas(const QList<std::pair<QString, QString>>& filas,
                        const QString& copia) override;
    void AbreDireccion(const QString& direccion) override;
    QWidget* PonSobre(QWidget* ventana) override {
        QWidget* antes = sobre_;
        sobre_ = ventana;
        return antes;
    }

  private:
    QWidget* Ventana() const { return sobre_ ? sobre_ : ventana_; }
    std::optional<ArchivoElegido> Pide(TipoDialogo tipo, const QString& titulo,
                                       const QString& filtro, bool conExtension);
    QWidget* ventana_;
    QWidget* sobre_ = nullptr;
    // The folder of the last file chosen in any of the dialogs, where the
    // next one opens; kept for the run only, and never one of the system's
    // own trees (see CarpetaQueRecordar).
    QString carpeta_;
};

// Whether a dialog may open next in `carpeta`: not in /proc, /sys or /dev,
// nor a folder whose real path lies there, where listing the files can block
// for ever (/proc/kmsg). A folder that does not exist is judged by its name.
bool CarpetaQueRecordar(const QString& carpeta);

// One entry of a file dialog's filter: the text the user sees and the
// patterns it stands for.
struct FiltroArchivo {
    QString descripcion;
    QStringList patrones;
};

// Splits "description|pattern|description|pattern" into its entries; patterns
// separated by ";" within one entry are several. Precondition: an even number
// of fields. Throws std::invalid_argument otherwise.
QList<FiltroArchivo> FiltrosDe(const QString& filtro);
