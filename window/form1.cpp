// ---------------------------------------------------------------------------
// Form1: layout from the table, the menus, and one short handler per event.
// ---------------------------------------------------------------------------
#include "form1.h"

#include "archivo_concha.h"
#include "codifica.h"
#include "controles.h"
#include "decoracion.h"
#include "dibuja.h"
#include "direcciones.h"
#include "disposicion.h"
#include "escribe_seguro.h"
#include "exporta.h"
#include "genera.h"
#include "lienzo.h"
#include "mallas.h"
#include "medidas.h"
#include "numeros.h"
#include "ornamento.h"
#include "parametros.h"
#include "patron_trabajo.h"
#include "prepara.h"
#include "regenera.h"
#include "retrato.h"
#include "retrato_trabajo.h"
#include "texto.h"
#include "vista3d.h"

#include "conchwright.xpm"

#include <QCheckBox>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QMimeData>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>

#include <cmath>
#include <stdexcept>
#include <string_view>

namespace {

// Text boxes and scroll bars are numbered as their controls in ControlesParametros.
constexpr int GiroX = int(IndiceControl(&Modelo::GiroX));
constexpr int GiroY = int(IndiceControl(&Modelo::GiroY));
constexpr int GiroZ = int(IndiceControl(&Modelo::GiroZ));
constexpr int AnillosPorVuelta = int(IndiceControl(&Modelo::AnillosPorVuelta));
// DibujaComando fills the controls in table order: the angles first, whose
// scroll bars stay, and Rings/Rev. last, once the ring counts follow the rest.
static_assert(GiroX == 0 && GiroY == 1 && GiroZ == 2);
static_assert(AnillosPorVuelta == int(ControlesParametros.size()) - 1);

// The arrow keys turn by this step. Past 360 or below 0 the angle takes these
// fixed values, not the angle modulo 360.
constexpr double PasoFlecha = 20;
constexpr float GiroTrasMaximo = 20, GiroTrasMinimo = 340;

// The mesh mode of start-up and File > New.
constexpr ModoMalla ModoInicial = OpcionesDibujo{}.modo;

std::size_t Indice(ModoMalla m) {
    return std::size_t(m);
}

const QString FiltroVell = QStringLiteral("Vell files (*.vel)|*.vel|All files(*.*)|*.*");
const QString Filtro3ds = QStringLiteral(" 3D Studio file (*.3ds)|*.3ds|All files (*.*)|*.*");
// File > Export: the 3D Studio entries first, as they always were, then one
// entry a format, in the order of FormatosExporta.
const QString FiltroExporta =
    Filtro3ds + QStringLiteral("|STL file (*.stl)|*.stl|Wavefront OBJ file (*.obj)|*.obj"
                               "|PLY file (*.ply)|*.ply|glTF binary file (*.glb)|*.glb"
                               "|3MF file (*.3mf)|*.3mf");
constexpr FormatoMalla FormatosExporta[] = {FormatoMalla::Tds, FormatoMalla::Tds, FormatoMalla::Stl,
                                            FormatoMalla::Obj, FormatoMalla::Ply, FormatoMalla::Glb,
                                            FormatoMalla::Tmf};
const QString FiltroDibujo = QStringLiteral("PNG picture (*.png)|*.png|SVG picture (*.svg)|*.svg");

int Px(int twips) {
    return int(std::lround(double(twips) / TwipsPorPixel));
}
QRect Rectangulo(const Elemento& e) {
    return QRect(Px(e.x), Px(e.y), Px(e.ancho), Px(e.alto));
}

// A straight line in the window's text colour, one pixel thick.
class Linea : public QWidget {
  public:
    using QWidget::QWidget;

  protected:
    void paintEvent(QPaintEvent*) override {
        QPainter(this).fillRect(rect(), palette().color(QPalette::WindowText));
    }
};

// A one-pixel line along each side of each frame.
void CreaMarcos(QWidget* area) {
    for (const Marco& m : Marcos) {
        const int x1 = Px(m.izquierda), y1 = Px(m.arriba), x2 = Px(m.derecha), y2 = Px(m.abajo);
        const QRect lados[] = {{x1, y1, x2 - x1 + 1, 1},
                               {x1, y2, x2 - x1 + 1, 1},
                               {x1, y1, 1, y2 - y1 + 1},
                               {x2, y1, 1, y2 - y1 + 1}};
        for (const QRect& r : lados)
            (new Linea(area))->setGeometry(r);
    }
}

// What a screen reader calls a control: its caption, or for a text box and a
// scroll bar the caption of its label ("D", "D scroll bar", "Orientation X").
QString NombreAccesible(const Elemento& e) {
    switch (e.clase) {
    case Clase::Lienzo:
        return QStringLiteral("Shell drawing");
    case Clase::Texto:
    case Clase::BarraH:
    case Clase::BarraV: {
        const std::size_t k = IndiceControl(e.campo);
        QString nombre = QString::fromUtf8(ControlesParametros[k].nombre);
        if (k <= std::size_t(GiroZ)) nombre.prepend(QStringLiteral("Orientation "));
        return e.clase == Clase::Texto ? nombre : nombre + QStringLiteral(" scroll bar");
    }
    default:
        return QString::fromUtf8(e.texto).trimmed();
    }
}

QLabel* CreaEtiqueta(const Elemento& e, QWidget* area) {
    auto* l = new QLabel(QString::fromUtf8(e.texto), area);
    l->setAlignment(e.clase == Clase::EtiquetaCentrada ? Qt::AlignHCenter | Qt::AlignTop
                                                       : Qt::AlignLeft | Qt::AlignTop);
    l->setAutoFillBackground(true); // hides the frame line behind a title
    return l;
}

// A scroll bar whose arrow keys go as on every other desktop: Right and Down
// toward the maximum, Left and Up toward the minimum. QScrollBar inverts
// Left and Right by default.
class Barra : public QScrollBar {
  public:
    using QScrollBar::QScrollBar;

