// ---------------------------------------------------------------------------
// The parameter controls' ranges as text.
// ---------------------------------------------------------------------------
#include "controles.h"

#include "texto.h"

// Shows the values behind the scroll positions, so D's positions 0..150 at factor 100 read as
// 0..1.5.
std::string TextoRango(const ControlParametro& c) {
    return TextoDeNumero(c.Minimo()) + ".." + TextoDeNumero(c.Maximo());
}
