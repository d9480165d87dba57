// ---------------------------------------------------------------------------
// RefinaSuperficie: the open surface with each grid quad split into smaller
// ones, for a pattern finer than the model's rings and points.
// ---------------------------------------------------------------------------
#pragma once

#include "malla.h"

// Splits each step between rings of the surface malla into partesAnillo rows
// and each step between points into partesPunto, and sets PartesAnillo and
// PartesPunto: ((R) partesAnillo + 1) x ((P - 1) partesPunto + 1) vertices,
// ring-major, for the R + 1 rings of P points malla held. A new vertex lies on
// the quad's own two triangles, where PesosDeRefino puts it (positions in
// double, rounded to float), so the surface keeps its shape; its normal the
// same mean of the corners', made unit (the nearest corner's where that
// mean vanishes). The triangles are the quads' pairs, wound as the
// surface's were; the quad that closes each ring (point P - 1 to point 0) is
// split across rings only. Colores are dropped.
// Preconditions: malla is a surface as ConstruyeMalla built it (PrimerAnillo
// 0, PartesAnillo and PartesPunto 1, every triangle kept), with P >= 2 points a
// ring and at least two rings; 1 <= partesAnillo, partesPunto. Throws
// std::bad_alloc.
void RefinaSuperficie(MallaTriangulos& malla, int partesAnillo, int partesPunto);

// The weights of the corners (i, j), (i, j + 1), (i + 1, j), (i + 1, j + 1)
// of a surface quad at ti of the way to the next ring and tj to the next
// point (both in [0, 1]): on the quad's triangle (i, j + 1) (i, j) (i + 1, j + 1)
// where tj >= ti, else on (i + 1, j + 1) (i, j) (i + 1, j), linear on each.
inline void PesosDeRefino(double ti, double tj, double w[4]) {
    if (tj >= ti)
        w[0] = 1 - tj, w[1] = tj - ti, w[2] = 0, w[3] = ti;
    else
        w[0] = 1 - ti, w[1] = 0, w[2] = ti - tj, w[3] = tj;
}
