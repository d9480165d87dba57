// ---------------------------------------------------------------------------
// Form1 driven through its widgets: layout, menus, focus, the controls'
// reading and clamping, and the commands with their messages.
// ---------------------------------------------------------------------------
#include "direcciones_esperadas.h"
#include "parametros.h"
#include "ventana_prueba.h"

#include <QAccessible>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionSlider>

#include <cstring>

namespace {

using Ventana = VentanaPrueba;

// ----- the window as it opens ------------------------------------------------

TEST_F(Ventana, FirstStartDrawsTheDefaultShellUnderTheAboutMessage) {
    // Drawn before the About box, which is the one box of a start.
    ASSERT_EQ(dialogos->cajas.size(), 1u);
    // Empty parts are kept by the split, so the blank third line counts towards the five. The
    // fourth line is held only to its ending, which leaves the text before it free to vary.
    const QStringList lineas = dialogos->cajas[0].texto.split(QLatin1Char('\n'));
    ASSERT_EQ(lineas.size(), 5);
    EXPECT_EQ(lineas[0], QStringLiteral("       CONCHWRIGHT v1.0 "));
    EXPECT_EQ(lineas[1], QStringLiteral("       3D SHELL MODELLER"));
    EXPECT_EQ(lineas[2], QString());
    EXPECT_TRUE(lineas[3].endsWith(QStringLiteral("index.html"))) << lineas[3].toStdString();
    EXPECT_FALSE(lineas[4].isEmpty());
    EXPECT_EQ(dialogos->cajas[0].botones, Botones::Aceptar);

    // One revolution at 18 rings each: 1 x 18 = 18, the same numbers Text8 and Text10 show below.
    EXPECT_EQ(modelo->TotalAnillos, 18);
    EXPECT_EQ(modelo->Resolucion, 15);
    // The bits are compared instead of the value because D is easily lost: 0.001 stands at
    // position 0 of HScroll1 (0.001 x 100 = 0.1), and that scroll bar's handler, if it ran, would
    // write 0 / 100 = 0. 0x3A83126F is the single nearest to 0.001.
    std::uint32_t bits;
    std::memcpy(&bits, &modelo->D, sizeof bits);
    EXPECT_EQ(bits, 0x3A83126Fu) << "D must survive start-up and activation";
    EXPECT_TRUE(Marcada("Option3"));
    EXPECT_GT(CuentaColor(inicial, Verde), 1000);
    EXPECT_EQ(CuentaColor(inicial, Rojo), 0);
    EXPECT_EQ(inicial.pixel(2, 2), 0xFF000000u) << "black background";
    EXPECT_TRUE(lienzo->hasFocus());
    // No mesh item is marked although Option3 is selected: the marks are set by choosing menu
    // items, not by the option buttons.
    for (const char* m :
         {"SinMalla", "Vertices", "Anillos", "Cuadros", "Triangulos", "Espiral", "Eje"})
        EXPECT_FALSE(Item(m)->isChecked()) << m;

    const char* textos[][2] = {{"Text1", "0"},  {"Text2", "0"},  {"Text3", "0"}, {"Text4", "0.001"},
                               {"Text5", "1"},  {"Text6", "0"},  {"Text7", "1"}, {"Text8", "1"},
                               {"Text9", "15"}, {"Text10", "18"}};
    for (auto& t : textos)
        EXPECT_EQ(Caja(t[0])->text(), QString::fromUtf8(t[1])) << t[0];
    // Positions are the field times the scroll bar's factor, rounded: S = 1 stands at 100, while D
    // = 0.001 stands at 0. For D the text box and the scroll bar therefore disagree from the
    // start, and later tests rely on it.
    const std::pair<const char*, int> barras[] = {
        {"VScroll1", 0}, {"VScroll2", 0},   {"VScroll3", 0}, {"HScroll1", 0},  {"HScroll2", 1},
        {"HScroll3", 0}, {"HScroll4", 100}, {"HScroll5", 1}, {"HScroll6", 15}, {"HScroll7", 18}};
    for (auto& [b, p] : barras)
        EXPECT_EQ(Barra(b)->value(), p) << b;
}

// Start-up runs the activation itself: when the platform reports the window
// active only later (no window manager, the report comes at the first click),
// a value typed meanwhile must survive.
TEST(Arranque, ActivationBelongsToStartUp) {
    // Built by hand and not through VentanaPrueba, whose SetUp waits for the activation right
    // after Form1Load. Here the typing has to fall between the two. The model is declared before
    // the window so that it outlives it.
    auto modelo = std::make_unique<Modelo>();
    auto d = std::make_unique<DialogosPrueba>();
    // Taken before the move, since d cannot be relied on to hold the object afterwards.
    DialogosPrueba* dialogos = d.get();
    Form1 ventana(*modelo, std::move(d));
    ventana.Form1Load();
    ASSERT_EQ(dialogos->cajas.size(), 1u); // the About message, after the drawing
    auto* text1 = ventana.findChild<QLineEdit*>(QStringLiteral("Text1"));
    text1->setText(QStringLiteral("45")); // typed, focus not yet lost
    ASSERT_TRUE(QTest::qWaitForWindowActive(&ventana));
    // Sent explicitly so that the check does not depend on when, or how often, the platform
    // reports an activation. A handler that pushed the model again would put "0" back over the 45.
    QEvent activa(QEvent::WindowActivate);
    QApplication::sendEvent(&ventana, &activa);
    EXPECT_EQ(text1->text(), QStringLiteral("45"));
}

TEST_F(Ventana, OnlyTheFirstActivationDraws) {
    // A later activation (after a box, or coming back from another program)
    // must not push the model: an off-step D would be replaced.
    Escribe("Text4", "0.123");
    // 0.123 x 100 = 12.3 rounds to position 12, so HScroll1 moves from 0 and its handler writes 12
    // / 100 = 0.12. Typing the same text again finds the scroll bar already at 12, no handler
    // runs, and the off-step value needed for this test stays in D.
    ASSERT_FLOAT_EQ(modelo->D, 0.12f);
    Escribe("Text4", "0.123"); // HScroll1 already at 12: kept as typed
    ASSERT_EQ(modelo->D, 0.123f);
    QEvent activa(QEvent::WindowActivate);
    QApplication::sendEvent(ventana.get(), &activa);
    EXPECT_EQ(modelo->D, 0.123f);
    EXPECT_EQ(Caja("Text4")->text(), QStringLiteral("0.123"));
}

TEST_F(Ventana, WindowIsFixedWithTitleIconAndClientArea) {
    EXPECT_EQ(ventana->windowTitle(), QStringLiteral("Conchwright"));
    const Qt::WindowFlags f = ventana->windowFlags();
    EXPECT_FALSE(f & Qt::WindowMinimizeButtonHint);
    EXPECT_FALSE(f & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(f & Qt::WindowCloseButtonHint);
    EXPECT_EQ(ventana->centralWidget()->size(), QSize(614, 391)); // 9210 x 5865 twips
    // Equal minimum and maximum sizes are what keep the user from resizing the window. With 15
    // twips to the pixel the client area is 9210 / 15 = 614 by 5865 / 15 = 391.
    EXPECT_EQ(ventana->minimumSize(), ventana->maximumSize());
    EXPECT_EQ(ventana->windowIcon().pixmap(16, 16).size(), QSize(16, 16));
    EXPECT_FALSE(ventana->windowIcon().isNull());
}

TEST_F(Ventana, ControlsStandWhereTheTwipsSay) {
    // (left, top, width, height) in twips / 15.
    struct Caso {
        const char* nombre;
        // Fractions of a pixel are rounded: 800 / 15 = 53.33 gives the 53 of Label11, and 255 / 15
        // is exactly 17.
        QRect px;
        // Null where the control has no caption to compare; only its place is checked then.
        const char* texto;
    } casos[] = {
        {"Picture1", {8, 8, 377, 377}, nullptr},
        {"Command2", {504, 344, 105, 41}, "Draw shell"},
        {"Text1", {400, 40, 25, 19}, nullptr},
        {"VScroll3", {472, 64, 17, 89}, nullptr},
        {"HScroll7", {512, 312, 89, 17}, nullptr},
        {"Text4", {424, 192, 65, 19}, nullptr},
        {"Option4", {520, 88, 81, 17}, "Triangles"},
        {"Check2", {520, 136, 81, 13}, "Axis"},
        {"Label1", {400, 192, 17, 17}, " D"},
        {"Label9", {512, 288, 65, 17}, "Rings/Rev."},
        {"Label14", {512, 168, 29, 17}, "Mesh   "},
        {"Label11", {400, 0, 53, 17}, "Orientation"}, // 800 x 255 twips, rounded
    };
    for (const Caso& c : casos) {
        QWidget* w = Hijo<QWidget>(c.nombre);
        ASSERT_TRUE(w);
        EXPECT_EQ(w->geometry(), c.px) << c.nombre;
        // The caption is read as a property because labels and buttons have no common class with a
        // text() method, while both expose a property of that name.
        if (c.texto) {
            const QVariant t = w->property("text");
            EXPECT_EQ(t.toString(), QString::fromUtf8(c.texto)) << c.nombre;
        }
    }
    // The Picture1 image's origin is the drawing area's corner, inside the border.
    EXPECT_EQ(lienzo->contentsRect().size().width(), 377 - 2 * lienzo->frameWidth());
}

// What a screen reader says for each control: the caption of the control or
// of its label, as the window reads.
TEST_F(Ventana, EveryControlHasItsCaptionAsItsAccessibleName) {
    // A text box and its scroll bar belong to the same caption, so the scroll bar's name adds
    // "scroll bar" to keep the two apart when they are read aloud.
    const char* casos[][2] = {
        {"Picture1", "Shell drawing"},
        {"Text1", "Orientation X"},
        {"Text2", "Orientation Y"},
        {"Text3", "Orientation Z"},
        {"VScroll1", "Orientation X scroll bar"},
        {"VScroll2", "Orientation Y scroll bar"},
        {"VScroll3", "Orientation Z scroll bar"},
        {"Text4", "D"},
        {"HScroll1", "D scroll bar"},
        {"Text5", "W"},
        {"HScroll2", "W scroll bar"},
        {"Text6", "T"},
        {"HScroll3", "T scroll bar"},
        {"Text7", "S"},
        {"HScroll4", "S scroll bar"},
        {"Text8", "Revolutions"},
        {"HScroll5", "Revolutions scroll bar"},
        {"Text9", "Resolution"},
        {"HScroll6", "Resolution scroll bar"},
        {"Text10", "Rings/Rev."},
        {"HScroll7", "Rings/Rev. scroll bar"},
        {"Option5", "No mesh"},
        {"Option1", "Vertexs"},
        {"Option2", "Rings"},
        {"Option3", "Cuads"},
        {"Option4", "Triangles"},
        {"Check1", "Spiral"},
        {"Check2", "Axis"},
        {"Command2", "Draw shell"},
    };
    for (const auto& c : casos) {
        QAccessibleInterface* a = QAccessible::queryAccessibleInterface(Hijo<QWidget>(c[0]));
        ASSERT_TRUE(a) << c[0];
        EXPECT_EQ(a->text(QAccessible::Name), QString::fromUtf8(c[1])) << c[0];
    }
    // Every control that takes the focus is named.
    for (QWidget* w : ventana->centralWidget()->findChildren<QWidget*>()) {
        // This second pass does not use the table: it walks the widgets found in the window, so a
        // focusable control added later without a name fails here even if nobody lists it above.
        // Labels and other widgets that refuse the focus are passed over.
        if (w->focusPolicy() == Qt::NoFocus) continue;
        EXPECT_FALSE(QAccessible::queryAccessibleInterface(w)->text(QAccessible::Name).isEmpty())
            << w->objectName().toStdString();
    }
}

TEST_F(Ventana, ScrollBarsHaveTheirRangesAndStepsOfOne) {
    // The ranges are positions, not field values. With the factors 100, 10 and 100, HScroll1
    // covers D from 0 to 1.5, HScroll3 covers T from 0 to 10 and HScroll4 covers S from 0 to 2.
    // The page step of 1 makes a click on the track move as little as a click on an arrow.
    struct Caso {
        const char* nombre;
        int minimo, maximo;
        Qt::Orientation o;
    } casos[] = {{"VScroll1", 0, 360, Qt::Vertical},     {"VScroll2", 0, 360, Qt::Vertical},
                 {"VScroll3", 0, 360, Qt::Vertical},     {"HScroll1", 0, 150, Qt::Horizontal},
                 {"HScroll2", 1, 10000, Qt::Horizontal}, {"HScroll3", 0, 100, Qt::Horizontal},
                 {"HScroll4", 0, 200, Qt::Horizontal},   {"HScroll5", 1, 10, Qt::Horizontal},
                 {"HScroll6", 3, 40, Qt::Horizontal},    {"HScroll7", 4, 360, Qt::Horizontal}};
    for (const Caso& c : casos) {
        QScrollBar* b = Barra(c.nombre);
        EXPECT_EQ(b->minimum(), c.minimo) << c.nombre;
        EXPECT_EQ(b->maximum(), c.maximo) << c.nombre;
        EXPECT_EQ(b->orientation(), c.o) << c.nombre;
        EXPECT_EQ(b->singleStep(), 1) << c.nombre;
        EXPECT_EQ(b->pageStep(), 1) << c.nombre;
    }
}

TEST_F(Ventana, MenusHoldTheirItemsInOrder) {
    // Lists one level only: a submenu appears by its title, as "&Drawing" does. A separator would
    // appear as an empty string, so the comparisons below also fix that these menus have none.
    auto textos = [](QMenu* m) {
        QStringList t;
        for (QAction* a : m->actions())
            t << a->text();
        return t;
    };
    const QList<QAction*> barra = ventana->menuBar()->actions();
    ASSERT_EQ(barra.size(), 3);
    EXPECT_EQ(barra[0]->text(), QStringLiteral("&File"));
    EXPECT_EQ(barra[1]->text(), QStringLiteral("&Shell"));
    EXPECT_EQ(barra[2]->text(), QStringLiteral("&Help"));
    EXPECT_EQ(textos(barra[0]->menu()),
              (QStringList{"&New", "&Load", "&Save", "&Export", "Export for p&rinting…",
                           "Save &picture…", "Save picture in a &view…", "&Exit"}));
    EXPECT_EQ(textos(barra[1]->menu()),
              (QStringList{"&Drawing", "&Colours", "&Measures…", "&3D view"}));
    EXPECT_FALSE(barra[1]->menu()->actions()[1]->isEnabled());
    EXPECT_EQ(textos(barra[1]->menu()->actions()[0]->menu()),
              (QStringList{"&No mesh", "&Vertexs", "&Rings", "&Cuads", "&Triangles", "&Spiral",
                           "&Axis"}));
    EXPECT_EQ(textos(barra[2]->menu()),
              (QStringList{"&Online help", "&Online examples", "&About Conchwright"}));
}

TEST_F(Ventana, FocusOrderStartsAtTheDrawingSurface) {
    const QStringList esperado = {"Picture1", "Text1",    "Text2",    "Text3",    "VScroll1",
                                  "VScroll2", "VScroll3", "Command2", "HScroll1", "Text4",
                                  "Text5",    "HScroll2", "Text6",    "HScroll3", "Text7",
                                  "HScroll4", "HScroll5", "Text8",    "Text9",    "HScroll6",
                                  "Text10",   "HScroll7", "Option5",  "Option1",  "Option2",
                                  "Option3",  "Option4",  "Check1",   "Check2"};
    QStringList orden;
    // The focus chain is a ring that also holds widgets which refuse the focus, and those are
    // skipped. The loop tests at its end because it starts on the widget that also stops it; the
    // limit of 100 names ends a walk that never comes back to the drawing surface.
    QWidget* w = lienzo;
    do {
        if (w->focusPolicy() != Qt::NoFocus) orden << w->objectName();
        w = w->nextInFocusChain();
    } while (w != lienzo && orden.size() < 100);
    EXPECT_EQ(orden, esperado);
}

// ----- text boxes ------------------------------------------------------------

struct Edicion {
    const char* nombre;
    const char* barraAntes; // moved first to posicionAntes, when given
    int posicionAntes;
    // The box typed into, and below it the text typed. texto is what the box must show afterwards,
    // which differs from the typed text when the value is clamped, unreadable or rounded by the
    // scroll bar.
    const char* caja;
    const char* tecleado;
    // A pointer to member lets one table reach different float fields of Modelo. It is applied as
    // modelo.get()->*campo because unique_ptr has no ->* operator.
    float Modelo::*campo;
    float valor;
    const char* texto;
    const char* barra;
    int posicion;
};

// GoogleTest finds this by argument-dependent lookup, so it has to stay in the namespace of
// Edicion. Without it a failing case would be printed as raw bytes instead of by its name.
void PrintTo(const Edicion& e, std::ostream* os) {
    *os << e.nombre;
}

// Each case gets a window and a model of its own from the fixture's SetUp, so cases cannot
// influence one another.
class EdicionTexto : public VentanaPrueba, public ::testing::WithParamInterface<Edicion> {};

// The reading happens when Escribe clicks away from the box. The value is clamped and the scroll
// bar is set to its rounded position. If that moves the scroll bar, its handler writes field and
// text again from the whole position; if not, the typed value stands. That is why barraAntes
// matters: it decides which of the two paths a case takes.
TEST_P(EdicionTexto, ReadsClampsAndMovesItsScrollBar) {
    const Edicion& e = GetParam();
    if (e.barraAntes) Barra(e.barraAntes)->setValue(e.posicionAntes);
    Escribe(e.caja, QString::fromUtf8(e.tecleado));
    EXPECT_EQ(modelo.get()->*e.campo, e.valor);
    EXPECT_EQ(Caja(e.caja)->text(), QString::fromUtf8(e.texto));
    EXPECT_EQ(Barra(e.barra)->value(), e.posicion);
    EXPECT_EQ(Imagen(), inicial) << "editing draws nothing";
}

// The same input appears with different starting positions on purpose. "12.5" with VScroll2 at 12
// moves nothing and stays 12.5; from 0 it rounds to the even 12 and the handler stores 12.
// NegativeX moves its scroll bar from 30 to 0, while for NegativeY it already stands at 0, so the
// clamp itself must rewrite the text. 1e400 exceeds a double, 1e39 only a single, and both must
// end at the upper bound.
const Edicion Ediciones[] = {
    {"Above360", nullptr, 0, "Text1", "400", &Modelo::GiroX, 360, "360", "VScroll1", 360},
    {"NegativeX", "VScroll1", 30, "Text1", "-5", &Modelo::GiroX, 0, "0", "VScroll1", 0},
    {"NegativeY", nullptr, 0, "Text2", "-5", &Modelo::GiroY, 0, "0", "VScroll2", 0},
    {"NegativeZ", nullptr, 0, "Text3", "-5", &Modelo::GiroZ, 0, "0", "VScroll3", 0},
    {"NoNumber", nullptr, 0, "Text8", "abc", &Modelo::Revoluciones, 1, "1", "HScroll5", 1},
    {"LeadingNumber", nullptr, 0, "Text9", "12abc", &Modelo::Resolucion, 12, "12", "HScroll6", 12},
    {"AboveD", nullptr, 0, "Text4", "1.6", &Modelo::D, 1.5f, "1.5", "HScroll1", 150},
    {"HalfOnScroll", "VScroll2", 12, "Text2", "12.5", &Modelo::GiroY, 12.5f, "12.5", "VScroll2",
     12},
    {"HalfToEven", nullptr, 0, "Text2", "12.5", &Modelo::GiroY, 12, "12", "VScroll2", 12},
    {"OffStepMoves", nullptr, 0, "Text4", "0.123", &Modelo::D, 0.12f, "0.12", "HScroll1", 12},
    {"OffStepStays", "HScroll1", 12, "Text4", "0.123", &Modelo::D, 0.123f, "0.123", "HScroll1", 12},
    {"InRangeKeepsText", "HScroll1", 50, "Text4", "0.50", &Modelo::D, 0.5f, "0.50", "HScroll1", 50},
    {"BoundKeepsText", nullptr, 0, "Text5", "1.0", &Modelo::W, 1, "1.0", "HScroll2", 1},
    {"BlanksBefore", "HScroll5", 7, "Text8", "   7", &Modelo::Revoluciones, 7, "   7", "HScroll5",
     7},
    {"BeyondDouble", nullptr, 0, "Text5", "1e400", &Modelo::W, 10000, "10000", "HScroll2", 10000},
    {"BeyondDoubleNegative", nullptr, 0, "Text6", "-1e999", &Modelo::T, 0, "0", "HScroll3", 0},
    {"BeyondSingle", nullptr, 0, "Text7", "1e39", &Modelo::S, 2, "2", "HScroll4", 200},
    {"RingsHalfToEven", nullptr, 0, "Text10", "7.5", &Modelo::AnillosPorVuelta, 8, "8", "HScroll7",
     8},
    // The position comes from the product in double: 0.35f x 10 is 3.4999999
    // there (3.5 as a float, which would give 4), 0.165f x 100 is 16.5000007.
    {"ProductInDoubleT", nullptr, 0, "Text6", "0.35", &Modelo::T, 0.3f, "0.3", "HScroll3", 3},
    {"ProductInDoubleD", nullptr, 0, "Text4", "0.165", &Modelo::D, 0.17f, "0.17", "HScroll1", 17},
};

// The names become part of the test names, so nombre must be unique in the table and hold only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Ventana, EdicionTexto, ::testing::ValuesIn(Ediciones),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Ventana, RingsTextSetsTheAngleStep) {
    Escribe("Text10", "7.5"); // 48 first, then the scroll bar's 8 gives 45
    EXPECT_EQ(modelo->PasoAngular, 45);
    // Placed first because 29.4 rounds to 29: the scroll bar then has nothing to move, and its
    // handler cannot replace 29.4 by 29.
    Barra("HScroll7")->setValue(29);
    Escribe("Text10", "29.4"); // the scroll bar stays: 360 / 29.4
    EXPECT_EQ(modelo->AnillosPorVuelta, 29.4f);
    // The division is done in double from the stored single and narrowed once at the end. Dividing
    // by the literal 29.4, or in single precision, could differ in the last bit, and the
    // comparison is exact.
    EXPECT_EQ(modelo->PasoAngular, float(360.0 / double(29.4f)));
}

TEST_F(Ventana, FocusGoingToAMenuOrAnotherWindowReadsNothing) {
    QLineEdit* c = Caja("Text5");
    QTest::mouseClick(c, Qt::LeftButton);
    c->selectAll();
    QTest::keyClicks(c, "77");
    for (Qt::FocusReason r :
         {Qt::PopupFocusReason, Qt::ActiveWindowFocusReason, Qt::MenuBarFocusReason}) {
        // Sent straight to the box, so the real focus stays there and the typed 77 remains unread
        // through all three reasons. Only the Tab below moves the focus for good.
        QFocusEvent fuera(QEvent::FocusOut, r);
        QApplication::sendEvent(c, &fuera);
        EXPECT_EQ(modelo->W, 1) << "reason " << r;
    }
    QTest::keyClick(c, Qt::Key_Tab); // the next control, HScroll2
    EXPECT_EQ(modelo->W, 77);
    EXPECT_EQ(Barra("HScroll2")->value(), 77);
}

TEST_F(Ventana, ATypedValueCountsWhenDrawShellIsPressed) {
    QLineEdit* c = Caja("Text9");
    QTest::mouseClick(c, Qt::LeftButton);
    c->selectAll();
    QTest::keyClicks(c, "4");
    DibujaConcha(); // the button takes the focus first
    EXPECT_EQ(modelo->Resolucion, 4);
    // A section of 4 points looks different from one of 15, so a changed picture shows that the
    // value was read before the drawing and not after it.
    EXPECT_NE(Imagen(), inicial);
}

// ----- scroll bars -----------------------------------------------------------

TEST_F(Ventana, DraggingRingsPerRevolutionFollowsEveryStep) {
    QScrollBar* b = Barra("HScroll7");
    // The option is filled by hand because the scroll bar's own initStyleOption is protected. The
    // style needs orientation, range, position and steps to work out where the thumb and the
    // groove lie; with any of them left at its default the mouse would be aimed at the wrong
    // place.
    QStyleOptionSlider o;
    o.initFrom(b);
    o.orientation = Qt::Horizontal;
    o.state |= QStyle::State_Horizontal;
    o.minimum = b->minimum();
    o.maximum = b->maximum();
    o.sliderPosition = o.sliderValue = b->value();
    o.singleStep = b->singleStep();
    o.pageStep = b->pageStep();
    QStyle* s = b->style();
    const QRect asa = s->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarSlider, b);
    const QRect surco = s->subControlRect(QStyle::CC_ScrollBar, &o, QStyle::SC_ScrollBarGroove, b);
    // Delivers a mouse event at the thumb's height directly to the scroll bar. botones is the
    // state of the buttons after the event, hence NoButton for the release.
    auto raton = [&](QEvent::Type t, int x, Qt::MouseButtons botones) {
        const QPointF p(x, asa.center().y());
        QMouseEvent e(t, p, b->mapToGlobal(p), Qt::LeftButton, botones, Qt::NoModifier);
        QApplication::sendEvent(b, &e);
    };
    // A pixel of this short track spans about ten positions, so the mouse
    // lands where it can; every step of the drag runs the handler.
    raton(QEvent::MouseButtonPress, asa.center().x(), Qt::LeftButton);
    int pasos = 0;
    for (int x = asa.center().x() + 1; x < surco.right(); x += 2) {
        const int antes = b->value();
        raton(QEvent::MouseMove, x, Qt::LeftButton);
        // Two pixels need not change the position, and then no handler runs. Only real changes are
        // counted, and the count checked after the release shows that the drag did take hold of
        // the thumb; otherwise the checks in this loop might never run.
        if (b->value() == antes) continue;
        ++pasos;
        const int p = b->value();
        EXPECT_EQ(Caja("Text10")->text(), QString::number(p));
        EXPECT_EQ(modelo->AnillosPorVuelta, p);
        EXPECT_EQ(modelo->PasoAngular, float(360.0 / p));
    }
    raton(QEvent::MouseButtonRelease, surco.right(), Qt::NoButton);
    EXPECT_GE(pasos, 3);
    EXPECT_EQ(Imagen(), inicial);

