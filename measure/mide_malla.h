// ---------------------------------------------------------------------------
// MideMalla: the measures of a shell that is not the ellipse's smooth tube (a
// generating curve, ornament), from fine meshes of its exact surface.
// ---------------------------------------------------------------------------
#pragma once

#include "medidas.h"
#include "tubo.h"

// Replaces in x (as MideConcha and MideSeccion formed it, in model units) what
// the exact surface gives. With ornament, tube_volume: each ring's ornamented
// curve lies in the half-plane through the axis at its psi, so the tube holds
// the integral over psi of the curve's moment about the axis, its sections'
// sampling doubled and extrapolated until it agrees to o.Precision, then the
// adaptive rule; sets x.deSecciones. Where the whorls cannot meet (no whorl a
// turn back, or a gap wider than the ornament's push), the union's volume,
// wall_volume, area, area_to_volume and centroid, which are then the tube's,
// from meshes of the surface: rings evenly along psi from the first ring to
// the last and points evenly round the section, closed with flat caps, from a
// quarter of the rings and points its ornament asks for, doubling both, each
// doubling extrapolated from the last three at the order their differences
// show (h^2 when they show none) and taken when two extrapolations agree to
// o.Precision, up to 64 times as many; sets x.deMalla. Union measures that do
// not agree, or (with ornament) whose whorls may meet, are left empty.
// Throws ErrorPrecision where the sections never agree.
// Needs the preconditions of MideConcha, and m.Curva or m.Adorno.
void MideMalla(const Modelo& m, const Tubo& t, const OpcionesMedida& o, Medidas& x);
