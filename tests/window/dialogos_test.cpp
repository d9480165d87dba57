// ---------------------------------------------------------------------------
// DialogosQt: the real message boxes and file dialog, answered from a timer
// once they are on screen; and the filter conversion.
// ---------------------------------------------------------------------------
#include "dialogos.h"
#include "dialogos_prueba.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdlib>
#include <functional>
#include <optional>
#include <stdexcept>
#include <vector>

namespace {

// Texts alternate between description and pattern list, parted by bars, so four parts give two
// filters. The leading space of the first description has to survive, since the file dialog shows
// these texts as they are.
TEST(FiltrosDe, SplitsDescriptionsAndPatternsKeepingTheText) {
    const QList<FiltroArchivo> f =
        FiltrosDe(QStringLiteral(" 3D Studio file (*.3ds)|*.3ds|All files (*.*)|*.*"));
    ASSERT_EQ(f.size(), 2);
    EXPECT_EQ(f[0].descripcion, QStringLiteral(" 3D Studio file (*.3ds)"));
    EXPECT_EQ(f[0].patrones, QStringList{"*.3ds"});
    EXPECT_EQ(f[1].descripcion, QStringLiteral("All files (*.*)"));
    // One pattern part may hold several patterns parted by semicolons: "*.png;*.jpg" comes back as
    // a list of two.
    EXPECT_EQ(FiltrosDe(QStringLiteral("Pictures|*.png;*.jpg"))[0].patrones,
              (QStringList{"*.png", "*.jpg"}));
    // A description with no bar after it has no patterns to go with it, and this is refused with
    // an exception rather than returned as a filter without patterns.
    EXPECT_THROW(FiltrosDe(QStringLiteral("Vell files (*.vel)")), std::invalid_argument);
}

// Mensaje blocks until its box closes, so CuandoAbra is called first: its timer fires inside the
// box's own event loop, reads the box and clicks a button. What it read is kept in locals captured
// by reference and checked once Mensaje has returned, when the box can no longer be asked.
TEST(DialogosQt, YesNoBoxHasTheTitleNoIconAndTheTextAsItStands) {
    QWidget ventana;
    DialogosQt d(&ventana);
    QString titulo, texto;
    int botones = 0;
    // Starts as an icon the box must not have, so the NoIcon check below passes only if the value
    // was really read from the box.
    QMessageBox::Icon icono = QMessageBox::Information;
    CuandoAbra([&](QWidget* w) {
        auto* caja = qobject_cast<QMessageBox*>(w);
        ASSERT_TRUE(caja);
        titulo = caja->windowTitle();
        texto = caja->text();
        icono = caja->icon();
        botones = int(caja->standardButtons());
        caja->button(QMessageBox::Yes)->click();
    });
    EXPECT_EQ(d.Mensaje(QStringLiteral("         Create new model?"), Botones::SiNo),
              Respuesta::Si);
    EXPECT_EQ(titulo, QStringLiteral("Conchwright"));
    EXPECT_EQ(texto, QStringLiteral("         Create new model?"));
    EXPECT_EQ(icono, QMessageBox::NoIcon);
    EXPECT_EQ(botones, int(QMessageBox::Yes | QMessageBox::No));

    // CuandoAbra serves one box and then stops its timer, so each further Mensaje needs a call of
    // its own.
    CuandoAbra([](QWidget* w) { qobject_cast<QMessageBox*>(w)->button(QMessageBox::No)->click(); });
    EXPECT_EQ(d.Mensaje(QStringLiteral("Do you really want to leave the program?"), Botones::SiNo),
              Respuesta::No);
    CuandoAbra([&](QWidget* w) {
        auto* caja = qobject_cast<QMessageBox*>(w);
        botones = int(caja->standardButtons());
        caja->button(QMessageBox::Ok)->click();
    });
    EXPECT_EQ(d.Mensaje(QStringLiteral("Bad file or bad selection"), Botones::Aceptar),
              Respuesta::Aceptar);
    EXPECT_EQ(botones, int(QMessageBox::Ok));
}

TEST(DialogosQt, TheReasonIsTheBoxsInformativeTextAsItStands) {
    QWidget ventana;
    DialogosQt d(&ventana);
    QString texto, detalle;
    // Starts as AutoText, so finding PlainText later proves that the label was found and read.
    Qt::TextFormat formato = Qt::AutoText;
    CuandoAbra([&](QWidget* w) {
        auto* caja = qobject_cast<QMessageBox*>(w);
        ASSERT_TRUE(caja);
        texto = caja->text();
        detalle = caja->informativeText();
        // QMessageBox has no accessor for the label that shows the informative text, so it is
        // looked up by the object name Qt gives it.
        auto* l = caja->findChild<QLabel*>(QStringLiteral("qt_msgbox_informativelabel"));
        ASSERT_TRUE(l);
        formato = l->textFormat();
        caja->button(QMessageBox::Ok)->click();
    });
    // The reason begins with real markup: shown as rich text, the name would appear as a bold x
    // without its tags. informativeText() returns the same string either way, so only the label's
    // format tells the two apart.
    const QString causa = QStringLiteral("<b>x</b>.vel: cannot open the file: Permission denied");
    d.Mensaje(QStringLiteral("Bad file or bad selection"), Botones::Aceptar, causa);
    EXPECT_EQ(texto, QStringLiteral("Bad file or bad selection"));
    EXPECT_EQ(detalle, causa);
    EXPECT_EQ(formato, Qt::PlainText) << "markup in a name must not be rendered";
}

// The box opens centred over the window, but never past the screen's edge:
// a window near a corner gets its box moved into the screen, no further.
TEST(DialogosQt, ABoxIsCentredOverTheWindowWithinTheScreen) {
    const QRect area = QGuiApplication::primaryScreen()->availableGeometry();
    const struct {
        const char* nombre;
        QPoint esquina; // of the 300 x 200 window, from the area's bottom right
    } casos[] = {{"middle", {-550, -400}},
                 {"bottom right", {-150, -100}},
                 {"past the bottom right", {-20, -20}}};
    // With R the area's right edge, the 300 wide window spans R-550 to R-251 in the first case, so
    // its centre lies about 400 inside and the box has room. In the second it spans R-150 to
    // R+149, putting the centre almost on the edge, and in the third the centre is about 130 past
    // it; in those two the box has to be moved in.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QWidget ventana;
        ventana.setGeometry(QRect(area.bottomRight() + c.esquina, QSize(300, 200)));
        ventana.show();
        DialogosQt d(&ventana);
        QRect caja;
        CuandoAbra([&](QWidget* w) {
            // The frame is measured, not just the contents, because the title bar and borders must
            // lie within the screen too.
            caja = w->frameGeometry();
            qobject_cast<QMessageBox*>(w)->button(QMessageBox::Ok)->click();
        });
        d.Mensaje(QStringLiteral("Bad file or bad selection"), Botones::Aceptar);
        // Guards the checks below: an empty rectangle would mean that the box was never measured.
        ASSERT_FALSE(caja.isEmpty());
        EXPECT_TRUE(area.contains(caja)) << "box at " << caja.x() << "," << caja.y() << " "
                                         << caja.width() << "x" << caja.height();
        // The expected place is worked out from the window's geometry without its frame. The two
        // axes are judged apart, as a box may have room along one and not the other; the tolerance
        // of 1 allows for whole-pixel rounding when a width or height is even.
        const QPoint centro = ventana.geometry().center();
        // Centred along each axis where the screen has room for that, else at the edge.
        if (centro.x() + caja.width() / 2 <= area.right())
            EXPECT_LE(std::abs(caja.center().x() - centro.x()), 1);
        else
            EXPECT_EQ(caja.right(), area.right());
        if (centro.y() + caja.height() / 2 <= area.bottom())
            EXPECT_LE(std::abs(caja.center().y() - centro.y()), 1);
        else
            EXPECT_EQ(caja.bottom(), area.bottom());
    }
}

