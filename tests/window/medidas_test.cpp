// ---------------------------------------------------------------------------
// Shell > Measures: the box of the current shell's measures and its Copy.
// ---------------------------------------------------------------------------
#include "ventana_prueba.h"

#include <QClipboard>
#include <QDialog>
#include <QGuiApplication>
#include <QMenu>
#include <QMenuBar>
#include <QPushButton>
#include <QTimer>

#include <cmath>
#include <numbers>

namespace {

const QString Cabecera = QStringLiteral(
    "tube_volume,volume,wall_volume,area,area_to_volume,whorl_gap,whorl_overlap,coiling,"
    "umbilicus,aperture_area,aperture_width,aperture_height,height,diameter,centroid_x,"
    "centroid_y,centroid_z,raup_W,raup_D,raup_T,raup_S,Dm,H,Wh,U,U/Dm,H/Dm,Wh/Dm,method");

class MedidasVentana : public VentanaPrueba {};

// After Colours, before the 3D view that ends the menu.
TEST_F(MedidasVentana, TheItemFollowsColoursInShellWithAKeyOfItsOwn) {
    QMenu* concha = ventana->menuBar()->actions()[1]->menu();
    const QList<QAction*> items = concha->actions();
    ASSERT_GE(items.size(), 3);
    QAction* medidas = items[items.size() - 2];
    EXPECT_EQ(items[items.size() - 3]->objectName(), QStringLiteral("Colores"));
    EXPECT_EQ(medidas->objectName(), QStringLiteral("Medidas"));
    EXPECT_EQ(medidas->text(), QStringLiteral("&Measures…"));
    for (QAction* a : items) {
        if (a == medidas) continue;
        EXPECT_FALSE(a->text().contains(QLatin1String("&m"), Qt::CaseInsensitive))
            << a->text().toStdString();
    }
}

TEST_F(MedidasVentana, ShowsTheStartUpTorusAndCopiesItsRow) {
    Item("Medidas")->trigger();
    ASSERT_EQ(dialogos->medidas.size(), 1u);
    const auto& m = dialogos->medidas[0];
    ASSERT_EQ(m.filas.size(), 29);
    QStringList nombres;
    for (const auto& [nombre, valor] : m.filas)
        nombres << nombre;
    EXPECT_EQ(nombres.join(QLatin1Char(',')), Cabecera);
    // The start-up shell: rings of radius r 0.25 over a turn of L = 6.283184
    // radians (the program's own), each section's centre at r + g e^(D a)
    // from the axis, with g = D = 0.001 as singles and the gap's angle a
    // growing by a' = (3.14159 / 180) / (6.283184 / 360) per radian turned: its
    // volume is pi r^2 (r L + g (e^(D a' L) - 1) / (D a')).
    const double pi = std::numbers::pi, r = 0.25, L = 6.283184, g = double(0.001f);
    const double ap = 2 * 3.14159 / 6.283184;
    const double esperado = pi * r * r * (r * L + g * (std::exp(g * ap * L) - 1) / (g * ap));
    const double volumen = m.filas[1].second.toDouble();
    EXPECT_NEAR(volumen, esperado, 2e-6 * volumen);
    EXPECT_EQ(m.filas[7].second, QStringLiteral("overlapping"));
    const QStringList lineas = m.copia.split(QLatin1Char('\n'));
    ASSERT_EQ(lineas.size(), 3); // header, row, and the empty end
    EXPECT_EQ(lineas[0], Cabecera);
    QStringList valores;
    for (const auto& [nombre, valor] : m.filas)
        valores << valor;
    EXPECT_EQ(lineas[1], valores.join(QLatin1Char(',')));
}

// Over the ring limit there is no shell to measure, as the command line's
// measure says: the window's capacity message, and no box.
TEST_F(MedidasVentana, OverTheRingLimitTheCapacityMessageAndNoBox) {
    Barra("HScroll7")->setValue(360); // rings per revolution
    Barra("HScroll5")->setValue(10);  // revolutions: 3600 rings
    Item("Medidas")->trigger();
    EXPECT_TRUE(dialogos->medidas.empty());
    EXPECT_EQ(Mensajes(TextoEspacioMemoria), 1);
    // At the limit there is again.
    Barra("HScroll7")->setValue(150);
    Item("Medidas")->trigger();
    EXPECT_EQ(dialogos->medidas.size(), 1u);
}

TEST(DialogoMedidas, CopyPutsTheRowOnTheClipboard) {
    QWidget ventana;
    ventana.show();
    DialogosQt d(&ventana);
    QGuiApplication::clipboard()->setText(QStringLiteral("before"));
    bool visto = false;
    QTimer::singleShot(0, [&] {
        auto* caja = qobject_cast<QDialog*>(QApplication::activeModalWidget());
        ASSERT_TRUE(caja);
        EXPECT_EQ(caja->windowTitle(), QStringLiteral("Measures"));
        auto* copiar = caja->findChild<QPushButton*>(QStringLiteral("Copiar"));
        ASSERT_TRUE(copiar);
        EXPECT_EQ(copiar->text(), QStringLiteral("&Copy"));
        copiar->click();
        visto = true;
        caja->reject();
    });
    d.MuestraMedidas({{QStringLiteral("volume"), QStringLiteral("1.5")}},
                     QStringLiteral("volume\n1.5\n"));
    EXPECT_TRUE(visto);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), QStringLiteral("volume\n1.5\n"));
}

} // namespace
