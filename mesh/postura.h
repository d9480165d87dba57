// ---------------------------------------------------------------------------
// GiroTumbado: the turn that rests a shell on the face of its convex hull on
// which it needs the least support, stands, and has a base to print on.
// ---------------------------------------------------------------------------
#pragma once

#include "geometria.h"

#include <array>
#include <cstdint>
#include <vector>

// A turn as a row-major 3 x 3 matrix.
using Giro = std::array<double, 9>;
inline constexpr Giro GiroNulo{1, 0, 0, 0, 1, 0, 0, 0, 1};
inline P3 Aplica(const Giro& g, P3 p) {
    return {g[0] * p.x + g[1] * p.y + g[2] * p.z, g[3] * p.x + g[4] * p.y + g[5] * p.z,
            g[6] * p.x + g[7] * p.y + g[8] * p.z};
}

// What a flat pose asks of the face it rests on, in the output's units: the
// mesh turned, then scaled by escala (0: so that the turned mesh's box has
// tamano as its largest extent) and put on the ground along axis arriba.
struct Exigencias {
    int arriba = 2;    // 0, 1 or 2
    double escala = 1; // > 0, or 0 with tamano > 0
    double tamano = 0;
    double margen = 2; // the centre of mass at least this far inside the footprint
    bool base = false; // pressed onto a flat base (base.h) of these:
    double alto = 0, huella = 0, arista = 0; // AlturaDeBase's base, huella and arista
};

// The stable faces of the convex hull of q (coplanar facets count as one;
// stable: the centre of volume g projects inside it) are each tried as the
// bed, on the closed mesh (q, ind) turned, scaled and, with x.base, pressed
// onto its base as the export would. The face chosen is the first of:
// - those whose base can be pressed and whose centre of mass lies x.margen
//   or more inside the footprint (the hull of the vertices on the ground),
//   the one with the least area facing down more than 45 degrees
//   (InformaImpresion's voladizo), ties (within a millionth of the surface)
//   to the larger margin (within a millionth), then the larger face (within
//   a billionth);
// - else those whose base can be pressed, the one with the largest margin;
// - else the one with the largest margin;
// any tie left goes to the face whose outward normal is first by (x, y, z).
// The turn brings its outward normal onto -axis arriba, so the face becomes
// the bed. Needs q to span a volume, g inside its hull and ind to index q;
// throws ErrorMalla when the hull cannot be formed (points on a plane or a
// line) or no face is stable.
Giro GiroTumbado(const std::vector<P3>& q, const std::vector<std::uint32_t>& ind, P3 g,
                 const Exigencias& x);

// The points of q that can be vertices of its convex hull, in their order:
// those strictly inside the hull of q's extreme points along fixed directions
// (by a margin, so a point on or near its surface stays) are left out, so the
// hull of what is kept is the hull of q (Akl-Toussaint). q as it is when it is
// small or its extreme points span no volume.
std::vector<P3> CribaInteriores(const std::vector<P3>& q);

// The turn that brings unit vector n onto unit vector d, by the shortest way
// (half a turn about an axis across n when they are opposite).
Giro GiroEntre(P3 n, P3 d);