    // The thumb held down and moved to 36, as a drag reports it.
    b->setSliderDown(true);
    // With tracking on, Qt's default, the value follows the thumb while it is held down, so the
    // handler runs here and not at the release. 360 / 36 gives the angle step of 10.
    b->setSliderPosition(36);
    b->setSliderDown(false);
    EXPECT_EQ(Caja("Text10")->text(), QStringLiteral("36"));
    EXPECT_EQ(modelo->AnillosPorVuelta, 36);
    EXPECT_EQ(modelo->PasoAngular, 10);
}

TEST_F(Ventana, ScrollBarsSetTheirFieldsFromThePosition) {
    struct Caso {
        const char* barra;
        int posicion;
        float Modelo::*campo;
        float valor;
        const char* caja;
        const char* texto;
    } casos[] = {{"HScroll1", 37, &Modelo::D, 0.37f, "Text4", "0.37"},
                 {"HScroll3", 15, &Modelo::T, 1.5f, "Text6", "1.5"},
                 {"HScroll4", 3, &Modelo::S, 0.03f, "Text7", "0.03"},
                 {"HScroll2", 10000, &Modelo::W, 10000, "Text5", "10000"},
                 {"VScroll3", 359, &Modelo::GiroZ, 359, "Text3", "359"},
                 {"HScroll7", 29, &Modelo::AnillosPorVuelta, 29, "Text10", "29"}};
    for (const Caso& c : casos) {
        // A click on the track moves by one, like a click on an arrow.
        QScrollBar* b = Barra(c.barra);
        // Set one short of the target so that the page step of 1 lands on it: 9999 + 1 = 10000 for
        // HScroll2. The step is a real change of value, without which the handler would not run.
        b->setValue(c.posicion - 1);
        b->triggerAction(QAbstractSlider::SliderPageStepAdd);
        EXPECT_EQ(modelo.get()->*c.campo, c.valor) << c.barra;
        EXPECT_EQ(Caja(c.caja)->text(), QString::fromUtf8(c.texto)) << c.barra;
    }
    // Left by the HScroll7 case: 360 / 29 = 12.4137931..., here as the nearest single.
    EXPECT_EQ(modelo->PasoAngular, 12.413793563842773f);
    EXPECT_EQ(Imagen(), inicial);
}

