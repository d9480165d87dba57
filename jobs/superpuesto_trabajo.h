// ---------------------------------------------------------------------------
// The overlay of a fit: the scan and its fitted shell in one named view.
// ---------------------------------------------------------------------------
#pragma once

#include "ajuste.h"
#include "vista.h"

#include <string>

// The fitted surface shaded in ivory on black, seen in view v (the views of
// GiroDeVista, worked out from the fit: its axis, apex up, and its last
// ring), and every point of the scan on top as one pixel tinted red: red
// full, green and blue half the fit's there, so a point off the fit is pure
// red. The longer side `lado` pixels; PNG bytes. Precondition: r is e's fit,
// lado >= 16. Throws ErrorDibujo, std::bad_alloc.
std::string PintaSuperpuesto(const Ejemplar& e, const ResultadoAjuste& r, VistaConcha v,
                             int lado = 800);
