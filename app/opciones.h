// ---------------------------------------------------------------------------
// conchwright's command line, read before Qt connects to a display, so that
// a bad command line gets its message and status 2 even without one.
// ---------------------------------------------------------------------------
#pragma once

#include <optional>
#include <string>

struct Opciones {
    enum class Accion { Ventana, Ayuda, Version, MalUso };
    Accion accion = Accion::Ventana;
    std::optional<std::string> archivo;  // the FILE.vel to load, as given
    std::string problema;                // for MalUso: what is wrong, raw bytes
    bool plataforma = false;             // Qt's -platform was given
    std::optional<std::string> pantalla; // Qt's -display NAME, as given
};

// Reads argv[1..argc-1]. --help (-h) and --version, anywhere before "--",
// win over everything else. Qt's own options (-platform NAME, -style NAME,
// -reverse, ...; one or two leading dashes) are passed over with their values,
// for QApplication to take; "--" ends the options. Any other argument that
// starts with "-" is an unrecognised option, and a second operand is extra.
// Precondition: argv holds argc non-null strings. Does not throw but for
// std::bad_alloc.
Opciones LeeOpciones(int argc, const char* const* argv);
