// ---------------------------------------------------------------------------
// The measures of a prepared shell as the measure command prints them, for
// the commands that measure many shells (batch --measure, sweep).
// ---------------------------------------------------------------------------
#pragma once

#include "argumentos.h"
#include "medidas.h"
#include "modelo.h"

#include <string>

// The measure columns' names, comma-separated, with no line end.
std::string CabeceraDeMedidas();

// MideConcha of m in o's model with o's measure options. Precondition:
// PreparaModelo(o, m) ran. Throws ErrorEntrada "error: ...".
Medidas MedidasDeOrden(const Orden& o, const Modelo& m);

// The measures of m with o's measure options, as one CSV row with no line
// end. Reads m's parameters only; safe to call on one Modelo per thread.
// Precondition: PreparaModelo(o, m) ran. Throws ErrorEntrada "error: ...".
std::string FilaDeMedidas(const Orden& o, const Modelo& m);
