// ---------------------------------------------------------------------------
// What users of a desktop program expect of the window: held keys, keyboard
// moves on scroll bars and option buttons, shortcuts, files handed over from
// outside, and turning the shell by dragging it.
// ---------------------------------------------------------------------------
#include "direcciones.h"
#include "ventana_prueba.h"

#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QUrl>

#include <cmath>
#include <fstream>
#include <string>
#include <vector>

namespace {

using Escritorio = VentanaPrueba;

// ----- a held key -------------------------------------------------------------

struct EventoTecla {
    QEvent::Type tipo;
    Qt::Key tecla;
    // A press with the same value as the release before it, for the same key, makes the pair a
    // repeat.
    quint64 momento;
    // When this is false, the surface has only the timestamps to tell a repeat from a real
    // release.
    bool repetida = false; // as Qt flags it
};
constexpr QEvent::Type Libera = QEvent::KeyRelease, Pulsa = QEvent::KeyPress;

// One sequence of key events and the releases that must come out of it. The surface cannot judge a
// release until it knows whether a matching press follows, so the cases vary what comes next.
struct Repeticion {
    const char* nombre;
    std::vector<EventoTecla> eventos;
    // Key codes as the signal carries them, one entry for each release that counts.
    std::vector<int> avisadas; // the releases the surface reports, in order
};

// GoogleTest finds this by argument lookup and prints the case's name in a failure instead of the
// raw bytes of the struct.
void PrintTo(const Repeticion& r, std::ostream* os) {
    *os << r.nombre;
}

// Needs no window: the test makes a surface of its own and feeds it events directly.
class Repeticiones : public ::testing::TestWithParam<Repeticion> {};

// In the unflagged case the releases at 760, 800 and 840 each meet a press of the same moment and
// drop out; the one at 1300 meets none, so Up is reported once. A press of another key cancels
// nothing: Up released at 100 still counts though Left goes down at 100. Two releases in a row are
// both reported, in the order they came.
TEST_P(Repeticiones, OnlyReleasesWithNoPressAtTheSameMomentCount) {
    Lienzo lienzo;
    QSignalSpy avisos(&lienzo, &Lienzo::TeclaSoltada);
    for (const EventoTecla& e : GetParam().eventos) {
        QKeyEvent k(e.tipo, e.tecla, Qt::NoModifier, QString(), e.repetida);
        // The constructor takes no timestamp, and without one the repeats could not be told from
        // taps.
        k.setTimestamp(e.momento);
        QApplication::sendEvent(&lienzo, &k);
    }
    // The last release has no later event to settle it, so the event loop must run until the
    // surface stops waiting. Reading the spy sooner could miss that report.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !lienzo.TeclaPendiente(); }));
    std::vector<int> avisadas;
    // Each entry of the spy is the argument list of one emission; the key is its first argument.
    for (const QList<QVariant>& a : avisos)
        avisadas.push_back(a.at(0).toInt());
    EXPECT_EQ(avisadas, GetParam().avisadas);
}

// X's auto-repeat: a release and a press with the same timestamp every 40 ms.
const Repeticion CasosRepeticion[] = {
    {"HeldKeyUnflaggedCountsOnceOnTheRealRelease",
     {{Pulsa, Qt::Key_Up, 100},
      {Libera, Qt::Key_Up, 760},
      {Pulsa, Qt::Key_Up, 760},
      {Libera, Qt::Key_Up, 800},
      {Pulsa, Qt::Key_Up, 800},
      {Libera, Qt::Key_Up, 840},
      {Pulsa, Qt::Key_Up, 840},
      {Libera, Qt::Key_Up, 1300}},
     {Qt::Key_Up}},
    {"HeldKeyFlaggedByQt",
     {{Libera, Qt::Key_Up, 760, true}, {Pulsa, Qt::Key_Up, 760, true}, {Libera, Qt::Key_Up, 900}},
     {Qt::Key_Up}},
    {"SomeFlaggedSomeNot",
     {{Libera, Qt::Key_Left, 760, true},
      {Pulsa, Qt::Key_Left, 760, true},
      {Libera, Qt::Key_Left, 800},
      {Pulsa, Qt::Key_Left, 800},
      {Libera, Qt::Key_Left, 900}},
     {Qt::Key_Left}},
    {"TwoTapsCountTwice",
     {{Pulsa, Qt::Key_Up, 100},
      {Libera, Qt::Key_Up, 150},
      {Pulsa, Qt::Key_Up, 300},
      {Libera, Qt::Key_Up, 350}},
     {Qt::Key_Up, Qt::Key_Up}},
    {"AnotherKeyPressedAtTheSameMoment",
     {{Libera, Qt::Key_Up, 100}, {Pulsa, Qt::Key_Left, 100}, {Libera, Qt::Key_Left, 150}},
     {Qt::Key_Up, Qt::Key_Left}},
    {"TwoReleasesInARow",
     {{Libera, Qt::Key_Up, 100}, {Libera, Qt::Key_Down, 100}},
     {Qt::Key_Up, Qt::Key_Down}},
};

// The lambda names each test after its case, so the names in the table must be unique and made of
// letters, digits or underscores.
INSTANTIATE_TEST_SUITE_P(Lienzo, Repeticiones, ::testing::ValuesIn(CasosRepeticion),
                         [](const auto& info) { return std::string(info.param.nombre); });

// The same rule seen from the whole window: 30 release and press pairs go by, then one real
// release. That single release takes GiroX from 0 to 20; any repeat counted as well would turn the
// shell further.
TEST_F(Escritorio, AHeldArrowTurnsTheShellOnce) {
    for (quint64 t = 700; t <= 1860; t += 40) { // a 1.2 s hold
        QKeyEvent suelta(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier);
        suelta.setTimestamp(t);
        QApplication::sendEvent(lienzo, &suelta);
        QKeyEvent pulsa(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier);
        pulsa.setTimestamp(t);
        QApplication::sendEvent(lienzo, &pulsa);
        // Lets the event loop run between pairs, so a release that the press had failed to cancel
        // would get its chance to turn the shell here.
        QApplication::processEvents();
    }
    Suelta(Qt::Key_Up);
    EXPECT_EQ(modelo->GiroX, 20);
    EXPECT_EQ(Caja("Text1")->text(), "20");
}

// ----- scroll bars and option buttons from the keyboard ------------------------

struct TeclaBarra {
    const char* nombre;
    const char* barra;
    Qt::Key tecla;
    // The signed change in the bar's value: 1 toward the maximum, -1 toward the minimum.
    int paso;
};

void PrintTo(const TeclaBarra& t, std::ostream* os) {
    *os << t.nombre;
}

// WithParamInterface adds the parameter to a fixture that already has its own base, so each case
// gets a fresh window.
class TeclasBarra : public VentanaPrueba, public ::testing::WithParamInterface<TeclaBarra> {};

TEST_P(TeclasBarra, RightAndDownGoTowardTheMaximum) {
    const TeclaBarra& t = GetParam();
    QScrollBar* b = Barra(t.barra);
    // Starts away from the ends, so that a step either way shows: 50 becomes 49 or 51.
    b->setValue(50);
    b->setFocus();
    QTest::keyClick(b, t.tecla);
    EXPECT_EQ(b->value(), 50 + t.paso);
}

// Both pairs of arrows are tried on both kinds of bar, so Left and Right must also work on a
// vertical bar, and Up and Down on a horizontal one.
const TeclaBarra CasosBarra[] = {
    {"VerticalUp", "VScroll1", Qt::Key_Up, -1},
    {"VerticalDown", "VScroll1", Qt::Key_Down, 1},
    {"VerticalLeft", "VScroll2", Qt::Key_Left, -1},
    {"VerticalRight", "VScroll2", Qt::Key_Right, 1},
    {"HorizontalLeft", "HScroll2", Qt::Key_Left, -1},
    {"HorizontalRight", "HScroll2", Qt::Key_Right, 1},
    {"HorizontalUp", "HScroll3", Qt::Key_Up, -1},
    {"HorizontalDown", "HScroll3", Qt::Key_Down, 1},
};

INSTANTIATE_TEST_SUITE_P(Escritorio, TeclasBarra, ::testing::ValuesIn(CasosBarra),
                         [](const auto& info) { return std::string(info.param.nombre); });

// Moving the bar's value is not enough: the key must also carry through to the model and to the
// text box that shows the number.
TEST_F(Escritorio, AScrollBarKeyRunsItsHandler) {
    QScrollBar* b = Barra("HScroll2");
    b->setFocus();
    QTest::keyClick(b, Qt::Key_Right);
    EXPECT_EQ(modelo->W, 2);
    EXPECT_EQ(Caja("Text5")->text(), "2");
}

class TabOpciones : public VentanaPrueba, public ::testing::WithParamInterface<const char*> {};

// The option group is a single Tab stop between HScroll7 and Check1. Whichever option is selected
// must take the focus going forward and coming back, and the next Tab must leave the group instead
// of visiting the other options.
TEST_P(TabOpciones, TabLandsOnTheSelectedOptionAndArrowsMoveWithin) {
    QRadioButton* elegida = Hijo<QRadioButton>(GetParam());
    // Selected before the focus moves, because the selection decides which option Tab lands on.
    elegida->setChecked(true);
    QWidget* antes = Barra("HScroll7");
    antes->setFocus();
    QTest::keyClick(antes, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), elegida);
    QTest::keyClick(elegida, Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Hijo<QWidget>("Check1"));
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), elegida);
    QTest::keyClick(elegida, Qt::Key_Backtab);
    EXPECT_EQ(QApplication::focusWidget(), antes);
}

