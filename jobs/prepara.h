// ---------------------------------------------------------------------------
// PreparaConcha: a shell description and its orientation put into a Modelo,
// with the guards every regeneration needs.
// ---------------------------------------------------------------------------
#pragma once

#include "descripcion.h"
#include "modelo.h"

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <vector>

// The orientation of a picture: GiroX, GiroY, GiroZ in degrees.
using Giro = std::array<float, 3>;

// Nothing when grados, as the single the field holds, is within the range of
// angle eje (0 X, 1 Y, 2 Z); else "400 is outside the orientation range 0..360".
std::optional<std::string> FueraDeGiro(std::size_t eje, double grados);

// The start-up values, then d's and giro's into m, then the ring counts and
// the 1500-ring limit. Generates nothing. Preconditions: d passed
// CompruebaDescripcion; FueraDeGiro says nothing of each angle. Throws
// ErrorEntrada "error: ..." (ErrorCapacidad for the limit).
void PreparaConcha(const Descripcion& d, const Giro& giro, Modelo& m);

// base with each of valores set by PonCampo, or by its path (ConCaminos),
// checked as a file's values are (CompruebaDescripcion) and prepared in m
// with giro: one cell of a sheet or a sweep. Throws ErrorEntrada
// "NOMBRE: ..." for either's failure.
struct ValorCampo {
    Campo campo;
    double valor;
    std::string camino = {}; // a path of the description, in place of campo
};
Descripcion PreparaCelda(const Descripcion& base, const std::vector<ValorCampo>& valores,
                         const Giro& giro, const std::string& nombre, Modelo& m);

// A description after one value of it is set as a value option sets it: the
// nearest single; for Campo::Anillos the angle step 360 / (the count as a
// single), as the Rings/Rev. controls store it.
void PonCampo(Descripcion& d, Campo c, double valor);
