// ---------------------------------------------------------------------------
// GeneraConcha: the model-space mesh of the shell from its parameters.
// ---------------------------------------------------------------------------
#pragma once

#include "modelo.h"

#include <array>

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

// The two quotients of CalculaAnillos, each rounded to single as it stores
// them, for a reader that must not write the model. Throw ErrorAritmetico.
float TotalAnillosDe(float revoluciones, float pasoAngular);
float AnillosPorVueltaDe(float totalAnillos, float revoluciones);

// What a ring's points share: its radius, height, centre distance and the
// cosine and sine of its placement angle phi (negative, as the rings turn
// from +x towards +z).
struct Anillo {
    double r, h, c, cosPhi, sinPhi;
};
using Columna = std::array<double, Malla::Puntos>;

// Stores points 0..n-1 of ring i: rho = cos theta r + c, y = (sin theta r) S + h,
// x = cos phi rho, z = -(sin phi rho), with theta's cosines and sines given.
// Needs n <= 41; throws ErrorIndice beyond ring 1500 and ErrorAritmetico for a
// non-finite value, every earlier point of the ring then stored.
void GeneraAnillo(Modelo& m, int i, int n, const Anillo& a, const Columna& cosTheta,
                  const Columna& sinTheta);
