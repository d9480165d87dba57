// ---------------------------------------------------------------------------
// The window on a 1024 x 768 screen at a scale of 1.5, with window frames
// (offscreen): the 3D view pans and saves in device pixels, and it and the
// Measures box lie within the screen's 683 x 512 available area.
// ---------------------------------------------------------------------------
#include "medidas.h"
#include "ventana_prueba.h"
#include "vista3d.h"

#include <QDialogButtonBox>
#include <QFile>
#include <QPushButton>
#include <QScreen>
#include <QSettings>
#include <QTemporaryDir>

namespace {

// A screen of 1024 x 768 device pixels at a scale of 1.5, whose windows get
// frames, for this program only.
class EntornoAltaDensidad : public ::testing::Environment {
  public:
    void SetUp() override {
        ASSERT_TRUE(carpeta_.isValid());
        const QString ruta = carpeta_.filePath(QStringLiteral("pantalla.json"));
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(R"({"windowFrameMargins": true, "screens": [{"name": "s", "x": 0, "y": 0,
                   "width": 1024, "height": 768, "logicalDpi": 96, "logicalBaseDpi": 96}]})");
        f.close();
        qputenv("QT_QPA_PLATFORM", "offscreen:configfile=" + QFile::encodeName(ruta));
        qputenv("QT_SCALE_FACTOR", "1.5");
        static int argc = 1;
        static char nombre[] = "test_window_hidpi";
        static char* argv[] = {nombre, nullptr};
        aplicacion_ = new QApplication(argc, argv);
    }
    void TearDown() override { delete aplicacion_; }

  private:
    QTemporaryDir carpeta_;
    QApplication* aplicacion_ = nullptr;
};
[[maybe_unused]] ::testing::Environment* const entorno =
    ::testing::AddGlobalTestEnvironment(new EntornoAltaDensidad);

std::string Texto(const QRect& r) {
    return std::to_string(r.x()) + "," + std::to_string(r.y()) + " " + std::to_string(r.width()) +
           "x" + std::to_string(r.height());
}

class AltaDensidad : public VentanaPrueba {
  protected:
    void SetUp() override {
        ASSERT_TRUE(ajustes.isValid());
        QSettings::setPath(QSettings::NativeFormat, QSettings::UserScope, ajustes.path());
        VentanaPrueba::SetUp();
        ASSERT_DOUBLE_EQ(ventana->devicePixelRatioF(), 1.5);
        area = ventana->screen()->availableGeometry();
        ASSERT_EQ(area, QRect(0, 0, 683, 512));
    }
    Vista3D* Abre() {
        ventana->Vista3DClick();
        Vista3D* v = ventana->Vista();
        if (v) {
            EXPECT_TRUE(QTest::qWaitFor([v] { return !v->Pendiente(); }, 20000));
        }
        return v;
    }
    QTemporaryDir ajustes, carpeta;
    QRect area;
};

// The view opens 512 pixels square where the screen has room; here it and
// its frame are made to fit.
TEST_F(AltaDensidad, TheViewOpensWithinTheScreen) {
    Vista3D* v = Abre();
    ASSERT_NE(v, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([v] { return v->frameGeometry() != v->geometry(); }));
    EXPECT_TRUE(area.contains(v->frameGeometry())) << Texto(v->frameGeometry());
    EXPECT_EQ(v->width(), 512); // as wide as ever: only its height had to give
}

// Every row of the measures is still there, and the buttons in sight.
TEST_F(AltaDensidad, TheMeasuresBoxAndItsButtonsLieWithinTheScreen) {
    DialogosQt d(ventana.get());
    QList<std::pair<QString, QString>> filas;
    for (const char* c : ColumnasMedidas)
        filas.append({QString::fromUtf8(c), QStringLiteral("1.234567890")});
    QRect caja, cerrar;
    CuandoAbra([&](QWidget* w) {
        caja = w->frameGeometry();
        auto* botones = w->findChild<QDialogButtonBox*>();
        ASSERT_NE(botones, nullptr);
        QPushButton* b = botones->button(QDialogButtonBox::Close);
        cerrar = QRect(b->mapToGlobal(QPoint(0, 0)), b->size());
        b->click();
    });
    d.MuestraMedidas(filas, QString());
    ASSERT_FALSE(caja.isEmpty());
    EXPECT_TRUE(area.contains(caja)) << Texto(caja);
    EXPECT_TRUE(area.contains(cerrar)) << Texto(cerrar);
}

// A right drag of 40 by 20 of the view's own pixels moves the picture by the
// 60 by 30 device pixels it covers, and Shift+Right by 16 x 1.5 more.
TEST_F(AltaDensidad, TheViewPansByTheDevicePixelsCovered) {
    Vista3D* v = Abre();
    ASSERT_NE(v, nullptr);
    QTest::mousePress(v, Qt::RightButton, Qt::NoModifier, QPoint(40, 40));
    QMouseEvent e(QEvent::MouseMove, QPointF(80, 60), v->mapToGlobal(QPointF(80, 60)), Qt::NoButton,
                  Qt::RightButton, Qt::NoModifier);
    QApplication::sendEvent(v, &e);
    QTest::mouseRelease(v, Qt::RightButton, Qt::NoModifier, QPoint(80, 60));
    EXPECT_DOUBLE_EQ(v->Camara().panX, 60);
    EXPECT_DOUBLE_EQ(v->Camara().panY, 30);
    QTest::keyClick(v, Qt::Key_Right, Qt::ShiftModifier);
    EXPECT_DOUBLE_EQ(v->Camara().panX, 84);
}

// The screen shows 300 x 300 pixels for a view of 200 x 200: so does the file.
TEST_F(AltaDensidad, SavePictureWritesTheDevicePixels) {
    Vista3D* v = Abre();
    ASSERT_NE(v, nullptr);
    v->resize(200, 200);
    const struct {
        const char* nombre;
        bool doble;
        QSize lado;
    } casos[] = {{"as shown", false, {300, 300}}, {"twice", true, {600, 600}}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const QString ruta = carpeta.filePath(QString::fromUtf8(c.nombre) + ".png");
        dialogos->archivos.push_back(ruta);
        v->GuardaDibujo(c.doble);
        EXPECT_EQ(QImage(ruta).size(), c.lado);
    }
}

} // namespace
