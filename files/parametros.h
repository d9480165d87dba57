// ---------------------------------------------------------------------------
// The parameter file: seven lines, D, W, T, S, Revoluciones, Resolucion,
// PasoAngular, each a plain decimal number ending in CR LF.
// ---------------------------------------------------------------------------
#pragma once

#include "error_archivo.h"
#include "modelo.h"

#include <iosfwd>
#include <string>

struct Parametros {
    float D, W, T, S, Revoluciones, Resolucion, PasoAngular;
};

Parametros ParametrosDe(const Modelo& m);
// Sets the seven fields only; the ring counts follow at the next regeneration.
void PonParametros(Modelo& m, const Parametros& p);

// Seven lines of shortest round-trip decimals with "." whatever the locale.
void EscribeParametros(std::ostream& out, const Parametros& p);

// Reads the first seven lines; later lines are ignored. Each line is one
// number with blanks around it allowed. Throws ErrorArchivo naming the line
// when a line is missing, holds no number or a value that is not finite.
Parametros LeeParametros(std::istream& in);

// Throws ErrorArchivo naming the line of the first value that its control
// could not show (its scroll position outside the scroll bar's range; for
// line 7, the rings per revolution it yields). Capacity is not checked here.
void CompruebaParametros(const Parametros& p);

// Opens, reads and checks a file: all or nothing. Throws ErrorArchivo.
Parametros CargaParametros(const std::string& ruta);

// Writes through a temporary file in the same folder that replaces ruta only
// when complete. Throws ErrorArchivo; an earlier file at ruta is then intact.
void GuardaParametros(const std::string& ruta, const Parametros& p);