// Option2 is not in this list; the test of the arrow keys within the group ends by tabbing onto
// it.
INSTANTIATE_TEST_SUITE_P(Escritorio, TabOpciones,
                         ::testing::Values("Option5", "Option1", "Option3", "Option4"),
                         [](const auto& info) { return std::string(info.param); });

struct FlechaOpcion {
    const char* nombre;
    const char* desde;
    Qt::Key tecla;
    const char* hasta;
};

void PrintTo(const FlechaOpcion& f, std::ostream* os) {
    *os << f.nombre;
}

class FlechasOpciones : public VentanaPrueba, public ::testing::WithParamInterface<FlechaOpcion> {};

// The group reads No mesh, Vertexs, Rings, Cuads, Triangles from the top.
TEST_P(FlechasOpciones, GoToTheNeighbourInTheGroupsOrder) {
    // The starting option gets both the selection and the focus, and the arrow must move both
    // together: a neighbour that is focused but not selected fails.
    const FlechaOpcion& f = GetParam();
    auto* desde = Hijo<QRadioButton>(f.desde);
    desde->setChecked(true);
    desde->setFocus();
    QTest::keyClick(desde, f.tecla);
    EXPECT_TRUE(Marcada(f.hasta));
    EXPECT_EQ(QApplication::focusWidget(), Hijo<QWidget>(f.hasta));
}

