// ---------------------------------------------------------------------------
// The live 3D view: the command line's picture, following the controls,
// its own camera by mouse and keyboard, its menu, the capacity guard, no
// backlog, its remembered geometry, its save-error box.
// ---------------------------------------------------------------------------
#include "imagen_prueba.h"
#include "ventana_prueba.h"
#include "vista3d.h"

#include <QAccessible>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QTimer>

#include <functional>

#include <pthread.h>

namespace {

class Vista : public VentanaPrueba {
  protected:
    void SetUp() override {
        ASSERT_TRUE(ajustes.isValid());
        // Geometry goes to a folder of the test's own.
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ajustes.path());
        VentanaPrueba::SetUp();
    }
    Vista3D* Abre(int lado = 160) {
        ventana->Vista3DClick();
        Vista3D* v = ventana->Vista();
        if (!v) return nullptr;
        v->resize(lado, lado);
        Asienta(v);
        return v;
    }
    // Waits for the frame of the latest request, at full quality.
    static void Asienta(Vista3D* v) {
        EXPECT_TRUE(QTest::qWaitFor([v] { return !v->Pendiente() && !v->Movida(); }, 20000));
        EXPECT_TRUE(QTest::qWaitFor([v] { return !v->Pendiente(); }, 20000));
    }
    static QImage Captura(Vista3D* v) {
        return v->grab().toImage().convertToFormat(QImage::Format_ARGB32);
    }
    QImage Cli(const QStringList& args, int lado, const char* vista = "apertural") {
        const QString ruta = carpeta.filePath(QStringLiteral("cli.png"));
        CorreCli(QStringList{"render", "--style", "shaded", "--view", vista, "--margin",
                             QString::number(MargenVista), "--size", QString::number(lado), "-o",
                             ruta} +
                 args);
        return QImage(ruta).convertToFormat(QImage::Format_ARGB32);
    }
    QTemporaryDir ajustes, carpeta;
};

// The name of the menu that opens while `accion` runs, which is then closed;
// empty when none opens within it.
QString MenuDurante(const std::function<void()>& accion) {
    QString abierto;
    QTimer reloj;
    reloj.setInterval(10);
    QObject::connect(&reloj, &QTimer::timeout, [&] {
        if (QWidget* m = QApplication::activePopupWidget()) {
            abierto = m->objectName();
            m->close();
        }
    });
    reloj.start();
    accion();
    // A menu opened on a release is shown by the time the event is handled;
    // a little more lets one shown late come.
    QTest::qWait(50);
    return abierto;
}

void MueveCon(QWidget* w, Qt::MouseButton boton, QPoint a) {
    QMouseEvent e(QEvent::MouseMove, QPointF(a), w->mapToGlobal(QPointF(a)), Qt::NoButton, boton,
                  Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

TEST_F(Vista, ShellMenuEndsWithTheViewOnControl3) {
    QMenu* menu = nullptr;
    for (QAction* a : ventana->menuBar()->actions())
        if (a->text() == QStringLiteral("&Shell")) menu = a->menu();
    ASSERT_NE(menu, nullptr);
    QAction* ultimo = menu->actions().back();
    EXPECT_EQ(ultimo->text(), QStringLiteral("&3D view"));
    EXPECT_EQ(ultimo->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_3));
    // No other item of the menu is reached by the same access key.
    for (QAction* a : menu->actions()) {
        if (a == ultimo) continue;
        EXPECT_FALSE(a->text().contains(QStringLiteral("&3"))) << a->text().toStdString();
    }
    ultimo->trigger();
    ASSERT_NE(ventana->Vista(), nullptr);
    EXPECT_TRUE(ventana->Vista()->isVisible());
    EXPECT_EQ(ventana->Vista()->windowTitle(), QStringLiteral("Conchwright 3D view"));
    EXPECT_TRUE(ventana->Vista()->isWindow());
}

// The view shows what the command line draws for the same values, view and
// side, pixel for pixel: a spired shell typed into the main window.
TEST_F(Vista, ItsPictureIsTheCommandLinesShadedView) {
    Escribe("Text5", QStringLiteral("3")); // W
    Escribe("Text6", QStringLiteral("2")); // T
    Escribe("Text8", QStringLiteral("3")); // revolutions
    Vista3D* v = Abre(200);
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->Mensaje().isEmpty()) << v->Mensaje().toStdString();
    const QImage vista = Captura(v);
    const QImage cli = Cli({"-W", "3", "-T", "2", "--revolutions", "3"}, 200);
    ASSERT_EQ(vista.size(), QSize(200, 200));
    EXPECT_EQ(PixelesDistintos(vista, cli), 0);
    // Not a blank picture that would equal any other.
    EXPECT_GT(CuentaColor(vista, 0xFF000000), 2000);
    EXPECT_LT(CuentaColor(vista, 0xFF000000), 200 * 200 - 2000);
    // Each named view, by its key, is the command line's view of that name.
    const char* nombres[] = {"apertural", "abapertural", "apical", "umbilical", "lateral"};
    for (int k = 0; k < 5; ++k) {
        QTest::keyClick(v, Qt::Key(Qt::Key_1 + k));
        Asienta(v);
        EXPECT_EQ(PixelesDistintos(Captura(v), Cli({"-W", "3", "-T", "2", "--revolutions", "3"},
                                                   200, nombres[k])),
                  0)
            << nombres[k];
    }
}

