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

// What sets a surface mesh's vertex colours from d's pattern: vertex v of
// the ring-major surface of m's rings shows ring PrimerAnillo + v / (points a
// ring) at the pattern's row of the same share of the rings, and point j at
// the cell of share j / Resolucion of the edge. The pattern is computed now.
// Preconditions: PreparaConcha(d, ..., m) ran, d.patron. Throws ErrorEntrada
// for a mesh other than the surface, which keeps no ring of each vertex.
std::function<void(MallaTriangulos&)> ColoreaConPatron(const Descripcion& d, const Modelo& m,
                                                       TipoMalla tipo);

// c drawn ancho x alto pixels through the pigment colours of p, each pixel
// the nearest cell and ring; 8-bit RGB PNG, deflated on up to hilos threads
// (0: every core), the same bytes for any count. Preconditions: 1 <= ancho,
// alto <= LadoRasterMaximo, c holds at least one ring. Throws ErrorDibujo.
std::string PintaPatronPlano(const Concentraciones& c, const Patron& p, int ancho, int alto,
                             int hilos = 0);