  protected:
    void keyPressEvent(QKeyEvent* e) override {
        switch (e->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            triggerAction(SliderSingleStepSub);
            break;
        case Qt::Key_Right:
        case Qt::Key_Down:
            triggerAction(SliderSingleStepAdd);
            break;
        default:
            QScrollBar::keyPressEvent(e);
            return;
        }
        e->accept();
    }
};

// An option button whose arrow keys go through its group in order: Left and
// Up to the previous option, Right and Down to the next, round at the ends.
// Qt picks the nearest button on screen in the key's direction, which in one
// column sends Right to the last option from any of them.
class Opcion : public QRadioButton {
  public:
    using QRadioButton::QRadioButton;

  protected:
    void keyPressEvent(QKeyEvent* e) override {
        int paso = 0;
        switch (e->key()) {
        case Qt::Key_Left:
        case Qt::Key_Up:
            paso = -1;
            break;
        case Qt::Key_Right:
        case Qt::Key_Down:
            paso = 1;
            break;
        default:
            QRadioButton::keyPressEvent(e);
            return;
        }
        // The group: the option buttons beside this one, in the order they were made.
        const QList<Opcion*> grupo =
            parentWidget()->findChildren<Opcion*>(Qt::FindDirectChildrenOnly);
        const qsizetype n = grupo.size();
        Opcion* siguiente = grupo[(grupo.indexOf(this) + paso + n) % n];
        siguiente->setFocus(Qt::OtherFocusReason);
        siguiente->click();
        e->accept();
    }
};

QScrollBar* CreaBarra(const Elemento& e, QWidget* area) {
    const ControlParametro& c = ControlDe(e.campo);
    auto* b = new Barra(e.clase == Clase::BarraH ? Qt::Horizontal : Qt::Vertical, area);
    // Range and start position before any handler is connected: the model
    // does not hold its values yet.
    b->setRange(c.minimo, c.maximo);
    b->setValue(c.inicio);
    b->setSingleStep(c.paso);
    b->setPageStep(c.paso);
    b->setTracking(true);
    // The wheel takes the focus too, so that a value being typed elsewhere is
    // read before the wheel moves a scroll bar.
    b->setFocusPolicy(Qt::WheelFocus);
    b->setContextMenuPolicy(Qt::NoContextMenu);
    return b;
}

// The one local .vel or .conch file of a drag, or an empty path.
QString ArchivoVel(const QMimeData* datos) {
    if (!datos || datos->urls().size() != 1) return QString();
    const QUrl url = datos->urls().constFirst();
    if (!url.isLocalFile()) return QString();
    const QString ruta = url.toLocalFile();
    const QString sufijo = QFileInfo(ruta).suffix();
    return sufijo.compare(QLatin1String("vel"), Qt::CaseInsensitive) == 0 ||
                   sufijo.compare(QLatin1String("conch"), Qt::CaseInsensitive) == 0
               ? ruta
               : QString();
}

// What of d the window's controls, made for the program's own model's seven
// values, cannot show: "Raup's model, a right hand and ornament"; empty for
// a shell they hold whole.
QString LoQueNoMuestran(const Descripcion& d) {
    QStringList partes;
    if (d.modelo == TipoModelo::Raup) partes << QStringLiteral("Raup's model");
    if (d.modelo == TipoModelo::Tubo) partes << QStringLiteral("the growing tube");
    if (d.mano == Mano::Derecha) partes << QStringLiteral("a right hand");
    if (d.seccion.tipo != TipoSeccion::Elipse) partes << QStringLiteral("a section curve");
    if (!d.ornamento.Vacio()) partes << QStringLiteral("ornament");
    if (d.patron) partes << QStringLiteral("a colour pattern");
    if (partes.size() < 2) return partes.join(QString());
    const QString ultima = partes.takeLast();
    return partes.join(QStringLiteral(", ")) + QStringLiteral(" and ") + ultima;
}

} // namespace

