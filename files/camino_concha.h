// ---------------------------------------------------------------------------
// A number of a shell description named by its path in the .conch, as a
// sweep's or a sheet's axis names it: "ornament.ribs.count", "C.1.1".
// ---------------------------------------------------------------------------
#pragma once

#include "descripcion.h"
#include "error_archivo.h"

#include <string>
#include <string_view>
#include <vector>

// Keys joined by dots; a list's item by its index from 0: "section.fourier.0.1"
// is a1 of the first harmonic, "C.2.0" the l of C's third break point.

// How the number at a path is held: a single (the shell's values, the
// ornament), a double (a section's points and harmonics, a profile, the
// pattern's constants) or a whole number (the pattern's cells, rows, steps
// and seed).
enum class TipoCamino { Sencillo, Doble, Entero };

struct ValorCamino {
    std::string camino;
    double valor;
};

// Whether nombre starts with a key of a description ("ornament", "E",
// "pattern", ...), and so is read as a path rather than refused.
bool EsCaminoDeConcha(std::string_view nombre);

// The kind of the number at camino in d (with the ornament written even for
// a smooth shell). Throws ErrorArchivo "camino: ..." for a path that names
// nothing in d, names no number, or names the file's version.
TipoCamino TipoDeCamino(const Descripcion& d, const std::string& camino);

// d with each number set at its path (a whole number's value as given, the
// rest as the file would hold them), then read back as a .conch is read:
// a value out of its range, or a profile whose l stops increasing, throws
// LeeConcha's ErrorArchivo naming the path. Precondition: TipoDeCamino
// accepted each path.
Descripcion ConCaminos(const Descripcion& d, const std::vector<ValorCamino>& valores);
