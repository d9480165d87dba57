// ---------------------------------------------------------------------------
// DialogosQt: QMessageBox, QFileDialog and QDesktopServices behind Dialogos.
// ---------------------------------------------------------------------------
#include "dialogos.h"

#include "decoracion.h"
#include "texto.h"

#include <QAccessible>
#include <QAccessibleWidget>
#include <QClipboard>
#include <QComboBox>
#include <QDesktopServices>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QEvent>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollArea>
#include <QScrollBar>
#include <QUrl>
#include <QVBoxLayout>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <stdexcept>

QList<FiltroArchivo> FiltrosDe(const QString& filtro) {
    const QStringList campos = filtro.split(QLatin1Char('|'));
    if (campos.size() % 2 != 0) throw std::invalid_argument("filter without its pattern");
    QList<FiltroArchivo> filtros;
    for (qsizetype i = 0; i < campos.size(); i += 2)
        filtros.append({campos[i], campos[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)});
    return filtros;
}

bool CarpetaQueRecordar(const QString& carpeta) {
    // Through links too: /dev/fd leads into /proc.
    const QFileInfo info(carpeta);
    QString real = info.canonicalFilePath();
    if (real.isEmpty()) real = QDir::cleanPath(info.absoluteFilePath());
    for (const QLatin1String sistema :
         {QLatin1String("/proc"), QLatin1String("/sys"), QLatin1String("/dev")})
        if (real == sistema || real.startsWith(sistema + QLatin1Char('/'))) return false;
    return true;
}

namespace {
// A list box of our dialogs, a class of its own so that the screen reader's
// interface for it is ours (ListaConNombre), not Qt's.
class ListaNombrada : public QComboBox {
    Q_OBJECT
  public:
    using QComboBox::QComboBox;
};

// A list box as a screen reader meets it, named by its accessible name. On
// Linux Qt names a list box by the entry it shows ("STL") and leaves the
// label to a relation, which readers do not all follow.
class ListaConNombre : public QAccessibleWidget {
  public:
    explicit ListaConNombre(QComboBox* lista) : QAccessibleWidget(lista, QAccessible::ComboBox) {}
    QString text(QAccessible::Text t) const override {
        const auto* lista = static_cast<const QComboBox*>(widget());
        if (t == QAccessible::Name && !lista->accessibleName().isEmpty())
            return lista->accessibleName();
        if (t == QAccessible::Name || t == QAccessible::Value) return lista->currentText();
        return QAccessibleWidget::text(t);
    }
    QStringList actionNames() const override {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& accion) override {
        if (accion == showMenuAction() || accion == pressAction())
            static_cast<QComboBox*>(widget())->showPopup();
        else
            QAccessibleWidget::doAction(accion);
    }
};

// Only our list boxes; the rest keep Qt's.
QAccessibleInterface* FabricaListas(const QString& clase, QObject* objeto) {
    auto* lista =
        clase == QLatin1String("ListaNombrada") ? qobject_cast<QComboBox*>(objeto) : nullptr;
    return lista ? new ListaConNombre(lista) : nullptr;
}

// Names each field of a form by its label, as a screen reader would
// otherwise name a list box by its current entry ("STL"): the label's text
// without its access key or colon. The label names the field as its buddy too.
void NombraCampos(QFormLayout& forma) {
    for (int fila = 0; fila < forma.rowCount(); ++fila) {
        QLayoutItem* etiqueta = forma.itemAt(fila, QFormLayout::LabelRole);
        QLayoutItem* campo = forma.itemAt(fila, QFormLayout::FieldRole);
        auto* l = etiqueta ? qobject_cast<QLabel*>(etiqueta->widget()) : nullptr;
        QWidget* w = campo ? campo->widget() : nullptr;
        if (!l || !w) continue;
        l->setBuddy(w);
        QString nombre = l->text();
        nombre.remove(QLatin1Char('&'));
        if (nombre.endsWith(QLatin1Char(':'))) nombre.chop(1);
        w->setAccessibleName(nombre);
    }
}

// Hands the keyboard back to the window when a box closes. A window manager
// does that by itself; without one the focus would fall to the screen's root
// and the window would stay inactive, its text boxes never losing the focus.
struct DevuelveFoco {
    QWidget* ventana;
    ~DevuelveFoco() {
        if (ventana) ventana->activateWindow();
    }
};

// Keeps a box centred over the window while it is open. A window manager
// places the window only once it is mapped, after Qt has already centred a
// box shown at start-up over where the window was before; it may also place
// the box itself, and the box may still change its size or gain its frame
// after either has moved. So every move or resize of either brings the box
// back to the window's centre, as far as the screen lets it. Corrections prompted by the box's own
// moves are counted, so that a window manager that insists on its own place cannot keep the two
// moving against each other.
class CentraSobre : public QObject {
  public:
    CentraSobre(QWidget* caja, QWidget* ventana) : caja_(caja), ventana_(ventana) {
        if (!ventana_) return;
        ventana_->installEventFilter(this);
        caja_->installEventFilter(this);
    }
    ~CentraSobre() override {
        if (!ventana_) return;
        caja_->removeEventFilter(this);
        ventana_->removeEventFilter(this);
    }

