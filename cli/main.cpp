// ---------------------------------------------------------------------------
// conchwright-cli: render, export or save a shell from the command line, with
// no display needed.
// ---------------------------------------------------------------------------
#include "ajuste_orden.h"
#include "aplicacion.h"
#include "argumentos.h"
#include "escribe_seguro.h"
#include "ordenes.h"
#include "texto.h"

#include <cstdlib>
#include <iostream>
#include <memory>
#include <new>
#include <stdexcept>

namespace {
// The whole program but its last resort.
int Ejecuta(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "fit")
        return EjecutaAjuste(std::vector<std::string>(argv + 2, argv + argc), std::cout, std::cerr);
    Orden orden;
    try {
        orden = LeeOrden(std::vector<std::string>(argv + 1, argv + argc));
    } catch (const ErrorUso& e) {
        // One line for the problem and one to the help, as GNU programs do.
        const std::optional<Comando> c = argc > 1 ? ComandoDeNombre(argv[1]) : std::nullopt;
        std::cerr << "conchwright-cli: " << TextoVisible(e.what()) << "\nTry 'conchwright-cli "
                  << (c ? argv[1] : "COMMAND") << " --help'.\n";
        return 2;
    }
    if (orden.version) {
        std::cout << "conchwright-cli " CONCHA_VERSION "\n";
        return 0;
    }
    if (orden.ayuda) {
        std::cout << Uso(orden.comando);
        return 0;
    }

    // Painting needs the application for its fonts and image formats, but no
    // screen. Qt sees only the program's name: our options are not its own.
    std::unique_ptr<QGuiApplication> app;
    if (orden.comando == Comando::Pinta || orden.comando == Comando::Hoja ||
        orden.comando == Comando::Lote)
        app = CreaAplicacion(argv[0]);
    const int codigo = EjecutaOrden(orden, std::cerr);
    if (codigo != 0 && app) {
        // Qt's teardown may start what the failure stopped (its fonts, with
        // the memory gone) and speak of it: the one line said stays the last.
        std::cout.flush();
        std::cerr.flush();
        std::_Exit(codigo);
    }
    return codigo;
}
} // namespace

int main(int argc, char** argv) {
    PreparaSenales();
    try {
        return Ejecuta(argc, argv);
    } catch (const std::bad_alloc&) {
        // Reading the arguments or starting Qt, before any command runs.
        return InformaSinMemoria(std::cerr);
    } catch (const std::length_error&) {
        return InformaSinMemoria(std::cerr);
    } catch (const std::exception& e) {
        // A library's failure outside any command (starting Qt): one line too.
        std::cerr << "conchwright-cli: " << TextoVisible(e.what()) << '\n';
        return 1;
    } catch (...) {
        std::cerr << "conchwright-cli: an unexpected failure\n";
        return 1;
    }
}
