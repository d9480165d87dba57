// ---------------------------------------------------------------------------
// File > Export in every format, and File > Export for printing, driven
// through the dialogs stand-in; each file known by its own first bytes.
// ---------------------------------------------------------------------------
#include "ventana_prueba.h"

#include <QDir>
#include <QFile>
#include <QMenu>
#include <QMenuBar>
#include <QTemporaryDir>

#include <cstring>

namespace {

const QString TextoArchivo = QStringLiteral("Bad file or bad selection");
const QString TextoExportado = QStringLiteral("The mesh has been succesfully exported.");

// The format of a file from its bytes: a 3D Studio main chunk, a binary STL
// whose size is its facet count's, an OBJ's lines, a PLY header, a glTF
// binary header or a zip package.
QString FormatoLeido(const QString& ruta, std::uint32_t* facetas = nullptr) {
    QFile f(ruta);
    if (!f.open(QIODevice::ReadOnly)) return QStringLiteral("missing");
    const QByteArray b = f.readAll();
    if (b.startsWith("MM")) return QStringLiteral("3ds");
    if (b.startsWith("ply\n")) return QStringLiteral("ply");
    if (b.startsWith("glTF")) return QStringLiteral("glb");
    if (b.startsWith("PK")) return QStringLiteral("3mf");
    if (b.startsWith("#") && b.contains("\nv ") && b.contains("\nf ")) return QStringLiteral("obj");
    if (b.size() >= 84) {
        std::uint32_t n = 0;
        std::memcpy(&n, b.constData() + 80, 4);
        if (facetas) *facetas = n;
        if (b.size() == 84 + 50 * qsizetype(n)) return QStringLiteral("stl");
    }
    return QStringLiteral("unknown");
}

class Impresiones : public VentanaPrueba {
  protected:
    QString Ruta(const char* nombre) const { return carpeta.filePath(QString::fromUtf8(nombre)); }
    QTemporaryDir carpeta;
};

TEST_F(Impresiones, TheItemComesAfterExportWithAKeyOfItsOwn) {
    const QList<QAction*> items = ventana->menuBar()->actions()[0]->menu()->actions();
    int exportar = -1, impresion = -1;
    for (int k = 0; k < items.size(); ++k) {
        if (items[k]->objectName() == u"Exportar") exportar = k;
        if (items[k]->objectName() == u"ExportarImpresion") impresion = k;
    }
    ASSERT_GE(exportar, 0);
    EXPECT_EQ(impresion, exportar + 1);
    EXPECT_EQ(items[impresion]->text(), QStringLiteral("Export for p&rinting…"));
    for (QAction* a : items)
        if (a != items[impresion]) {
            EXPECT_FALSE(a->text().contains(QLatin1String("&r"), Qt::CaseInsensitive))
                << a->text().toStdString();
        }
}

// The typed extension decides, then the chosen filter entry, then 3D Studio;
// a name without an extension is written as typed.
TEST_F(Impresiones, ExportChoosesTheFormatByNameThenFilter) {
    const struct {
        const char* nombre;
        int filtro;
        const char* formato;
    } casos[] = {
        {"plain", 0, "3ds"}, {"all", 1, "3ds"},   {"a.stl", 0, "stl"}, {"b", 2, "stl"},
        {"c", 3, "obj"},     {"d", 4, "ply"},     {"e", 5, "glb"},     {"f", 6, "3mf"},
        {"g.3MF", 0, "3mf"}, {"h.obj", 6, "obj"}, {"i.ply", 1, "ply"}, {"j.glb", 2, "glb"},
        {"k.3ds", 6, "3ds"}, {"l.txt", 2, "stl"},
    };
    for (const auto& c : casos) {
        dialogos->archivos.push_back(Ruta(c.nombre));
        dialogos->filtros.push_back(c.filtro);
        Item("Exportar")->trigger();
        EXPECT_EQ(dialogos->cajas.back().texto, TextoExportado) << c.nombre;
        EXPECT_EQ(FormatoLeido(Ruta(c.nombre)), QString::fromUtf8(c.formato)) << c.nombre;
    }
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files).size(), qsizetype(std::size(casos)));
}

