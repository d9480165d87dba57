// ---------------------------------------------------------------------------
// File > Save picture: the persistent image's pixels as PNG, the same drawing
// repainted as SVG, and the file commands' one message for every failure.
// ---------------------------------------------------------------------------
#include "ventana_prueba.h"

#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <map>

namespace {

const QString FiltroDibujo = QStringLiteral("PNG picture (*.png)|*.png|SVG picture (*.svg)|*.svg");

class GuardaDibujo : public VentanaPrueba {
  protected:
    QString Ruta(const char* nombre) { return carpeta.filePath(QString::fromUtf8(nombre)); }
    void Guarda(const QString& ruta, int filtro = 0) {
        dialogos->archivos.push_back(ruta);
        dialogos->filtros.push_back(filtro);
        Item("GuardarDibujo")->trigger();
    }
    // The segments of an SVG page by stroke colour, each a two-point polyline.
    static std::map<QString, int> Segmentos(const QString& ruta) {
        std::map<QString, int> n;
        QFile f(ruta);
        if (!f.open(QIODevice::ReadOnly)) return n;
        QXmlStreamReader xml(&f);
        QString trazo;
        while (!xml.atEnd()) {
            xml.readNext();
            if (!xml.isStartElement()) continue;
            if (xml.name() == u"svg")
                n[QStringLiteral("viewBox ") + xml.attributes().value("viewBox").toString()] = 1;
            if (xml.name() == u"g") trazo = xml.attributes().value("stroke").toString();
            if (xml.name() == u"polyline") ++n[trazo];
        }
        if (xml.hasError()) n[QStringLiteral("error")] = 1;
        return n;
    }
    QTemporaryDir carpeta;
};

TEST_F(GuardaDibujo, TheItemComesAfterExportWithAKeyOfItsOwn) {
    const QList<QAction*> items = ventana->menuBar()->actions()[0]->menu()->actions();
    int exportar = -1, dibujo = -1;
    for (int k = 0; k < items.size(); ++k) {
        if (items[k]->objectName() == u"Exportar") exportar = k;
        if (items[k]->objectName() == u"GuardarDibujo") dibujo = k;
    }
    ASSERT_GE(exportar, 0);
    EXPECT_GT(dibujo, exportar);
    EXPECT_EQ(items[dibujo]->text(), QStringLiteral("Save &picture…"));
    for (QAction* a : items) {
        if (a == items[dibujo]) continue;
        EXPECT_FALSE(a->text().contains(QLatin1String("&p"), Qt::CaseInsensitive))
            << a->text().toStdString();
    }

    Item("GuardarDibujo")->trigger(); // cancelled
    const DialogoPedido& d = dialogos->dialogos.back();
    EXPECT_EQ(d.tipo, TipoDialogo::Guardar);
    EXPECT_EQ(d.titulo, QStringLiteral("Save picture..."));
    EXPECT_EQ(d.filtro, FiltroDibujo);
    EXPECT_EQ(dialogos->cajas.back().texto, TextoArchivo);
    EXPECT_TRUE(QDir(carpeta.path()).isEmpty());
}

TEST_F(GuardaDibujo, PngHoldsThePersistentImagesPixels) {
    // A picture with all three colours, so that every channel counts.
    Hijo<QRadioButton>("Option4")->setChecked(true);
    Hijo<QCheckBox>("Check1")->setChecked(true);
    Hijo<QCheckBox>("Check2")->setChecked(true);
    Barra("VScroll1")->setValue(60);
    DibujaConcha();
    const QImage dibujo = Imagen();
    ASSERT_NE(dibujo, inicial);

    const std::size_t cajas = dialogos->cajas.size();
    Guarda(Ruta("concha.png"), 1); // the typed extension wins over the SVG entry
    EXPECT_EQ(dialogos->cajas.size(), cajas) << "no message on success";
    QImage leida(Ruta("concha.png"), "PNG");
    ASSERT_FALSE(leida.isNull());
    EXPECT_EQ(leida.size(), dibujo.size() * dibujo.devicePixelRatio());
    EXPECT_EQ(leida.convertToFormat(QImage::Format_RGB32),
              dibujo.convertToFormat(QImage::Format_RGB32));
    EXPECT_GT(CuentaColor(leida, Rojo), 0);
}

TEST_F(GuardaDibujo, SvgRepaintsTheDrawingAsItShows) {
    // Start-up shell in Cuads with the spiral: 573 green segments, 18 red.
    Item("Espiral")->trigger();
    // Choosing another mode's button redraws nothing: the picture stays Cuads.
    Hijo<QRadioButton>("Option4")->setChecked(true);
    const struct {
        const char* nombre;
        const char* tecleado;
        int filtro;
        const char* escrito;
    } casos[] = {{"typed extension", "a.svg", 0, "a.svg"},
                 {"capital extension", "b.SVG", 0, "b.SVG"},
                 {"by the chosen entry", "c", 1, "c.svg"},
                 {"other dot, chosen entry", "d.v2", 1, "d.v2.svg"}};
    for (const auto& c : casos) {
        Guarda(Ruta(c.tecleado), c.filtro);
        const std::map<QString, int> n = Segmentos(Ruta(c.escrito));
        EXPECT_EQ(n.count(QStringLiteral("error")), 0u) << c.nombre;
        EXPECT_EQ(n.count(QStringLiteral("viewBox 0 0 377 377")), 1u) << c.nombre;
        EXPECT_EQ(n.count(QStringLiteral("#00ff00")) ? n.at(QStringLiteral("#00ff00")) : 0, 573)
            << c.nombre;
        EXPECT_EQ(n.count(QStringLiteral("#ff0000")) ? n.at(QStringLiteral("#ff0000")) : 0, 18)
            << c.nombre;
    }
    EXPECT_EQ(Mensajes(TextoArchivo), 0);

    // Without an extension and the PNG entry chosen, a PNG.
    Guarda(Ruta("e"), 0);
    EXPECT_FALSE(QImage(Ruta("e.png"), "PNG").isNull());
}

TEST_F(GuardaDibujo, AFailedWriteLeavesNothingAndSaysSo) {
    // A folder where the picture should go, and a folder that does not exist.
    ASSERT_TRUE(QDir(carpeta.path()).mkdir(QStringLiteral("carpeta.png")));
    Guarda(Ruta("carpeta.png"));
    EXPECT_EQ(Mensajes(TextoArchivo), 1);
    Guarda(Ruta("no-such-folder/x.png"));
    EXPECT_EQ(Mensajes(TextoArchivo), 2);
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::NoDotAndDotDot | QDir::AllEntries),
              QStringList{QStringLiteral("carpeta.png")})
        << "no temporary file left";
    EXPECT_EQ(Imagen(), inicial) << "the picture is untouched";
}

} // namespace
