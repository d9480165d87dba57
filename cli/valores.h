// ---------------------------------------------------------------------------
// The value options (-D ... --rings): the field each sets, the control whose
// range the usage gives, and their names as a sheet axis takes them.
// ---------------------------------------------------------------------------
#pragma once

#include "argumentos.h"
#include "modelo.h"

#include <string>
#include <string_view>

struct OpcionValor {
    const char* nombre;
    const char* valor; // as the usage text names it
    Campo campo;
    float Modelo::*control; // the control whose range the usage text gives
    const char* texto;
    const char* nota = "";
};

// In the order of the parameter file's lines, which is Campo's order.
inline constexpr OpcionValor OpcionesValor[] = {
    {"-D", "VALUE", Campo::D, &Modelo::D, "gap growth"},
    {"-W", "VALUE", Campo::W, &Modelo::W, "whorl expansion rate"},
    {"-T", "VALUE", Campo::T, &Modelo::T, "translation along the axis"},
    {"-S", "VALUE", Campo::S, &Modelo::S, "shape of the generating curve"},
    {"--revolutions", "N", Campo::Revoluciones, &Modelo::Revoluciones, "number of whorls"},
    {"--resolution", "N", Campo::Resolucion, &Modelo::Resolucion, "segments around a ring"},
    {"--rings", "N", Campo::Anillos, &Modelo::AnillosPorVuelta, "rings per revolution",
     " (angle step 360 / N)"},
};

// The value option of that name ("-D", "--rings"), or null.
const OpcionValor* OpcionValorDe(std::string_view nombre);

// A name without its leading dashes: a sheet axis NAME is a value option's
// name so written.
std::string_view SinGuiones(std::string_view n);

// "D W T S revolutions resolution rings": every sheet axis NAME.
std::string NombresEje();

// The field of a sheet axis NAME; throws ErrorUso naming opcion and the
// names allowed.
Campo CampoDeNombre(const std::string& opcion, const std::string& nombre);

// An axis NAME: one of the value options' names, or else a path of the
// description ("ornament.ribs.count"), which the shell's file resolves.
// Throws ErrorUso as CampoDeNombre for a name that is neither.
void PonNombreDeEje(const std::string& opcion, const std::string& nombre, EjeOrden& e);

// Whether two axes step the same number.
bool MismoEje(const EjeOrden& a, const EjeOrden& b);

// Whether the axis NAME is e's (a value option's name or the path as typed).
bool EsDeEje(const EjeOrden& e, const std::string& nombre);
