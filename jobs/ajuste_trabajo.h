// ---------------------------------------------------------------------------
// The fit job: a scan file or points fitted by Raup's model, and its
// report as a CSV table or one JSON line.
// ---------------------------------------------------------------------------
#pragma once

#include "ajuste.h"

#include <string>

// LeeEjemplar of ruta, then AjustaRaup. Throws ErrorEntrada "FILE: ..." for
// a file that cannot be read or a scan unfit to be fitted.
ResultadoAjuste AjustaArchivo(const std::string& ruta, const OpcionesAjuste& o);

// LeeEjemplar of ruta. Throws ErrorEntrada "FILE: ...".
Ejemplar LeeEjemplarEntrada(const std::string& ruta);

// The same on given points. Throws ErrorEntrada "NAME: ...".
ResultadoAjuste AjustaPuntos(const Ejemplar& e, const std::string& nombre, const OpcionesAjuste& o);

// The report: one row a value (name, value, standard error, unit), then the
// distances, the explained share, iterations and seconds; or all as one JSON
// object on one line.
std::string TextoDeAjuste(const ResultadoAjuste& r, bool json);

// A row of a fit's report: a value and its standard error, in unidad (empty
// for none); one the view cannot fix is given as no value. NumeroDeInforme:
// a report's number, 6 significant digits, empty for NaN.
struct FilaInforme {
    std::string nombre;
    double valor, error;
    const char* unidad;
    bool fijado = true;
};
std::string NumeroDeInforme(double v);

// The scan as an ASCII PLY, each point coloured by its distance to the
// fit: blue on the surface, through green at the tolerance, to red at twice
// it and beyond. Precondition: r is e's fit.
std::string TextoDeResiduos(const Ejemplar& e, const ResultadoAjuste& r);
