// ---------------------------------------------------------------------------
// The simple measures of a pigment pattern, read off its concentrations as
// the flat pattern shows them: the edge across, the rings down.
// ---------------------------------------------------------------------------
#pragma once

#include "pigmento.h"

#include <string>

// NaN where a measure has no meaning (a homogeneous edge has no wavelength).
struct MedidasPatron {
    // The activator's dominant period along the edge, in cells of the edge.
    double longitudOnda;
    // The stripes' angle from the growth lines (the rings), in degrees, on
    // the flat pattern with a cell across as long as a ring down: 0 for
    // stripes along the growth lines, 90 across them, in [0, 180), below 90
    // where a stripe moves towards the edge's last cell as the shell grows.
    double angulo;
    // The share of the cells of every ring whose activator is above half of
    // escala, halfway between ground and pigment.
    double pigmentada;
};

// The measures of c with pigment full at activator level escala. The period
// is the peak of the activator's power along the edge, summed over the
// rings, refined between whole counts of waves; the angle is that of the
// stripes across the activator's mean gradient. Where the rings' means vary
// more than the edge within a ring, the bands lie along the growth lines and
// have no period. Preconditions: c holds at least one ring and two cells;
// escala > 0.
MedidasPatron MidePatron(const Concentraciones& c, double escala);

// "pattern_wavelength,pattern_angle,pattern_pigmented", and one row of
// them, each empty where it has no meaning; neither with a line end.
std::string CabeceraCsvPatron();
std::string FilaCsvPatron(const MedidasPatron& m);