// The printing dialog opens with STL, solid, 0.1 and 60 mm, then the save
// dialog for the chosen format; the file gets that format's extension. The
// start-up torus has 19 rings of 15 points: a solid has 2 x 19 x 15 facets.
TEST_F(Impresiones, ExportForPrintingWritesASolidOrAWall) {
    dialogos->impresiones.push_back(Impresion{});
    dialogos->archivos.push_back(Ruta("solid"));
    Item("ExportarImpresion")->trigger();
    ASSERT_EQ(dialogos->impresionesPedidas.size(), 1u);
    const Impresion& i = dialogos->impresionesPedidas[0];
    EXPECT_FALSE(i.tresMf);
    EXPECT_FALSE(i.pared);
    EXPECT_EQ(i.grosor, 0.1);
    EXPECT_EQ(i.tamano, 60);
    EXPECT_TRUE(i.tumbada);
    EXPECT_EQ(dialogos->dialogos.back().titulo, QStringLiteral("Export for printing..."));
    EXPECT_EQ(dialogos->dialogos.back().filtro, QStringLiteral("STL file (*.stl)|*.stl"));
    EXPECT_EQ(dialogos->cajas.back().texto, TextoExportado);
    std::uint32_t n = 0;
    EXPECT_EQ(FormatoLeido(Ruta("solid.stl"), &n), QStringLiteral("stl"));
    EXPECT_EQ(n, 2u * 19 * 15);

    dialogos->impresiones.push_back(Impresion{false, true, 0.3, 25, true});
    dialogos->archivos.push_back(Ruta("wall.STL"));
    Item("ExportarImpresion")->trigger();
    EXPECT_EQ(FormatoLeido(Ruta("wall.STL"), &n), QStringLiteral("stl"));
    // Outer and inner tubes (the inner from the second ring) of 2 x 15 facets a
    // ring each, with the caps and the annulus.
    EXPECT_EQ(n, 2u * 15 * (19 + 18));

    dialogos->impresiones.push_back(Impresion{true, true, 0.1, 60, false});
    dialogos->archivos.push_back(Ruta("wall"));
    Item("ExportarImpresion")->trigger();
    EXPECT_EQ(dialogos->dialogos.back().filtro, QStringLiteral("3MF file (*.3mf)|*.3mf"));
    EXPECT_EQ(FormatoLeido(Ruta("wall.3mf")), QStringLiteral("3mf"));
    EXPECT_EQ(dialogos->cajas.back().texto, TextoExportado);
    EXPECT_EQ(QDir(carpeta.path()).entryList(QDir::Files).size(), 3);
}

TEST_F(Impresiones, CancellingOrFailingSaysSoAndWritesNothing) {
    // Cancelled at the printing dialog: no file dialog.
    Item("ExportarImpresion")->trigger();
    EXPECT_TRUE(dialogos->dialogos.empty());
    EXPECT_EQ(dialogos->cajas.back().texto, TextoArchivo);
    // Cancelled at the file dialog.
    dialogos->impresiones.push_back(Impresion{});
    Item("ExportarImpresion")->trigger();
    EXPECT_EQ(dialogos->dialogos.size(), 1u);
    EXPECT_EQ(dialogos->cajas.back().texto, TextoArchivo);
    // A folder that does not exist.
    dialogos->impresiones.push_back(Impresion{true, false, 0.1, 60, true});
    dialogos->archivos.push_back(Ruta("no-such-folder/shell"));
    Item("ExportarImpresion")->trigger();
    EXPECT_EQ(dialogos->cajas.back().texto, TextoArchivo);
    EXPECT_EQ(dialogos->cajas.back().botones, Botones::Aceptar);
    EXPECT_TRUE(QDir(carpeta.path()).isEmpty());
    EXPECT_EQ(Imagen(), inicial);
}

} // namespace
