// ---------------------------------------------------------------------------
// LeeOpciones: our two options, Qt's options passed over, at most one file.
// ---------------------------------------------------------------------------
#include "opciones.h"

#include <cassert>
#include <string_view>

namespace {

// The options QGuiApplication, QApplication and the X11 platform take, as
// their documentation lists them, without the leading dash.
constexpr std::string_view QtConValor[] = {"platform",
                                           "platformpluginpath",
                                           "platformtheme",
                                           "plugin",
                                           "qwindowgeometry",
                                           "geometry",
                                           "qwindowicon",
                                           "icon",
                                           "qwindowtitle",
                                           "title",
                                           "session",
                                           "display",
                                           "name",
                                           "visual",
                                           "style",
                                           "stylesheet"};
constexpr std::string_view QtSinValor[] = {"reverse", "widgetcount", "nograb", "dograb", "sync"};
// These carry their value in the same argument, so they match by prefix and count as one:
// "-style=fusion" takes 1 argument, while "-style fusion" matches QtConValor and takes 2.
constexpr std::string_view QtConIgual[] = {"style=", "stylesheet=", "session=", "qmljsdebugger="};

template <std::size_t N> bool Entre(std::string_view o, const std::string_view (&lista)[N]) {
    for (std::string_view l : lista)
        if (o == l) return true;
    return false;
}

// How many arguments a Qt option at `a` takes up, itself included; 0 when
// `a` is none of Qt's. Qt treats two leading dashes as one.
int ArgumentosQt(std::string_view a) {
    // Drops just one dash of a pair, so a third dash stays in the name and matches nothing. A bare
    // "-" or "--" ends as an empty name, which gives 0.
    if (a.starts_with("--")) a.remove_prefix(1);
    if (!a.starts_with('-')) return 0;
    a.remove_prefix(1);
    if (Entre(a, QtConValor)) return 2;
    if (Entre(a, QtSinValor)) return 1;
    for (std::string_view p : QtConIgual)
        if (a.starts_with(p)) return 1;
    return 0;
}

// Starts from fresh options, so a file or display read before the mistake is not handed back.
Opciones MalUso(std::string problema) {
    Opciones o;
    o.accion = Opciones::Accion::MalUso;
    o.problema = std::move(problema);
    return o;
}

} // namespace

Opciones LeeOpciones(int argc, const char* const* argv) {
    assert(argc >= 1 && argv);
    // A pass of its own, so that help wins even after a mistake: "--bogus --help" gives Ayuda, not
    // MalUso. Of --help and --version the earlier one is returned. Stopping at "--" lets "--
    // --help" name a file.
    for (int i = 1; i < argc && std::string_view(argv[i]) != "--"; ++i) {
        const std::string_view a = argv[i];
        Opciones o;
        if (a == "--help" || a == "-h") o.accion = Opciones::Accion::Ayuda;
        if (a == "--version") o.accion = Opciones::Accion::Version;
        if (o.accion != Opciones::Accion::Ventana) return o;
    }
    Opciones o;
    bool opciones = true;
    for (int i = 1; i < argc; ++i) {
        const std::string_view a = argv[i];
        if (opciones && a == "--") {
            opciones = false;
        } else if (const int n = opciones ? ArgumentosQt(a) : 0) {
            // With a value option in the last place, i = argc - 1 and n = 2, so i + n is argc + 1
            // and it ends here. Past this check argv[i + 1] exists for "display".
            if (i + n > argc) return MalUso("option '" + std::string(a) + "' requires an argument");
            const std::string_view nombre = a.substr(a.find_first_not_of('-'));
            if (nombre == "platform") o.plataforma = true;
            if (nombre == "display") o.pantalla = std::string(argv[i + 1]);
            // The loop's own ++i steps over the option, so this adds just its value: 1 for
            // "-platform xcb", 0 for "-reverse".
            i += n - 1;
        } else if (opciones && a.size() > 1 && a[0] == '-') {
            return MalUso("unrecognized option '" + std::string(a) + "'");
        } else if (o.archivo) {
            return MalUso("extra operand '" + std::string(a) + "'");
        } else {
            // Also reached by a lone "-", and by an argument with a leading dash once "--" has
            // cleared opciones.
            o.archivo = std::string(a);
        }
    }
    return o;
}