// The real Export for printing dialog: the thickness box counts for a wall
// only, and follows the Solid and Wall buttons as the user clicks them.
TEST(DialogosQt, PrintingDialogOffersTheThicknessForAWallOnly) {
    QWidget ventana;
    DialogosQt d(&ventana);
    std::vector<bool> activo; // the thickness box: at opening, after Wall, after Solid
    CuandoAbra([&](QWidget* w) {
        auto* grosor = w->findChild<QDoubleSpinBox*>(QStringLiteral("Grosor"));
        auto* pared = w->findChild<QRadioButton*>(QStringLiteral("Pared"));
        auto* solido = w->findChild<QRadioButton*>(QStringLiteral("Solido"));
        auto* botones = w->findChild<QDialogButtonBox*>();
        // Every pointer is checked before use, and a missing control rejects the dialog: that ends
        // its event loop, so PideImpresion returns and the test fails instead of waiting for ever.
        if (!(grosor && pared && solido && botones)) {
            ADD_FAILURE() << "a control of the dialog is missing";
            qobject_cast<QDialog*>(w)->reject();
            return;
        }
        activo.push_back(grosor->isEnabled());
        pared->click();
        activo.push_back(grosor->isEnabled());
        solido->click();
        activo.push_back(grosor->isEnabled());
        // Wall is chosen again because the last click left Solid on; the thickness set next
        // belongs to a wall, and the result must report pared as true.
        pared->click();
        grosor->setValue(0.25);
        w->findChild<QComboBox*>(QStringLiteral("Formato"))->setCurrentIndex(1);
        w->findChild<QDoubleSpinBox*>(QStringLiteral("Tamano"))->setValue(80);
        botones->button(QDialogButtonBox::Ok)->click();
    });
    const std::optional<Impresion> i = d.PideImpresion(Impresion{});
    // The default Impresion opens on Solid, so the thickness box is off at first, on after Wall
    // and off again after Solid.
    EXPECT_EQ(activo, (std::vector<bool>{false, true, false}));
    ASSERT_TRUE(i);
    EXPECT_TRUE(i->pared);
    EXPECT_TRUE(i->tresMf);
    // 0.25 has an exact binary form and fits in two decimals, so it can be compared without a
    // tolerance.
    EXPECT_EQ(i->grosor, 0.25);
    EXPECT_EQ(i->tamano, 80);

    // Opened on a wall, the box is there at once; cancelling gives nothing.
    bool activoPared = false;
    CuandoAbra([&](QWidget* w) {
        activoPared = w->findChild<QDoubleSpinBox*>(QStringLiteral("Grosor"))->isEnabled();
        qobject_cast<QDialog*>(w)->reject();
    });
    Impresion pared;
    pared.pared = true;
    // The dialog opened with a valid wall, yet rejecting it must give no value at all, not the
    // initial values back.
    EXPECT_FALSE(d.PideImpresion(pared));
    EXPECT_TRUE(activoPared);
}

