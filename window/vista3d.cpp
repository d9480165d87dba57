// ---------------------------------------------------------------------------
// Vista3D and the thread that draws its frames.
// ---------------------------------------------------------------------------
#include "vista3d.h"

#include "codifica.h"
#include "colorea_patron.h"
#include "decoracion.h"
#include "error_archivo.h"
#include "escribe_seguro.h"
#include "genera.h"
#include "hilos.h"
#include "malla.h"
#include "ornamento.h"
#include "patron_trabajo.h"
#include "prepara.h"
#include "regenera.h"
#include "retrato.h"

#include <QActionGroup>
#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QSettings>
#include <QWheelEvent>

#include <condition_variable>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>

ParametrosVista ParametrosVistaDe(const Modelo& m) {
    return {
        m.D,           m.W,          m.T,    m.S, m.Revoluciones, m.Resolucion, m.AnillosPorVuelta,
        m.PasoAngular, std::nullopt, nullptr};
}

namespace {

struct PeticionVista {
    int numero = 0;
    ParametrosVista parametros;
    EstadoCamara camara;
    int ancho = 1, alto = 1, muestras = MuestrasQuieta;
};

// A model and its surface mesh, regenerated only when the parameters change:
// a turn of the camera redraws the same mesh.
struct EscenaVista {
    std::unique_ptr<Modelo> modelo = std::make_unique<Modelo>();
    MallaTriangulos malla;
    std::optional<ParametrosVista> hecha;
    std::string mensaje;                           // why the shell of `hecha` cannot be drawn
    std::function<void(MallaTriangulos&)> colorea; // a described shell's pattern

    // The frame of p, or a null image with the reason in `error`.
    QImage Dibuja(const PeticionVista& p, std::string& error) {
        if (hecha != p.parametros) {
            hecha.reset();
            mensaje.clear();
            Modelo& m = *modelo;
            const ParametrosVista& v = p.parametros;
            m.D = v.D, m.W = v.W, m.T = v.T, m.S = v.S;
            m.Revoluciones = v.Revoluciones, m.Resolucion = v.Resolucion;
            m.AnillosPorVuelta = v.AnillosPorVuelta, m.PasoAngular = v.PasoAngular;
            m.GiroX = m.GiroY = m.GiroZ = 0;
            colorea = nullptr;
            try {
                if (const Descripcion* d = v.descrita.get()) {
                    // As the command line draws it, at the detail its ornament needs.
                    PreparaConcha(*d, {0, 0, 0}, m);
                    if (d->patron) colorea = ColoreaConPatron(*d, m, TipoMalla::Superficie);
                    AplicaDetalle(m);
                    RegeneraConcha(m, d->modelo);
                    ConstruyeMalla(m, OpcionesMalla{}, malla);
                } else if (CalculaAnillos(m); !CabeEnMalla(m)) {
                    mensaje = TextoExcesoAnillos(m);
                } else {
                    RegeneraConcha(m);
                    ConstruyeMalla(m, OpcionesMalla{}, malla);
                    if (v.patron)
                        ColoreaSuperficie(
                            CalculaPatron(*v.patron, FilasDePatron(*v.patron, m.Revoluciones)),
                            *v.patron, m.Resolucion, malla);
                }
            } catch (const std::bad_alloc&) {
                mensaje = "out of memory";
            } catch (const std::exception& e) {
                mensaje = e.what();
            }
            hecha = p.parametros;
        }
        if (!mensaje.empty()) {
            error = mensaje;
            return {};
        }
        try {
            OpcionesSombreado o;
            o.muestras = p.muestras;
            o.colorea = colorea;
            // Converted here, off the interface thread, so that painting is a copy.
            return ImagenQt(PintaCamara(*modelo, malla, p.camara, p.ancho, p.alto, MargenVista, o))
                .convertToFormat(QImage::Format_RGB32);
        } catch (const std::bad_alloc&) {
            error = "out of memory";
        } catch (const std::exception& e) {
            error = e.what();
        }
        return {};
    }
};

} // namespace