// ----- commands --------------------------------------------------------------

TEST_F(Ventana, FifteenHundredRingsDrawAndOneMoreIsRefused) {
    // The limit is on revolutions times rings per revolution: 5 x 300 = 1500 still passes, 5 x 301
    // = 1505 does not.
    Escribe("Text8", "5");
    Escribe("Text10", "300");
    DibujaConcha();
    EXPECT_EQ(modelo->TotalAnillos, 1500); // rings 0..1500
    EXPECT_EQ(Mensajes(TextoEspacioMemoria), 0);
    const QImage grande = Imagen();
    EXPECT_NE(grande, inicial);

    Escribe("Text10", "301");
    DibujaConcha();
    EXPECT_EQ(Mensajes(TextoEspacioMemoria), 1);
    EXPECT_EQ(dialogos->cajas.back().botones, Botones::Aceptar);
    EXPECT_EQ(Imagen(), grande) << "the old picture stays";
    EXPECT_EQ(modelo->AnillosPorVuelta, 301) << "the asked-for values are kept";
    // Still the total of the last shell that was drawn: a refusal leaves the old mesh's count
    // alone, though the rings per revolution have already changed.
    EXPECT_EQ(modelo->TotalAnillos, 1500);
}

// 7 x 214.28572 is 1500.0000458 in double but 1500 as a single: allowed.
TEST_F(Ventana, CapacityGuardComparesTheProductAsASingle) {
    Escribe("Text8", "7");
    // 214.28572 rounds to 214, so with the scroll bar already there its handler does not run.
    // Otherwise it would store 214, and 7 x 214 = 1498 would pass without testing anything.
    Barra("HScroll7")->setValue(214);
    Escribe("Text10", "214.28572"); // the scroll bar stays, so the value does too
    ASSERT_EQ(modelo->AnillosPorVuelta, 214.28572f);
    // Confirms the premise: in double the product is over the limit. Singles near 1500 are about
    // 0.000122 apart, so an excess of 0.0000458 is less than half a step and rounds back to 1500.
    ASSERT_GT(7.0 * double(modelo->AnillosPorVuelta), 1500.0);
    DibujaConcha();
    EXPECT_EQ(Mensajes(TextoEspacioMemoria), 0);
    EXPECT_NE(Imagen(), inicial);
}