bool CajaTexto::event(QEvent* e) {
    // X11's key bindings make Ctrl+E "end of line" in a line edit, which would
    // keep File > Export's shortcut from the window while a box is being typed in.
    if (e->type() == QEvent::ShortcutOverride &&
        static_cast<QKeyEvent*>(e)->keyCombination() == QKeyCombination(Qt::CTRL, Qt::Key_E)) {
        e->ignore();
        return true;
    }
    return QLineEdit::event(e);
}

void CajaTexto::dragEnterEvent(QDragEnterEvent* e) {
    if (e->mimeData()->hasUrls())
        e->ignore();
    else
        QLineEdit::dragEnterEvent(e);
}

void CajaTexto::focusOutEvent(QFocusEvent* e) {
    QLineEdit::focusOutEvent(e);
    switch (e->reason()) {
    case Qt::PopupFocusReason:
    case Qt::ActiveWindowFocusReason:
    case Qt::MenuBarFocusReason:
        return;
    default:
        emit PerdioFoco();
    }
}

Form1::Form1(Modelo& modelo, std::unique_ptr<Dialogos> dialogos)
    : QMainWindow(nullptr, Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                               Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint |
                               Qt::MSWindowsFixedSizeDialogHint),
      modelo_(modelo),
      dialogos_(dialogos ? std::move(dialogos) : std::make_unique<DialogosQt>(this)) {
    setWindowTitle(QStringLiteral("Conchwright"));
    setWindowIcon(QIcon(QPixmap(conchwright_xpm)));
    setAcceptDrops(true);
    CreaMenus();
    CreaControles();
    layout()->setSizeConstraint(QLayout::SetFixedSize);
}

Form1::~Form1() {
    // The children go after this body; a text box losing the focus as it is
    // destroyed must not reach a handler of a half-destroyed window.
    for (CajaTexto* t : textos_)
        t->disconnect(this);
    for (QScrollBar* b : barras_)
        b->disconnect(this);
}

void Form1::CreaControles() {
    auto* area = new QWidget(this);
    area->setFixedSize(Px(AnchoCliente), Px(AltoCliente));
    setCentralWidget(area);
    // The captions must fit the sizes of the table, which were made for a
    // small font: a condensed 10-pixel face does.
    QFont letra = area->font();
    letra.setPixelSize(10);
    letra.setStretch(QFont::SemiCondensed);
    area->setFont(letra);

    CreaMarcos(area); // first, so that their title labels lie over them
    QWidget* anterior = nullptr;
    for (const Elemento& e : Elementos) {
        QWidget* w = CreaElemento(e, area);
        w->setObjectName(QString::fromUtf8(e.nombre));
        w->setAccessibleName(NombreAccesible(e));
        w->setGeometry(Rectangulo(e));
        if (w->focusPolicy() != Qt::NoFocus) {
            if (anterior) setTabOrder(anterior, w);
            anterior = w;
        }
    }
    ConectaControles();
    Picture1->setFocus();
}

QWidget* Form1::CreaElemento(const Elemento& e, QWidget* area) {
    switch (e.clase) {
    case Clase::Lienzo:
        return Picture1 = new Lienzo(area);
    case Clase::Etiqueta:
    case Clase::EtiquetaCentrada:
        return CreaEtiqueta(e, area);
    case Clase::Texto:
        return textos_[IndiceControl(e.campo)] = new CajaTexto(area);
    case Clase::BarraH:
    case Clase::BarraV:
        return barras_[IndiceControl(e.campo)] = CreaBarra(e, area);
    case Clase::Opcion:
        return opciones_[Indice(e.modo)] = new Opcion(QString::fromUtf8(e.texto), area);
    case Clase::Casilla:
        return (std::string_view(e.nombre) == "Check1" ? Check1 : Check2) =
                   new QCheckBox(QString::fromUtf8(e.texto), area);
    case Clase::Boton:
        return Command2 = new QPushButton(QString::fromUtf8(e.texto), area);
    }
    throw std::logic_error("a layout entry of no known kind");
}

void Form1::ConectaControles() {
    for (int k = 0; k < int(ControlesParametros.size()); ++k) {
        // valueChanged comes for the user's clicks and drag steps and for moves
        // from code alike, and only when the position changes.
        connect(barras_[k], &QScrollBar::valueChanged, this, [this, k] { BarraChange(k); });
        connect(textos_[k], &CajaTexto::PerdioFoco, this, [this, k] { TextoLostFocus(k); });
    }
    connect(Command2, &QPushButton::clicked, this, &Form1::Command2Click);
    connect(Picture1, &Lienzo::DobleClic, this, &Form1::Picture1DblClick);
    connect(Picture1, &Lienzo::TeclaSoltada, this, &Form1::Picture1KeyUp);
    connect(Picture1, &Lienzo::Arrastre, this, &Form1::Picture1Arrastre);
    // Tab stops at the selected option button only; the arrow keys move
    // within the group, as in any group of option buttons.
    for (QRadioButton* r : opciones_) {
        r->setFocusPolicy(Qt::ClickFocus);
        connect(r, &QRadioButton::toggled, r, [r](bool marcada) {
            r->setFocusPolicy(marcada ? Qt::StrongFocus : Qt::ClickFocus);
        });
    }
}

