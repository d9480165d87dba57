// ---------------------------------------------------------------------------
// The parameter file: seven lines, D, W, T, S, Revoluciones, Resolucion,
// PasoAngular, each a plain decimal number ending in CR LF.
// ---------------------------------------------------------------------------
#pragma once

#include "error_archivo.h"
#include "modelo.h"
#include "raup.h"

#include <array>
#include <cstddef>
#include <iosfwd>
#include <string>

struct Parametros {
    float D, W, T, S, Revoluciones, Resolucion, PasoAngular;
};

// Each line of the file: the field it fills and the model's field it is.
struct CampoArchivo {
    float Parametros::*parametro;
    float Modelo::*modelo;
};

// In the order of the file's lines.
inline constexpr std::array<CampoArchivo, 7> CamposArchivo{{
    {&Parametros::D, &Modelo::D},
    {&Parametros::W, &Modelo::W},
    {&Parametros::T, &Modelo::T},
    {&Parametros::S, &Modelo::S},
    {&Parametros::Revoluciones, &Modelo::Revoluciones},
    {&Parametros::Resolucion, &Modelo::Resolucion},
    {&Parametros::PasoAngular, &Modelo::PasoAngular},
}};

Parametros ParametrosDe(const Modelo& m);

// A value given for line k + 1 (k < 7) of p, as a value option gives it: the
// nearest single (too large for one, an infinity that CompruebaParametros
// refuses). For line 7 valor is the rings per revolution, stored the way the
// Rings/Rev. controls store it, roundings included: the count is kept as a
// single first, then 360 / it; 29 gives 12.413793563842773.
void PonValorLinea(Parametros& p, std::size_t k, double valor);
// Sets the seven fields only; the ring counts follow at the next regeneration.
void PonParametros(Modelo& m, const Parametros& p);

// Seven lines of shortest round-trip decimals with "." whatever the locale,
// never an exponent (0.001, 1, 0, 1, 1, 15, 20 for the start-up model).
// Throws ErrorArchivo naming the line of a value that is not finite, or when
// the stream fails.
void EscribeParametros(std::ostream& out, const Parametros& p);

// Reads the first seven lines; later lines are ignored. Each line is one
// number with blanks around it allowed; CR LF or LF ends a line. Each number
// becomes the nearest single (one too small for a single, a zero of its sign).
// Throws ErrorArchivo naming the line when a line is missing, empty, holds no
// number, text after it, a value beyond the single range, or is over 4096
// characters; with linea 0 when the stream fails.
Parametros LeeParametros(std::istream& in);

// Throws ErrorArchivo naming the line of the first value that its control
// could not show (its scroll position outside the scroll bar's range; for
// line 7, the rings per revolution it yields, with Revoluciones as read and as
// its scroll bar's whole number; an angle step of 0 fails). A NaN fails its
// line. Capacity is not checked here: the regeneration's guard reports it.
void CompruebaParametros(const Parametros& p);

// The same for model t: the native model as above; Raup's D, W, T and S
// within RangosRaup instead of their controls' ranges, the other lines as
// above. ErrorArchivo names the first bad line.
void CompruebaParametros(const Parametros& p, TipoModelo t);

// Opens, reads and checks a file: all or nothing, as it changes no model.
// Throws ErrorArchivo: the LeeParametros and CompruebaParametros cases, or
// with linea 0 a file that cannot be opened or read, or a folder.
Parametros CargaParametros(const std::string& ruta);

// Writes through a temporary file in the same folder that replaces ruta only
// when complete (see EscribeSeguro). Throws ErrorArchivo, also for a value
// that is not finite; an earlier file at ruta is then intact.
void GuardaParametros(const std::string& ruta, const Parametros& p);