// The load refuses exactly what a scroll bar could not show, so a loaded
// file never stops DibujaComando halfway.
TEST_F(Ventana, LoadCheckAgreesWithTheScrollBars) {
    const struct {
        const char* barra;
        float Parametros::*campo;
        // Scroll bar position divided by factor gives the field's value. linea is the number the
        // error must carry when that field is out of range.
        double factor;
        int linea;
    } barras[] = {
        {"HScroll1", &Parametros::D, 100, 1},          {"HScroll2", &Parametros::W, 1, 2},
        {"HScroll3", &Parametros::T, 10, 3},           {"HScroll4", &Parametros::S, 100, 4},
        {"HScroll5", &Parametros::Revoluciones, 1, 5}, {"HScroll6", &Parametros::Resolucion, 1, 6}};
    // A valid set of values, so that each case can fail only through the one field it changes. The
    // last one is an angle step of 20 degrees, that is 18 rings per revolution. The name hides the
    // fixture's picture inside this test.
    const Parametros inicial{0.001f, 1, 0, 1, 1, 15, 20};
    // Turns the check's outcome into a number: 0 when the values are accepted, else the line the
    // error reports. The expected lines start at 1, so 0 cannot be confused with one of them. An
    // exception of another type is not caught and fails the test.
    auto linea = [](const Parametros& p) {
        try {
            CompruebaParametros(p);
            return 0;
        } catch (const ErrorArchivo& e) {
            return e.linea;
        }
    };
    for (const auto& b : barras) {
        const QScrollBar* barra = Barra(b.barra);
        for (const int pos : {barra->minimum(), barra->maximum()}) {
            Parametros p = inicial;
            p.*b.campo = float(pos / b.factor);
            EXPECT_EQ(linea(p), 0) << b.barra << " at " << pos;
        }
        // One step outside at either end: for HScroll1 the positions -1 and 151 stand for D =
        // -0.01 and D = 1.51.
        for (const int pos : {barra->minimum() - 1, barra->maximum() + 1}) {
            Parametros p = inicial;
            p.*b.campo = float(pos / b.factor);
            EXPECT_EQ(linea(p), b.linea) << b.barra << " at " << pos;
        }
    }
    const QScrollBar* anillos = Barra("HScroll7");
    for (const int n :
         {anillos->minimum(), anillos->maximum(), anillos->minimum() - 1, anillos->maximum() + 1}) {
        Parametros p = inicial;
        // This scroll bar counts rings while the parameter is the angle between them, so the ends
        // are swapped: 4 rings give 90 degrees and 360 give 1. Just outside, 3 rings give 120 and
        // 361 give about 0.997, and both must be refused.
        p.PasoAngular = float(360.0 / n);
        const bool cabe = n >= anillos->minimum() && n <= anillos->maximum();
        EXPECT_EQ(linea(p), cabe ? 0 : 7) << "HScroll7 at " << n;
    }
}

