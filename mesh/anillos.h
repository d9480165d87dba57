// ---------------------------------------------------------------------------
// Which rings a solid or a wall keeps: those that stay apart in float, or,
// for a print, those as large as the finest detail and far enough apart.
// ---------------------------------------------------------------------------
#pragma once

#include "colocacion.h"

#include <cstddef>
#include <vector>

struct Anillos {
    std::vector<int> lista;       // the kept rings, rising
    std::size_t dentro = 1;       // Pared: the inner tube runs over lista[dentro..]
    std::vector<double> fraccion; // Pared: how far each kept ring is drawn in for the inner one
    bool operator==(const Anillos&) const = default;
};

// Point p of a ring about its centre c, drawn in by the wall's fraction g.
P3 Interior(P3 p, P3 c, double g);

// Rings 0..R of Q points each (Q >= 3, ring i within the grids); grosor is the
// wall's fraction, 0 for a solid. Throws ErrorMalla when fewer than two rings
// are left, or, for a wall, none with room for the inner tube.
// The float rule: the longest run of rings whose neighbouring points, placed
// by col, are at least 2^-18 of their largest coordinate apart (and their
// inner ring's, and the two rings from each other); the inner tube from the
// second ring on.
Anillos AnillosDistintos(const Modelo& m, const Colocacion& col, int R, int Q, double grosor);
// The print rule, in the units of col.k: see ConstruyeMalla (F = detalle).
Anillos AnillosDeImpresion(const Modelo& m, const Colocacion& col, int R, int Q, double grosor,
                           double detalle);
