// ---------------------------------------------------------------------------
// How many rings and points the mesh loops visit, counted once before a loop
// so that the grids are checked per ring instead of per point.
// ---------------------------------------------------------------------------
#pragma once

#include "modelo.h"

#include <cmath>

// The rings of `for (i = 0; i <= TotalAnillos; ++i)`: none for a negative or
// NaN count, floor + 1 otherwise, and at most one more than the grid holds
// (the loop fails at that ring).
inline int AnillosVisitados(float totalAnillos) {
    if (!(totalAnillos >= 0)) return 0;
    if (totalAnillos >= Malla::Anillos) return Malla::Anillos + 1;
    return int(std::floor(totalAnillos)) + 1;
}

// The points of `j = 0; do ... ++j; while (j <= Resolucion)`: always point 0,
// floor + 1 from 1 on, and at most one more than a ring holds.
inline int PuntosVisitados(float resolucion) {
    if (!(resolucion >= 1)) return 1;
    if (resolucion >= Malla::Puntos) return Malla::Puntos + 1;
    return int(std::floor(resolucion)) + 1;
}