// One thread that draws the newest request; a request that comes while it
// draws waits, and replaces any older one waiting.
class TrabajoVista {
  public:
    using Entrega = std::function<void(int, QImage, QString)>;
    explicit TrabajoVista(Entrega entrega) : entrega_(std::move(entrega)) {
        try {
            hilo_ = std::thread([this] { Bucle(); });
        } catch (const std::system_error&) {
            // No thread to be had: each request is drawn on the caller's.
        }
    }
    ~TrabajoVista() {
        if (!hilo_.joinable()) return;
        {
            std::lock_guard<std::mutex> l(mutex_);
            fin_ = true;
        }
        cv_.notify_one();
        hilo_.join();
    }
    void Pide(const PeticionVista& p) {
        if (!hilo_.joinable()) {
            Atiende(p);
            return;
        }
        {
            std::lock_guard<std::mutex> l(mutex_);
            espera_ = p;
        }
        cv_.notify_one();
    }

  private:
    void Bucle() {
        for (;;) {
            PeticionVista p;
            {
                std::unique_lock<std::mutex> l(mutex_);
                cv_.wait(l, [this] { return fin_ || espera_; });
                if (fin_) return;
                p = *espera_;
                espera_.reset();
            }
            Atiende(p);
        }
    }
    void Atiende(const PeticionVista& p) {
        std::string error;
        QImage imagen = escena_.Dibuja(p, error);
        entrega_(p.numero, std::move(imagen), QString::fromStdString(error));
    }

    Entrega entrega_;
    EscenaVista escena_;
    std::mutex mutex_;
    std::condition_variable cv_;
    std::optional<PeticionVista> espera_;
    bool fin_ = false;
    std::thread hilo_; // last: it starts once the rest is built; none when it could not
};

namespace {
const QString ClaveGeometria = QStringLiteral("vista3d/geometria");
// The view's place and size, kept across runs.
QByteArray LeeGeometria() {
    return QSettings(QStringLiteral("conchwright"), QStringLiteral("conchwright"))
        .value(ClaveGeometria)
        .toByteArray();
}
void GuardaGeometria(const QByteArray& g) {
    QSettings(QStringLiteral("conchwright"), QStringLiteral("conchwright"))
        .setValue(ClaveGeometria, g);
}
} // namespace

namespace {
const QString DescripcionAccesible = QStringLiteral(
    "The shell shaded in three dimensions. Arrow keys or a drag turn it, Shift with the "
    "arrows or a right-drag move it, + and - or the wheel zoom, Home returns to the "
    "apertural view, 1 to 5 give the named views, Shift+F10 opens the menu, Escape or "
    "Ctrl+W closes the view.");
} // namespace

Vista3D::Vista3D(Dialogos& dialogos, QWidget* padre)
    : QWidget(padre, Qt::Window), dialogos_(dialogos) {
    setWindowTitle(QStringLiteral("Conchwright 3D view"));
    setObjectName(QStringLiteral("Vista3D"));
    setAccessibleName(QStringLiteral("3D view of the shell"));
    setAccessibleDescription(DescripcionAccesible);
    setFocusPolicy(Qt::StrongFocus);
    setMinimumSize(64, 64);
    setAttribute(Qt::WA_OpaquePaintEvent);
    if (!restoreGeometry(LeeGeometria())) resize(512, 512);
    calma_.setSingleShot(true);
    calma_.setInterval(MilisegundosCalma);
    connect(&calma_, &QTimer::timeout, this, &Vista3D::Calma);
    trabajo_ = std::make_unique<TrabajoVista>([this](int n, QImage imagen, QString mensaje) {
        QMetaObject::invokeMethod(
            this,
            [this, n, imagen = std::move(imagen), mensaje = std::move(mensaje)]() mutable {
                Recibe(n, std::move(imagen), std::move(mensaje));
            },
            Qt::QueuedConnection);
    });
}

// Frames already queued for this window are discarded by QObject's destructor, so Recibe does not
// run on a destroyed view.
Vista3D::~Vista3D() {
    trabajo_.reset(); // joins the thread before the members it reports to go
}

void Vista3D::PonParametros(const Modelo& m) {
    ParametrosVista p = ParametrosVistaDe(m);
    p.patron = parametros_.patron;
    ParametrosVista siete = parametros_;
    siete.descrita.reset();
    if (hayParametros_ && p == siete) return;
    if (!linea_.isEmpty()) {
        linea_.clear();
        setAccessibleDescription(DescripcionAccesible);
    }
    const bool primera = !hayParametros_;
    parametros_ = p;
    hayParametros_ = true;
    if (!primera) Movimiento();
    Pide();
}

void Vista3D::PonDescripcion(std::shared_ptr<const Descripcion> d, const QString& linea) {
    parametros_.descrita = std::move(d);
    linea_ = parametros_.descrita ? linea : QString();
    setAccessibleDescription(linea_.isEmpty() ? DescripcionAccesible
                                              : linea_ + QLatin1Char(' ') + DescripcionAccesible);
    Movimiento();
    Pide();
    update();
}

