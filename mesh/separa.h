// ---------------------------------------------------------------------------
// Separa: vertices that rounding or touching whorls brought together, moved
// apart along their normals.
// ---------------------------------------------------------------------------
#pragma once

#include "malla.h"

// Each vertex in turn, while an earlier one shares its float position (or,
// with distancia > 0, lies closer than distancia), is moved along the largest
// component of its normal: a float step, or distancia, at a time.
// Needs Normales filled as Posiciones; distancia >= 0, and with distancia > 0
// every |coordinate| / distancia below 2^52 (a print of at most 10 m).
void Separa(MallaTriangulos& malla, double distancia);