  protected:
    bool eventFilter(QObject* objeto, QEvent* e) override {
        const QEvent::Type t = e->type();
        if (t != QEvent::Move && t != QEvent::Resize && t != QEvent::Show) return false;
        if (!caja_->isVisible()) return false;
        // The inner areas, not the frames: while the window manager is still
        // framing the box, Qt reads its frame from the half-built frame window
        // and can take it for 1x1 until the frame changes again.
        const QRect caja = caja_->geometry();
        const QPoint destino = DentroDePantalla(ventana_->geometry().center() -
                                                QPoint(caja.width() / 2, caja.height() / 2));
        if (destino == caja.topLeft()) return false;
        if (objeto == caja_) {
            if (correccionesPropias_ == MaxCorreccionesPropias) return false;
            ++correccionesPropias_;
        }
        caja_->setGeometry(QRect(destino, caja.size()));
        return false;
    }

  private:
    // `esquina` for the box's inner area, moved as little as it takes for the
    // box and its frame to lie in the screen's available area (its top left
    // corner showing when the box is the larger). Until the box's frame is
    // known, the window's, drawn by the same window manager, stands for it.
    QPoint DentroDePantalla(QPoint esquina) const {
        const QScreen* pantalla = ventana_->screen() ? ventana_->screen() : caja_->screen();
        if (!pantalla) return esquina;
        const QRect area = pantalla->availableGeometry();
        const QSize caja = caja_->size();
        QMargins m = MarcoDe(*caja_);
        if (m.isNull()) m = MarcoDe(*ventana_);
        const int x = std::max(area.left() + m.left(),
                               std::min(esquina.x(), area.right() - m.right() - caja.width() + 1));
        const int y =
            std::max(area.top() + m.top(),
                     std::min(esquina.y(), area.bottom() - m.bottom() - caja.height() + 1));
        return {x, y};
    }

    static constexpr int MaxCorreccionesPropias = 16;
    QWidget* caja_;
    QWidget* ventana_;
    int correccionesPropias_ = 0;
};
} // namespace

DialogosQt::DialogosQt(QWidget* ventana) : ventana_(ventana) {
    // Before any list box is made: the first change to one makes its
    // interface, which is kept from then on.
    static const bool listas = (QAccessible::installFactory(FabricaListas), true);
    (void)listas;
}