void Vista3D::PonPatron(std::optional<Patron> p) {
    if (p == parametros_.patron) return;
    parametros_.patron = std::move(p);
    Pide();
}

void Vista3D::PonCamara(const EstadoCamara& c) {
    camara_ = c;
    Pide();
}

void Vista3D::Pide() {
    if (!hayParametros_ || !isVisible()) return;
    PeticionVista p;
    p.numero = ++pedido_;
    p.parametros = parametros_;
    p.camara = camara_;
    const QSize lado = LadoDispositivo();
    p.ancho = lado.width(), p.alto = lado.height();
    p.muestras = movida_ ? MuestrasMovida : MuestrasQuieta;
    trabajo_->Pide(p);
}

QSize Vista3D::LadoDispositivo() const {
    const qreal escala = devicePixelRatioF();
    return {std::max(1, int(width() * escala)), std::max(1, int(height() * escala))};
}

// Each delivery replaces both image and message: a failure leaves a null image with its reason,
// and the next good frame clears the text.
void Vista3D::Recibe(int numero, QImage imagen, QString mensaje) {
    mostrado_ = numero;
    ++frames_;
    imagen_ = std::move(imagen);
    imagen_.setDevicePixelRatio(devicePixelRatioF());
    mensaje_ = std::move(mensaje);
    update();
    emit FrameMostrado();
}

void Vista3D::Movimiento() {
    movida_ = true;
    // Starting a running timer restarts it, so the full-quality frame waits until
    // MilisegundosCalma have passed since the last movement.
    calma_.start();
}

void Vista3D::Calma() {
    movida_ = false;
    Pide(); // the same frame, at full quality
}

// Draws on the calling thread and returns when done. The local scene shares nothing with the
// worker but rebuilds the mesh at each call. The request keeps its default MuestrasQuieta, even if
// the view is moving. A failed drawing is thrown as ErrorArchivo with its reason.
QImage Vista3D::DibujaAhora(int ancho, int alto) const {
    EscenaVista escena;
    PeticionVista p;
    p.parametros = parametros_;
    p.camara = camara_;
    p.ancho = ancho, p.alto = alto;
    std::string error;
    QImage imagen = escena.Dibuja(p, error);
    if (imagen.isNull()) throw ErrorArchivo(error);
    return imagen;
}

void Vista3D::paintEvent(QPaintEvent*) {
    QPainter pintor(this);
    if (!mensaje_.isEmpty() || imagen_.isNull() || imagen_.size() != size() * devicePixelRatioF())
        pintor.fillRect(rect(), Qt::black);
    if (!mensaje_.isEmpty()) {
        pintor.setPen(Qt::white);
        pintor.drawText(rect().adjusted(12, 12, -12, -12), Qt::AlignCenter | Qt::TextWordWrap,
                        mensaje_);
        return;
    }
    if (!imagen_.isNull()) {
        if (imagen_.size() == size() * devicePixelRatioF())
            pintor.drawImage(QPoint(0, 0), imagen_);
        else // until the frame of the new size comes, the last one stretched
            pintor.drawImage(QRectF(rect()), imagen_);
    }
    if (!linea_.isEmpty()) {
        // A band across the top, so that the words read over any shell.
        const QRect texto = rect().adjusted(8, 6, -8, -6);
        const QRect ocupa = pintor.boundingRect(texto, Qt::AlignLeft | Qt::TextWordWrap, linea_);
        pintor.fillRect(QRect(0, 0, width(), ocupa.bottom() + 6), QColor(0, 0, 0, 170));
        pintor.setPen(Qt::white);
        pintor.drawText(texto, Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, linea_);
    }
}

void Vista3D::resizeEvent(QResizeEvent*) {
    if (encajar_ && isVisible() && !MarcoDe(*this).isNull()) EncajaEnPantalla();
    Movimiento();
    Pide();
}

void Vista3D::moveEvent(QMoveEvent*) {
    if (encajar_ && isVisible() && !MarcoDe(*this).isNull()) EncajaEnPantalla();
}

void Vista3D::mousePressEvent(QMouseEvent* e) {
    boton_ = e->button();
    origen_ = ultimo_ = e->position().toPoint();
    // A right press may yet be a click for the menu: it pans only once the
    // pointer has moved away.
    arrastre_ = boton_ == Qt::LeftButton;
}