void Form1::CreaMenus() {
    auto item = [this](QMenu* menu, const char* nombre, const char* texto, auto orden,
                       const QKeySequence& atajo = QKeySequence()) {
        QAction* a = menu->addAction(QString::fromUtf8(texto));
        a->setObjectName(QString::fromUtf8(nombre));
        a->setShortcut(atajo);
        connect(a, &QAction::triggered, this, orden);
        return a;
    };
    QMenu* archivo = menuBar()->addMenu(QStringLiteral("&File"));
    archivo->setObjectName(QStringLiteral("MenuArchivo"));
    item(archivo, "ArchivoNuevo", "&New", &Form1::ArchivoNuevoClick, Qt::CTRL | Qt::Key_N);
    item(archivo, "CargarArchivo", "&Load", &Form1::CargarArchivoClick, Qt::CTRL | Qt::Key_O);
    item(archivo, "GuardarArchivo", "&Save", &Form1::GuardarArchivoClick, Qt::CTRL | Qt::Key_S);
    item(archivo, "Exportar", "&Export", &Form1::ExportarClick, Qt::CTRL | Qt::Key_E);
    item(archivo, "ExportarImpresion", "Export for p&rinting…", &Form1::ExportarImpresionClick);
    item(archivo, "GuardarDibujo", "Save &picture…", &Form1::GuardarDibujoClick);
    item(archivo, "GuardarDibujoVista", "Save picture in a &view…",
         &Form1::GuardarDibujoVistaClick);
    item(archivo, "Salir", "&Exit", &Form1::SalirClick, Qt::CTRL | Qt::Key_Q);

    QMenu* apariencia = menuBar()->addMenu(QStringLiteral("&Shell"));
    apariencia->setObjectName(QStringLiteral("Apariencia"));
    QMenu* dibujo = apariencia->addMenu(QStringLiteral("&Drawing"));
    dibujo->setObjectName(QStringLiteral("Dibujo"));
    struct ItemModo {
        ModoMalla modo;
        const char* nombre;
        const char* texto;
    };
    const ItemModo modos[] = {{ModoMalla::SinMalla, "SinMalla", "&No mesh"},
                              {ModoMalla::Vertices, "Vertices", "&Vertexs"},
                              {ModoMalla::Anillos, "Anillos", "&Rings"},
                              {ModoMalla::Cuadros, "Cuadros", "&Cuads"},
                              {ModoMalla::Triangulos, "Triangulos", "&Triangles"}};
    for (const ItemModo& m : modos) {
        const ModoMalla modo = m.modo;
        modos_[Indice(modo)] =
            item(dibujo, m.nombre, m.texto, [this, modo] { ModoMallaClick(modo); });
    }
    Espiral = item(dibujo, "Espiral", "&Spiral", &Form1::EspiralClick);
    Eje = item(dibujo, "Eje", "&Axis", &Form1::EjeClick);
    QAction* colores = apariencia->addAction(QStringLiteral("&Colours"));
    colores->setObjectName(QStringLiteral("Colores"));
    colores->setEnabled(false);
    item(apariencia, "Medidas", "&Measures…", &Form1::MedidasClick);
    item(apariencia, "Vista3D", "&3D view", &Form1::Vista3DClick, Qt::CTRL | Qt::Key_3);

    QMenu* ayuda = menuBar()->addMenu(QStringLiteral("&Help"));
    ayuda->setObjectName(QStringLiteral("UsarC1"));
    item(ayuda, "Ayuda", "&Online help", &Form1::AyudaClick, Qt::Key_F1);
    item(ayuda, "Ejemplos", "&Online examples", &Form1::EjemplosClick);
    item(ayuda, "Sobre", "&About Conchwright", &Form1::SobreClick);
}

bool Form1::event(QEvent* e) {
    const bool hecho = QMainWindow::event(e);
    // Qt reports an activation after every modal box too; the window's own
    // activation happens once, at start-up.
    if (e->type() == QEvent::WindowActivate && !activada_) Form1Activate();
    return hecho;
}

void Form1::Form1Activate() {
    activada_ = true;
    DibujaComando();
    RegeneraYDibuja();
}

