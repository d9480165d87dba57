// ---------------------------------------------------------------------------
// A started Form1 on the offscreen platform with its boxes answered by
// DialogosPrueba, and the helpers that drive its widgets as a user would.
// ---------------------------------------------------------------------------
#pragma once

#include "dialogos_prueba.h"
#include "form1.h"
#include "lienzo.h"

#include <QAction>
#include <QCheckBox>
#include <QImage>
#include <QProcess>
#include <QRadioButton>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionButton>
#include <QTest>

#include <memory>

inline constexpr QRgb Verde = 0xFF00FF00;
inline constexpr QRgb Rojo = 0xFFFF0000;

inline int CuentaColor(const QImage& imagen, QRgb color) {
    int n = 0;
    for (int y = 0; y < imagen.height(); ++y)
        for (int x = 0; x < imagen.width(); ++x)
            if (imagen.pixel(x, y) == color) ++n;
    return n;
}

// Runs conchwright-cli with args; the test fails unless it succeeds.
inline void CorreCli(const QStringList& args) {
    QProcess p;
    p.start(QStringLiteral(PROGRAMA_CLI), args);
    EXPECT_TRUE(p.waitForFinished(60000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
}

class VentanaPrueba : public ::testing::Test {
  protected:
    void SetUp() override {
        auto d = std::make_unique<DialogosPrueba>();
        dialogos = d.get();
        ventana = std::make_unique<Form1>(*modelo, std::move(d));
        ventana->Form1Load(); // activates the window itself
        ASSERT_TRUE(QTest::qWaitForWindowActive(ventana.get()));
        lienzo = Hijo<Lienzo>("Picture1");
        inicial = Imagen();
    }

    template <class T> T* Hijo(const char* nombre) {
        T* w = ventana->findChild<T*>(QString::fromUtf8(nombre));
        if (!w) ADD_FAILURE() << "no control " << nombre;
        return w;
    }
    QLineEdit* Caja(const char* nombre) { return Hijo<QLineEdit>(nombre); }
    QScrollBar* Barra(const char* nombre) { return Hijo<QScrollBar>(nombre); }
    QAction* Item(const char* nombre) { return Hijo<QAction>(nombre); }
    bool Marcada(const char* nombre) { return Hijo<QAbstractButton>(nombre)->isChecked(); }

    // Clicks into the text box, replaces its text by typing, then clicks the
    // drawing surface, which takes the focus and does nothing else.
    void Escribe(const char* caja, const QString& texto) {
        QLineEdit* c = Caja(caja);
        QTest::mouseClick(c, Qt::LeftButton);
        ASSERT_TRUE(c->hasFocus()) << caja;
        c->selectAll();
        QTest::keyClicks(c, texto);
        QTest::mouseClick(lienzo, Qt::LeftButton);
        ASSERT_TRUE(lienzo->hasFocus());
    }
    // Releases a key on the drawing surface and waits until the surface has
    // told it from an auto-repeat release.
    void Suelta(Qt::Key tecla, Qt::KeyboardModifiers mod = Qt::NoModifier) {
        QTest::keyRelease(lienzo, tecla, mod);
        EsperaTecla();
    }
    void EsperaTecla() {
        EXPECT_TRUE(QTest::qWaitFor([this] { return !lienzo->TeclaPendiente(); }));
    }
    // Clicks a check box or option button on its indicator: only the indicator
    // and the caption's own width react, and the caption's width depends on
    // the fonts installed, so the widget's centre may miss both.
    void PulsaIndicador(const char* nombre) {
        auto* b = Hijo<QAbstractButton>(nombre);
        QStyleOptionButton o;
        o.initFrom(b);
        o.text = b->text();
        const bool casilla = qobject_cast<QCheckBox*>(b) != nullptr;
        const QRect r = b->style()->subElementRect(
            casilla ? QStyle::SE_CheckBoxIndicator : QStyle::SE_RadioButtonIndicator, &o, b);
        ASSERT_FALSE(r.isEmpty()) << nombre;
        QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, r.center());
    }
    void DibujaConcha() { QTest::mouseClick(Hijo<QWidget>("Command2"), Qt::LeftButton); }
    QImage Imagen() { return lienzo->Imagen().copy(); }
    int Mensajes(const QString& texto) const {
        int n = 0;
        for (const CajaMostrada& c : dialogos->cajas)
            n += c.texto == texto;
        return n;
    }

    std::unique_ptr<Modelo> modelo = std::make_unique<Modelo>();
    DialogosPrueba* dialogos = nullptr;
    std::unique_ptr<Form1> ventana;
    Lienzo* lienzo = nullptr;
    QImage inicial; // the picture once started and activated
};

inline const QString TextoEspacioMemoria =
    QStringLiteral("Please decrease one of those parameters: Revolutions or Rings/Rev. \n"
                   "                       Mesh is too big to place on memory.");
inline const QString TextoArchivo = QStringLiteral("Bad file or bad selection");