void Vista3D::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    if (boton_ == Qt::RightButton && !arrastre_) {
        if ((p - origen_).manhattanLength() < QApplication::startDragDistance()) return;
        arrastre_ = true; // the whole way from the press
    }
    const QPoint d = p - ultimo_;
    ultimo_ = p;
    if (boton_ == Qt::LeftButton)
        ArrastraGiro(camara_, d.x(), d.y());
    else if (boton_ == Qt::RightButton) // the pan is in the frame's device pixels
        ArrastraPan(camara_, d.x() * devicePixelRatioF(), d.y() * devicePixelRatioF());
    else
        return;
    Movimiento();
    Pide();
}

void Vista3D::mouseReleaseEvent(QMouseEvent* e) {
    const bool clic = e->button() == Qt::RightButton && boton_ == Qt::RightButton && !arrastre_;
    boton_ = Qt::NoButton;
    arrastre_ = false;
    if (clic) AbreMenu(e->globalPosition().toPoint());
}

void Vista3D::mouseDoubleClickEvent(QMouseEvent*) {
    PonCamara(CamaraDeVista(VistaConcha::Apertural));
}

void Vista3D::wheelEvent(QWheelEvent* e) {
    // Qt reports 120 for one notch of a common wheel, so a finer step of 60 passes 0.5.
    Acerca(camara_, e->angleDelta().y() / 120.0);
    Movimiento();
    Pide();
}

void Vista3D::keyPressEvent(QKeyEvent* e) {
    static constexpr VistaConcha Vistas[] = {VistaConcha::Apertural, VistaConcha::Abapertural,
                                             VistaConcha::Apical, VistaConcha::Umbilical,
                                             VistaConcha::Lateral};
    const Qt::KeyboardModifiers mod = e->modifiers() & ~Qt::KeypadModifier;
    if (e->matches(QKeySequence::Close) || (e->key() == Qt::Key_Escape && mod == Qt::NoModifier)) {
        close();
        return;
    }
    if (e->key() == Qt::Key_F10 && mod == Qt::ShiftModifier) {
        AbreMenu(mapToGlobal(rect().center()));
        return;
    }
    const int k = e->key() - Qt::Key_1;
    if (k >= 0 && k < int(std::size(Vistas)) && !(e->modifiers() & Qt::ControlModifier)) {
        PonCamara(CamaraDeVista(Vistas[k]));
        return;
    }
    // An arrow turns as a drag of that many pixels would; with Shift it pans.
    const double giro = GradosPorTecla / GradosPorPixel;
    const double paso = PixelesPorTecla * devicePixelRatioF();
    const bool pan = mod == Qt::ShiftModifier;
    EstadoCamara c = camara_;
    int dx = 0, dy = 0;
    switch (e->key()) {
    case Qt::Key_Left:
        dx = -1;
        break;
    case Qt::Key_Right:
        dx = 1;
        break;
    case Qt::Key_Up:
        dy = -1;
        break;
    case Qt::Key_Down:
        dy = 1;
        break;
    case Qt::Key_Plus:
    case Qt::Key_Equal: // + without Shift on most keyboards
        Acerca(c, 1);
        break;
    case Qt::Key_Minus:
        Acerca(c, -1);
        break;
    case Qt::Key_Home:
        c = CamaraDeVista(VistaConcha::Apertural);
        break;
    default:
        QWidget::keyPressEvent(e);
        return;
    }
    if (dx || dy) {
        if (mod != Qt::NoModifier && !pan) {
            QWidget::keyPressEvent(e);
            return;
        }
        if (pan)
            ArrastraPan(c, dx * paso, dy * paso);
        else
            ArrastraGiro(c, dx * giro, dy * giro);
    }
    if (e->key() != Qt::Key_Home) Movimiento(); // a held key streams like a drag
    PonCamara(c);
}

void Vista3D::contextMenuEvent(QContextMenuEvent* e) {
    // The mouse's menu opens on the release of a click that did not move
    // (mouseReleaseEvent): X11 sends this on the press, when a drag may follow.
    if (e->reason() == QContextMenuEvent::Mouse) return;
    AbreMenu(mapToGlobal(rect().center()));
}

