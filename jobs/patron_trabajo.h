// ---------------------------------------------------------------------------
// The flat pattern, as the literature draws it: the edge across, time (the
// rings laid down) down, as a PNG.
// ---------------------------------------------------------------------------
#pragma once

#include "descripcion.h"

#include <string>

// The rings d's pattern lays down: its rows per revolution times the shell's
// revolutions, at least one. Precondition: d passed CompruebaDescripcion.
int AnillosDePatron(const Descripcion& d);

// The concentrations of d's pattern over AnillosDePatron(d) rings.
// Preconditions: d.patron, FallaDePatron(*d.patron) empty. Throws
// ErrorAritmetico when the concentrations grow beyond a number, std::bad_alloc.
Concentraciones PatronDeConcha(const Descripcion& d);

// c drawn ancho x alto pixels through the pigment colours of p, each pixel
// the nearest cell and ring; 8-bit RGB PNG, deflated on up to hilos threads
// (0: every core), the same bytes for any count. Preconditions: 1 <= ancho,
// alto <= LadoRasterMaximo, c holds at least one ring. Throws ErrorDibujo.
std::string PintaPatronPlano(const Concentraciones& c, const Patron& p, int ancho, int alto,
                             int hilos = 0);