void Form1::Form1Load() {
    ValoresIniciales(modelo_); // the defaults, angles 0 included
    opciones_[Indice(ModoInicial)]->setChecked(true);
    setEnabled(true);
    if (!isVisible()) PideTituloYCierre(*this);
    show();
    activateWindow();
    DibujaComando();
    RegeneraYDibuja();
    // The window's one activation belongs to start-up. Without a window
    // manager the platform reports it only at the user's first click, where it
    // would wipe a value being typed, so it runs here, once, whatever comes.
    if (!activada_) Form1Activate();
    MensajeSobre();
}

void Form1::MuestraCampo(int campo) {
    textos_[campo]->setText(
        QString::fromStdString(TextoDeNumero(modelo_.*ControlesParametros[campo].campo)));
    textos_[campo]->repaint();
}

void Form1::MueveBarra(int campo, double posicion) {
    QScrollBar* b = barras_[campo];
    if (!(posicion >= b->minimum() && posicion <= b->maximum()))
        throw std::out_of_range("invalid property value");
    // No signal when the position stays: the field then keeps its exact value.
    b->setValue(int(posicion));
}

void Form1::BarraChange(int campo) {
    const ControlParametro& c = ControlesParametros[campo];
    modelo_.*c.campo = Sencillo(barras_[campo]->value() / c.factor);
    MuestraCampo(campo);
    if (campo == AnillosPorVuelta)
        modelo_.PasoAngular = Sencillo(360.0 / double(modelo_.AnillosPorVuelta));
    AvisaVista();
}

void Form1::TextoLostFocus(int campo) {
    const ControlParametro& c = ControlesParametros[campo];
    float& valor = modelo_.*c.campo;
    // Beyond the single range a typed number is an infinity of its sign, which
    // the clamping then replaces by the bound.
    valor = EnSencillo(LeeNumero(textos_[campo]->text().toStdString()));
    if (valor > c.Maximo()) {
        valor = c.Maximo();
        MuestraCampo(campo);
    }
    if (valor < c.Minimo()) {
        valor = c.Minimo();
        MuestraCampo(campo);
    }
    if (campo == AnillosPorVuelta)
        modelo_.PasoAngular = Sencillo(360.0 / double(modelo_.AnillosPorVuelta));
    MueveBarra(campo, c.Posicion(valor));
    AvisaVista();
}

void Form1::DibujaComando() {
    repaint();
    for (int k = 0; k < int(ControlesParametros.size()); ++k) {
        if (k == AnillosPorVuelta)
            CalculaAnillos(modelo_); // reads Revoluciones as its scroll bar left it
        MuestraCampo(k);
        // The orientation scroll bars stay where they are.
        const ControlParametro& c = ControlesParametros[k];
        if (k > GiroZ) MueveBarra(k, c.Posicion(modelo_.*c.campo));
    }
}

void Form1::RegeneraYDibuja() {
    if (!CabeEnMalla(modelo_)) {
        MensajeEspacioMemoria();
        return;
    }
    RegeneraConcha(modelo_);
    Dibuja();
}

void Form1::Dibuja() {
    Espiral->setEnabled(true);
    ::Dibuja(modelo_, Picture1->Dibujo(), OpcionesActuales());
    Picture1->update();
}

OpcionesDibujo Form1::OpcionesActuales() const {
    OpcionesDibujo o;
    o.modo = ModoMalla::SinMalla; // also when, somehow, no button is selected
    for (std::size_t k = 0; k < opciones_.size(); ++k)
        if (opciones_[k]->isChecked()) o.modo = ModoMalla(k);
    o.espiral = Check1->isChecked();
    o.eje = Check2->isChecked();
    return o;
}

void Form1::MensajeSobre() {
    const QString texto = QStringLiteral("       CONCHWRIGHT v1.0 \n"
                                         "       3D SHELL MODELLER\n"
                                         "\n") +
                          LineaDireccion(DireccionAyuda()) +
                          QStringLiteral("\nThe Conchwright developers");
    dialogos_->Mensaje(texto, Botones::Aceptar);
}

void Form1::MensajeEspacioMemoria() {
    dialogos_->Mensaje(
        QStringLiteral("Please decrease one of those parameters: Revolutions or Rings/Rev. \n"
                       "                       Mesh is too big to place on memory."),
        Botones::Aceptar);
}

void Form1::Command2Click() {
    RegeneraYDibuja();
}

void Form1::Picture1DblClick() {
    RegeneraYDibuja();
}

void Form1::Picture1KeyUp(int tecla) {
    int campo = 0;
    double paso = 0;
    switch (tecla) {
    case Qt::Key_Left:
        campo = GiroY, paso = PasoFlecha;
        break;
    case Qt::Key_Right:
        campo = GiroY, paso = -PasoFlecha;
        break;
    case Qt::Key_Up:
        campo = GiroX, paso = PasoFlecha;
        break;
    case Qt::Key_Down:
        campo = GiroX, paso = -PasoFlecha;
        break;
    default:
        return;
    }
    const ControlParametro& c = ControlesParametros[campo];
    float& angulo = modelo_.*c.campo;
    angulo = Sencillo(double(angulo) + paso);
    if (angulo > c.Maximo()) angulo = GiroTrasMaximo;
    if (angulo < c.Minimo()) angulo = GiroTrasMinimo;
    MueveBarra(campo, c.Posicion(angulo));
    RegeneraYDibuja();
}

