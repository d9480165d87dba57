// ---------------------------------------------------------------------------
// Form1: layout from the table, the menus, and one short handler per event.
// ---------------------------------------------------------------------------
#include "form1.h"

#include "ajusta.h"
#include "dibuja.h"
#include "direcciones.h"
#include "disposicion.h"
#include "exporta.h"
#include "genera.h"
#include "gira.h"
#include "lienzo.h"
#include "numeros.h"
#include "parametros.h"
#include "texto.h"

#include "conchwright.xpm"

#include <QCheckBox>
#include <QFile>
#include <QFocusEvent>
#include <QLabel>
#include <QLayout>
#include <QMenuBar>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>

#include <cmath>
#include <stdexcept>

namespace {

// Each text box with its scroll bar, field, step and clamping range: the
// scroll position p stands for p / factor.
struct Campo {
    const char* texto;
    const char* barra;
    float Modelo::*campo;
    double factor;
    float minimo, maximo;
};

constexpr std::array<Campo, 10> Campos{{
    {"Text1", "VScroll1", &Modelo::GiroX, 1, 0, 360},
    {"Text2", "VScroll2", &Modelo::GiroY, 1, 0, 360},
    {"Text3", "VScroll3", &Modelo::GiroZ, 1, 0, 360},
    {"Text4", "HScroll1", &Modelo::D, 100, 0, 1.5f},
    {"Text5", "HScroll2", &Modelo::W, 1, 1, 10000},
    {"Text6", "HScroll3", &Modelo::T, 10, 0, 10},
    {"Text7", "HScroll4", &Modelo::S, 100, 0, 2},
    {"Text8", "HScroll5", &Modelo::Revoluciones, 1, 1, 10},
    {"Text9", "HScroll6", &Modelo::Resolucion, 1, 3, 40},
    {"Text10", "HScroll7", &Modelo::AnillosPorVuelta, 1, 4, 360},
}};
constexpr int GiroX = 0, GiroY = 1, AnillosPorVuelta = 9;

const QString FiltroVell = QStringLiteral("Vell files (*.vel)|*.vel|All files(*.*)|*.*");
const QString Filtro3ds = QStringLiteral(" 3D Studio file (*.3ds)|*.3ds|All files (*.*)|*.*");

int Px(int twips) {
    return int(std::lround(double(twips) / TwipsPorPixel));
}
QRect Rectangulo(const Control& c) {
    return QRect(Px(c.x), Px(c.y), Px(c.ancho), Px(c.alto));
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

} // namespace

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

    // The frames first, so that their title labels lie over them.
    for (const Marco& m : Marcos) {
        const int x1 = Px(m.izquierda), y1 = Px(m.arriba), x2 = Px(m.derecha), y2 = Px(m.abajo);
        const QRect lados[] = {{x1, y1, x2 - x1 + 1, 1},
                               {x1, y2, x2 - x1 + 1, 1},
                               {x1, y1, 1, y2 - y1 + 1},
                               {x2, y1, 1, y2 - y1 + 1}};
        for (const QRect& r : lados)
            (new Linea(area))->setGeometry(r);
    }

    QWidget* anterior = nullptr;
    for (const Control& c : Controles) {
        QWidget* w = nullptr;
        switch (c.clase) {
        case Clase::Lienzo:
            w = Picture1 = new Lienzo(area);
            break;
        case Clase::Etiqueta:
        case Clase::EtiquetaCentrada: {
            auto* l = new QLabel(QString::fromUtf8(c.texto), area);
            l->setAlignment(c.clase == Clase::EtiquetaCentrada ? Qt::AlignHCenter | Qt::AlignTop
                                                               : Qt::AlignLeft | Qt::AlignTop);
            l->setAutoFillBackground(true); // hides the frame line behind a title
            w = l;
            break;
        }
        case Clase::Texto:
            w = new CajaTexto(area);
            break;
        case Clase::BarraH:
        case Clase::BarraV: {
            auto* b =
                new QScrollBar(c.clase == Clase::BarraH ? Qt::Horizontal : Qt::Vertical, area);
            // Range and start position before any handler is connected: the
            // model does not hold its values yet.
            b->setRange(c.minimo, c.maximo);
            b->setValue(c.inicio);
            b->setSingleStep(1);
            b->setPageStep(1);
            b->setTracking(true);
            // The wheel takes the focus too, so that a value being typed
            // elsewhere is read before the wheel moves a scroll bar.
            b->setFocusPolicy(Qt::WheelFocus);
            b->setContextMenuPolicy(Qt::NoContextMenu);
            w = b;
            break;
        }
        case Clase::Opcion:
            w = new QRadioButton(QString::fromUtf8(c.texto), area);
            break;
        case Clase::Casilla:
            w = new QCheckBox(QString::fromUtf8(c.texto), area);
            break;
        case Clase::Boton:
            w = Command2 = new QPushButton(QString::fromUtf8(c.texto), area);
            break;
        }
        w->setObjectName(QString::fromUtf8(c.nombre));
        w->setGeometry(Rectangulo(c));
        if (w->focusPolicy() != Qt::NoFocus) {
            if (anterior) setTabOrder(anterior, w);
            anterior = w;
        }
    }