// By object name the order is Option5, Option1, Option2, Option3, Option4, so the numbers do not
// tell which options are neighbours. The last two cases go round the ends: Right from Option4
// gives Option5, and Up from Option5 gives Option4.
const FlechaOpcion CasosFlechaOpcion[] = {
    {"RightFromNoMesh", "Option5", Qt::Key_Right, "Option1"},
    {"RightFromVertexs", "Option1", Qt::Key_Right, "Option2"},
    {"DownFromRings", "Option2", Qt::Key_Down, "Option3"},
    {"LeftFromCuads", "Option3", Qt::Key_Left, "Option2"},
    {"UpFromVertexs", "Option1", Qt::Key_Up, "Option5"},
    {"LeftFromTriangles", "Option4", Qt::Key_Left, "Option3"},
    {"RightFromTrianglesGoesRound", "Option4", Qt::Key_Right, "Option5"},
    {"UpFromNoMeshGoesRound", "Option5", Qt::Key_Up, "Option4"},
};

INSTANTIATE_TEST_SUITE_P(Escritorio, FlechasOpciones, ::testing::ValuesIn(CasosFlechaOpcion),
                         [](const auto& info) { return std::string(info.param.nombre); });

// Walks from the option selected at the start, Option3, down to Option4 and then up twice, through
// Option3 to Option2.
TEST_F(Escritorio, ArrowKeysMoveTheSelectionWithinTheOptionGroup) {
    QRadioButton* cuads = Hijo<QRadioButton>("Option3");
    ASSERT_TRUE(cuads->isChecked());
    cuads->setFocus();
    QTest::keyClick(cuads, Qt::Key_Down);
    EXPECT_TRUE(Marcada("Option4"));
    EXPECT_EQ(QApplication::focusWidget(), Hijo<QWidget>("Option4"));
    // The focus widget is asked for again before each key, since the previous arrow has moved it;
    // a key sent to the old button would start from the wrong place.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Up);
    EXPECT_TRUE(Marcada("Option2"));
    // The newly selected one is the group's Tab stop now.
    Barra("HScroll7")->setFocus();
    QTest::keyClick(Barra("HScroll7"), Qt::Key_Tab);
    EXPECT_EQ(QApplication::focusWidget(), Hijo<QWidget>("Option2"));
}

