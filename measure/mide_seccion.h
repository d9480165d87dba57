// ---------------------------------------------------------------------------
// MideSeccion: the measures of a shell whose generating curve is not the
// ellipse, where the curve's own area, moment and extent give them.
// ---------------------------------------------------------------------------
#pragma once

#include "medidas.h"
#include "seccion.h"
#include "tubo.h"

// Replaces in x (as MideConcha formed it for the ellipse, in model units)
// what the curve c changes: tube_volume (the curve's area and moment swept
// along the spiral, to o.Precision), the aperture's area, width and height,
// the height, the umbilicus, and whorl_gap and coiling from the aperture and
// the whorl a turn before as polygons (whorl_gap empty where they overlap).
// the diameter from the outer edge sampled along the last turn (to about
// 1e-6 of it). The measures of the union of the whorls (volume, wall_volume,
// area, area_to_volume, the centroid) and whorl_overlap, which the ellipse's
// discs give, become NaN. Needs the preconditions of MideConcha.
void MideSeccion(const CurvaSeccion& c, const Tubo& t, const OpcionesMedida& o, Medidas& x);
