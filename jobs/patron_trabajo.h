// ---------------------------------------------------------------------------
// The flat pattern, as the literature draws it: the edge across, time (the
// rings laid down) down, as a PNG.
// ---------------------------------------------------------------------------
#pragma once

#include "descripcion.h"
#include "malla.h"
#include "mide_patron.h"

#include <functional>

#include <string>

// The rings d's pattern lays down: its rows per revolution times the shell's
// revolutions, at least one. Precondition: d passed CompruebaDescripcion.
int AnillosDePatron(const Descripcion& d);

// The concentrations of d's pattern over AnillosDePatron(d) rings.
// Preconditions: d.patron, FallaDePatron(*d.patron) empty. Throws
// ErrorAritmetico when the concentrations grow beyond a number, std::bad_alloc.
Concentraciones PatronDeConcha(const Descripcion& d);

// MidePatron of PatronDeConcha(d), full pigment at the pattern's scale.
// Preconditions as PatronDeConcha's. Throws ErrorEntrada "error: ..." where
// the concentrations grow beyond a number.
MedidasPatron MideDescripcionPatron(const Descripcion& d);

// What colours a surface mesh from d's pattern, at the pattern's own
// resolution: the surface is first refined (RefinaSuperficie) to about one
// vertex a row of the pattern and a cell of the edge (at most 1 Mi vertices),
// then each vertex takes the activator bilinear in (edge, growth time): fine
// column j of the ring-major grid at share j / (PartesPunto Resolucion) of
// the edge, fine row i at row i (rows - 1) / (fine rows - 1) of the pattern.
// The pattern is computed now; Resolucion is m's, as the mesh will be built.
// For a solid or a wall (tipo), the mesh is not refined: its outer rings'
// vertices take the pattern at their own ring and point, the caps and the
// inner tube the ground colour.
// Preconditions: PreparaConcha(d, ..., m) ran, d.patron; the mesh it is given
// is of kind tipo as ConstruyeMalla built it. Throws what PatronDeConcha throws.
std::function<void(MallaTriangulos&)> ColoreaConPatron(const Descripcion& d, const Modelo& m,
                                                       TipoMalla tipo);

// c drawn ancho x alto pixels through the pigment colours of p, each pixel
// the nearest cell and ring; 8-bit RGB PNG, deflated on up to hilos threads
// (0: every core), the same bytes for any count. Preconditions: 1 <= ancho,
// alto <= LadoRasterMaximo, c holds at least one ring. Throws ErrorDibujo.
std::string PintaPatronPlano(const Concentraciones& c, const Patron& p, int ancho, int alto,
                             int hilos = 0);
