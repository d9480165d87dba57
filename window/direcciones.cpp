// ---------------------------------------------------------------------------
// DireccionAyuda, DireccionEjemplos and their line in the About message.
// ---------------------------------------------------------------------------
#include "direcciones.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QUrl>

// Builds the help addresses as strings, taking a non-empty build setting as it stands and
// otherwise turning a page on disk into a file URL. PaginaLocal takes the first folder that holds
// the page and falls back to the installed one, so its result may name a file that does not exist.
QString PaginaLocal(const QString& carpetaPrograma, const QString& nombre) {
    const QString carpetas[] = {QStringLiteral(CONCHA_AYUDA_INSTALADA),
                                QStringLiteral(CONCHA_AYUDA_CONSTRUCCION)};
    QString elegida = carpetas[0];
    for (const QString& c : carpetas)
        if (QFileInfo::exists(carpetaPrograma + QLatin1Char('/') + c + QLatin1Char('/') + nombre)) {
            elegida = c;
            break;
        }
    // cleanPath folds ".." steps before the URL is made: /a/bin/../doc/index.html becomes
    // /a/doc/index.html.
    return QUrl::fromLocalFile(QDir::cleanPath(carpetaPrograma + QLatin1Char('/') + elegida +
                                               QLatin1Char('/') + nombre))
        .toString();
}

QString DireccionAyuda() {
    const QString ajuste = QStringLiteral(CONCHA_DIRECCION_AYUDA);
    if (!ajuste.isEmpty()) return ajuste;
    return PaginaLocal(QCoreApplication::applicationDirPath(), QStringLiteral("index.html"));
}

QString DireccionEjemplos() {
    const QString ajuste = QStringLiteral(CONCHA_DIRECCION_EJEMPLOS);
    if (!ajuste.isEmpty()) return ajuste;
    return QUrl(DireccionAyuda()).resolved(QUrl(QStringLiteral("examples.htm"))).toString();
}

QString LineaDireccion(const QString& direccion) {
    const QUrl url(direccion);
    if (url.isLocalFile()) return QDir::toNativeSeparators(url.toLocalFile());
    QString sinEsquema = url.toString(QUrl::RemoveScheme);
    // Without its scheme a web address still starts with "//", which goes too.
    if (sinEsquema.startsWith(QLatin1String("//"))) sinEsquema.remove(0, 2);
    return sinEsquema;
}