// The Pose choice of the real dialog: Flat and Upright under "&Pose:", Flat
// on the values the window opens it with, and what the user picks comes back.
TEST(DialogosQt, PrintingDialogOffersFlatOrUprightAndReturnsTheChoice) {
    // The cases cross both opening poses with leaving or changing the choice. In the second, the
    // dialog opens with tumbada true and shows "Flat"; picking "Upright" must bring back false.
    const struct {
        const char* nombre;
        bool abreTumbada;
        const char* elige; // nullptr: left as it opened
        const char* muestra;
        bool tumbada;
    } casos[] = {{"the default, left", true, nullptr, "Flat", true},
                 {"the default, Upright picked", true, "Upright", "Flat", false},
                 {"opened upright, Flat picked", false, "Flat", "Upright", true},
                 {"opened upright, left", false, nullptr, "Upright", false}};
    QWidget ventana;
    DialogosQt d(&ventana);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        QStringList opciones;
        QString mostrada, etiqueta;
        CuandoAbra([&](QWidget* w) {
            auto* pose = w->findChild<QComboBox*>(QStringLiteral("Pose"));
            auto* forma = qobject_cast<QFormLayout*>(w->layout());
            auto* botones = w->findChild<QDialogButtonBox*>();
            if (!(pose && forma && botones)) {
                ADD_FAILURE() << "a control of the dialog is missing";
                qobject_cast<QDialog*>(w)->reject();
                return;
            }
            for (int k = 0; k < pose->count(); ++k)
                opciones << pose->itemText(k);
            // Read before the pick below, since it has to show what the dialog opened with.
            mostrada = pose->currentText();
            // The label is reached through the form layout's row for this field. If that row has
            // no QLabel, etiqueta stays empty and the comparison below fails.
            if (auto* l = qobject_cast<QLabel*>(forma->labelForField(pose))) etiqueta = l->text();
            if (c.elige) pose->setCurrentIndex(pose->findText(QString::fromUtf8(c.elige)));
            botones->button(QDialogButtonBox::Ok)->click();
        });
        Impresion inicial;
        inicial.tumbada = c.abreTumbada;
        const std::optional<Impresion> i = d.PideImpresion(inicial);
        EXPECT_EQ(opciones, (QStringList{"Flat", "Upright"}));
        EXPECT_EQ(etiqueta, QStringLiteral("&Pose:"));
        EXPECT_EQ(mostrada, QString::fromUtf8(c.muestra));
        ASSERT_TRUE(i);
        EXPECT_EQ(i->tumbada, c.tumbada);
    }
}