void Form1::Picture1Arrastre(int dx, int dy) {
    // Dragging right turns as the Right arrow does, dragging down as Down.
    GiraArrastre(GiroY, -dx);
    GiraArrastre(GiroX, -dy);
    RegeneraYDibuja();
}

void Form1::GiraArrastre(int campo, double grados) {
    if (grados == 0) return;
    const ControlParametro& c = ControlesParametros[campo];
    float& angulo = modelo_.*c.campo;
    double v = double(angulo) + grados;
    // One degree per pixel, so past the ends the angle goes round by whole
    // turns, as the arrow keys' fixed values do for their steps of 20.
    const double vuelta = double(c.Maximo()) - double(c.Minimo());
    if (v > c.Maximo() || v < c.Minimo()) {
        v = std::fmod(v - c.Minimo(), vuelta);
        if (v < 0) v += vuelta;
        v += c.Minimo(); // adding 0 also turns a -0 from fmod into 0
    }
    angulo = Sencillo(v);
    MueveBarra(campo, c.Posicion(angulo));
}

void Form1::ArchivoNuevoClick() {
    if (dialogos_->Mensaje(QStringLiteral("         Create new model?"), Botones::SiNo) !=
        Respuesta::Si)
        return;
    ValoresIniciales(modelo_);
    opciones_[Indice(ModoInicial)]->setChecked(true);
    Check1->setChecked(false);
    Check2->setChecked(false);
    DibujaComando();
    RegeneraYDibuja();
    AvisaVista();
}

QString Form1::PideRuta(TipoDialogo tipo, const QString& titulo, const QString& filtro) {
    const std::optional<QString> ruta = dialogos_->PideArchivo(tipo, titulo, filtro);
    if (!ruta) throw ErrorArchivo("no file chosen");
    return *ruta;
}

namespace {
std::string RutaLocal(const QString& ruta) {
    return QFile::encodeName(ruta).toStdString();
}
} // namespace

void Form1::OrdenArchivo(const std::function<void(QString& ruta)>& orden) {
    QString ruta;
    try {
        orden(ruta);
    } catch (const std::exception& e) {
        dialogos_->Mensaje(QStringLiteral("Bad file or bad selection"), Botones::Aceptar,
                           CausaArchivo(ruta, e));
    }
}

void Form1::CargarArchivoClick() {
    OrdenArchivo([this](QString& ruta) {
        ruta = PideRuta(TipoDialogo::Abrir, QStringLiteral("Open..."), FiltroVell);
        CargaArchivo(ruta);
    });
}

void Form1::AbreArchivo(const QString& ruta) {
    OrdenArchivo([this, ruta](QString& nombrada) {
        nombrada = ruta;
        CargaArchivo(ruta);
    });
}

void Form1::CargaArchivo(const QString& ruta) {
    if (EsConcha(RutaLocal(ruta))) {
        const Descripcion d = CargaConcha(RutaLocal(ruta));
        if (const QString falta = LoQueNoMuestran(d); !falta.isEmpty()) {
            // The controls stay as they are; the view draws the shell whole.
            descrita_ = std::make_shared<const Descripcion>(d);
            sieteDescrita_ = ParametrosVistaDe(modelo_);
            lineaDescrita_ = QFileInfo(ruta).fileName() + QStringLiteral(": ") + falta +
                             QStringLiteral(", which the window's controls cannot show. The 3D "
                                            "view and Save picture in a view draw it whole, "
                                            "until a control changes.");
            Vista3DClick();
            return;
        }
        PonDescripcion(modelo_, d);
    } else {
        PonParametros(modelo_, CargaParametros(RutaLocal(ruta)));
    }
    AvisaVista();
    DibujaComando();
    RegeneraYDibuja();
}

void Form1::Vista3DClick() {
    if (!vista3d_) vista3d_ = new Vista3D(*dialogos_, this);
    vista3d_->Muestra();
    AvisaVista();
}

void Form1::AvisaVista() {
    if (descrita_ && ParametrosVistaDe(modelo_) != sieteDescrita_) descrita_.reset();
    if (!vista3d_) return;
    vista3d_->PonParametros(modelo_);
    if (descrita_ && vista3d_->Linea() != lineaDescrita_)
        vista3d_->PonDescripcion(descrita_, lineaDescrita_);
}

