// ---------------------------------------------------------------------------
// File > Save picture in a view: the command line's picture of the same shell
// in a named view or at given angles, wire or shaded, as PNG, SVG or PDF,
// drawn without touching the window's shell, controls or picture.
// ---------------------------------------------------------------------------
#include "files/ayuda_archivos.h"
#include "imagen_prueba.h"
#include "ventana_prueba.h"

#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QDoubleSpinBox>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTemporaryDir>

#include <cstdlib>
#include <set>

namespace {

// A view and angles exclude each other in these tests: with `v` empty the picture is drawn at
// `grados`, which are all zero when the caller leaves them out. `tecleados` keeps its default, so
// a test that needs it sets it afterwards.
DibujoEnVista EnVista(std::optional<VistaConcha> v, bool sombreado,
                      std::array<double, 3> grados = {}) {
    DibujoEnVista d;
    d.vista = v;
    d.sombreado = sombreado;
    d.grados = grados;
    return d;
}

// Each test gets a fixture and a temporary folder of its own, so tests may reuse file names, and
// counting the folder's entries tells exactly what that test wrote.
class GuardaEnVista : public VentanaPrueba {
  protected:
    QString Ruta(const QString& nombre) { return carpeta.filePath(nombre); }
    // The answers must be queued before the item is triggered, because the dialogs are asked while
    // `trigger()` runs. `filtro` counts the file dialog's entries from zero: 0 is PNG, 1 is SVG
    // and 2 is PDF.
    void Guarda(const DibujoEnVista& d, const QString& ruta, int filtro = 0) {
        dialogos->enVista.push_back(d);
        dialogos->archivos.push_back(ruta);
        dialogos->filtros.push_back(filtro);
        Item("GuardarDibujoVista")->trigger();
    }
    // The spired shell of these tests, typed in as a user would, drawn in
    // Triangles with the spiral and the axis.
    void PonConcha() {
        // These three values are the shell that `Cli` describes with -W 3, -T 2 and --revolutions
        // 3. Change them in both places or every comparison with the command line fails.
        Escribe("Text5", QStringLiteral("3"));
        Escribe("Text6", QStringLiteral("2"));
        Escribe("Text8", QStringLiteral("3"));
        Hijo<QRadioButton>("Option4")->setChecked(true);
        Hijo<QCheckBox>("Check1")->setChecked(true);
        Hijo<QCheckBox>("Check2")->setChecked(true);
        DibujaConcha();
    }
    // The command line's render of that shell with `args`, into `ruta`.
    static void Cli(const QStringList& args, const QString& ruta) {
        // Only the shell, the size and the output are fixed here; the caller's `args` must give
        // the view or angles and the style or mesh mode. The 377 is the size the saved pictures
        // are checked against.
        CorreCli(QStringList{"render", "-W", "3", "-T", "2", "--revolutions", "3", "--size", "377",
                             "-o", ruta} +
                 args);
    }
    static QImage Lee(const QString& ruta) {
        // Both sides of a comparison are brought to one pixel format, so a difference in how the
        // PNG files store colour does not count. A file that cannot be read gives a null image,
        // which callers rule out by checking the size or `isNull()`.
        return QImage(ruta).convertToFormat(QImage::Format_ARGB32);
    }
    // An SVG or PDF page as rsvg-convert or pdftoppm draws it.
    QImage Rasteriza(const QString& ruta) {
        // The suffix goes after the whole name, so a.svg becomes a.svg.raster.png and rasters of
        // different pages never overwrite one another.
        const QString png = ruta + QStringLiteral(".raster.png");
        QProcess p;
        // The extension is compared without case, and whatever is not SVG is taken as PDF, so
        // d.PDF goes to pdftoppm. That program adds .png to the name it is given, hence the four
        // characters chopped off, and -singlefile keeps it from adding a page number too.
        if (ruta.endsWith(QLatin1String(".svg"), Qt::CaseInsensitive))
            p.start(QStringLiteral("rsvg-convert"), {"-o", png, ruta});
        else
            p.start(QStringLiteral("pdftoppm"),
                    {"-png", "-r", "96", "-singlefile", ruta, png.chopped(4)});
        // This also fails when the program is not installed, since a process that never started
        // cannot finish.
        EXPECT_TRUE(p.waitForFinished(60000)) << ruta.toStdString();
        EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
        return Lee(png);
    }
    QStringList Nombres() const {
        // Hidden entries are listed too, so a temporary file left behind under a dotted name would
        // show up in the tests that check the folder.
        return QDir(carpeta.path())
            .entryList(QDir::NoDotAndDotDot | QDir::AllEntries | QDir::Hidden);
    }
    QTemporaryDir carpeta;
};

TEST_F(GuardaEnVista, TheItemFollowsSavePictureWithAnAccessKeyOfItsOwn) {
    const QList<QAction*> items = ventana->menuBar()->actions()[0]->menu()->actions();
    int dibujo = -1, enVista = -1;
    for (int k = 0; k < items.size(); ++k) {
        if (items[k]->objectName() == u"GuardarDibujo") dibujo = k;
        if (items[k]->objectName() == u"GuardarDibujoVista") enVista = k;
    }
    ASSERT_GE(dibujo, 0);
    EXPECT_EQ(enVista, dibujo + 1);
    EXPECT_EQ(items[enVista]->text(), QStringLiteral("Save picture in a &view…"));
    // Two items of one menu with the same access key would make the key only move between them
    // instead of triggering one, so no other item of File may claim V, in either case.
    for (QAction* a : items) {
        if (a == items[enVista]) continue;
        EXPECT_FALSE(a->text().contains(QLatin1String("&v"), Qt::CaseInsensitive))
            << a->text().toStdString();
    }
    // No two items of any menu share a shortcut.
    std::set<QString> atajos;
    for (QAction* a : ventana->findChildren<QAction*>()) {
        // Items without a shortcut would all give the same empty text and be reported as
        // duplicates of each other.
        if (a->shortcut().isEmpty()) continue;
        EXPECT_TRUE(atajos.insert(a->shortcut().toString()).second)
            << a->shortcut().toString().toStdString();
    }
}

// Each view and the angles, in either style, are what the command line
// renders for the same shell, mesh mode and size, pixel for pixel.
TEST_F(GuardaEnVista, EachViewIsTheCommandLinesPicture) {
    PonConcha();
    // Wire pictures follow the window's mesh mode, spiral and axis, so these arguments repeat what
    // `PonConcha` sets in the controls. The shaded ones need only the style.
    const QStringList alambre{"--mode", "triangles", "--spiral", "--axis"};
    const QStringList sombreado{"--style", "shaded"};
    // Each row pairs the box's answer with the arguments that must give the same picture: five
    // views and one set of angles, each in both styles. The angles 12.5 and 200.25 are exact in
    // binary, so the parsed text and the doubles here are the same numbers.
    const struct {
        const char* nombre;
        DibujoEnVista d;
        QStringList args;
    } casos[] = {
        {"apertural shaded", EnVista(VistaConcha::Apertural, true), {"--view", "apertural"}},
        {"abapertural shaded", EnVista(VistaConcha::Abapertural, true), {"--view", "abapertural"}},
        {"apical shaded", EnVista(VistaConcha::Apical, true), {"--view", "apical"}},
        {"umbilical shaded", EnVista(VistaConcha::Umbilical, true), {"--view", "umbilical"}},
        {"lateral shaded", EnVista(VistaConcha::Lateral, true), {"--view", "lateral"}},
        {"apertural wire", EnVista(VistaConcha::Apertural, false), {"--view", "apertural"}},
        {"abapertural wire", EnVista(VistaConcha::Abapertural, false), {"--view", "abapertural"}},
        {"apical wire", EnVista(VistaConcha::Apical, false), {"--view", "apical"}},
        {"umbilical wire", EnVista(VistaConcha::Umbilical, false), {"--view", "umbilical"}},
        {"lateral wire", EnVista(VistaConcha::Lateral, false), {"--view", "lateral"}},
        {"angles shaded",
         EnVista(std::nullopt, true, {12.5, 200.25, 30}),
         {"--orientation", "12.5", "200.25", "30"}},
        {"angles wire",
         EnVista(std::nullopt, false, {12.5, 200.25, 30}),
         {"--orientation", "12.5", "200.25", "30"}},
    };
    std::vector<QImage> vistos;
    for (const auto& c : casos) {
        const QString nombre = QString::fromLatin1(c.nombre).replace(QLatin1Char(' '), '-');
        Guarda(c.d, Ruta(nombre + QStringLiteral(".png")));
        Cli(c.args + (c.d.sombreado ? sombreado : alambre),
            Ruta(nombre + QStringLiteral("-cli.png")));
        const QImage guardada = Lee(Ruta(nombre + QStringLiteral(".png")));
        // A missing or unreadable file has size 0 x 0 and stops the test here, before two null
        // images could be compared.
        ASSERT_EQ(guardada.size(), QSize(377, 377)) << c.nombre;
        EXPECT_EQ(PixelesDistintos(guardada, Lee(Ruta(nombre + QStringLiteral("-cli.png")))), 0)
            << c.nombre;
        // Not a blank picture that any other would equal.
        const QRgb fondo = guardada.pixel(0, 0);
        // The corner pixel is taken as the background. Of the 377 x 377 = 142129 pixels, more than
        // 2000 must have another colour.
        EXPECT_GT(guardada.width() * guardada.height() - CuentaColor(guardada, fondo), 2000)
            << c.nombre;
        // Equality with the command line would also hold if both ignored the view or the style, so
        // each picture must differ from all those before it.
        for (const QImage& otro : vistos)
            EXPECT_GT(PixelesDistintos(guardada, otro), 200) << c.nombre;
        vistos.push_back(guardada);
    }
    EXPECT_EQ(Mensajes(TextoArchivo), 0);
}

// SVG and PDF too, chosen by the typed extension or the dialog's entry, draw
// as the command line's own files do.
TEST_F(GuardaEnVista, SvgAndPdfAreTheCommandLinesToo) {
    PonConcha();
    // `tecleado` is the name typed in the file dialog and `escrito` the name expected on disk. A
    // typed extension wins over the entry: d.PDF with entry 1, which is SVG, stays a PDF and keeps
    // its capitals. A bare name takes the entry's extension, so b with entry 1 becomes b.svg.
    const struct {
        const char* nombre;
        DibujoEnVista d;
        const char* tecleado;
        int filtro;
        const char* escrito;
        QStringList args;
    } casos[] = {
        {"shaded SVG by extension",
         EnVista(VistaConcha::Apical, true),
         "a.svg",
         0,
         "a.svg",
         {"--view", "apical", "--style", "shaded"}},
        {"wire SVG by entry",
         EnVista(VistaConcha::Lateral, false),
         "b",
         1,
         "b.svg",
         {"--view", "lateral", "--mode", "triangles", "--spiral", "--axis"}},
        {"shaded PDF by entry",
         EnVista(VistaConcha::Umbilical, true),
         "c",
         2,
         "c.pdf",
         {"--view", "umbilical", "--style", "shaded"}},
        {"wire PDF, capital extension",
         EnVista(VistaConcha::Apertural, false),
         "d.PDF",
         1,
         "d.PDF",
         {"--view", "apertural", "--mode", "triangles", "--spiral", "--axis"}},
    };
    for (const auto& c : casos) {
        Guarda(c.d, Ruta(QString::fromLatin1(c.tecleado)), c.filtro);
        const QString escrito = Ruta(QString::fromLatin1(c.escrito));
        ASSERT_TRUE(QFile::exists(escrito)) << c.nombre;
        // The name is split at its last dot, so dots in the folder's path do no harm: d.PDF gives
        // d-cli.pdf, beside the saved file and not over it.
        const QString cli = escrito.section(QLatin1Char('.'), 0, -2) + QStringLiteral("-cli.") +
                            escrito.section(QLatin1Char('.'), -1).toLower();
        Cli(c.args, cli);
        // Both files pass through the same converter, so its smoothing and rounding are alike on
        // both sides and any differing pixel comes from the pages themselves.
        const QImage guardada = Rasteriza(escrito);
        // A 377-pixel page, which pdftoppm rounds up to whole points' pixels.
        ASSERT_LE(std::abs(guardada.width() - 377), 1) << c.nombre;
        EXPECT_EQ(PixelesDistintos(guardada, Rasteriza(cli)), 0) << c.nombre;
    }
    EXPECT_EQ(Mensajes(TextoArchivo), 0);
}

// The window's own shell, angles, controls and picture stay as they were.
TEST_F(GuardaEnVista, TheWindowIsUntouched) {
    PonConcha();
    // The window is turned away from its starting angles first, so that a save which reset them,
    // or left its own view behind, would be noticed.
    Barra("VScroll1")->setValue(60);
    Barra("VScroll2")->setValue(130);
    DibujaConcha();
    const QImage antes = Imagen();
    // `m` refers to the live model while `valores` holds copies, so reading through `m` again
    // after the saves shows any change.
    const Modelo& m = *modelo;
    const std::vector<double> valores{m.GiroX,        m.GiroY,  m.GiroZ,        m.Escala,
                                      m.DesplX,       m.DesplY, m.TotalAnillos, m.VistaX(5, 3),
                                      m.VistaY(5, 3), m.MaxX,   m.MinY};
    std::vector<int> barras;
    std::vector<QString> textos;
    // `findChildren` gives the same order while the widgets stay the same, so the lists can be
    // compared entry by entry. A control added or lost would show as a different length.
    for (QScrollBar* b : ventana->findChildren<QScrollBar*>())
        barras.push_back(b->value());
    for (QLineEdit* t : ventana->findChildren<QLineEdit*>())
        textos.push_back(t->text());

    Guarda(EnVista(VistaConcha::Apical, true), Ruta(QStringLiteral("a.png")));
    Guarda(EnVista(std::nullopt, false, {10, 20, 30}), Ruta(QStringLiteral("b.svg")));
    Guarda(EnVista(VistaConcha::Lateral, false), Ruta(QStringLiteral("c.png")));
    // Without the three files the checks below would pass simply because nothing had been drawn.
    ASSERT_EQ(Nombres().size(), 3);

    EXPECT_EQ(PixelesDistintos(Imagen(), antes), 0);
    EXPECT_EQ((std::vector<double>{m.GiroX, m.GiroY, m.GiroZ, m.Escala, m.DesplX, m.DesplY,
                                   m.TotalAnillos, m.VistaX(5, 3), m.VistaY(5, 3), m.MaxX, m.MinY}),
              valores);
    // The comparison above would also hold if the scroll bar had never reached the model; this
    // shows that the 60 did.
    EXPECT_EQ(m.GiroX, 60);
    std::vector<int> barrasDespues;
    for (QScrollBar* b : ventana->findChildren<QScrollBar*>())
        barrasDespues.push_back(b->value());
    EXPECT_EQ(barrasDespues, barras);
    std::vector<QString> textosDespues;
    for (QLineEdit* t : ventana->findChildren<QLineEdit*>())
        textosDespues.push_back(t->text());
    EXPECT_EQ(textosDespues, textos);
    // Drawing the shell again gives the same picture: the grids were left alone.
    DibujaConcha();
    EXPECT_EQ(PixelesDistintos(Imagen(), antes), 0);
}

// The box opens with the window's angles and the view and style chosen last;
// cancelling either the box or the file dialog writes nothing.
TEST_F(GuardaEnVista, TheBoxRemembersItsChoiceAndCancelWritesNothing) {
    Barra("VScroll3")->setValue(45);
    Item("GuardarDibujoVista")->trigger(); // the box cancelled
    ASSERT_EQ(dialogos->enVistaPedidos.size(), 1u);
    EXPECT_EQ(dialogos->enVistaPedidos[0].vista, VistaConcha::Apertural);
    EXPECT_TRUE(dialogos->enVistaPedidos[0].sombreado);
    EXPECT_EQ(dialogos->enVistaPedidos[0].grados, (std::array<double, 3>{0, 0, 45}));
    EXPECT_TRUE(dialogos->dialogos.empty()) << "no file dialog after a cancelled box";
    // Cancelling is answered with the same message box as a bad file, and the count runs on
    // through the test: one here, two after the cancelled file dialog.
    EXPECT_EQ(Mensajes(TextoArchivo), 1);

    // The choice must be remembered once the box is accepted, even though no file is written. The
    // third request below opens at Umbilical and wire because of this answer.
    dialogos->enVista.push_back(EnVista(VistaConcha::Umbilical, false));
    Item("GuardarDibujoVista")->trigger(); // the file dialog cancelled
    ASSERT_EQ(dialogos->dialogos.size(), 1u);
    EXPECT_EQ(dialogos->dialogos[0].tipo, TipoDialogo::Guardar);
    EXPECT_EQ(dialogos->dialogos[0].titulo, QStringLiteral("Save picture in a view..."));
    // The order of these entries is what gives the filter numbers 0, 1 and 2 used by `Guarda`
    // their meaning.
    EXPECT_EQ(dialogos->dialogos[0].filtro,
              QStringLiteral("PNG picture (*.png)|*.png|SVG picture (*.svg)|*.svg|"
                             "PDF document (*.pdf)|*.pdf"));
    EXPECT_EQ(Mensajes(TextoArchivo), 2);
    EXPECT_TRUE(Nombres().isEmpty());

    Barra("VScroll1")->setValue(7);
    Item("GuardarDibujoVista")->trigger();
    ASSERT_EQ(dialogos->enVistaPedidos.size(), 3u);
    EXPECT_EQ(dialogos->enVistaPedidos[2].vista, VistaConcha::Umbilical);
    EXPECT_FALSE(dialogos->enVistaPedidos[2].sombreado);
    // The angles are read from the window at each opening and not remembered with the view: the 7
    // is the new value of the first bar and the 45 is still there from the start.
    EXPECT_EQ(dialogos->enVistaPedidos[2].grados, (std::array<double, 3>{7, 0, 45}));

    // After typed angles it opens at "Angles" again, filled with the window's angles.
    DibujoEnVista tecleados = EnVista(std::nullopt, true, {1.5, 2.5, 3.5});
    // "As shown" and "Angles" both come without a view, and this flag alone tells them apart.
    tecleados.tecleados = true;
    dialogos->enVista.push_back(tecleados);
    Item("GuardarDibujoVista")->trigger(); // the file dialog cancelled
    // The trigger before this one used up the queued answer as request 3. This one finds the queue
    // empty and is made only to record, as request 4, what the box offers next.
    Item("GuardarDibujoVista")->trigger();
    ASSERT_EQ(dialogos->enVistaPedidos.size(), 5u);
    EXPECT_FALSE(dialogos->enVistaPedidos[4].vista);
    EXPECT_TRUE(dialogos->enVistaPedidos[4].tecleados);
    // The typed 1.5, 2.5 and 3.5 are gone; only the choice of "Angles" is kept.
    EXPECT_EQ(dialogos->enVistaPedidos[4].grados, (std::array<double, 3>{7, 0, 45}));
}

TEST_F(GuardaEnVista, AFailedWriteKeepsTheEarlierFileAndSaysSo) {
    const QString ruta = Ruta(QStringLiteral("concha.png"));
    EscribeArchivo(ruta.toStdString(), "earlier");
    {
        // The inner block ends the limit before the checks, so that reading back and the later
        // save run without it.
        LimiteTamano limite(1000); // below any picture of the shell
        Guarda(EnVista(VistaConcha::Apical, true), ruta);
    }
    // The old contents must survive a write that breaks off partway, so the new picture may not
    // take the file's place until it is complete.
    EXPECT_EQ(LeeArchivo(ruta.toStdString()), "earlier");
    EXPECT_EQ(Nombres(), QStringList{QStringLiteral("concha.png")}) << "no temporary file left";
    // This has to stop the test when it fails, since `back()` on an empty list of boxes is
    // undefined.
    ASSERT_EQ(Mensajes(TextoArchivo), 1);
    EXPECT_TRUE(dialogos->cajas.back().detalle.startsWith(QStringLiteral("concha.png: ")))
        << dialogos->cajas.back().detalle.toStdString();
    EXPECT_EQ(Imagen(), inicial) << "the picture is untouched";
    // A folder that does not exist, the same box.
    Guarda(EnVista(VistaConcha::Apical, true), Ruta(QStringLiteral("no-such-folder/x.png")));
    EXPECT_EQ(Mensajes(TextoArchivo), 2);
}

TEST_F(GuardaEnVista, OverTheCapacityTheWindowsMessageAndNoBox) {
    // 360 rings in each of 10 revolutions make 3600 rings, more than the window can hold.
    Barra("HScroll7")->setValue(360); // rings per revolution
    Barra("HScroll5")->setValue(10);  // revolutions
    // This answer is queued but must stay unused: the capacity is checked before the box is shown,
    // so no request is recorded.
    dialogos->enVista.push_back(EnVista(VistaConcha::Apical, true));
    Item("GuardarDibujoVista")->trigger();
    EXPECT_EQ(Mensajes(TextoEspacioMemoria), 1);
    EXPECT_TRUE(dialogos->enVistaPedidos.empty());
    EXPECT_TRUE(Nombres().isEmpty());
}

// The real box: its entries, the angles only for "Angles", "As shown" the
// window's angles exactly, and Cancel.
// A described shell the controls cannot hold (Raup's model, a right hand,
// ribs) opens in the 3D view with a line that says so, the
// controls as they were; Save picture in a view says it too and draws the
// command line's picture of the file; a control's change brings the window's
// own shell back to the view.
TEST_F(GuardaEnVista, ADescribedShellOpensInTheViewAndIsDrawnWhole) {
    // The controls hold values other than the file's, so a load that wrote into them would change
    // the texts compared below.
    PonConcha();
    const QString conch = Ruta(QStringLiteral("ribbed.conch"));
    {
        // The block closes the file, which flushes it to disk before the window loads it.
        QFile f(conch);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"conchwright": 1, "model": "raup", "W": 2, "D": 0.2, "T": 1.5, "S": 1,
 "revolutions": 4, "hand": "right", "ornament": {"ribs": {"count": 14, "height": 0.1}}})");
    }
    QStringList antes;
    for (int k = 1; k <= 10; ++k)
        antes << Caja(("Text" + std::to_string(k)).c_str())->text();
    const QImage dibujo = Imagen();
    dialogos->archivos.push_back(conch);
    Item("CargarArchivo")->trigger();
    EXPECT_EQ(Mensajes(TextoArchivo), 0);
    for (int k = 1; k <= 10; ++k)
        EXPECT_EQ(Caja(("Text" + std::to_string(k)).c_str())->text(), antes[k - 1]) << k;
    // The window's flat picture still shows the controls' shell; only the 3D view has taken the
    // one from the file.
    EXPECT_EQ(PixelesDistintos(Imagen(), dibujo), 0);
    Vista3D* vista = ventana->Vista();
    ASSERT_TRUE(vista && vista->isVisible());
    const QString linea = vista->Linea();
    EXPECT_EQ(linea.toStdString(),
              "ribbed.conch: Raup's model, a right hand and ornament, which the window's "
              "controls cannot show. The 3D view and Save picture in a view draw it "
              "whole, until a control changes.");
    EXPECT_TRUE(vista->accessibleDescription().startsWith(linea));

    Guarda(EnVista(VistaConcha::Apertural, true), Ruta(QStringLiteral("descrita.png")));
    ASSERT_FALSE(dialogos->enVistaPedidos.empty());
    EXPECT_EQ(dialogos->enVistaPedidos.back().aviso, linea);
    // `Cli` cannot be used here because it adds the window's own shell parameters; this render
    // must take its shell from the file alone.
    CorreCli({"render", conch, "--style", "shaded", "--view", "apertural", "--size", "377", "-o",
              Ruta(QStringLiteral("descrita-cli.png"))});
    const QImage guardada = Lee(Ruta(QStringLiteral("descrita.png")));
    ASSERT_FALSE(guardada.isNull());
    EXPECT_EQ(PixelesDistintos(guardada, Lee(Ruta(QStringLiteral("descrita-cli.png")))), 0);
    // Not the window's own shell in the same view.
    CorreCli({"render", "-W", "3", "-T", "2", "--revolutions", "3", "--size", "377", "--style",
              "shaded", "--view", "apertural", "-o", Ruta(QStringLiteral("siete.png"))});
    // If the save had fallen back to the controls' shell it would match this render, so a clear
    // difference is required.
    EXPECT_GT(PixelesDistintos(guardada, Lee(Ruta(QStringLiteral("siete.png")))), 2000);

    // Moving this value from 3 to 4 makes the controls the source of the shell again, which must
    // clear the line in the view and the notice in the box.
    Escribe("Text5", QStringLiteral("4"));
    DibujaConcha();
    EXPECT_EQ(vista->Linea(), QString());
    // Emptied so that the check below can only be met by the next request, not by the one already
    // recorded.
    dialogos->enVistaPedidos.clear();
    Guarda(EnVista(VistaConcha::Apertural, true), Ruta(QStringLiteral("otra.png")));
    ASSERT_FALSE(dialogos->enVistaPedidos.empty());
    EXPECT_EQ(dialogos->enVistaPedidos.back().aviso, QString());
}