TEST(DialogosQt, FileDialogShowsTheFilterTextsAndCancelGivesNothing) {
    QWidget ventana;
    DialogosQt d(&ventana);
    QString titulo;
    QStringList tipos;
    bool guardar = false;
    CuandoAbra([&](QWidget* w) {
        auto* dialogo = qobject_cast<QFileDialog*>(w);
        ASSERT_TRUE(dialogo);
        titulo = dialogo->windowTitle();
        guardar = dialogo->acceptMode() == QFileDialog::AcceptSave;
        // The list of file types is found by the object name it has in Qt's own file dialog; a
        // native dialog would have no such child widget.
        auto* combo = dialogo->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        ASSERT_TRUE(combo);
        for (int i = 0; i < combo->count(); ++i)
            tipos << combo->itemText(i);
        dialogo->reject();
    });
    EXPECT_EQ(d.PideArchivo(TipoDialogo::Guardar, QStringLiteral("Export..."),
                            QStringLiteral(" 3D Studio file (*.3ds)|*.3ds|All files (*.*)|*.*")),
              std::nullopt);
    EXPECT_EQ(titulo, QStringLiteral("Export..."));
    EXPECT_TRUE(guardar);
    EXPECT_EQ(tipos, (QStringList{" 3D Studio file (*.3ds)", "All files (*.*)"}));
}

TEST(DialogosQt, EachFileDialogOpensInTheFolderLastChosen) {
    QWidget ventana;
    DialogosQt d(&ventana);
    QTemporaryDir a, b;
    const QString vel = QStringLiteral("Vell files (*.vel)|*.vel|All files(*.*)|*.*");
    QStringList abiertas; // the folder each dialog opens in
    // Each dialog notes its folder, then takes `ruta`, typed into its name
    // box as a user would, or without one is cancelled.
    auto Dialogo = [&](TipoDialogo tipo, const QString& ruta) {
        CuandoAbra([&abiertas, ruta](QWidget* w) {
            auto* dialogo = qobject_cast<QFileDialog*>(w);
            ASSERT_TRUE(dialogo);
            // Both sides of the later comparisons are made canonical, because a temporary folder
            // may be reached through a link and then have two spellings.
            abiertas << QDir(dialogo->directory()).canonicalPath();
            auto* nombre = dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (ruta.isEmpty() || !nombre) {
                dialogo->reject();
                return;
            }
            nombre->setText(ruta);
            // accept() is protected in QFileDialog but public in QDialog. It is virtual, so the
            // call through the base still runs the file dialog's own handling of the typed name.
            static_cast<QDialog*>(dialogo)->accept(); // QFileDialog hides it
        });
        return d.PideArchivo(tipo, QStringLiteral("Save..."), vel);
    };
    // The second dialog opens in folder a, chosen by the first, though one saves and the other
    // opens: the two kinds share the folder. The third still opens in a after the cancel, then
    // picks b, where the fourth opens. The first dialog's own folder is not checked.
    EXPECT_TRUE(Dialogo(TipoDialogo::Guardar, a.filePath(QStringLiteral("uno.vel"))));
    EXPECT_FALSE(Dialogo(TipoDialogo::Abrir, QString())); // a cancel moves nothing
    EXPECT_TRUE(Dialogo(TipoDialogo::Guardar, b.filePath(QStringLiteral("dos.vel"))));
    EXPECT_FALSE(Dialogo(TipoDialogo::Guardar, QString()));
    ASSERT_EQ(abiertas.size(), 4);
    EXPECT_EQ(abiertas[1], QDir(a.path()).canonicalPath());
    EXPECT_EQ(abiertas[2], QDir(a.path()).canonicalPath());
    EXPECT_EQ(abiertas[3], QDir(b.path()).canonicalPath());
}

