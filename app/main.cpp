// ---------------------------------------------------------------------------
// Conchwright's entry point: the application, the one model and Form1.
// ---------------------------------------------------------------------------
#include "form1.h"
#include "modelo.h"

#include <QApplication>

#include <memory>

int main(int argc, char** argv) {
    QApplication aplicacion(argc, argv);
    auto modelo = std::make_unique<Modelo>();
    Form1 ventana(*modelo);
    ventana.Form1Load();
    return aplicacion.exec();
}