// No thread can start: the view draws its frames on the interface's thread.
TEST_F(Vista, WithoutAThreadToSpareItDrawsOnItsOwn) {
    Escribe("Text5", QStringLiteral("3")); // W
    const QImage cli = Cli({"-W", "3"}, 160);
    pthread_attr_t defecto, enorme;
    ASSERT_EQ(pthread_getattr_default_np(&defecto), 0);
    ASSERT_EQ(pthread_attr_init(&enorme), 0);
    // A stack no address space holds: every new thread fails to start.
    ASSERT_EQ(pthread_attr_setstacksize(&enorme, std::size_t(1) << 46), 0);
    ASSERT_EQ(pthread_setattr_default_np(&enorme), 0);
    Vista3D* v = Abre(160);
    ASSERT_EQ(pthread_setattr_default_np(&defecto), 0);
    pthread_attr_destroy(&enorme);
    pthread_attr_destroy(&defecto);
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(v->Mensaje().isEmpty()) << v->Mensaje().toStdString();
    EXPECT_EQ(PixelesDistintos(Captura(v), cli), 0);
}

TEST_F(Vista, AScrollBarMoveRedrawsTheViewAndNotTheMainPicture) {
    Vista3D* v = Abre();
    ASSERT_NE(v, nullptr);
    const QImage antes = Captura(v), principal = Imagen();
    const int frames = v->FramesMostrados();
    Barra("HScroll2")->setValue(5); // W, without Draw shell
    Asienta(v);
    EXPECT_GT(v->FramesMostrados(), frames);
    EXPECT_GT(PixelesDistintos(antes, Captura(v)), 500);
    EXPECT_EQ(PixelesDistintos(principal, Imagen()), 0);
    EXPECT_EQ(modelo->W, 5);
}

// Half a degree a pixel about the coiling axis; the main window's angles stay.
TEST_F(Vista, ADragTurnsOnlyTheViewsOwnCamera) {
    Vista3D* v = Abre();
    ASSERT_NE(v, nullptr);
    const QImage antes = Captura(v);
    QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, QPoint(20, 80));
    for (int x = 30; x <= 200; x += 10) {
        QMouseEvent e(QEvent::MouseMove, QPointF(x, 80), v->mapToGlobal(QPointF(x, 80)),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(v, &e);
    }
    QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, QPoint(200, 80));
    EXPECT_DOUBLE_EQ(v->Camara().giro, 90);
    EXPECT_DOUBLE_EQ(v->Camara().inclinacion, 0);
    for (const char* caja : {"Text1", "Text2", "Text3"})
        EXPECT_EQ(Caja(caja)->text(), QStringLiteral("0")) << caja;
    EXPECT_EQ(modelo->GiroX, 0);
    EXPECT_EQ(modelo->GiroY, 0);
    Asienta(v);
    EXPECT_GT(PixelesDistintos(antes, Captura(v)), 100);
    // A double click is the apertural view again, and so its first picture.
    QTest::mouseDClick(v, Qt::LeftButton, Qt::NoModifier, QPoint(80, 80));
    Asienta(v);
    EXPECT_EQ(v->Camara(), CamaraDeVista(VistaConcha::Apertural));
    EXPECT_EQ(PixelesDistintos(antes, Captura(v)), 0);
}

