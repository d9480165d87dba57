// ---------------------------------------------------------------------------
// The boundary of a union of discs as arcs, and the integrals over the union
// that Green's theorem turns into closed forms on those arcs.
// ---------------------------------------------------------------------------
#pragma once

#include <vector>

// A disc in a half-plane: centre (c, y), radius r > 0. The angle t on it runs
// from the +c direction towards +y.
struct Disco {
    double c, y, r;
};

// An arc t0 < t1 of disco `disco` (an index) that lies on the union's boundary.
struct Arco {
    int disco;
    double t0, t1;
};

// Writes into arcos (cleared first; the caller owns it) the parts of each
// disc's circle that no other disc covers: the boundary of the union, holes
// included, each arc counter-clockwise. Of two equal discs only the first
// counts. Needs n >= 0 and every r > 0. Takes O(n^2 log n).
void ArcosDeUnion(const Disco* discos, int n, std::vector<Arco>& arcos);

// Over the region bounded by arcs like these (counter-clockwise), with the
// coordinates (c, y) written (p, q): the integrals of p, p^2 and p q, each
// taken as an integral along the arc.
struct Momentos {
    double p, p2, pq;
};
Momentos MomentosDeArco(const Disco& d, double t0, double t1);
