// ---------------------------------------------------------------------------
// The shell seen along its axis: its support function and its diameter, from
// the outer edge c + r of the last whorl (and the inner edge c - r of a shell
// shorter than a turn).
// ---------------------------------------------------------------------------
#pragma once

#include "tubo.h"

// The largest x cos alfa + z sin alfa over the tube, to about 1e-12 of the
// shell's size. Needs c + r and c - r not to decrease with psi (W >= 1, D >= 0).
double Apoyo(const Tubo& t, double alfa);

// The largest distance between two points of the tube across the axis (the
// two points' y ignored), with the same needs and accuracy.
double Diametro(const Tubo& t);