// On X11 the menu's event comes with the right press: a drag must pan, and
// only a click that stays put opens the menu, on its release.
TEST_F(Vista, ARightDragPansAndOnlyAStillRightClickOpensTheMenu) {
    Vista3D* v = Abre();
    ASSERT_NE(v, nullptr);
    const QImage antes = Captura(v);
    const QString arrastre = MenuDurante([v] {
        QTest::mousePress(v, Qt::RightButton, Qt::NoModifier, QPoint(40, 40));
        QContextMenuEvent menu(QContextMenuEvent::Mouse, QPoint(40, 40),
                               v->mapToGlobal(QPoint(40, 40)));
        QApplication::sendEvent(v, &menu);            // as X11 sends it
        MueveCon(v, Qt::RightButton, QPoint(43, 41)); // not yet a drag
        MueveCon(v, Qt::RightButton, QPoint(80, 60));
        MueveCon(v, Qt::RightButton, QPoint(100, 70));
        QTest::mouseRelease(v, Qt::RightButton, Qt::NoModifier, QPoint(100, 70));
    });
    EXPECT_EQ(arrastre, QString());
    // The picture follows the pointer the whole way from the press.
    EXPECT_DOUBLE_EQ(v->Camara().panX, 60);
    EXPECT_DOUBLE_EQ(v->Camara().panY, 30);
    Asienta(v);
    EXPECT_GT(PixelesDistintos(antes, Captura(v)), 500);

    const EstadoCamara movida = v->Camara();
    EXPECT_EQ(
        MenuDurante([v] { QTest::mouseClick(v, Qt::RightButton, Qt::NoModifier, QPoint(50, 50)); }),
        QStringLiteral("MenuVista"));
    EXPECT_EQ(v->Camara(), movida);
}

// Each key moves the camera as the named change says, and so the picture.
TEST_F(Vista, TheKeysTurnMoveAndZoom) {
    const struct {
        const char* nombre;
        Qt::Key tecla;
        Qt::KeyboardModifiers mod;
        EstadoCamara camara;
    } casos[] = {
        {"Left turns left by 15 degrees", Qt::Key_Left, Qt::NoModifier, {.giro = -15}},
        {"Right turns right", Qt::Key_Right, Qt::NoModifier, {.giro = 15}},
        {"Up tilts up", Qt::Key_Up, Qt::NoModifier, {.inclinacion = -15}},
        {"Down tilts down", Qt::Key_Down, Qt::NoModifier, {.inclinacion = 15}},
        {"Shift+Left moves left by 16 pixels", Qt::Key_Left, Qt::ShiftModifier, {.panX = -16}},
        {"Shift+Right moves right", Qt::Key_Right, Qt::ShiftModifier, {.panX = 16}},
        {"Shift+Up moves up", Qt::Key_Up, Qt::ShiftModifier, {.panY = -16}},
        {"Shift+Down moves down", Qt::Key_Down, Qt::ShiftModifier, {.panY = 16}},
        {"+ zooms in a notch", Qt::Key_Plus, Qt::ShiftModifier, {.zoom = 1.25}},
        {"= (+ without Shift) too", Qt::Key_Equal, Qt::NoModifier, {.zoom = 1.25}},
        {"+ on the keypad too", Qt::Key_Plus, Qt::KeypadModifier, {.zoom = 1.25}},
        {"- zooms out a notch", Qt::Key_Minus, Qt::NoModifier, {.zoom = 0.8}},
    };
    Vista3D* v = Abre();
    ASSERT_NE(v, nullptr);
    const QImage inicio = Captura(v);
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        v->PonCamara(CamaraDeVista(VistaConcha::Apertural));
        Asienta(v);
        QTest::keyClick(v, c.tecla, c.mod);
        EXPECT_EQ(v->Camara().giro, c.camara.giro);
        EXPECT_EQ(v->Camara().inclinacion, c.camara.inclinacion);
        EXPECT_EQ(v->Camara().panX, c.camara.panX);
        EXPECT_EQ(v->Camara().panY, c.camara.panY);
        EXPECT_DOUBLE_EQ(v->Camara().zoom, c.camara.zoom);
        Asienta(v);
        EXPECT_GT(PixelesDistintos(inicio, Captura(v)), 100);
    }
    // Home: the apertural view again, whatever was done, and its picture.
    QTest::keyClick(v, Qt::Key_Right);
    QTest::keyClick(v, Qt::Key_Down, Qt::ShiftModifier);
    QTest::keyClick(v, Qt::Key_3);
    QTest::keyClick(v, Qt::Key_Home);
    EXPECT_EQ(v->Camara(), CamaraDeVista(VistaConcha::Apertural));
    Asienta(v);
    EXPECT_EQ(PixelesDistintos(inicio, Captura(v)), 0);
}

