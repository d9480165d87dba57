// ---------------------------------------------------------------------------
// A pattern's colours on a mesh: the surface refined to the pattern's own
// resolution, or a closed mesh's outer rings at its own points.
// ---------------------------------------------------------------------------
#pragma once

#include "malla.h"
#include "pigmento.h"

// Refines the surface malla (RefinaSuperficie) to about one vertex a row of c
// and a cell of the edge (at most 1 Mi vertices), then gives each vertex the
// activator bilinear in (edge, growth time) through p's colours: fine column
// j of the ring-major grid at share j / (PartesPunto resolucion) of the edge
// from its outer point (a sealed edge's ends meeting half way round, on the
// inner side), fine row i at row i (rows - 1) / (fine rows - 1) of c.
// Preconditions: malla is a surface as ConstruyeMalla built it from a model
// of Resolucion resolucion; c holds at least one ring. Throws std::bad_alloc.
void ColoreaSuperficie(const Concentraciones& c, const Patron& p, double resolucion,
                       MallaTriangulos& malla);

// A solid or a wall (AnillosExteriores set): its outer rings take the pattern
// at their own ring and point, unrefined, the caps and a wall's inner tube
// p.fondo. Preconditions: malla as ConstruyeMalla built it, Solido or Pared.
void ColoreaCerrada(const Concentraciones& c, const Patron& p, MallaTriangulos& malla);