// ----- shortcuts ----------------------------------------------------------------

struct Atajo {
    // The menu item's object name, which also names the test.
    const char* item;
    // The caption in UTF-8, with the ampersand that marks its menu letter. The shortcut must not
    // change it.
    const char* texto;
    Qt::Key tecla;
    Qt::KeyboardModifiers mod;
};

void PrintTo(const Atajo& a, std::ostream* os) {
    *os << a.item;
}

class Atajos : public VentanaPrueba, public ::testing::WithParamInterface<Atajo> {
  protected:
    // What a command asked of the user: its boxes, dialogs and addresses.
    QStringList Pedido() {
        // Returns what was recorded since the last call and empties the records, so two calls
        // around two triggers can be compared directly. Boxes come first, then dialogs, then
        // addresses, whatever order they were asked in.
        QStringList p;
        for (const CajaMostrada& c : dialogos->cajas)
            p << QStringLiteral("box: ") + c.texto;
        for (const DialogoPedido& d : dialogos->dialogos)
            p << QStringLiteral("dialog: ") + d.titulo + QLatin1Char(' ') + d.filtro;
        for (const QString& d : dialogos->direcciones)
            p << QStringLiteral("address: ") + d;
        dialogos->cajas.clear();
        dialogos->dialogos.clear();
        dialogos->direcciones.clear();
        return p;
    }
};

// Runs the command from the menu, then by its keys from the drawing surface and from a text box,
// and expects the user to be asked the same things each time.
TEST_P(Atajos, ReachTheMenuItemsHandlerAndLeaveTheCaption) {
    const Atajo& a = GetParam();
    QAction* item = Item(a.item);
    EXPECT_EQ(item->text(), QString::fromUtf8(a.texto));
    EXPECT_EQ(item->shortcut(), QKeySequence(a.mod | a.tecla));
    // Throws away what the window recorded at its start, such as the About message, so that it is
    // not counted as the command's doing.
    Pedido();
    item->trigger();
    const QStringList porMenu = Pedido();
    // Without this, a command that asks nothing would compare two empty lists and pass even if the
    // shortcut did nothing.
    ASSERT_FALSE(porMenu.isEmpty());
    QTest::keyClick(lienzo, a.tecla, a.mod);
    EXPECT_EQ(Pedido(), porMenu);
    // The same while a text box has the focus.
    QLineEdit* caja = Caja("Text5");
    caja->setFocus();
    ASSERT_TRUE(caja->hasFocus());
    // A focused line edit is offered a key before the shortcut runs and may claim it for editing,
    // so this path can fail while the one from the surface works.
    QTest::keyClick(caja, a.tecla, a.mod);
    EXPECT_EQ(Pedido(), porMenu) << "from a text box";
}

