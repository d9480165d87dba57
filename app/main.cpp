// ---------------------------------------------------------------------------
// Conchwright's entry point: the command line, the application, the one model
// and Form1.
// ---------------------------------------------------------------------------
#include "escribe_seguro.h"
#include "form1.h"
#include "modelo.h"
#include "opciones.h"
#include "pantalla.h"
#include "texto.h"

#include <QApplication>
#include <QString>

#include <iostream>
#include <memory>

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

const char* const SinPantalla =
    "The window needs a display: run it on a desktop, or under xvfb-run for a\n"
    "virtual one (xvfb-run conchwright FILE.vel). conchwright-cli draws, exports\n"
    "and measures the same shells without one.\n";

} // namespace

int main(int argc, char** argv) {
    PreparaSenales();
    // Before the application, which aborts when it cannot reach a display.
    const Opciones o = LeeOpciones(argc, argv);
    switch (o.accion) {
    case Opciones::Accion::Ayuda:
        std::cout << Uso;
        return 0;
    case Opciones::Accion::Version:
        std::cout << "conchwright " CONCHA_VERSION "\n";
        return 0;
    case Opciones::Accion::MalUso:
        return MalUso(o.problema);
    case Opciones::Accion::Ventana:
        break;
    }
    if (const std::string falta = PantallaQueFalta(o.plataforma, o.pantalla); !falta.empty()) {
        std::cerr << "conchwright: " << falta << "\n" << SinPantalla;
        return 1;
    }

    QApplication aplicacion(argc, argv); // takes Qt's own options out of argv
    auto modelo = std::make_unique<Modelo>();
    Form1 ventana(*modelo);
    ventana.Form1Load();
    // Once the About message is closed.
    if (o.archivo) ventana.AbreArchivo(QString::fromLocal8Bit(*o.archivo));
    return aplicacion.exec();
}