void Vista3D::AbreMenu(const QPoint& global) {
    QMenu menu(this);
    menu.setObjectName(QStringLiteral("MenuVista"));
    menu.addAction(QStringLiteral("&Save picture…"), this, [this] { GuardaDibujo(false); });
    menu.addAction(QStringLiteral("Save picture at &twice the size…"), this,
                   [this] { GuardaDibujo(true); });
    // The presets of the command line's --pattern, each by its name.
    QMenu* patrones = menu.addMenu(QStringLiteral("&Pattern"));
    patrones->setObjectName(QStringLiteral("MenuPatron"));
    QActionGroup* grupo = new QActionGroup(patrones);
    const auto opcion = [&](const QString& texto, std::optional<Patron> p) {
        QAction* a = patrones->addAction(texto, this, [this, p] { PonPatron(p); });
        a->setCheckable(true);
        a->setChecked(p == parametros_.patron);
        a->setActionGroup(grupo);
        a->setObjectName(QStringLiteral("Patron_") + (p ? texto : QStringLiteral("none")));
    };
    opcion(QStringLiteral("none"), std::nullopt);
    for (const char* nombre : NombresPatron)
        opcion(QString::fromLatin1(nombre), PatronDeNombre(nombre));
    menu.exec(global);
}

namespace {
// The boxes and dialogs of one command open over `ventana`.
struct SobreVentana {
    SobreVentana(Dialogos& d, QWidget* ventana) : dialogos(d), antes(d.PonSobre(ventana)) {}
    ~SobreVentana() { dialogos.PonSobre(antes); }
    Dialogos& dialogos;
    QWidget* antes;
};
} // namespace

void Vista3D::GuardaDibujo(bool doble) {
    const SobreVentana sobre(dialogos_, this);
    QString ruta;
    try {
        std::optional<ArchivoElegido> elegido = dialogos_.PideArchivoYFiltro(
            TipoDialogo::Guardar, QStringLiteral("Save picture..."), FiltroPinturas);
        if (!elegido) return;
        const Formato tipo = FormatoElegido(*elegido);
        ruta = elegido->ruta;
        const int f = doble ? 2 : 1;
        const QSize frame = LadoDispositivo();
        const QImage imagen = DibujaAhora(frame.width() * f, frame.height() * f);
        const QSize lado = imagen.size();
        auto pinta = [&](QPainter& p) { p.drawImage(QPoint(0, 0), imagen); };
        // A PNG of the frame's own pixels; SVG and PDF embed them.
        const QByteArray bytes = tipo == Formato::Png
                                     ? CodificaPng(imagen)
                                     : CodificaFormato(tipo, false, lado, PuntosPorPulgada, pinta);
        EscribeSeguro(QFile::encodeName(ruta).toStdString(),
                      std::string_view(bytes.constData(), std::size_t(bytes.size())));
    } catch (const std::exception& e) {
        dialogos_.Mensaje(QStringLiteral("Bad file or bad selection"), Botones::Aceptar,
                          CausaArchivo(ruta, e));
    }
}

void Vista3D::showEvent(QShowEvent*) {
    // Requests made while hidden were ignored, so the stored parameters and camera are drawn now.
    Pide();
}

void Vista3D::hideEvent(QHideEvent*) {
    geometria_ = saveGeometry();
    GuardaGeometria(geometria_);
}

void Vista3D::Muestra() {
    const bool oculta = !isVisible();
    if (oculta) {
        // A window manager places a window shown again anew unless told where.
        if (!geometria_.isEmpty()) restoreGeometry(geometria_);
        EncajaEnPantalla();
    }
    show();
    // After show(), which clears the property of a window that Qt does not
    // count as a transient.
    if (QWidget* duena = parentWidget(); duena && oculta) PideEncimaDe(*this, *duena->window());
    raise();
    activateWindow();
}

void Vista3D::EncajaEnPantalla() {
    QWidget* duena = parentWidget() ? parentWidget()->window() : nullptr;
    QScreen* pantalla = duena && duena->screen() ? duena->screen() : screen();
    if (!pantalla) return;
    // Until the view has a frame, the window's, drawn by the same window
    // manager, stands for it; a resizable window's frame may be thicker, so
    // the view is fitted again once its own is known (moveEvent).
    QMargins marco = MarcoDe(*this);
    encajar_ = marco.isNull();
    if (marco.isNull() && duena) marco = MarcoDe(*duena);
    const QRect r = EncajaEn(geometry(), marco, pantalla->availableGeometry());
    // A view never placed is left to the window manager, until it is shown.
    if ((testAttribute(Qt::WA_Moved) || isVisible()) && r != geometry())
        setGeometry(r);
    else if (r.size() != size())
        resize(r.size());
}