const Atajo CasosAtajo[] = {
    {"ArchivoNuevo", "&New", Qt::Key_N, Qt::ControlModifier},
    {"CargarArchivo", "&Load", Qt::Key_O, Qt::ControlModifier},
    {"GuardarArchivo", "&Save", Qt::Key_S, Qt::ControlModifier},
    {"Exportar", "&Export", Qt::Key_E, Qt::ControlModifier},
    {"Salir", "&Exit", Qt::Key_Q, Qt::ControlModifier},
    {"Ayuda", "&Online help", Qt::Key_F1, Qt::NoModifier},
};

INSTANTIATE_TEST_SUITE_P(Escritorio, Atajos, ::testing::ValuesIn(CasosAtajo),
                         [](const auto& info) { return std::string(info.param.item); });

// Exactly one address must be asked for, so a key handled twice fails as well.
TEST_F(Escritorio, F1OpensTheHelpPage) {
    QTest::keyClick(lienzo, Qt::Key_F1);
    ASSERT_EQ(dialogos->direcciones.size(), 1u);
    EXPECT_EQ(dialogos->direcciones[0], DireccionAyuda());
}

// ----- files from outside -------------------------------------------------------

class Fuera : public VentanaPrueba {
  protected:
    // Writes a file into the temporary folder and returns its full path. Binary mode keeps the
    // line ends as given on every platform, and the unnamed stream closes at the end of its
    // statement, so the file is complete before anyone loads it.
    QString Fichero(const char* nombre, const std::string& contenido) {
        const QString ruta = carpeta.filePath(QString::fromUtf8(nombre));
        std::ofstream(ruta.toStdString(), std::ios::binary) << contenido;
        return ruta;
    }
    // Drags `ruta` over `destino` and drops it there; says whether the drag
    // was taken.
    bool SueltaArchivo(const char* destino, const QString& ruta) {
        // Lives until the function returns, because the events hold only a pointer to it.
        QMimeData datos;
        datos.setUrls({QUrl::fromLocalFile(ruta)});
        // A text box takes dropped text by itself, so this shows whether the window gets to the
        // file first.
        datos.setText(ruta); // as file managers offer it too
        QWidget* w = Hijo<QWidget>(destino);
        const QPointF p(w->width() / 2.0, w->height() / 2.0);
        // The enter event must come before the drop, as Qt hands the drop to the widget that
        // accepted the enter. A refused enter ends the try here, just as a real drag would never
        // get to drop.
        QDragEnterEvent entra(p.toPoint(), Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &entra);
        if (!entra.isAccepted()) return false;
        QDropEvent suelta(p, Qt::CopyAction, &datos, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w, &suelta);
        QApplication::processEvents(); // the load comes once the drop is over
        return suelta.isAccepted();
    }
    // Deleted with its files when the fixture goes, so each test starts with an empty folder.
    QTemporaryDir carpeta;
};

// A good file of seven numbers, one to a line. The tests recognise a load by the first, 0.5, in
// Text4 and by the sixth, 20, which replaces the starting Resolucion of 15.
const std::string Buena = "0.5\n2\n0.3\n1.5\n2\n20\n10\n";

