// ---------------------------------------------------------------------------
// LargoMayor: the shell's greatest length, the largest distance between two
// points of the smooth tube of its model's equations.
// ---------------------------------------------------------------------------
#pragma once

#include "modelo.h"
#include "raup.h"
#include "tubo.h"

// The largest distance between two points of the tube from its first ring's
// section to its last's, in model units, to about 1e-9 of itself: the
// largest width of the tube over all directions. It depends on D, W, T, S,
// Revoluciones and PasoAngular only (the span of psi), never on the
// resolution, the turn or a pose; every side of any box about a mesh of the
// shell, turned any way, is at most this long.
double LargoMayor(const Tubo& t);

// The same for the shell of m in model t; needs what Tubo needs.
double LargoMayor(const Modelo& m, TipoModelo t);