namespace {
// A drop is only ever a copy: a source that honours a move would delete the
// user's file once it is loaded. Says whether the drop was taken.
bool AceptaCopia(QDropEvent* e) {
    if (ArchivoVel(e->mimeData()).isEmpty() || !(e->possibleActions() & Qt::CopyAction)) {
        e->ignore();
        return false;
    }
    e->setDropAction(Qt::CopyAction);
    e->accept();
    return true;
}
} // namespace

void Form1::dragEnterEvent(QDragEnterEvent* e) {
    AceptaCopia(e);
}

void Form1::dragMoveEvent(QDragMoveEvent* e) {
    AceptaCopia(e); // the modifiers held may propose a move at every step
}

void Form1::dropEvent(QDropEvent* e) {
    if (!AceptaCopia(e)) return;
    const QString ruta = ArchivoVel(e->mimeData());
    // Loaded once the drop is over, so that the file manager is not held
    // while a message box waits.
    QTimer::singleShot(0, this, [this, ruta] { AbreArchivo(ruta); });
}

void Form1::GuardarArchivoClick() {
    OrdenArchivo([this](QString& ruta) {
        ruta = PideRuta(TipoDialogo::Guardar, QStringLiteral("Save..."), FiltroVell);
        GuardaParametros(RutaLocal(ruta), ParametrosDe(modelo_));
    });
}

void Form1::ExportarClick() {
    OrdenArchivo([this](QString& ruta) {
        const std::optional<ArchivoElegido> elegido = dialogos_->PideArchivoSinSufijo(
            TipoDialogo::Guardar, QStringLiteral("Export..."), FiltroExporta);
        if (!elegido) throw ErrorArchivo("no file chosen");
        ruta = elegido->ruta;
        // A known extension typed decides; else the chosen entry; else 3D Studio.
        const std::string local = RutaLocal(ruta);
        const int k = elegido->filtro;
        const FormatoMalla f = FormatoDe(local).value_or(
            k >= 0 && k < int(std::size(FormatosExporta)) ? FormatosExporta[k] : FormatoMalla::Tds);
        ExportaFormato(modelo_, local, f, {});
        MensajeExportado();
    });
}

void Form1::ExportarImpresionClick() {
    OrdenArchivo([this](QString& ruta) {
        const std::optional<Impresion> i = dialogos_->PideImpresion(Impresion{});
        if (!i) throw ErrorArchivo("nothing chosen");
        const QString ext = i->tresMf ? QStringLiteral(".3mf") : QStringLiteral(".stl");
        const std::optional<ArchivoElegido> elegido = dialogos_->PideArchivoYFiltro(
            TipoDialogo::Guardar, QStringLiteral("Export for printing..."),
            i->tresMf ? QStringLiteral("3MF file (*.3mf)|*.3mf")
                      : QStringLiteral("STL file (*.stl)|*.stl"));
        if (!elegido) throw ErrorArchivo("no file chosen");
        ruta = elegido->ruta;
        if (!ruta.endsWith(ext, Qt::CaseInsensitive)) ruta += ext;
        OpcionesExporta o{i->pared ? TipoMalla::Pared : TipoMalla::Solido, i->grosor, i->tamano};
        o.Pose = i->tumbada ? Postura::Tumbada : Postura::Erguida;
        ExportaFormato(modelo_, RutaLocal(ruta), i->tresMf ? FormatoMalla::Tmf : FormatoMalla::Stl,
                       o);
        MensajeExportado();
    });
}

void Form1::MensajeExportado() {
    dialogos_->Mensaje(QStringLiteral("The mesh has been succesfully exported."), Botones::Aceptar);
}

void Form1::GuardarDibujoClick() {
    OrdenArchivo([this](QString& ruta) {
        const std::optional<ArchivoElegido> elegido = dialogos_->PideArchivoYFiltro(
            TipoDialogo::Guardar, QStringLiteral("Save picture..."), FiltroDibujo);
        if (!elegido) throw ErrorArchivo("no file chosen");
        // The typed extension decides; without one, the chosen filter does.
        ruta = elegido->ruta;
        bool svg = ruta.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive);
        if (!svg && !ruta.endsWith(QLatin1String(".png"), Qt::CaseInsensitive)) {
            svg = elegido->filtro == 1;
            ruta += svg ? QLatin1String(".svg") : QLatin1String(".png");
        }
        QByteArray bytes;
        if (svg) {
            // The drawing as it was drawn, calls and all, on the generator.
            bytes = CodificaSvg(QSize(LadoPixeles, LadoPixeles), [this](QPainter& pintor) {
                SuperficiePintor superficie(pintor, LadoPixeles / LadoTwips, LadoPixeles);
                Picture1->Grabacion().Reproduce(superficie);
                superficie.Termina();
            });
        } else {
            bytes = CodificaPng(Picture1->Imagen()); // the persistent image's own pixels
        }
        EscribeSeguro(RutaLocal(ruta), std::string_view(bytes.constData(), bytes.size()));
    });
}

