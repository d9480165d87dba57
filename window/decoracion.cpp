// ---------------------------------------------------------------------------
// PideTituloYCierre: the window type that Openbox reads for its buttons;
// PideEncimaDe; a window fitted into the screen.
// ---------------------------------------------------------------------------
#include "decoracion.h"

#include <QGuiApplication>
#include <QWidget>

#include <xcb/xcb.h>

#include <algorithm>
#include <cassert>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

namespace {

// xcb hands out replies allocated with malloc, which the caller must release with free, not
// delete.
struct Libera {
    void operator()(void* p) const { std::free(p); }
};

xcb_atom_t Atomo(xcb_connection_t* c, const char* nombre) {
    // The 0 asks the server to create the atom if it does not exist, so XCB_ATOM_NONE comes back
    // only when the request fails. Each call waits for the server's answer.
    std::unique_ptr<xcb_intern_atom_reply_t, Libera> r(xcb_intern_atom_reply(
        c, xcb_intern_atom(c, 0, std::uint16_t(std::strlen(nombre)), nombre), nullptr));
    return r ? r->atom : xcb_atom_t(XCB_ATOM_NONE);
}

// A property of `ventana` as bytes; empty when it has none.
std::string Propiedad(xcb_connection_t* c, xcb_window_t ventana, xcb_atom_t nombre,
                      xcb_atom_t tipo) {
    // The length limit counts units of four bytes: at most 1024 bytes are read, and a longer value
    // is cut there. A property of a type other than `tipo` arrives with no bytes, so it reads as
    // empty too.
    std::unique_ptr<xcb_get_property_reply_t, Libera> r(
        xcb_get_property_reply(c, xcb_get_property(c, 0, ventana, nombre, tipo, 0, 256), nullptr));
    if (!r) return {};
    return std::string(static_cast<const char*>(xcb_get_property_value(r.get())),
                       std::size_t(xcb_get_property_value_length(r.get())));
}

// The name the running window manager gives itself, as EWMH has it published.
std::string GestorVentanas(xcb_connection_t* c, xcb_window_t raiz) {
    // Two steps: the root's property holds the id of a window the manager owns, and that window
    // carries the name. Without exactly one id there is no name, and the caller's comparison
    // fails.
    const std::string comprobacion =
        Propiedad(c, raiz, Atomo(c, "_NET_SUPPORTING_WM_CHECK"), XCB_ATOM_WINDOW);
    if (comprobacion.size() != sizeof(xcb_window_t)) return {};
    xcb_window_t gestor;
    // Copied, not cast: the string's bytes carry no promise of alignment for a window id.
    std::memcpy(&gestor, comprobacion.data(), sizeof gestor);
    return Propiedad(c, gestor, Atomo(c, "_NET_WM_NAME"), Atomo(c, "UTF8_STRING"));
}

} // namespace

void PideTituloYCierre(QWidget& ventana) {
    assert(ventana.isWindow() && !ventana.isVisible());
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    // Null on a platform other than X11, where there is nothing to ask.
    if (!x11 || !x11->connection()) return;
    xcb_connection_t* c = x11->connection();
    const xcb_window_t raiz = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    if (GestorVentanas(c, raiz) != "Openbox") return;
    // A tool bar to Openbox, which then keeps the title and the close button
    // and drops the rest; the normal type after it for any manager that
    // reads the list afresh.
    const xcb_atom_t tipos[] = {Atomo(c, "_NET_WM_WINDOW_TYPE_TOOLBAR"),
                                Atomo(c, "_NET_WM_WINDOW_TYPE_NORMAL")};
    // winId() creates the native window if there is none yet, so the type is in place before the
    // window manager first sees it. 32 is the bits per item and 2 the number of atoms in the list.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(ventana.winId()),
                        Atomo(c, "_NET_WM_WINDOW_TYPE"), XCB_ATOM_ATOM, 32, 2, tipos);
    // xcb buffers requests; without the flush this one could wait until something else sends the
    // buffer.
    xcb_flush(c);
}

void PideEncimaDe(QWidget& ventana, QWidget& duena) {
    assert(ventana.isWindow() && duena.isWindow());
    auto* x11 = qGuiApp->nativeInterface<QNativeInterface::QX11Application>();
    if (!x11 || !x11->connection()) return;
    xcb_connection_t* c = x11->connection();
    const xcb_window_t encima = xcb_window_t(duena.winId());
    // One window id, replacing any owner set before. The property goes on `ventana` and names
    // `duena`; swapped, the owner would be kept above its own transient.
    xcb_change_property(c, XCB_PROP_MODE_REPLACE, xcb_window_t(ventana.winId()),
                        XCB_ATOM_WM_TRANSIENT_FOR, XCB_ATOM_WINDOW, 32, 1, &encima);
    xcb_flush(c);
}

QMargins MarcoDe(const QWidget& ventana) {
    const QRect dentro = ventana.geometry(), fuera = ventana.frameGeometry();
    // A frame that does not enclose the inner area would give negative margins, so it counts as
    // none.
    if (!fuera.contains(dentro)) return {};
    return {dentro.left() - fuera.left(), dentro.top() - fuera.top(),
            fuera.right() - dentro.right(), fuera.bottom() - dentro.bottom()};
}

QRect EncajaEn(const QRect& dentro, const QMargins& marco, const QRect& area) {
    // The size is settled first, since the position below depends on it. The floor of 1 keeps it
    // positive even where the frame alone fills the area.
    const int ancho =
        std::max(1, std::min(dentro.width(), area.width() - marco.left() - marco.right()));
    const int alto =
        std::max(1, std::min(dentro.height(), area.height() - marco.top() - marco.bottom()));
    // right() is left + width - 1, hence the + 1. In an area from 0, 1000 wide, with margins of 5,
    // an inner width of 950 at x = 100 moves to 999 - 5 - 950 + 1 = 45, and its frame ends at the
    // area's edge. The outer max comes last, so the left edge wins when both cannot be met.
    const int x = std::max(area.left() + marco.left(),
                           std::min(dentro.x(), area.right() - marco.right() - ancho + 1));
    const int y = std::max(area.top() + marco.top(),
                           std::min(dentro.y(), area.bottom() - marco.bottom() - alto + 1));
    return {x, y, ancho, alto};
}
