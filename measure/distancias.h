// ---------------------------------------------------------------------------
// Two sections side by side: the signed distance from a point to an ellipse
// and the area that two discs share.
// ---------------------------------------------------------------------------
#pragma once

// The signed distance from (x, y) to the ellipse (x / a)^2 + (y / b)^2 = 1:
// positive outside, negative inside (minus the distance to the curve).
// Needs a > 0 and b >= 0 (b = 0 is the segment from -a to a, never inside).
double DistanciaAElipse(double x, double y, double a, double b);

// The area common to two discs of radii r1, r2 > 0 whose centres are d >= 0 apart.
double AreaComun(double r1, double r2, double d);