// A failed save in /dev (or /proc, or /sys) leaves the next dialog in the
// folder of the file chosen before: listing /proc can block for ever.
TEST(DialogosQt, NoDialogOpensNextInTheSystemsOwnFolders) {
    QWidget ventana;
    DialogosQt d(&ventana);
    QTemporaryDir a;
    QStringList abiertas;
    auto Dialogo = [&](const QString& ruta) {
        CuandoAbra([&abiertas, ruta](QWidget* w) {
            auto* dialogo = qobject_cast<QFileDialog*>(w);
            ASSERT_TRUE(dialogo);
            abiertas << QDir(dialogo->directory()).canonicalPath();
            auto* nombre = dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (ruta.isEmpty() || !nombre) return dialogo->reject();
            nombre->setText(ruta);
            static_cast<QDialog*>(dialogo)->accept();
        });
        return d.PideArchivo(TipoDialogo::Guardar, QStringLiteral("Save..."),
                             QStringLiteral("Vell files (*.vel)|*.vel"));
    };
    EXPECT_TRUE(Dialogo(a.filePath(QStringLiteral("uno.vel"))));
    // The path in /dev is still returned to the caller; only the folder for the next dialog
    // ignores it, so the third one opens in a.
    EXPECT_TRUE(Dialogo(QStringLiteral("/dev/uno.vel")));
    EXPECT_FALSE(Dialogo(QString()));
    ASSERT_EQ(abiertas.size(), 3);
    EXPECT_EQ(abiertas[2], QDir(a.path()).canonicalPath());
}

TEST(CarpetaQueRecordar, NeverProcSysOrDevNorALinkIntoThem) {
    // "/process" and "/devices/x" only begin with the same letters as a system folder, so whole
    // path components must be compared. "/proc/no/such" is refused though it does not exist, and
    // "/tmp/../proc" must be resolved before it is judged.
    const struct {
        const char* carpeta;
        bool recordada;
    } casos[] = {{"/proc", false},         {"/proc/self/fd", false}, {"/sys/kernel", false},
                 {"/dev", false},          {"/dev/shm", false},      {"/dev/fd", false},
                 {"/proc/no/such", false}, {"/tmp", true},           {"/", true},
                 {"/process", true},       {"/devices/x", true},     {"/tmp/../proc", false}};
    for (const auto& c : casos)
        EXPECT_EQ(CarpetaQueRecordar(QString::fromUtf8(c.carpeta)), c.recordada) << c.carpeta;
    // A link from elsewhere into /proc counts as /proc.
    QTemporaryDir t;
    // The link's own path lies in an ordinary temporary folder, so it can be refused only by
    // following it to its target.
    const QString enlace = t.filePath(QStringLiteral("proceso"));
    ASSERT_TRUE(QFile::link(QStringLiteral("/proc/self"), enlace));
    EXPECT_FALSE(CarpetaQueRecordar(enlace));
}

// A screen reader names each list box of the dialogs by its label, not by
// the entry it shows ("STL", "Flat"); the label is its buddy.
TEST(DialogosQt, EachListBoxIsNamedByItsLabel) {
    QWidget ventana;
    DialogosQt d(&ventana);
    std::vector<std::pair<std::string, std::string>> nombres; // object, accessible name
    // Used for both dialogs in turn, adding to the same list, so the names come out in the order
    // the dialogs are opened.
    auto Lee = [&](QWidget* w) {
        for (QComboBox* c : w->findChildren<QComboBox*>()) {
            QAccessibleInterface* a = QAccessible::queryAccessibleInterface(c);
            // Without an accessible interface an empty name is noted, which then fails the
            // comparison at the end.
            nombres.emplace_back(c->objectName().toStdString(),
                                 a ? a->text(QAccessible::Name).toStdString() : std::string());
            bool amiga = false;
            for (QLabel* l : w->findChildren<QLabel*>())
                amiga = amiga || l->buddy() == c;
            EXPECT_TRUE(amiga) << c->objectName().toStdString();
        }
        qobject_cast<QDialog*>(w)->reject();
    };
    CuandoAbra(Lee);
    d.PideImpresion(Impresion{});
    CuandoAbra(Lee);
    d.PideDibujoEnVista(DibujoEnVista{});
    const std::vector<std::pair<std::string, std::string>> esperados = {
        {"Formato", "Format"}, {"Pose", "Pose"}, {"Vista", "View"}, {"Estilo", "Style"}};
    // The whole list is compared, so a list box added to either dialog fails here until its name
    // is added to those expected.
    EXPECT_EQ(nombres, esperados);
}

} // namespace