    for (int k = 0; k < int(Campos.size()); ++k) {
        textos_[k] = area->findChild<CajaTexto*>(QString::fromUtf8(Campos[k].texto));
        barras_[k] = area->findChild<QScrollBar*>(QString::fromUtf8(Campos[k].barra));
        // valueChanged comes for the user's clicks and drag steps and for moves
        // from code alike, and only when the position changes.
        connect(barras_[k], &QScrollBar::valueChanged, this, [this, k] { BarraChange(k); });
        connect(textos_[k], &CajaTexto::PerdioFoco, this, [this, k] { TextoLostFocus(k); });
    }
    for (int k = 0; k < 5; ++k)
        opciones_[k] = area->findChild<QRadioButton*>(QStringLiteral("Option%1").arg(k + 1));
    Check1 = area->findChild<QCheckBox*>(QStringLiteral("Check1"));
    Check2 = area->findChild<QCheckBox*>(QStringLiteral("Check2"));

    connect(Command2, &QPushButton::clicked, this, &Form1::Command2Click);
    connect(Picture1, &Lienzo::DobleClic, this, &Form1::Picture1DblClick);
    connect(Picture1, &Lienzo::TeclaSoltada, this, &Form1::Picture1KeyUp);
    Picture1->setFocus();
}

void Form1::CreaMenus() {
    auto item = [this](QMenu* menu, const char* nombre, const char* texto, auto orden) {
        QAction* a = menu->addAction(QString::fromUtf8(texto));
        a->setObjectName(QString::fromUtf8(nombre));
        connect(a, &QAction::triggered, this, orden);
        return a;
    };
    QMenu* archivo = menuBar()->addMenu(QStringLiteral("&File"));
    archivo->setObjectName(QStringLiteral("MenuArchivo"));
    item(archivo, "ArchivoNuevo", "&New", &Form1::ArchivoNuevoClick);
    item(archivo, "CargarArchivo", "&Load", &Form1::CargarArchivoClick);
    item(archivo, "GuardarArchivo", "&Save", &Form1::GuardarArchivoClick);
    item(archivo, "Exportar", "&Export", &Form1::ExportarClick);
    item(archivo, "Salir", "&Exit", &Form1::SalirClick);

    QMenu* apariencia = menuBar()->addMenu(QStringLiteral("&Shell"));
    apariencia->setObjectName(QStringLiteral("Apariencia"));
    QMenu* dibujo = apariencia->addMenu(QStringLiteral("&Drawing"));
    dibujo->setObjectName(QStringLiteral("Dibujo"));
    struct Modo {
        const char* nombre;
        const char* texto;
        int opcion; // index into opciones_: Option1..Option5
    };
    const Modo modos[] = {{"SinMalla", "&No mesh", 4},
                          {"Vertices", "&Vertexs", 0},
                          {"Anillos", "&Rings", 1},
                          {"Cuadros", "&Cuads", 2},
                          {"Triangulos", "&Triangles", 3}};
    for (const Modo& m : modos) {
        const int k = m.opcion;
        modos_[k] = item(dibujo, m.nombre, m.texto, [this, k] { ModoMallaClick(k); });
    }
    Espiral = item(dibujo, "Espiral", "&Spiral", &Form1::EspiralClick);
    Eje = item(dibujo, "Eje", "&Axis", &Form1::EjeClick);
    QAction* colores = apariencia->addAction(QStringLiteral("&Colours"));
    colores->setObjectName(QStringLiteral("Colores"));
    colores->setEnabled(false);

    QMenu* ayuda = menuBar()->addMenu(QStringLiteral("&Help"));
    ayuda->setObjectName(QStringLiteral("UsarC1"));
    item(ayuda, "Ayuda", "&Online help", &Form1::AyudaClick);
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
    opciones_[2]->setChecked(true);
    setEnabled(true);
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
    textos_[campo]->setText(QString::fromStdString(TextoDeNumero(modelo_.*Campos[campo].campo)));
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
    const Campo& c = Campos[campo];
    modelo_.*c.campo = Sencillo(barras_[campo]->value() / c.factor);
    MuestraCampo(campo);
    if (campo == AnillosPorVuelta)
        modelo_.PasoAngular = Sencillo(360.0 / double(modelo_.AnillosPorVuelta));
}

