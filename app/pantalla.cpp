// ---------------------------------------------------------------------------
// PantallaQueFalta: the display the window would open on, tried with XCB.
// ---------------------------------------------------------------------------
#include "pantalla.h"

#include "texto.h"

#include <xcb/xcb.h>

#include <cstdlib>

namespace {
// A variable set to the empty string counts as not set.
bool Puesta(const char* variable) {
    const char* v = std::getenv(variable);
    return v && *v;
}
} // namespace

std::string PantallaQueFalta(bool plataforma, const std::optional<std::string>& pantalla) {
    if (plataforma || Puesta("QT_QPA_PLATFORM") || Puesta("WAYLAND_DISPLAY")) return {};
    if (!pantalla && !Puesta("DISPLAY"))
        return "no display to open the window on (DISPLAY is not set)";
    // getenv cannot give null here: without -display, the test above has already returned unless
    // DISPLAY is set and not empty.
    const std::string nombre = pantalla ? *pantalla : std::getenv("DISPLAY");
    xcb_connection_t* c = xcb_connect(nombre.c_str(), nullptr);
    const bool abierta = !xcb_connection_has_error(c);
    // xcb_connect returns an object even when it fails, so it is released in both cases, after its
    // error has been read.
    xcb_disconnect(c);
    if (abierta) return {};
    return "cannot open display '" + TextoVisible(nombre) + "'";
}