void Form1::GuardarDibujoVistaClick() {
    // Drawn from a model of its own, as the command line draws these
    // parameters: the window's shell, angles and picture stay as they are.
    OrdenArchivo([this](QString& ruta) {
        auto copia = std::make_unique<Modelo>();
        ValoresIniciales(*copia);
        const std::shared_ptr<const Descripcion> descrita = descrita_;
        if (descrita) {
            PreparaConcha(*descrita, {0, 0, 0}, *copia);
        } else {
            PonParametros(*copia, ParametrosDe(modelo_));
            CalculaAnillos(*copia);
            if (!CabeEnMalla(*copia)) return MensajeEspacioMemoria();
        }
        DibujoEnVista inicial = dibujoVista_;
        inicial.grados = {modelo_.GiroX, modelo_.GiroY, modelo_.GiroZ};
        inicial.aviso = descrita ? lineaDescrita_ : QString();
        const std::optional<DibujoEnVista> d = dialogos_->PideDibujoEnVista(inicial);
        if (!d) throw ErrorArchivo("nothing chosen");
        dibujoVista_ = *d;
        std::optional<ArchivoElegido> elegido = dialogos_->PideArchivoYFiltro(
            TipoDialogo::Guardar, QStringLiteral("Save picture in a view..."), FiltroPinturas);
        if (!elegido) throw ErrorArchivo("no file chosen");
        OpcionesRetrato o;
        o.formato = FormatoElegido(*elegido);
        ruta = elegido->ruta;
        o.estilo = d->sombreado ? Estilo::Sombreado : Estilo::Alambre;
        o.dibujo = OpcionesActuales();
        o.vista = d->vista;
        copia->GiroX = EnSencillo(d->grados[0]);
        copia->GiroY = EnSencillo(d->grados[1]);
        copia->GiroZ = EnSencillo(d->grados[2]);
        QByteArray bytes;
        if (descrita) {
            if (descrita->patron && o.estilo == Estilo::Sombreado)
                o.sombreado.colorea = ColoreaConPatron(*descrita, *copia, TipoMalla::Superficie);
            bytes = PintaModelo(*copia, descrita->modelo, o);
        } else {
            RegeneraEnVista(*copia, TipoModelo::Propio, o.vista);
            bytes = PintaRetrato(*copia, o);
        }
        EscribeSeguro(RutaLocal(ruta), std::string_view(bytes.constData(), bytes.size()));
    });
}

void Form1::SalirClick() {
    if (dialogos_->Mensaje(QStringLiteral("Do you really want to leave the program?"),
                           Botones::SiNo) == Respuesta::Si)
        close();
}

namespace {
// Only a marked item is checkable, so that an unmarked one shows no empty
// check box, like a plain menu item.
void PonMarca(QAction* item, bool marca) {
    item->setCheckable(marca);
    item->setChecked(marca);
}
} // namespace

void Form1::ModoMallaClick(ModoMalla modo) {
    QAction* item = modos_[Indice(modo)];
    // Qt unmarks a marked item as it triggers; the marks change only at the
    // end of the command.
    PonMarca(item, item->isCheckable());
    opciones_[Indice(modo)]->setChecked(true);
    RegeneraYDibuja();
    for (std::size_t k = 0; k < modos_.size(); ++k)
        PonMarca(modos_[k], modos_[k] == item);
}

void Form1::EspiralClick() {
    Check1->setChecked(!Check1->isChecked());
    PonMarca(Espiral, Check1->isChecked());
    RegeneraYDibuja();
}

void Form1::EjeClick() {
    Check2->setChecked(!Check2->isChecked());
    PonMarca(Eje, Check2->isChecked());
    RegeneraYDibuja();
}

void Form1::AyudaClick() {
    dialogos_->AbreDireccion(DireccionAyuda());
}

void Form1::EjemplosClick() {
    dialogos_->AbreDireccion(DireccionEjemplos());
}

void Form1::SobreClick() {
    MensajeSobre();
}

void Form1::MedidasClick() {
    // The window's shell is the program's own model; the controls keep its
    // values within range. Over the ring limit there is no shell to measure,
    // as the command line's measure says.
    Medidas x;
    try {
        if (!CabeEnMalla(modelo_)) return MensajeEspacioMemoria();
        x = MideConcha(modelo_, TipoModelo::Propio);
    } catch (const std::exception& e) {
        dialogos_->Mensaje(QString::fromStdString(e.what()), Botones::Aceptar);
        return;
    }
    const auto textos = TextosDeMedidas(x);
    QList<std::pair<QString, QString>> filas;
    for (std::size_t k = 0; k < textos.size(); ++k)
        filas.append({QString::fromUtf8(ColumnasMedidas[k]), QString::fromStdString(textos[k])});
    dialogos_->MuestraMedidas(filas,
                              QString::fromStdString(CabeceraCsv() + "\n" + FilaCsv(x) + "\n"));
}
