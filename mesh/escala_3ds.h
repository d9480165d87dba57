// ---------------------------------------------------------------------------
// EscalaTresDs: the scale of the 3D Studio numbers, from the turned mesh.
// ---------------------------------------------------------------------------
#pragma once

#include "modelo.h"

// The largest extent of the turned mesh becomes just under this many units.
inline constexpr double LadoExporta = 50;

// s = 50 / (E + 0.01), E the largest extent of the view grids' bounding box,
// which CalculaLimites recomputes (so GiraConcha must have run); stored as a
// single. Throws ErrorAritmetico for a non-finite extent or scale.
float EscalaTresDs(Modelo& m);
