// ---------------------------------------------------------------------------
// The measure job: the measures of one shell with the measure options.
// ---------------------------------------------------------------------------
#pragma once

#include "descripcion.h"
#include "medidas.h"

// MideConcha of d on a model of its own. Reads d's values only, so it may run
// on many threads at once. Preconditions as PreparaConcha's. Throws
// ErrorEntrada "error: ..." (ErrorCapacidad for too many rings).
Medidas MideDescripcion(const Descripcion& d, const OpcionesMedida& o);

// The same on m, which a caller measuring many shells keeps from one to the
// next (a model is megabytes). Leaves m prepared with d.
Medidas MideDescripcion(const Descripcion& d, const OpcionesMedida& o, Modelo& m);
