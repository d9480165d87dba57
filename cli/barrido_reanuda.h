// ---------------------------------------------------------------------------
// Resuming a sweep: the record of what shapes its rows, kept as the first
// line of OUT.part, and the rows a part file already holds.
// ---------------------------------------------------------------------------
#pragma once

#include "argumentos.h"
#include "barrido_rejilla.h"

#include <cstddef>
#include <string>
#include <string_view>

// The first line of OUT.part, with its LF: every value (the parameter file's
// too) and option that shapes the rows, as a command line would set them:
// "# conchwright-cli sweep: -D 0.3; -W (varied); ...; --header always".
// Throws ErrorEntrada as ParametrosDeOrden does.
std::string RegistroDeBarrido(const Orden& o);

struct FilasGuardadas {
    std::size_t filas = 0; // rows of the shard already measured, from r.desde
    std::size_t largo = 0; // bytes of the record, the header and those rows; 0: none kept
};

// With --resume: what datos (the part file at ruta) holds of this sweep, whose
// record is `registro` and header `cabecera` (empty for --header never). A
// row cut short is dropped, to be measured again; so are a record and header
// cut short. Throws ErrorEntrada "RUTA: ..." naming the options that differ
// from those the file was made with, or the first line that is not this
// sweep's.
FilasGuardadas FilasHechas(std::string_view datos, const std::string& registro,
                           const std::string& cabecera, const Rejilla& r, const std::string& ruta);