TEST_F(Vista, EscapeAndControlWCloseItShiftF10OpensItsMenu) {
    for (const QKeyCombination cierra : {QKeyCombination(Qt::Key_Escape), Qt::CTRL | Qt::Key_W}) {
        Vista3D* v = Abre();
        ASSERT_NE(v, nullptr);
        ASSERT_TRUE(v->isVisible());
        QTest::keyClick(v, cierra.key(), cierra.keyboardModifiers());
        EXPECT_FALSE(v->isVisible()) << QKeySequence(cierra).toString().toStdString();
    }
    Vista3D* v = Abre();
    ASSERT_NE(v, nullptr);
    EXPECT_EQ(MenuDurante([v] { QTest::keyClick(v, Qt::Key_F10, Qt::ShiftModifier); }),
              QStringLiteral("MenuVista"));
    EXPECT_TRUE(v->isVisible());
}

// A screen reader names the view and says how to work it from the keyboard.
TEST_F(Vista, ItsAccessibleNameAndDescriptionSayWhatItIsAndItsKeys) {
    Vista3D* v = Abre();
    ASSERT_NE(v, nullptr);
    QAccessibleInterface* a = QAccessible::queryAccessibleInterface(v);
    ASSERT_NE(a, nullptr);
    EXPECT_TRUE(a->text(QAccessible::Name).contains(QStringLiteral("3D view")));
    const QString descripcion = a->text(QAccessible::Description);
    for (const char* dice :
         {"Arrow keys", "Shift", "+ and -", "Home", "Shift+F10", "Escape", "Ctrl+W"})
        EXPECT_TRUE(descripcion.contains(QString::fromUtf8(dice))) << dice;
}

// A vertical drag tilts at most a right angle either way.
TEST_F(Vista, ATiltStopsAtARightAngle) {
    Vista3D* v = Abre();
    ASSERT_NE(v, nullptr);
    const struct {
        const char* nombre;
        int hasta; // pixels down from the press
        double inclinacion;
    } casos[] = {{"down past it", 400, 90}, {"up past it", -400, -90}, {"short of it", 100, 50}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        v->PonCamara(CamaraDeVista(VistaConcha::Apertural));
        QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, QPoint(80, 80));
        for (int k = 1; k <= 20; ++k)
            MueveCon(v, Qt::LeftButton, QPoint(80, 80 + c.hasta * k / 20));
        QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, QPoint(80, 80 + c.hasta));
        EXPECT_DOUBLE_EQ(v->Camara().inclinacion, c.inclinacion);
    }
}

