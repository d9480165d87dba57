// ---------------------------------------------------------------------------
// The .conch file: a shell description as a small JSON object, versioned
// "conchwright": 1, read strictly; and the choice between it and a .vel.
// ---------------------------------------------------------------------------
#pragma once

#include "descripcion.h"
#include "error_archivo.h"
#include "parametros.h"

#include <string>
#include <string_view>

inline constexpr int VersionConcha = 1;

// The seven values of d, and back (in model t, left-handed, the ellipse).
Parametros ParametrosDe(const Descripcion& d);
Descripcion DescripcionDe(const Parametros& p, TipoModelo t);

// Checks d's values as CompruebaParametros(p, d.modelo) checks a parameter
// file's: ErrorArchivo naming the line of the first bad value ("line 2: ...").
void CompruebaDescripcion(const Descripcion& d);

// The .conch key that holds line linea (1..7) of the parameter file: "D",
// ..., "resolution"; for line 7, "rings" or "angle_step" as pasoComoAnillos.
const char* ClaveDeLinea(int linea, bool pasoComoAnillos = true);

// The whole file: one key a line in a fixed order, every value written, each
// number the shortest text that reads back as the same single (an angle step
// that a whole count of rings gives is written as "rings").
// Throws ErrorArchivo naming the key of a value that is not finite. entero
// writes the ornament of a smooth shell too, its counts and heights as
// the start-up ornament has them.
std::string TextoDeConcha(const Descripcion& d, bool entero = false);

// Reads and checks a file's text. A key left out keeps the start-up value;
// "conchwright" is required. Throws ErrorArchivo with one line that names the
// JSON path at fault: "W: 20000 is outside W's range 1..10000",
// "section.kind: unknown key ...", "D: a number, not a string", a NaN or
// text that is not JSON with its line and column. A key given twice, an
// unknown key, a newer version, "rings" with "angle_step", all refused.
Descripcion LeeConcha(std::string_view texto);

// A pattern's own file: the object a description holds under "pattern",
// read as strictly, its messages naming the key ("diffusion_b: ..."). Throws
// ErrorArchivo; CargaPatron also for a file that cannot be read (linea 0).
Patron LeePatron(std::string_view texto);
Patron CargaPatron(const std::string& ruta);

// Opens, reads and checks a .conch (at most 1 MiB). Throws ErrorArchivo:
// LeeConcha's, or with linea 0 a file that cannot be opened or read.
Descripcion CargaConcha(const std::string& ruta);

// Through the safe-write path. Throws ErrorArchivo.
void GuardaConcha(const std::string& ruta, const Descripcion& d);

// Whether ruta's name ends in .conch (in any case).
bool EsConcha(const std::string& ruta);

// A .conch, or else a .vel (the native model). Throws ErrorArchivo.
Descripcion CargaDescripcion(const std::string& ruta);

// A .conch, or else a .vel, which holds only the seven native values:
// a description with more is refused, naming what the file would lose
// ("a .vel file holds only the native model's seven values: it would lose
// model raup"). Throws ErrorArchivo; nothing is written then.
void GuardaDescripcion(const std::string& ruta, const Descripcion& d);
