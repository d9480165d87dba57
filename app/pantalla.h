// ---------------------------------------------------------------------------
// Whether the window will find a display, asked before Qt, which aborts the
// program when it finds none.
// ---------------------------------------------------------------------------
#pragma once

#include <optional>
#include <string>

// Why there is no display to open the window on, as one line ("no display to
// open the window on (DISPLAY is not set)"); empty when there is one, or when
// the platform was chosen (`plataforma`: -platform given, or QT_QPA_PLATFORM
// set), or Wayland's display is set: Qt then answers for itself. `pantalla`
// is Qt's -display NAME, which goes before DISPLAY. Tries an X connection.
// Does not throw but for std::bad_alloc.
std::string PantallaQueFalta(bool plataforma, const std::optional<std::string>& pantalla);
