// ---------------------------------------------------------------------------
// GeneraConcha: the model-space mesh of the shell from its parameters.
// ---------------------------------------------------------------------------
#pragma once

#include "modelo.h"

// Reads D, W, T, S, Revoluciones, Resolucion, PasoAngular. Writes TotalAnillos
// and AnillosPorVuelta first, then MallaX/Y/Z for rings 0..floor(TotalAnillos)
// and points 0..floor(Resolucion); nothing else.
// Throws ErrorAritmetico for a zero Resolucion, PasoAngular or Revoluciones
// (before any grid element is written) or any other non-finite result, and
// ErrorIndice at ring 1501 or point 41, after every earlier element is written.
void GeneraConcha(Modelo& m);

// The ring counts that follow PasoAngular and Revoluciones:
// TotalAnillos = Revoluciones x 360 / PasoAngular, then AnillosPorVuelta =
// TotalAnillos / Revoluciones, each stored as a single. Throws ErrorAritmetico.
void CalculaAnillos(Modelo& m);