TEST_F(Ventana, OverCapacityMeshModeStillSelectsAndMarks) {
    Barra("HScroll5")->setValue(10);
    Barra("HScroll7")->setValue(360);
    // 10 x 360 = 3600 is over the limit of 1500, so the drawing that this double click asks for is
    // refused. Its message is the first of the two counted here.
    QTest::mouseDClick(lienzo, Qt::LeftButton);
    ASSERT_EQ(Mensajes(TextoEspacioMemoria), 1);
    // While the message shows, the button is selected but the marks wait for
    // the end of the command.
    bool opcionDurante = false, marcaDurante = true;
    dialogos->alMostrar = [&] {
        opcionDurante = Marcada("Option2");
        marcaDurante = Item("Anillos")->isChecked();
    };
    Item("Anillos")->trigger();
    // The hook refers to local variables of this test, while dialogos lives on until the fixture
    // is torn down, so it is removed as soon as it has served.
    dialogos->alMostrar = nullptr;
    EXPECT_EQ(Mensajes(TextoEspacioMemoria), 2);
    EXPECT_TRUE(opcionDurante);
    EXPECT_FALSE(marcaDurante);
    EXPECT_TRUE(Marcada("Option2"));
    for (const char* m : {"SinMalla", "Vertices", "Cuadros", "Triangulos"})
        EXPECT_FALSE(Item(m)->isChecked()) << m;
    EXPECT_TRUE(Item("Anillos")->isChecked());
    EXPECT_EQ(Imagen(), inicial);
}

