// ---------------------------------------------------------------------------
// The Help addresses: the shipped pages found from where the program runs,
// and the address line of the About message.
// ---------------------------------------------------------------------------
#include "direcciones.h"
#include "direcciones_esperadas.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QUrl>

#include <gtest/gtest.h>

namespace {

// Makes the missing parent folders first, since opening a file does not create them; opening for
// writing then leaves an empty file. A failed ASSERT_TRUE returns from this helper alone, so the
// calling test still runs on.
void Crea(const QString& ruta) {
    QDir().mkpath(QFileInfo(ruta).path());
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
}

TEST(PaginaLocal, FindsTheInstalledHelpFirstThenTheBuildTree) {
    QTemporaryDir raiz;
    const QString bin = raiz.filePath("bin");
    QDir().mkpath(bin);
    // Nowhere: the installed place all the same.
    const QUrl nada(PaginaLocal(bin, "index.html"));
    EXPECT_TRUE(nada.isLocalFile());
    EXPECT_EQ(nada.toLocalFile(), raiz.filePath("share/doc/conchwright/help/index.html"));

    // Only the build tree page exists now, so it is found. This check must come before the
    // installed page is made, as that one would hide it.
    Crea(raiz.filePath("docs/help/index.html")); // bin/../docs/help: a build tree
    EXPECT_EQ(QUrl(PaginaLocal(bin, "index.html")).toLocalFile(),
              raiz.filePath("docs/help/index.html"));
    // With both pages in place the installed one wins, which shows the order of the search and not
    // just that each place is looked at.
    Crea(raiz.filePath("share/doc/conchwright/help/index.html"));
    EXPECT_EQ(QUrl(PaginaLocal(bin, "index.html")).toLocalFile(),
              raiz.filePath("share/doc/conchwright/help/index.html"));
}

TEST(LineaDireccion, DropsTheSchemeAndShowsFilesAsPaths) {
    EXPECT_EQ(LineaDireccion("https://www.example.org/conchwright/index.html"),
              "www.example.org/conchwright/index.html");
    EXPECT_EQ(LineaDireccion("http://example.org/"), "example.org/");
    EXPECT_EQ(LineaDireccion("file:///usr/share/doc/conchwright/help/index.html"),
              "/usr/share/doc/conchwright/help/index.html");
}

TEST(DireccionAyuda, IsTheBuildSettingOrTheShippedPage) {
    EXPECT_TRUE(QUrl(DireccionAyuda()).isValid());
    // The examples address is checked against the help address, because without a setting of its
    // own it must lie in the same folder.
    EsperaDirecciones(DireccionAyuda(), DireccionEjemplos());
}

} // namespace
