// ---------------------------------------------------------------------------
// A sheet's marks: specimens read from a table (a fit's, or any with a name
// and the two axes' values) and drawn on the grid as labelled points.
// ---------------------------------------------------------------------------
#pragma once

#include "hoja.h"

#include <QColor>

#include <string>
#include <vector>

class QPainter;

struct MarcaHoja {
    std::string nombre;
    double x, y; // the across and down axes' values
};

// The rows of the CSV table at ruta: its header names a "name" column (or
// else "specimen") and a column for each axis, by the axis' own name ("W",
// "revolutions"); other columns are ignored. Throws ErrorEntrada "FILE: ..."
// for a file that cannot be read, a missing column, or "FILE: line N: ..."
// for a value that is not a finite number (a value the fit could not fix
// is empty, and so refused).
std::vector<MarcaHoja> LeeMarcas(const std::string& ruta, const std::string& columnas,
                                 const std::string& filas);

// Where value v falls along an axis of these values (evenly spaced, or
// geometrically when logaritmico), as a share of the way from the first
// cell's centre (0) to the last's (1); for one value, 0 at it. Beyond the
// grid a value gives its side: -INFINITY or INFINITY (below a geometric
// axis, any v <= 0 too).
double LugarEnEje(const std::vector<double>& valores, bool logaritmico, double v);

// The point of a mark on the sheet: between the first and last cells'
// centres by LugarEnEje, held at the grid's edge when it falls beyond it;
// fuera says which way it was held (-1, 0, 1 across and down).
struct PuntoMarca {
    double x, y;
    int fueraX, fueraY;
};
PuntoMarca PuntoDeMarca(const DisposicionHoja& hoja, int columnas, int filas, double lugarX,
                        double lugarY);

// The colour of a mark's point, which reads on black and on white.
inline const QColor ColorMarca(224, 33, 138);

// Each mark as a disc of ColorMarca (with an arrowhead pointing out where it
// is held at the edge) and its name beside it, in `rotulos` at the labels'
// face. Precondition: a QGuiApplication exists. Throws ErrorDibujo as
// LetraRotulos.
void PintaMarcas(QPainter& pintor, const std::vector<PuntoMarca>& puntos,
                 const std::vector<MarcaHoja>& marcas, QColor rotulos);
