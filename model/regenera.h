// ---------------------------------------------------------------------------
// RegeneraConcha: the shell from its parameters to the fitted view, the
// sequence that every drawing and export runs first.
// ---------------------------------------------------------------------------
#pragma once

#include "modelo.h"
#include "raup.h"

// GeneraConcha, GiraConcha, AjustaVista, each reading what the one before
// wrote. Reads the seven parameters and the three angles; writes the ring
// counts, the six grids over rings 0..floor(TotalAnillos) and points
// 0..floor(Resolucion), the box, Escala, DesplX and DesplY.
// No precondition of its own: a caller that must change nothing on a too
// large mesh checks CabeEnMalla first.
// Throws ErrorAritmetico for a zero Resolucion, PasoAngular or Revoluciones
// or any non-finite result, and ErrorIndice beyond ring 1500 or point 40;
// the grids then hold what was written up to the failure.
void RegeneraConcha(Modelo& m);

// The same with the generator of model t.
void RegeneraConcha(Modelo& m, TipoModelo t);