TEST_F(Ventana, MeshModeItemsRedrawAndMoveTheMark) {
    // Anillos comes twice in a row: choosing the mode that is already marked must leave its mark
    // on. Cuadros, the mode at start-up, comes only after others, so that its selection is a
    // change as well.
    struct Caso {
        const char* item;
        const char* opcion;
    } casos[] = {{"Triangulos", "Option4"}, {"Vertices", "Option1"}, {"SinMalla", "Option5"},
                 {"Cuadros", "Option3"},    {"Anillos", "Option2"},  {"Anillos", "Option2"}};
    for (const Caso& c : casos) {
        Item(c.item)->trigger();
        EXPECT_TRUE(Marcada(c.opcion)) << c.item;
        for (const char* m : {"SinMalla", "Vertices", "Anillos", "Cuadros", "Triangulos"})
            EXPECT_EQ(Item(m)->isChecked(), std::strcmp(m, c.item) == 0) << c.item << " " << m;
        const int verde = CuentaColor(Imagen(), Verde);
        if (std::strcmp(c.item, "SinMalla") == 0)
            EXPECT_EQ(verde, 0);
        else
            EXPECT_GT(verde, 0) << c.item;
    }
}

TEST_F(Ventana, OptionButtonsAndCheckBoxesOnlyChangeTheNextDrawing) {
    PulsaIndicador("Option4");
    PulsaIndicador("Check1");
    EXPECT_TRUE(Marcada("Option4"));
    EXPECT_TRUE(Marcada("Check1"));
    EXPECT_EQ(Imagen(), inicial);
    EXPECT_FALSE(Item("Triangulos")->isChecked());
    EXPECT_FALSE(Item("Espiral")->isChecked());
    DibujaConcha();
    EXPECT_GT(CuentaColor(Imagen(), Rojo), 0);
    // Triangles put more green on the picture than the start-up mode Cuads, which shows that the
    // new option reached this drawing.
    EXPECT_GT(CuentaColor(Imagen(), Verde), CuentaColor(inicial, Verde));
}