Respuesta DialogosQt::Mensaje(const QString& texto, Botones botones, const QString& detalle) {
    QMessageBox caja(
        QMessageBox::NoIcon, QStringLiteral("Conchwright"), texto,
        botones == Botones::SiNo ? QMessageBox::Yes | QMessageBox::No : QMessageBox::Ok, Ventana());
    // Plain text keeps the leading blanks of the texts as they are.
    caja.setTextFormat(Qt::PlainText);
    if (!detalle.isEmpty()) {
        caja.setInformativeText(detalle);
        // Qt guesses the informative text's format on its own; a file named
        // "<b>.vel" must read as it stands.
        if (auto* l = caja.findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel")))
            l->setTextFormat(Qt::PlainText);
    }
    PideTituloYCierre(caja);
    const DevuelveFoco foco{Ventana()};
    const CentraSobre centro(&caja, Ventana());
    const int boton = caja.exec();
    if (botones == Botones::Aceptar) return Respuesta::Aceptar;
    return boton == QMessageBox::Yes ? Respuesta::Si : Respuesta::No;
}

std::optional<QString> DialogosQt::PideArchivo(TipoDialogo tipo, const QString& titulo,
                                               const QString& filtro) {
    const std::optional<ArchivoElegido> elegido = Pide(tipo, titulo, filtro, false);
    if (!elegido) return std::nullopt;
    return elegido->ruta;
}

std::optional<ArchivoElegido>
DialogosQt::PideArchivoYFiltro(TipoDialogo tipo, const QString& titulo, const QString& filtro) {
    return Pide(tipo, titulo, filtro, true);
}

std::optional<ArchivoElegido>
DialogosQt::PideArchivoSinSufijo(TipoDialogo tipo, const QString& titulo, const QString& filtro) {
    return Pide(tipo, titulo, filtro, false);
}

std::optional<Impresion> DialogosQt::PideImpresion(const Impresion& inicial) {
    QDialog dialogo(Ventana());
    dialogo.setObjectName(QStringLiteral("DialogoImpresion"));
    dialogo.setWindowTitle(QStringLiteral("Export for printing"));
    auto* formato = new ListaNombrada(&dialogo);
    formato->setObjectName(QStringLiteral("Formato"));
    formato->addItems({QStringLiteral("STL"), QStringLiteral("3MF")});
    formato->setCurrentIndex(inicial.tresMf ? 1 : 0);
    auto* solido = new QRadioButton(QStringLiteral("&Solid"), &dialogo);
    auto* pared = new QRadioButton(QStringLiteral("&Wall"), &dialogo);
    solido->setObjectName(QStringLiteral("Solido"));
    pared->setObjectName(QStringLiteral("Pared"));
    (inicial.pared ? pared : solido)->setChecked(true);
    auto* grosor = new QDoubleSpinBox(&dialogo);
    grosor->setObjectName(QStringLiteral("Grosor"));
    grosor->setRange(0.01, 0.99);
    grosor->setSingleStep(0.05);
    grosor->setValue(inicial.grosor);
    grosor->setEnabled(inicial.pared);
    QObject::connect(pared, &QRadioButton::toggled, grosor, &QWidget::setEnabled);
    auto* tamano = new QDoubleSpinBox(&dialogo);
    tamano->setObjectName(QStringLiteral("Tamano"));
    tamano->setRange(1, 10000);
    tamano->setDecimals(1);
    tamano->setSuffix(QStringLiteral(" mm"));
    tamano->setValue(inicial.tamano);
    auto* pose = new ListaNombrada(&dialogo);
    pose->setObjectName(QStringLiteral("Pose"));
    pose->addItems({QStringLiteral("Flat"), QStringLiteral("Upright")});
    pose->setCurrentIndex(inicial.tumbada ? 0 : 1);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogo);
    QObject::connect(botones, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    QObject::connect(botones, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);

    auto* forma = new QFormLayout(&dialogo);
    forma->addRow(QStringLiteral("&Format:"), formato);
    auto* tipo = new QHBoxLayout;
    tipo->addWidget(solido);
    tipo->addWidget(pared);
    forma->addRow(QStringLiteral("Shell:"), tipo);
    forma->addRow(QStringLiteral("Wall &thickness (of the radius):"), grosor);
    forma->addRow(QStringLiteral("Si&ze (greatest length):"), tamano);
    forma->addRow(QStringLiteral("&Pose:"), pose);
    forma->addRow(botones);

    NombraCampos(*forma);
    PideTituloYCierre(dialogo);
    const DevuelveFoco foco{Ventana()};
    if (dialogo.exec() != QDialog::Accepted) return std::nullopt;
    return Impresion{formato->currentIndex() == 1, pared->isChecked(), grosor->value(),
                     tamano->value(), pose->currentIndex() == 0};
}

std::optional<DibujoEnVista> DialogosQt::PideDibujoEnVista(const DibujoEnVista& inicial) {
    // The entries: "As shown", the named views, then "Angles".
    static constexpr VistaConcha Vistas[] = {VistaConcha::Apertural, VistaConcha::Abapertural,
                                             VistaConcha::Apical, VistaConcha::Umbilical,
                                             VistaConcha::Lateral};
    constexpr int ComoSeVe = 0, Angulos = int(std::size(Vistas)) + 1;
    QDialog dialogo(Ventana());
    dialogo.setObjectName(QStringLiteral("DialogoVista"));
    dialogo.setWindowTitle(QStringLiteral("Save picture in a view"));
    auto* vista = new ListaNombrada(&dialogo);
    vista->setObjectName(QStringLiteral("Vista"));
    vista->addItem(QStringLiteral("As shown"));
    for (VistaConcha v : Vistas) {
        QString nombre = QString::fromLatin1(NombreVista(v));
        nombre[0] = nombre[0].toUpper();
        vista->addItem(nombre);
    }
    vista->addItem(QStringLiteral("Angles"));
    int k = inicial.tecleados ? Angulos : ComoSeVe;
    for (int i = 0; i < int(std::size(Vistas)); ++i)
        if (inicial.vista == Vistas[i]) k = i + 1;
    vista->setCurrentIndex(k);
    auto* angulos = new QHBoxLayout;
    std::array<QDoubleSpinBox*, 3> grados{};
    for (std::size_t e = 0; e < grados.size(); ++e) {
        auto* g = grados[e] = new QDoubleSpinBox(&dialogo);
        const QChar eje = QLatin1Char(char('X' + e));
        g->setObjectName(QStringLiteral("Giro") + eje);
        g->setAccessibleName(QStringLiteral("Orientation ") + eje);
        g->setRange(0, 360);
        g->setDecimals(3);
        g->setValue(inicial.grados[e]);
        g->setEnabled(k == Angulos);
        QObject::connect(vista, &QComboBox::currentIndexChanged, g,
                         [g](int i) { g->setEnabled(i == Angulos); });
        angulos->addWidget(g);
    }
    auto* estilo = new ListaNombrada(&dialogo);
    estilo->setObjectName(QStringLiteral("Estilo"));
    estilo->addItems({QStringLiteral("Wire, as drawn"), QStringLiteral("Shaded")});
    estilo->setCurrentIndex(inicial.sombreado ? 1 : 0);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, &dialogo);
    QObject::connect(botones, &QDialogButtonBox::accepted, &dialogo, &QDialog::accept);
    QObject::connect(botones, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);

    auto* forma = new QFormLayout(&dialogo);
    if (!inicial.aviso.isEmpty()) {
        auto* aviso = new QLabel(inicial.aviso, &dialogo);
        aviso->setObjectName(QStringLiteral("Aviso"));
        aviso->setWordWrap(true);
        forma->addRow(aviso);
    }
    forma->addRow(QStringLiteral("&View:"), vista);
    forma->addRow(QStringLiteral("Angles X, Y, Z (degrees):"), angulos);
    forma->addRow(QStringLiteral("&Style:"), estilo);
    forma->addRow(botones);

    NombraCampos(*forma);
    PideTituloYCierre(dialogo);
    const DevuelveFoco foco{Ventana()};
    if (dialogo.exec() != QDialog::Accepted) return std::nullopt;
    DibujoEnVista d = inicial; // as shown: the angles exactly as given
    const int i = vista->currentIndex();
    d.vista = i != ComoSeVe && i != Angulos ? std::optional(Vistas[i - 1]) : std::nullopt;
    d.tecleados = i == Angulos;
    if (d.tecleados)
        for (std::size_t e = 0; e < grados.size(); ++e)
            d.grados[e] = grados[e]->value();
    d.sombreado = estilo->currentIndex() == 1;
    return d;
}