void Form1::TextoLostFocus(int campo) {
    const Campo& c = Campos[campo];
    float& valor = modelo_.*c.campo;
    // Beyond the single range a typed number is an infinity of its sign, which
    // the clamping then replaces by the bound.
    valor = EnSencillo(LeeNumero(textos_[campo]->text().toStdString()));
    if (valor > c.maximo) {
        valor = c.maximo;
        MuestraCampo(campo);
    }
    if (valor < c.minimo) {
        valor = c.minimo;
        MuestraCampo(campo);
    }
    if (campo == AnillosPorVuelta)
        modelo_.PasoAngular = Sencillo(360.0 / double(modelo_.AnillosPorVuelta));
    MueveBarra(campo, Redondea(double(valor) * c.factor));
}

void Form1::DibujaComando() {
    repaint();
    // The orientation scroll bars stay where they are.
    for (int k = GiroX; k <= 2; ++k)
        MuestraCampo(k);
    for (int k = 3; k < AnillosPorVuelta; ++k) {
        MuestraCampo(k);
        MueveBarra(k, Redondea(double(modelo_.*Campos[k].campo) * Campos[k].factor));
    }
    CalculaAnillos(modelo_); // reads Revoluciones as its scroll bar left it
    MuestraCampo(AnillosPorVuelta);
    MueveBarra(AnillosPorVuelta, Redondea(double(modelo_.AnillosPorVuelta)));
}

void Form1::RegeneraYDibuja() {
    if (!CabeEnMalla(modelo_)) {
        MensajeEspacioMemoria();
        return;
    }
    GeneraConcha(modelo_);
    GiraConcha(modelo_);
    AjustaVista(modelo_);
    Dibuja();
}

void Form1::Dibuja() {
    Espiral->setEnabled(true);
    constexpr ModoMalla Modos[] = {ModoMalla::Vertices, ModoMalla::Anillos, ModoMalla::Cuadros,
                                   ModoMalla::Triangulos, ModoMalla::SinMalla};
    OpcionesDibujo o;
    o.modo = ModoMalla::SinMalla; // also when, somehow, no button is selected
    for (int k = 0; k < 5; ++k)
        if (opciones_[k]->isChecked()) o.modo = Modos[k];
    o.espiral = Check1->isChecked();
    o.eje = Check2->isChecked();
    ::Dibuja(modelo_, Picture1->Dibujo(), o);
    Picture1->update();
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
        campo = GiroY, paso = 20;
        break;
    case Qt::Key_Right:
        campo = GiroY, paso = -20;
        break;
    case Qt::Key_Up:
        campo = GiroX, paso = 20;
        break;
    case Qt::Key_Down:
        campo = GiroX, paso = -20;
        break;
    default:
        return;
    }
    float& angulo = modelo_.*Campos[campo].campo;
    angulo = Sencillo(double(angulo) + paso);
    // Fixed values, not the angle modulo 360.
    if (angulo > 360) angulo = 20;
    if (angulo < 0) angulo = 340;
    MueveBarra(campo, Redondea(angulo));
    RegeneraYDibuja();
}

void Form1::ArchivoNuevoClick() {
    if (dialogos_->Mensaje(QStringLiteral("         Create new model?"), Botones::SiNo) !=
        Respuesta::Si)
        return;
    ValoresIniciales(modelo_);
    opciones_[2]->setChecked(true);
    Check1->setChecked(false);
    Check2->setChecked(false);
    DibujaComando();
    RegeneraYDibuja();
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

void Form1::MensajeArchivo() {
    dialogos_->Mensaje(QStringLiteral("Bad file or bad selection"), Botones::Aceptar);
}

void Form1::CargarArchivoClick() {
    try {
        const std::string ruta =
            RutaLocal(PideRuta(TipoDialogo::Abrir, QStringLiteral("Open..."), FiltroVell));
        PonParametros(modelo_, CargaParametros(ruta));
        DibujaComando();
        RegeneraYDibuja();
    } catch (const std::exception&) {
        MensajeArchivo();
    }
}

void Form1::GuardarArchivoClick() {
    try {
        const std::string ruta =
            RutaLocal(PideRuta(TipoDialogo::Guardar, QStringLiteral("Save..."), FiltroVell));
        GuardaParametros(ruta, ParametrosDe(modelo_));
    } catch (const std::exception&) {
        MensajeArchivo();
    }
}

void Form1::ExportarClick() {
    try {
        const std::string ruta =
            RutaLocal(PideRuta(TipoDialogo::Guardar, QStringLiteral("Export..."), Filtro3ds));
        ExportaMalla(modelo_, ruta);
        dialogos_->Mensaje(QStringLiteral("The mesh has been succesfully exported."),
                           Botones::Aceptar);
    } catch (const std::exception&) {
        MensajeArchivo();
    }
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

void Form1::ModoMallaClick(int modo) {
    // Qt unmarks a marked item as it triggers; the marks change only at the
    // end of the command.
    PonMarca(modos_[modo], modos_[modo]->isCheckable());
    opciones_[modo]->setChecked(true);
    RegeneraYDibuja();
    for (int k = 0; k < 5; ++k)
        PonMarca(modos_[k], k == modo);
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