// Each overlay item toggles its check box, sets its own mark to match and
// redraws; it follows the box, whose click alone draws nothing.
TEST_F(Ventana, OverlayItemsToggleTheirCheckBoxesAndRedraw) {
    const struct {
        const char* item;
        const char* casilla;
        // CuentaColor matches exactly, so the axis colour 232, 3, 0 and the spiral's pure red are
        // never counted for each other.
        QRgb color;
    } casos[] = {{"Espiral", "Check1", Rojo}, {"Eje", "Check2", qRgb(232, 3, 0)}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.item);
        Item(c.item)->trigger(); // on
        EXPECT_TRUE(Marcada(c.casilla));
        EXPECT_TRUE(Item(c.item)->isChecked());
        EXPECT_GT(CuentaColor(Imagen(), c.color), 0);
        Item(c.item)->trigger(); // off again
        EXPECT_FALSE(Marcada(c.casilla));
        EXPECT_FALSE(Item(c.item)->isChecked());
        EXPECT_EQ(CuentaColor(Imagen(), c.color), 0);
        EXPECT_EQ(Imagen(), inicial);

        PulsaIndicador(c.casilla); // on, not drawn yet
        EXPECT_EQ(Imagen(), inicial);
        // Here the box is on and the mark is off. An item that flipped its own mark would turn it
        // on; taking its state from the box makes both end off.
        Item(c.item)->trigger(); // toggles it off
        EXPECT_FALSE(Marcada(c.casilla));
        EXPECT_FALSE(Item(c.item)->isChecked());
        Item(c.item)->trigger();
        EXPECT_TRUE(Marcada(c.casilla));
        EXPECT_TRUE(Item(c.item)->isChecked());
        EXPECT_GT(CuentaColor(Imagen(), c.color), 0);
        Item(c.item)->trigger(); // off, for the next case
        // Stops the test if the picture is not back to the first one, since the next case starts
        // from that state.
        ASSERT_EQ(Imagen(), inicial);
    }
}

struct Flecha {
    const char* nombre;
    const char* barra; // the angle's scroll bar, moved there first
    int desde;
    // One expected value in valores for each key, in the same order. The test indexes valores by
    // the key's position, so the two lists must have the same length.
    std::vector<Qt::Key> teclas;
    float Modelo::*campo;
    std::vector<float> valores; // after each release
    const char* caja;
};

void PrintTo(const Flecha& f, std::ostream* os) {
    *os << f.nombre;
}

class Flechas : public VentanaPrueba, public ::testing::WithParamInterface<Flecha> {};

// Left and Up add 20, Right and Down take 20 away. The wrap is to a fixed value and keeps no
// remainder: 350 + 20 = 370 becomes 20, not 10, and anything below 0 becomes 340.
TEST_P(Flechas, TurnByTwentyWithFixedWraps) {
    const Flecha& f = GetParam();
    Barra(f.barra)->setValue(f.desde);
    for (std::size_t k = 0; k < f.teclas.size(); ++k) {
        lienzo->Dibujo().Limpia(); // black until something redraws
        Suelta(f.teclas[k]);
        const float v = f.valores[k];
        EXPECT_EQ(modelo.get()->*f.campo, v) << "release " << k;
        EXPECT_EQ(Barra(f.barra)->value(), int(v)) << "release " << k;
        EXPECT_EQ(Caja(f.caja)->text(), QString::number(v)) << "release " << k;
        EXPECT_GT(CuentaColor(Imagen(), Verde), 0) << "redrawn, release " << k;
    }
}

// The bounds themselves are kept: UpFrom340 reaches 360 and only the next step gives 20, and
// DownTo0 rests at 0 before it goes to 340.
const Flecha Secuencias[] = {
    {"LeftFrom350", "VScroll2", 350, {Qt::Key_Left}, &Modelo::GiroY, {20}, "Text2"},
    {"RightFrom0",
     "VScroll2",
     0,
     {Qt::Key_Right, Qt::Key_Right},
     &Modelo::GiroY,
     {340, 320},
     "Text2"},
    {"DownFrom0", "VScroll1", 0, {Qt::Key_Down}, &Modelo::GiroX, {340}, "Text1"},
    {"DownTo0",
     "VScroll1",
     40,
     {Qt::Key_Down, Qt::Key_Down, Qt::Key_Down},
     &Modelo::GiroX,
     {20, 0, 340},
     "Text1"},
    {"UpFrom340", "VScroll1", 340, {Qt::Key_Up, Qt::Key_Up}, &Modelo::GiroX, {360, 20}, "Text1"},
};

INSTANTIATE_TEST_SUITE_P(Ventana, Flechas, ::testing::ValuesIn(Secuencias),
                         [](const auto& info) { return std::string(info.param.nombre); });

TEST_F(Ventana, HeldKeysOtherKeysAndOtherControlsTurnNothing) {
    // The last argument marks the release as an auto-repeat, which a held key produces and which
    // must not turn the shell.
    QKeyEvent repetida(QEvent::KeyRelease, Qt::Key_Up, Qt::NoModifier, QString(), true);
    QApplication::sendEvent(lienzo, &repetida);
    EXPECT_EQ(modelo->GiroX, 0);
    // Suelta waits until the surface has no release pending, so a turn that came late would
    // already show in the checks that follow.
    Suelta(Qt::Key_A);
    Suelta(Qt::Key_PageUp);
    EXPECT_EQ(modelo->GiroX, 0);
    EXPECT_EQ(modelo->GiroY, 0);
    EXPECT_EQ(Imagen(), inicial);
    QTest::keyRelease(Caja("Text1"), Qt::Key_Up); // not the drawing surface
    EXPECT_EQ(modelo->GiroX, 0);
    Suelta(Qt::Key_Left, Qt::ShiftModifier | Qt::ControlModifier);
    EXPECT_EQ(modelo->GiroY, 20) << "modifiers are ignored";
    QTest::keyClick(lienzo, Qt::Key_Up);
    EsperaTecla();
    EXPECT_EQ(modelo->GiroX, 20) << "a press and its release turn once";
    EXPECT_EQ(modelo->GiroZ, 0);
}