void DialogosQt::MuestraMedidas(const QList<std::pair<QString, QString>>& filas,
                                const QString& copia) {
    QDialog dialogo(Ventana());
    dialogo.setObjectName(QStringLiteral("DialogoMedidas"));
    dialogo.setWindowTitle(QStringLiteral("Measures"));
    // The rows scroll where the screen is too short for them all; the
    // buttons stay in sight below.
    auto* lista = new QWidget;
    auto* forma = new QFormLayout(lista);
    forma->setContentsMargins(0, 0, 0, 0);
    for (const auto& [nombre, valor] : filas) {
        auto* v = new QLabel(valor.isEmpty() ? QStringLiteral("none") : valor, lista);
        v->setTextInteractionFlags(Qt::TextSelectableByMouse);
        forma->addRow(nombre, v);
    }
    auto* desliza = new QScrollArea(&dialogo);
    desliza->setObjectName(QStringLiteral("FilasMedidas"));
    desliza->setFrameShape(QFrame::NoFrame);
    desliza->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    desliza->setWidgetResizable(true);
    desliza->setWidget(lista);
    auto* botones = new QDialogButtonBox(QDialogButtonBox::Close, &dialogo);
    QPushButton* copiar = botones->addButton(QStringLiteral("&Copy"), QDialogButtonBox::ActionRole);
    copiar->setObjectName(QStringLiteral("Copiar"));
    QObject::connect(copiar, &QPushButton::clicked,
                     [copia] { QGuiApplication::clipboard()->setText(copia); });
    QObject::connect(botones, &QDialogButtonBox::rejected, &dialogo, &QDialog::reject);
    auto* columna = new QVBoxLayout(&dialogo);
    columna->addWidget(desliza);
    columna->addWidget(botones);

    const QSize todas = lista->sizeHint();
    desliza->setMinimumSize(todas.width() + desliza->verticalScrollBar()->sizeHint().width(),
                            todas.height());
    if (const QScreen* pantalla = Ventana() ? Ventana()->screen() : dialogo.screen()) {
        // The box and its frame (the window's until it has its own) within
        // the available area; the rows give up what it takes.
        // (Two pixels spare for a frame's rounding at a fractional scale.)
        const QMargins marco = Ventana() ? MarcoDe(*Ventana()) : QMargins();
        const int cabe = pantalla->availableGeometry().height() - marco.top() - marco.bottom() - 2;
        const int sobra = dialogo.sizeHint().height() - cabe;
        if (sobra > 0) desliza->setMinimumHeight(std::max(todas.height() - sobra, 40));
        dialogo.setMaximumHeight(std::max(cabe, 80));
    }
    PideTituloYCierre(dialogo);
    const DevuelveFoco foco{Ventana()};
    const CentraSobre centro(&dialogo, Ventana());
    dialogo.exec();
}