// A source offering a move, or proposing one (Shift held), gets a copy: a
// move would let it delete the user's file. A source that offers only a move
// is refused.
TEST_F(Fuera, ADropIsAlwaysACopy) {
    const QString ruta = Fichero("buena.vel", Buena);
    QMimeData datos;
    datos.setUrls({QUrl::fromLocalFile(ruta)});
    QWidget* w = Hijo<QWidget>("Picture1");
    const QPoint p(10, 10);
    const Qt::DropActions ambas = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent entra(p, ambas, &datos, Qt::LeftButton, Qt::ShiftModifier);
    // Checks the premise: if the source proposed a copy here, the expectations below would pass
    // without the window having changed anything.
    ASSERT_EQ(entra.proposedAction(), Qt::MoveAction) << "the source proposes a move";
    QApplication::sendEvent(w, &entra);
    EXPECT_TRUE(entra.isAccepted());
    EXPECT_EQ(entra.dropAction(), Qt::CopyAction);
    // The action is settled anew at each stage of a drag, so enter, move and drop are each checked
    // for the change to a copy.
    QDragMoveEvent mueve(p, ambas, &datos, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(w, &mueve);
    EXPECT_TRUE(mueve.isAccepted());
    EXPECT_EQ(mueve.dropAction(), Qt::CopyAction);
    QDropEvent suelta(p, ambas, &datos, Qt::LeftButton, Qt::ShiftModifier);
    QApplication::sendEvent(w, &suelta);
    EXPECT_TRUE(suelta.isAccepted());
    EXPECT_EQ(suelta.dropAction(), Qt::CopyAction);
    // The load runs from the event loop after the drop has returned, so the model is read only
    // after this.
    QApplication::processEvents();
    EXPECT_EQ(modelo->Resolucion, 20) << "loaded";

    QDragEnterEvent soloMover(p, Qt::MoveAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &soloMover);
    EXPECT_FALSE(soloMover.isAccepted());
    // Sent even though the enter was refused, so that the drop has to be refused too.
    QDropEvent sueltaMover(p, Qt::MoveAction, &datos, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(w, &sueltaMover);
    EXPECT_FALSE(sueltaMover.isAccepted());
}

// A good load adds no box to the one shown at the start, and it redraws: the picture must differ
// from the first one.
TEST_F(Fuera, AFileNamedToTheProgramLoadsAsFileLoadDoes) {
    ventana->AbreArchivo(Fichero("buena.vel", Buena));
    EXPECT_EQ(dialogos->cajas.size(), 1u) << "only the About message";
    EXPECT_EQ(modelo->Resolucion, 20);
    EXPECT_EQ(Caja("Text9")->text(), "20");
    EXPECT_EQ(Caja("Text10")->text(), "36");
    EXPECT_NE(Imagen(), inicial);
}

TEST_F(Fuera, ABadOrMissingFileGivesTheLoadMessageAndChangesNothing) {
    // The first file has 50 as its sixth number where the good one has 20; the second does not
    // exist. Both give the same message, and one window serves for both because a failed load
    // leaves the model and the picture as they were.
    for (const QString& ruta : {Fichero("mala.vel", "0.5\n2\n0.3\n1.5\n2\n50\n10\n"),
                                carpeta.filePath(QStringLiteral("no-such-file.vel"))}) {
        ventana->AbreArchivo(ruta);
        EXPECT_EQ(dialogos->cajas.back().texto, TextoArchivo);
        EXPECT_EQ(modelo->Resolucion, 15);
        EXPECT_EQ(Imagen(), inicial);
    }
}

// Joins the file helpers to a target widget's name, so one test covers the picture, a text box and
// a button.
class Soltar : public Fuera, public ::testing::WithParamInterface<const char*> {};

TEST_P(Soltar, AVelFileDroppedAnywhereOnTheWindowLoads) {
    EXPECT_TRUE(SueltaArchivo(GetParam(), Fichero("buena.vel", Buena)));
    EXPECT_EQ(modelo->Resolucion, 20);
    EXPECT_EQ(Caja("Text9")->text(), "20");
    EXPECT_EQ(Caja("Text4")->text(), "0.5") << "not the file's name typed into a box";
    EXPECT_NE(Imagen(), inicial);
}

INSTANTIATE_TEST_SUITE_P(Fuera, Soltar, ::testing::Values("Picture1", "Text4", "Command2"),
                         [](const auto& info) { return std::string(info.param); });

TEST_F(Fuera, ADroppedBadFileGivesTheLoadMessageAndOtherFilesAreRefused) {
    // The drop itself is accepted because the file's name fits; the two numbers in it are found
    // too few only when it is loaded, and that gives the message.
    EXPECT_TRUE(SueltaArchivo("Picture1", Fichero("mala.vel", "1\n2\n")));
    EXPECT_EQ(dialogos->cajas.back().texto, TextoArchivo);
    const std::size_t cajas = dialogos->cajas.size();
    // The content is that of the good file, so the refusal can rest only on the name. It must be
    // silent: the count of boxes stays the same.
    EXPECT_FALSE(SueltaArchivo("Picture1", Fichero("picture.png", Buena)));
    EXPECT_EQ(dialogos->cajas.size(), cajas);
    EXPECT_EQ(modelo->Resolucion, 15);
}

// ----- turning by dragging ------------------------------------------------------

class Arrastre : public VentanaPrueba {
  protected:
    // Sends one mouse event straight to the surface. As in Qt's own events, a move names no button
    // as its cause, while `botones` holds the buttons that are down; after a release the left one
    // is no longer among them.
    void Raton(QEvent::Type tipo, QPoint p, Qt::MouseButtons botones) {
        QMouseEvent e(tipo, p, lienzo->mapToGlobal(p),
                      tipo == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, botones,
                      Qt::NoModifier);
        QApplication::sendEvent(lienzo, &e);
    }
    // Presses at the first point, moves through the others without letting
    // the events be handled in between, as when a redraw holds the window up.
    void Arrastra(const std::vector<QPoint>& puntos) {
        // The first point is the press and must exist; the list may not be empty.
        Raton(QEvent::MouseButtonPress, puntos.front(), Qt::LeftButton);
        for (std::size_t k = 1; k < puntos.size(); ++k)
            Raton(QEvent::MouseMove, puntos[k], Qt::LeftButton);
    }
    void Deja(QPoint p) { Raton(QEvent::MouseButtonRelease, p, Qt::NoButton); }
};

// From (100, 100) to (130, 90) is 30 pixels right and 10 up. Y goes to 0 - 30 = -30, which wraps
// to 330, and X to 10. The three moves must add up to one signal and leave model, boxes and bars
// agreeing.
TEST_F(Arrastre, ADragTurnsXAndYByADegreePerPixelInOneRedraw) {
    QSignalSpy avisos(lienzo, &Lienzo::Arrastre);
    Arrastra({{100, 100}, {110, 100}, {120, 95}, {130, 90}});
    EXPECT_EQ(avisos.size(), 0) << "nothing until the queued moves are in";
    QApplication::processEvents();
    ASSERT_EQ(avisos.size(), 1);
    // Right as the Right arrow turns, up as the Up arrow: Y 0 - 30, X 0 + 10.
    EXPECT_EQ(modelo->GiroY, 330);
    EXPECT_EQ(modelo->GiroX, 10);
    EXPECT_EQ(Caja("Text2")->text(), "330");
    EXPECT_EQ(Caja("Text1")->text(), "10");
    EXPECT_EQ(Barra("VScroll2")->value(), 330);
    EXPECT_EQ(Barra("VScroll1")->value(), 10);
    // Kept to compare with a picture drawn from typed angles, since the drag must draw exactly
    // what the boxes say.
    const QImage arrastrada = Imagen();
    Deja({130, 90});

    // The same angles typed in draw the same picture.
    Escribe("Text1", "0");
    Escribe("Text2", "0");
    DibujaConcha();
    // Back at the first picture, so the match below has to come from drawing again and not from
    // the dragged picture still being there.
    ASSERT_EQ(Imagen(), inicial);
    Escribe("Text1", "10");
    Escribe("Text2", "330");
    DibujaConcha();
    EXPECT_EQ(Imagen(), arrastrada);
}

// The two boxes ask for a shell over the capacity, so a redraw gives the memory message. Four
// moves of one pixel right are joined into one turn of 4 degrees: a single message, and Y at 360 -
// 4 = 356. The angle changes even though the picture does not.
TEST_F(Arrastre, EachCoalescedMovePassesTheCapacityGuardOnce) {
    Escribe("Text8", "10");
    Escribe("Text10", "360");
    Arrastra({{100, 100}, {101, 100}, {102, 100}, {103, 100}, {104, 100}});
    QApplication::processEvents();
    EXPECT_EQ(Mensajes(TextoEspacioMemoria), 1);
    EXPECT_EQ(modelo->GiroY, 356);
    EXPECT_EQ(Imagen(), inicial) << "over capacity the picture stays";
    // The button is still down, so the drag goes on from (104, 100): 10 pixels down take X from 0
    // to 350 and bring the second message.
    Raton(QEvent::MouseMove, {104, 110}, Qt::LeftButton);
    QApplication::processEvents();
    EXPECT_EQ(Mensajes(TextoEspacioMemoria), 2);
    EXPECT_EQ(modelo->GiroX, 350);
}

// Tries moves before a press and after a release. A press and release on one spot in between must
// not turn anything either, nor leave a drag going.
TEST_F(Arrastre, OnlyALeftButtonDragTurns) {
    Raton(QEvent::MouseMove, {120, 100}, Qt::NoButton); // no button held
    Raton(QEvent::MouseButtonPress, {120, 100}, Qt::LeftButton);
    Deja({120, 100});
    Raton(QEvent::MouseMove, {140, 100}, Qt::NoButton); // after the release
    QApplication::processEvents();
    EXPECT_EQ(modelo->GiroY, 0);
    EXPECT_EQ(Imagen(), inicial);
}

struct Vuelta {
    const char* nombre;
    const char* caja;
    const char* desde;
    // Offset in pixels from the press; right and down are positive, and both lower their angle.
    QPoint movimiento;
    // Picks the angle to read, so that one test body serves for both X and Y.
    float Modelo::*campo;
    float valor;
};

void PrintTo(const Vuelta& v, std::ostream* os) {
    *os << v.nombre;
}

class Vueltas : public Arrastre, public ::testing::WithParamInterface<Vuelta> {};

TEST_P(Vueltas, WrapIntoZeroTo360) {
    const Vuelta& v = GetParam();
    Escribe(v.caja, QString::fromUtf8(v.desde));
    // The offsets may lead outside the surface, as -700 does; the events are sent to it directly,
    // so it still gets them.
    const QPoint inicio(200, 200);
    Arrastra({inicio, inicio + v.movimiento});
    QApplication::processEvents();
    // Goes through get() because the member pointer operator needs a plain pointer here.
    EXPECT_EQ(modelo.get()->*v.campo, v.valor);
    // Negative zero equals zero, so the comparison above would let it through; the sign bit shows
    // it, and the box must read "0", not "-0".
    EXPECT_FALSE(std::signbit(modelo.get()->*v.campo));
    EXPECT_EQ(Caja(v.caja)->text(), QString::number(v.valor));
}

// Worked out: 355 + 10 = 365 gives 5, and 5 - 10 = -5 gives 355. 350 + 10 = 360 stays 360, so the
// upper end belongs to the range, while 0 - 360 gives 0. 100 + 700 = 800 loses two turns at once
// and gives 80.
const Vuelta CasosVuelta[] = {
    {"YPast360", "Text2", "355", {-10, 0}, &Modelo::GiroY, 5},
    {"YBelow0", "Text2", "5", {10, 0}, &Modelo::GiroY, 355},
    {"YTo360Stays", "Text2", "350", {-10, 0}, &Modelo::GiroY, 360},
    {"XBelow0ByAWholeTurn", "Text1", "0", {0, 360}, &Modelo::GiroX, 0},
    {"XPastTwoTurns", "Text1", "100", {0, -700}, &Modelo::GiroX, 80},
};

INSTANTIATE_TEST_SUITE_P(Arrastre, Vueltas, ::testing::ValuesIn(CasosVuelta),
                         [](const auto& info) { return std::string(info.param.nombre); });

} // namespace
