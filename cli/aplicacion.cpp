// ---------------------------------------------------------------------------
// CreaAplicacion: a QGuiApplication for pictures, with no screen needed.
// ---------------------------------------------------------------------------
#include "aplicacion.h"

#include <cassert>
#include <iostream>

namespace {
// Qt's warnings about the session (no runtime folder, no screen) would break
// the one-line reports that scripts read; only its critical messages pass.
void SoloGraves(QtMsgType tipo, const QMessageLogContext&, const QString& texto) {
    if (tipo == QtCriticalMsg || tipo == QtFatalMsg)
        std::cerr << "conchwright-cli: " << qPrintable(texto) << '\n';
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
