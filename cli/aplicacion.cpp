// ---------------------------------------------------------------------------
// CreaAplicacion: a QGuiApplication for pictures, with no screen needed.
// ---------------------------------------------------------------------------
#include "aplicacion.h"

#include "escribe_seguro.h"

#include <cassert>
#include <cstdlib>
#include <iostream>

namespace {
// Qt's warnings about the session (no runtime folder, no screen) would break
// the one-line reports that scripts read; only its critical messages pass.
// A fatal one (a platform that cannot start with too little memory, say)
// ends the command as any failure does: one line and status 1, not an abort.
void SoloGraves(QtMsgType tipo, const QMessageLogContext&, const QString& texto) {
    if (tipo != QtCriticalMsg && tipo != QtFatalMsg) return;
    QString linea = texto;
    linea.replace(QLatin1Char('\n'), QLatin1Char(' '));
    std::cerr << "conchwright-cli: " << qPrintable(linea.trimmed()) << std::endl;
    if (tipo == QtFatalMsg) {
        BorraPendiente();
        std::_Exit(1);
    }
}
} // namespace

std::unique_ptr<QGuiApplication> CreaAplicacion(char* programa) {
    assert(!QCoreApplication::instance());
    // Always offscreen: a platform set for other programs (xcb without a
    // display, say) would abort the render.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    qInstallMessageHandler(SoloGraves);
    // Qt keeps references to both for the application's life.
    static int argc = 1;
    static char* argv[] = {programa, nullptr};
    return std::make_unique<QGuiApplication>(argc, argv);
}
