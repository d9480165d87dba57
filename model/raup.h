// ---------------------------------------------------------------------------
// The two models of a shell: the program's own (GeneraConcha) and Raup's, in
// which D and T are the literature's; their names, ranges and generators.
// ---------------------------------------------------------------------------
#pragma once

#include "modelo.h"

#include <array>
#include <optional>
#include <string>
#include <string_view>

enum class TipoModelo { Propio, Raup, Tubo }; // --model native, raup, tube

// "native", "raup" or "tube"; nothing for any other name.
std::optional<TipoModelo> TipoModeloDeNombre(std::string_view nombre);
const char* NombreDeModelo(TipoModelo t);

// A value's range in one model, inclusive at both ends.
struct RangoValor {
    float Modelo::*campo;
    double minimo, maximo;
    const char* nombre; // as the controls name it: "D", "W", "T", "S"
};

// Raup's ranges for the four shape values. Revolutions, resolution and rings
// per revolution keep their controls' ranges, and so the same ring capacity.
inline constexpr std::array<RangoValor, 4> RangosRaup{{
    {&Modelo::D, 0, 0.99, "D"},
    {&Modelo::W, 1, 1e6, "W"},
    {&Modelo::T, 0, 100, "T"},
    {&Modelo::S, 0.05, 20, "S"},
}};

// The range of campo in model t: RangosRaup for Raup's four shape values,
// the control's range otherwise. Throws std::logic_error for a field without
// a control.
RangoValor RangoDe(TipoModelo t, float Modelo::*campo);

// Whether model t admits v for campo: Raup's four shape values as singles
// within their ranges' singles; the others, and all of the native model's, as
// their controls do (the nearest scroll position within the scroll range).
// NaN never. Throws std::logic_error for a field without a control.
bool AdmiteValor(TipoModelo t, float Modelo::*campo, double v);

// Nothing when model t admits v for campo; else "2000000 is outside W's range
// 1..1000000 in Raup's model" (the value as TextoDeNumero shows it; the last
// three words only for Raup's own ranges).
std::optional<std::string> FueraDeRango(TipoModelo t, float Modelo::*campo, double v);

// The first of D, W, T, S, Revoluciones, Resolucion and the rings per
// revolution (360 / PasoAngular) that model t does not admit, as FueraDeRango
// words it; nothing when all are in range.
std::optional<std::string> ValorFueraDeRango(const Modelo& m, TipoModelo t);

// Raup's generating curve on the grids, in plain double arithmetic with pi:
// ring i at the placement angle psi = (i + 1) PasoAngular degrees has
// r = 0.25 W^((i + 1) / AnillosPorVuelta), c = r (1 + D) / (1 - D), h = T c;
// point j at theta = (j + 1) 360 / Resolucion degrees has rho = c + r cos theta,
// y = h + S r sin theta, placed as GeneraConcha places it (x = rho cos psi,
// z = rho sin psi). Reads and writes what GeneraConcha does, with its ring
// counts, and fails as it does (ErrorAritmetico for a zero Resolucion,
// PasoAngular or Revoluciones, a D of 1 or a non-finite value; ErrorIndice at
// ring 1501 or point 41).
void GeneraConchaRaup(Modelo& m);

// GeneraConcha, GeneraConchaRaup or GeneraConchaTubo, then the grids mirrored to m.Sentido's
// hand (AplicaMano).
void GeneraConchaDe(Modelo& m, TipoModelo t);