// One notch of the wheel (120 eighths of a degree) zooms by 1.25.
TEST_F(Vista, AWheelNotchZoomsByAQuarter) {
    Vista3D* v = Abre();
    ASSERT_NE(v, nullptr);
    auto Rueda = [v](int octavos) {
        QWheelEvent e(QPointF(80, 80), v->mapToGlobal(QPointF(80, 80)), QPoint(),
                      QPoint(0, octavos), Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
        QApplication::sendEvent(v, &e);
    };
    Rueda(120);
    EXPECT_DOUBLE_EQ(v->Camara().zoom, 1.25);
    Rueda(120);
    EXPECT_DOUBLE_EQ(v->Camara().zoom, 1.5625);
    Rueda(-240);
    EXPECT_DOUBLE_EQ(v->Camara().zoom, 1);
    Rueda(-120);
    EXPECT_DOUBLE_EQ(v->Camara().zoom, 0.8);
}

// Ctrl with a digit belongs to the main window's shortcuts (Ctrl+3 opens this
// view): it names no view.
TEST_F(Vista, ControlWithADigitLeavesTheView) {
    Vista3D* v = Abre();
    ASSERT_NE(v, nullptr);
    for (int k = 1; k <= 5; ++k) {
        QTest::keyClick(v, Qt::Key(Qt::Key_0 + k), Qt::ControlModifier);
        EXPECT_EQ(v->Camara(), CamaraDeVista(VistaConcha::Apertural)) << k;
    }
}

// The view's own box for a failed save opens over the view, not the main
// window it belongs to.
TEST(VistaQt, ASaveErrorBoxOpensCentredOverTheView) {
    QWidget principal;
    principal.setGeometry(20, 40, 300, 200);
    principal.show();
    DialogosQt d(&principal);
    auto m = std::make_unique<Modelo>();
    ValoresIniciales(*m);
    Vista3D v(d, &principal);
    v.PonParametros(*m);
    v.setGeometry(420, 300, 200, 200);
    v.show();
    QTemporaryDir carpeta;
    QRect caja;
    QString texto;
    CuandoAbra([&](QWidget* w) {
        auto* dialogo = qobject_cast<QFileDialog*>(w);
        ASSERT_TRUE(dialogo);
        dialogo->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"))
            ->setText(carpeta.filePath(QStringLiteral("falta/vista.png")));
        CuandoAbra([&](QWidget* w) {
            auto* c = qobject_cast<QMessageBox*>(w);
            ASSERT_TRUE(c);
            texto = c->text();
            caja = c->geometry();
            c->button(QMessageBox::Ok)->click();
        });
        static_cast<QDialog*>(dialogo)->accept();
    });
    v.GuardaDibujo(false);
    EXPECT_EQ(texto, QStringLiteral("Bad file or bad selection"));
    ASSERT_FALSE(caja.isEmpty());
    EXPECT_LE((caja.center() - v.geometry().center()).manhattanLength(), 2)
        << caja.center().x() << "," << caja.center().y();
}

TEST_F(Vista, KeysOneToFiveGiveTheNamedViews) {
    Vista3D* v = Abre();
    ASSERT_NE(v, nullptr);
    const VistaConcha vistas[] = {VistaConcha::Apertural, VistaConcha::Abapertural,
                                  VistaConcha::Apical, VistaConcha::Umbilical,
                                  VistaConcha::Lateral};
    for (int k = 4; k >= 0; --k) {
        QTest::keyClick(v, Qt::Key(Qt::Key_1 + k));
        EXPECT_EQ(v->Camara().vista, vistas[k]) << k;
    }
}

TEST_F(Vista, OverTheCapacityTheGuardsWordsShowThenTheNextShellDraws) {
    Vista3D* v = Abre();
    ASSERT_NE(v, nullptr);
    Barra("HScroll7")->setValue(360); // rings per revolution
    Barra("HScroll5")->setValue(10);  // revolutions
    Asienta(v);
    EXPECT_EQ(v->Mensaje(),
              QStringLiteral("10 revolutions × 360 rings per revolution = 3600 rings, more than "
                             "the limit of 1500"));
    Barra("HScroll5")->setValue(4);
    Asienta(v);
    EXPECT_TRUE(v->Mensaje().isEmpty()) << v->Mensaje().toStdString();
    EXPECT_FALSE(v->Imagen().isNull());
}

// Frames are coalesced: after the last of many events at most the frame in
// hand, the latest one and its full-quality redraw follow, and the latest
// values are the ones shown.
TEST_F(Vista, ScrollStepsWhileDraggingLeaveNoBacklog) {
    Barra("HScroll7")->setValue(120);
    Barra("HScroll5")->setValue(8);
    Vista3D* v = Abre(256);
    ASSERT_NE(v, nullptr);
    QTest::mousePress(v, Qt::LeftButton, Qt::NoModifier, QPoint(10, 100));
    for (int k = 1; k <= 200; ++k) {
        Barra("HScroll2")->setValue(1 + k % 50);
        QMouseEvent e(QEvent::MouseMove, QPointF(10 + k, 100), v->mapToGlobal(QPointF(10 + k, 100)),
                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(v, &e);
        if (k % 20 == 0) QCoreApplication::processEvents();
    }
    QTest::mouseRelease(v, Qt::LeftButton, Qt::NoModifier, QPoint(210, 100));
    const int alFinal = v->FramesMostrados();
    Asienta(v);
    EXPECT_LE(v->FramesMostrados() - alFinal, 3);
    EXPECT_LT(v->FramesMostrados(), 200);
    EXPECT_EQ(modelo->W, 1 + 200 % 50);
    EXPECT_EQ(PixelesDistintos(Captura(v), v->DibujaAhora(v->width(), v->height())), 0);
}

// A load shows the file's shell at once, and New the start-up one again.
TEST_F(Vista, ALoadAndNewReachTheView) {
    Vista3D* v = Abre(200);
    ASSERT_NE(v, nullptr);
    const QImage inicio = Captura(v);
    const QString vel = carpeta.filePath(QStringLiteral("espira.vel"));
    CorreCli({"save", "-W", "3", "-T", "2", "--revolutions", "3", "-o", vel});
    ventana->AbreArchivo(vel);
    Asienta(v);
    EXPECT_EQ(PixelesDistintos(Captura(v), Cli({"-W", "3", "-T", "2", "--revolutions", "3"}, 200)),
              0);
    dialogos->respuestas.push_back(Respuesta::Si);
    Item("ArchivoNuevo")->trigger();
    Asienta(v);
    EXPECT_EQ(PixelesDistintos(Captura(v), inicio), 0);
}

TEST_F(Vista, ItsGeometryIsKeptAcrossRuns) {
    Vista3D* v = Abre();
    ASSERT_NE(v, nullptr);
    v->resize(300, 220);
    QCoreApplication::processEvents();
    v->close();
    ventana.reset(); // the run ends
    auto d = std::make_unique<DialogosPrueba>();
    Form1 otra(*modelo, std::move(d));
    otra.Form1Load();
    otra.Vista3DClick();
    ASSERT_NE(otra.Vista(), nullptr);
    EXPECT_EQ(otra.Vista()->size(), QSize(300, 220));
}

TEST_F(Vista, SavePictureWritesThePngAtTwiceTheSize) {
    Vista3D* v = Abre(120);
    ASSERT_NE(v, nullptr);
    const QString ruta = carpeta.filePath(QStringLiteral("vista"));
    dialogos->archivos.push_back(ruta);
    v->GuardaDibujo(true);
    const QImage png(ruta + QStringLiteral(".png"));
    ASSERT_FALSE(png.isNull());
    EXPECT_EQ(png.size(), QSize(240, 240));
    EXPECT_GT(CuentaColor(png.convertToFormat(QImage::Format_ARGB32), 0xFF000000), 1000);
}

} // namespace

// A pattern chosen in the view's menu colours its shell as the command line's
// picture of the same shell and pattern, pixel for pixel; none takes it off.
TEST_F(Vista, APatternChosenInItsMenuShowsAsTheCommandLineDrawsIt) {
    Escribe("Text5", QStringLiteral("2")); // W
    Escribe("Text6", QStringLiteral("3")); // T
    Escribe("Text8", QStringLiteral("3")); // revolutions
    Vista3D* v = Abre(200);
    ASSERT_NE(v, nullptr);
    const QImage liso = Captura(v);
    const auto elige = [v](const char* accion) {
        QTimer reloj;
        reloj.setInterval(10);
        QObject::connect(&reloj, &QTimer::timeout, [&] {
            QWidget* m = QApplication::activePopupWidget();
            if (!m) return;
            QMenu* patrones = m->findChild<QMenu*>(QStringLiteral("MenuPatron"));
            QAction* a = patrones ? patrones->findChild<QAction*>(QString::fromLatin1(accion))
                                  : nullptr;
            m->close();
            if (a) a->trigger();
        });
        reloj.start();
        QTest::keyClick(v, Qt::Key_F10, Qt::ShiftModifier);
        QTest::qWait(50);
    };
    elige("Patron_chevrons");
    ASSERT_TRUE(v->PatronVista().has_value());
    Asienta(v);
    ASSERT_TRUE(v->Mensaje().isEmpty()) << v->Mensaje().toStdString();
    const QImage vista = Captura(v);
    EXPECT_EQ(PixelesDistintos(
                  vista, Cli({"-W", "2", "-T", "3", "--revolutions", "3", "--pattern", "chevrons"},
                             200)),
              0);
    EXPECT_GT(PixelesDistintos(vista, liso), 1000);
    elige("Patron_none");
    EXPECT_FALSE(v->PatronVista().has_value());
    Asienta(v);
    EXPECT_EQ(PixelesDistintos(Captura(v), liso), 0);
}
