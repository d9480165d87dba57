// ---------------------------------------------------------------------------
// MideMalla: the measures of a shell that is not the ellipse's smooth tube (a
// generating curve, ornament), from fine meshes of its exact surface.
// ---------------------------------------------------------------------------
#pragma once

#include "medidas.h"
#include "tubo.h"

// Replaces in x (as MideConcha and MideSeccion formed it, in model units) what
// the mesh gives: with ornament tube_volume, and, where the whorls cannot
// meet (no whorl a turn back, or a gap wider than the ornament's push), the
// union's volume, wall_volume, area, area_to_volume and centroid, which are
// then the tube's. The surface is sampled at rings evenly along psi from the
// first ring to the last and points evenly round the section, closed with
// flat caps, from a quarter of the rings and points its ornament asks for,
// doubling both, each doubling extrapolated from the last three at the order
// their differences show (h^2 when they show none) and taken when two
// extrapolations agree to o.Precision; up to 16 times as many.
// With ornament a volume that never agrees throws ErrorPrecision; union
// measures that never agree are left empty (with ornament they are whenever
// the whorls may meet: the discs' union knows nothing of it). Sets x.deMalla
// where a measure came from the mesh.
// Needs the preconditions of MideConcha, and m.Curva or m.Adorno.
void MideMalla(const Modelo& m, const Tubo& t, const OpcionesMedida& o, Medidas& x);