TEST_F(Ventana, AnArrowQuantisesAnOffStepAngleOnlyWhenItsScrollBarMoves) {
    Escribe("Text2", "0.4"); // VScroll2 stays at 0: GiroY 0.4
    ASSERT_EQ(modelo->GiroY, 0.4f);
    Suelta(Qt::Key_Left); // 20.4: VScroll2 moves to 20, whose handler sets 20
    EXPECT_EQ(modelo->GiroY, 20);
    EXPECT_EQ(Caja("Text2")->text(), "20");
    Escribe("Text2", "19.6"); // VScroll2 stays at 20
    Suelta(Qt::Key_Right);    // -0.4 is below 0: 340
    EXPECT_EQ(modelo->GiroY, 340);
    EXPECT_EQ(Barra("VScroll2")->value(), 340);
}

TEST_F(Ventana, NewAnsweredNoChangesNothing) {
    // Moves the model and the boxes away from their defaults first; otherwise a New that went
    // ahead by mistake would look the same as one that was refused.
    Suelta(Qt::Key_Up);
    Item("Espiral")->trigger();
    const QImage antes = Imagen();
    // Queued before the trigger, because the question is asked and answered while the trigger is
    // still running.
    dialogos->respuestas.push_back(Respuesta::No);
    Item("ArchivoNuevo")->trigger();
    EXPECT_EQ(dialogos->cajas.back().texto, QStringLiteral("         Create new model?"));
    EXPECT_EQ(dialogos->cajas.back().botones, Botones::SiNo);
    EXPECT_EQ(modelo->GiroX, 20);
    EXPECT_TRUE(Marcada("Check1"));
    EXPECT_EQ(Imagen(), antes);
}

TEST_F(Ventana, NewAnsweredYesRestoresTheDefaultShell) {
    Suelta(Qt::Key_Up);
    Suelta(Qt::Key_Left);
    Item("Espiral")->trigger();
    Item("Triangulos")->trigger();
    Barra("VScroll3")->setValue(90);
    dialogos->respuestas.push_back(Respuesta::Si);
    Item("ArchivoNuevo")->trigger();

    EXPECT_EQ(modelo->GiroX, 0);
    EXPECT_EQ(modelo->GiroY, 0);
    EXPECT_EQ(modelo->GiroZ, 0);
    for (const char* t : {"Text1", "Text2", "Text3"})
        EXPECT_EQ(Caja(t)->text(), "0") << t;
    // From here the scroll bars at 20, 20 and 90 no longer agree with the model and the text
    // boxes, which are at 0. The end of this test shows a consequence of that.
    EXPECT_EQ(Barra("VScroll1")->value(), 20) << "the orientation scroll bars stay";
    EXPECT_EQ(Barra("VScroll2")->value(), 20);
    EXPECT_EQ(Barra("VScroll3")->value(), 90);
    EXPECT_TRUE(Marcada("Option3"));
    EXPECT_FALSE(Marcada("Check1"));
    EXPECT_FALSE(Marcada("Check2"));
    EXPECT_EQ(Imagen(), inicial) << "the default shell, as at start-up";
    EXPECT_TRUE(Item("Espiral")->isChecked()) << "New leaves the menu marks";
    EXPECT_TRUE(Item("Triangulos")->isChecked());

    // An arrow moving VScroll1 to where it already stands shows nothing new.
    Barra("VScroll1")->setValue(20);
    Suelta(Qt::Key_Up); // 0 + 20 = 20, the scroll bar's own position
    EXPECT_EQ(modelo->GiroX, 20);
    // The text box is written by the scroll bar's handler, which runs only on a change of
    // position. VScroll1 already stood at 20, so the model turned while the box kept its 0.
    EXPECT_EQ(Caja("Text1")->text(), "0");
}

TEST_F(Ventana, NewAfterMovingDLeavesDAtZero) {
    Barra("HScroll1")->setValue(30);
    ASSERT_FLOAT_EQ(modelo->D, 0.3f);
    dialogos->respuestas.push_back(Respuesta::Si);
    Item("ArchivoNuevo")->trigger();
    // The default 0.001 belongs to position 0. Coming from 30, the scroll bar really moves, and
    // its handler stores 0 / 100 = 0 over the default. At start-up it already stands at 0 and the
    // 0.001 survives.
    EXPECT_EQ(modelo->D, 0);
    EXPECT_EQ(Caja("Text4")->text(), "0");
    EXPECT_EQ(Barra("HScroll1")->value(), 0);
}

TEST_F(Ventana, ExitAsksAndOnlyYesCloses) {
    // No answer is queued for this first question, and the window must stay open for anything but
    // a yes.
    Item("Salir")->trigger();
    EXPECT_EQ(dialogos->cajas.back().texto,
              QStringLiteral("Do you really want to leave the program?"));
    EXPECT_EQ(dialogos->cajas.back().botones, Botones::SiNo);
    EXPECT_TRUE(ventana->isVisible());
    dialogos->respuestas.push_back(Respuesta::Si);
    Item("Salir")->trigger();
    EXPECT_FALSE(ventana->isVisible());
}

TEST_F(Ventana, CloseBoxClosesWithoutAsking) {
    // Counted beforehand because the message shown at start-up is already in the list.
    const std::size_t cajas = dialogos->cajas.size();
    ventana->close();
    EXPECT_FALSE(ventana->isVisible());
    EXPECT_EQ(dialogos->cajas.size(), cajas);
}

TEST_F(Ventana, HelpItemsOpenTheirAddressesAndAboutShowsItsMessage) {
    Item("Ayuda")->trigger();
    Item("Ejemplos")->trigger();
    ASSERT_EQ(dialogos->direcciones.size(), 2u);
    EsperaDirecciones(dialogos->direcciones[0], dialogos->direcciones[1]);
    // Kept as a copy, since the next box is added to the same list and could move its elements.
    const QString primera = dialogos->cajas[0].texto;
    Item("Sobre")->trigger();
    EXPECT_EQ(dialogos->cajas.back().texto, primera);
    // The message at start-up and this one: opening the two addresses showed no box.
    EXPECT_EQ(dialogos->cajas.size(), 2u);
}

} // namespace
