// ---------------------------------------------------------------------------
// GiroTumbado: the turn that rests a shell on the face of its convex hull on
// which it stands most stably, as a slicer's "place on face" would.
// ---------------------------------------------------------------------------
#pragma once

#include "geometria.h"

#include <array>
#include <vector>

// A turn as a row-major 3 x 3 matrix.
using Giro = std::array<double, 9>;
inline constexpr Giro GiroNulo{1, 0, 0, 0, 1, 0, 0, 0, 1};
inline P3 Aplica(const Giro& g, P3 p) {
    return {g[0] * p.x + g[1] * p.y + g[2] * p.z, g[3] * p.x + g[4] * p.y + g[5] * p.z,
            g[6] * p.x + g[7] * p.y + g[8] * p.z};
}

// The face is the largest face of the convex hull of q (coplanar facets count
// as one) whose plane has the centre of volume g above the face's own area;
// the turn brings its outward normal onto -axis arriba (0, 1 or 2), so the
// face becomes the bed. Needs q to span a volume and g inside its hull; throws
// ErrorMalla when the hull cannot be formed (points on a plane or a line).
Giro GiroTumbado(const std::vector<P3>& q, P3 g, int arriba);

// The points of q that can be vertices of its convex hull, in their order:
// those strictly inside the hull of q's extreme points along fixed directions
// (by a margin, so a point on or near its surface stays) are left out, so the
// hull of what is kept is the hull of q (Akl-Toussaint). q as it is when it is
// small or its extreme points span no volume.
std::vector<P3> CribaInteriores(const std::vector<P3>& q);

// The turn that brings unit vector n onto unit vector d, by the shortest way
// (half a turn about an axis across n when they are opposite).
Giro GiroEntre(P3 n, P3 d);