TEST(DialogosQt, ViewBoxOffersTheViewsTheAnglesAndTheStyle) {
    QWidget ventana;
    DialogosQt d(&ventana);
    // The first angle has more decimals than the boxes show, so a result that had passed through
    // them would come back rounded.
    DibujoEnVista inicial = EnVista(VistaConcha::Apical, false, {12.345678, 0, 359.5});
    // The answer is set up before the box is opened, because the opening call returns only after
    // the box has closed. The values are captured by copy, since the handler runs later. A
    // negative `vista` cancels the box.
    const auto Responde = [&](int vista, int estilo, double giroX) {
        CuandoAbra([=](QWidget* w) {
            auto* v = w->findChild<QComboBox*>(QStringLiteral("Vista"));
            auto* e = w->findChild<QComboBox*>(QStringLiteral("Estilo"));
            auto* x = w->findChild<QDoubleSpinBox*>(QStringLiteral("GiroX"));
            auto* botones = w->findChild<QDialogButtonBox*>();
            if (!(v && e && x && botones)) {
                ADD_FAILURE() << "a control of the box is missing";
                // The box must be closed even on failure, or the call that opened it would never
                // return and the test would hang.
                return qobject_cast<QDialog*>(w)->reject();
            }
            if (vista < 0) return qobject_cast<QDialog*>(w)->reject();
            v->setCurrentIndex(vista);
            e->setCurrentIndex(estilo);
            // The caller's `giroX` is typed only if the box lets it. For a view or "As shown" the
            // 99 passed below is therefore never entered.
            if (x->isEnabled()) x->setValue(giroX);
            botones->button(QDialogButtonBox::Ok)->click();
        });
        return d.PideDibujoEnVista(inicial);
    };

    // It opens at the entry chosen last, the angles boxes active for "Angles" only.
    const struct {
        std::optional<VistaConcha> vista;
        bool tecleados;
        const char* entrada;
        bool activos;
    } aperturas[] = {{VistaConcha::Apical, false, "Apical", false},
                     {std::nullopt, false, "As shown", false},
                     {std::nullopt, true, "Angles", true}};
    for (const auto& a : aperturas) {
        QStringList entradas;
        QString entrada;
        // It starts as the opposite of the expected value, and the style index as -1, so the
        // checks fail if the handler never ran.
        bool activos = !a.activos;
        int estiloInicial = -1;
        CuandoAbra([&](QWidget* w) {
            auto* v = w->findChild<QComboBox*>(QStringLiteral("Vista"));
            for (int i = 0; v && i < v->count(); ++i)
                entradas.append(v->itemText(i));
            if (v) entrada = v->currentText();
            activos = w->findChild<QDoubleSpinBox*>(QStringLiteral("GiroZ"))->isEnabled();
            estiloInicial = w->findChild<QComboBox*>(QStringLiteral("Estilo"))->currentIndex();
            qobject_cast<QDialog*>(w)->reject();
        });
        // Only the view and the flag vary; the style stays wire from `inicial`, which is why index
        // 0 is expected in each round.
        DibujoEnVista abre = inicial;
        abre.vista = a.vista;
        abre.tecleados = a.tecleados;
        EXPECT_FALSE(d.PideDibujoEnVista(abre)) << "cancelled";
        EXPECT_EQ(entradas, (QStringList{"As shown", "Apertural", "Abapertural", "Apical",
                                         "Umbilical", "Lateral", "Angles"}));
        EXPECT_EQ(entrada, QString::fromLatin1(a.entrada));
        EXPECT_EQ(activos, a.activos) << a.entrada;
        EXPECT_EQ(estiloInicial, 0) << a.entrada;
    }

    // Entry 5 in the list checked above is Lateral, counting "As shown" as 0, and style 1 is
    // shaded.
    const std::optional<DibujoEnVista> lateral = Responde(5, 1, 99);
    ASSERT_TRUE(lateral);
    EXPECT_EQ(lateral->vista, VistaConcha::Lateral);
    EXPECT_TRUE(lateral->sombreado);

    const std::optional<DibujoEnVista> comoSeVe = Responde(0, 0, 99);
    ASSERT_TRUE(comoSeVe);
    EXPECT_FALSE(comoSeVe->vista);
    EXPECT_FALSE(comoSeVe->tecleados);
    EXPECT_EQ(comoSeVe->grados, inicial.grados) << "not rounded to the boxes' decimals";
    EXPECT_FALSE(comoSeVe->sombreado);

    // Only the first angle is typed over. The other two keep the 0 and 359.5 the box was opened
    // with, which shows that all three boxes are read back.
    const std::optional<DibujoEnVista> angulos = Responde(6, 1, 45.125);
    ASSERT_TRUE(angulos);
    EXPECT_FALSE(angulos->vista);
    EXPECT_TRUE(angulos->tecleados);
    EXPECT_EQ(angulos->grados, (std::array<double, 3>{45.125, 0, 359.5}));
}

} // namespace
