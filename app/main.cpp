// ---------------------------------------------------------------------------
// Conchwright's entry point: the command line, the application, the one model
// and Form1.
// ---------------------------------------------------------------------------
#include "escribe_seguro.h"
#include "form1.h"
#include "modelo.h"
#include "texto.h"

#include <QApplication>
#include <QStringList>

#include <cstring>
#include <iostream>
#include <memory>
#include <optional>

namespace {

const char* const Uso =
    "Usage: conchwright [OPTION]... [FILE.vel]\n"
    "Model coiled sea shells: draw them, turn them, save their parameters and\n"
    "export their mesh as 3D Studio (.3ds), STL, OBJ, PLY, glTF binary (.glb)\n"
    "or 3MF.\n"
    "\n"
    "The window opens with the start-up shell. With FILE it then loads FILE as\n"
    "File > Load does.\n"
    "\n"
    "  -h, --help     display this help and exit\n"
    "      --version  output version information and exit\n"
    "\n"
    "The options of Qt programs (-platform NAME, -style NAME, ...) are accepted\n"
    "too. conchwright-cli draws, exports and saves the same shells without a\n"
    "window.\n";

int MalUso(const std::string& problema) {
    // An argument may hold bytes that a terminal would act on.
    std::cerr << "conchwright: " << TextoVisible(problema)
              << "\nTry 'conchwright --help' for more information.\n";
    return 2;
}

} // namespace

int main(int argc, char** argv) {
    PreparaSenales();
    // Before the application: these two print and end without a display.
    for (int i = 1; i < argc && std::strcmp(argv[i], "--") != 0; ++i) {
        if (!std::strcmp(argv[i], "--help") || !std::strcmp(argv[i], "-h")) {
            std::cout << Uso;
            return 0;
        }
        if (!std::strcmp(argv[i], "--version")) {
            std::cout << "conchwright " CONCHA_VERSION "\n";
            return 0;
        }
    }

    QApplication aplicacion(argc, argv); // takes Qt's own options out of argv
    std::optional<QString> archivo;
    bool opciones = true;
    for (int i = 1; i < argc; ++i) {
        const QString a = QString::fromLocal8Bit(argv[i]);
        if (opciones && a == QLatin1String("--")) {
            opciones = false;
        } else if (opciones && a.startsWith(QLatin1Char('-')) && a.size() > 1) {
            return MalUso("unrecognized option '" + a.toStdString() + "'");
        } else if (archivo) {
            return MalUso("extra operand '" + a.toStdString() + "'");
        } else {
            archivo = a;
        }
    }

    auto modelo = std::make_unique<Modelo>();
    Form1 ventana(*modelo);
    ventana.Form1Load();
    if (archivo) ventana.AbreArchivo(*archivo); // once the About message is closed
    return aplicacion.exec();
}
