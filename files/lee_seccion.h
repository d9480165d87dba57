// ---------------------------------------------------------------------------
// A generating curve from a file: the points of a CSV table, or the first
// closed path of an SVG drawing.
// ---------------------------------------------------------------------------
#pragma once

#include "descripcion.h"
#include "error_archivo.h"

#include <string>
#include <string_view>

// Records of two numbers, u and v (away from the axis, along it); a first
// record that is not two numbers is taken as a header. Throws ErrorArchivo
// "line N: ..." for a record that is not two numbers, a file with no points
// (line 1), or a section that CurvaDePuntos refuses (the line of the point
// at fault).
Seccion SeccionDeCsv(std::string_view texto);

// The first <path> whose outline closes (a subpath ended by Z), with its
// lines, cubic and quadratic Béziers (smooth ones too) and elliptical arcs
// flattened to points; x is taken as u and y, which an SVG counts downwards,
// as -v. Throws ErrorArchivo "line N: ..." for a path it cannot read or a
// section CurvaDePuntos refuses (the path's line), and for a drawing with no
// closed path (line 1).
Seccion SeccionDeSvg(std::string_view texto);

// By the name's ending: .svg, else a CSV table. At most 4 MiB. Throws
// ErrorArchivo: the readers' cases, or with linea 0 a file that cannot be
// opened or read.
Seccion CargaSeccion(const std::string& ruta);