namespace {
// "png" of an entry whose one pattern is "*.png"; empty for any other.
QString ExtensionDe(const FiltroArchivo& f) {
    if (f.patrones.size() != 1 || !f.patrones[0].startsWith(QLatin1String("*."))) return {};
    const QString e = f.patrones[0].mid(2);
    return e.contains(QLatin1Char('*')) ? QString() : e;
}
} // namespace

std::optional<ArchivoElegido> DialogosQt::Pide(TipoDialogo tipo, const QString& titulo,
                                               const QString& filtro, bool conExtension) {
    QFileDialog dialogo(Ventana(), titulo);
    // Qt's own dialog, because only its filter list can show a description
    // exactly as given (see below).
    dialogo.setOption(QFileDialog::DontUseNativeDialog);
    dialogo.setAcceptMode(tipo == TipoDialogo::Guardar ? QFileDialog::AcceptSave
                                                       : QFileDialog::AcceptOpen);
    dialogo.setFileMode(tipo == TipoDialogo::Guardar ? QFileDialog::AnyFile
                                                     : QFileDialog::ExistingFile);
    const QList<FiltroArchivo> filtros = FiltrosDe(filtro);
    QStringList nombres;
    for (const FiltroArchivo& f : filtros) {
        QStringList patrones = f.patrones;
        // "*.*" means every file to the user; here it would hide the names
        // without a dot.
        for (QString& p : patrones)
            if (p == QLatin1String("*.*")) p = QStringLiteral("*");
        nombres.append(f.descripcion + QStringLiteral(" (") + patrones.join(QLatin1Char(' ')) +
                       QLatin1Char(')'));
    }
    dialogo.setNameFilters(nombres);
    // setNameFilters trims and simplifies what it shows (" 3D Studio file"
    // would lose its blank) and our patterns may differ from the description's
    // own: show each description as it stands. The dialog picks the patterns by
    // index, not by this text.
    auto* tipos = dialogo.findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
    if (tipos)
        for (int i = 0; i < tipos->count() && i < filtros.size(); ++i)
            tipos->setItemText(i, filtros[i].descripcion);
    int elegido = filtros.isEmpty() ? -1 : 0;
    if (conExtension && tipo == TipoDialogo::Guardar && tipos && !filtros.isEmpty()) {
        // The dialog adds the suffix itself, so its question about replacing a
        // file asks about the file that will be written. Its filter texts are
        // the descriptions now, so the entry is known by its index.
        dialogo.setDefaultSuffix(ExtensionDe(filtros[0]));
        QObject::connect(tipos, &QComboBox::currentIndexChanged, &dialogo, [&](int i) {
            elegido = i < filtros.size() ? i : -1;
            dialogo.setDefaultSuffix(elegido >= 0 ? ExtensionDe(filtros[elegido]) : QString());
        });
    }
    if (!carpeta_.isEmpty()) dialogo.setDirectory(carpeta_);
    dialogo.selectFile(QString());
    PideTituloYCierre(dialogo);
    const DevuelveFoco foco{Ventana()};
    if (dialogo.exec() != QDialog::Accepted || dialogo.selectedFiles().isEmpty())
        return std::nullopt;
    const QString ruta = dialogo.selectedFiles().constFirst();
    if (const QString carpeta = QFileInfo(ruta).absolutePath(); CarpetaQueRecordar(carpeta))
        carpeta_ = carpeta;
    if (tipos && tipos->currentIndex() < filtros.size()) elegido = tipos->currentIndex();
    return ArchivoElegido{ruta, elegido};
}

void DialogosQt::AbreDireccion(const QString& direccion) {
    QDesktopServices::openUrl(QUrl(direccion));
}

Formato FormatoElegido(ArchivoElegido& elegido) {
    static const QLatin1String Sufijos[] = {QLatin1String(".png"), QLatin1String(".svg"),
                                            QLatin1String(".pdf")};
    constexpr Formato Formatos[] = {Formato::Png, Formato::Svg, Formato::Pdf};
    for (int k = 0; k < 3; ++k)
        if (elegido.ruta.endsWith(Sufijos[k], Qt::CaseInsensitive)) return Formatos[k];
    const int k = elegido.filtro >= 0 && elegido.filtro < 3 ? elegido.filtro : 0;
    elegido.ruta += Sufijos[k];
    return Formatos[k];
}

QString CausaArchivo(const QString& ruta, const std::exception& e) {
    const std::string causa =
        dynamic_cast<const std::bad_alloc*>(&e) ? std::string("out of memory") : e.what();
    QString nombre = QFileInfo(ruta).fileName();
    if (!nombre.isEmpty()) nombre += QStringLiteral(": ");
    return QString::fromStdString(TextoVisible(nombre.toStdString() + causa, 300));
}

#include "dialogos.moc"
