// ---------------------------------------------------------------------------
// FilaDeMedidas: stand-in until the measure library is in.
// ---------------------------------------------------------------------------
#include "medidas_orden.h"

#include "texto.h"

std::string CabeceraDeMedidas() {
    return "rings,points";
}

std::string FilaDeMedidas(const Orden&, const Modelo& m) {
    return TextoDeNumero(m.TotalAnillos) + "," + TextoDeNumero(m.Resolucion * m.W);
}
