// ---------------------------------------------------------------------------
// One option of a command line and its values, read into the Orden: the table
// of every option, the commands that take it and what it sets.
// ---------------------------------------------------------------------------
#pragma once

#include "argumentos.h"
#include "lector.h"

#include <string>
#include <vector>

// What the checks at the end need to know of the options seen.
struct Vistas {
    std::string alambre;           // the first option of the wire style only
    std::string sombreado;         // the first option of the shaded style only
    std::vector<std::string> logs; // the NAMEs of --log
    bool ladoPintura = false;      // batch: --render-size
};

// Reads the option arg and its values from l into o. Precondition: o.comando
// is set. Throws ErrorUso for an unknown option, one the command does not
// take, or a bad value.
void LeeOpcion(Orden& o, Lector& l, const std::string& arg, Vistas& vistas);

// batch's --size as o.exporta.Tamano, or as o.lado with --render alone and no
// --render-size; throws ErrorUso for a bad value, for both kinds of output at
// once without --render-size, or for a --size or --render-size that sizes
// nothing.
void ResuelveTamanoLote(Orden& o, const Vistas& vistas);

// "render", "render and sheet", "render, export and sheet": the commands in
// the mask (bit 1 << int(Comando)), in Comando's order.
std::string NombresComandos(unsigned comandos);

inline constexpr unsigned BitDe(Comando c) {
    return 1u << unsigned(c);
}
