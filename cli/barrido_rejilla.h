// ---------------------------------------------------------------------------
// A sweep's grid: the values of its axes, the cells of one shard, and each
// cell's command, name and row.
// ---------------------------------------------------------------------------
#pragma once

#include "argumentos.h"
#include "camino_concha.h"
#include "modelo.h"

#include <cstddef>
#include <string>
#include <vector>

struct Rejilla {
    std::vector<const EjeOrden*> ejes;        // into the Orden it was made from
    std::vector<std::vector<double>> valores; // of each axis
    std::vector<TipoCamino> tipos;            // of each axis: how its values are held
    bool patron = false;                      // the shells have a pattern, measured too
    std::size_t total = 1;
    std::size_t desde = 0, hasta = 0; // the shard's cells
};

// The grid of o's axes and the cells of its shard o.parte of o.partes, as
// equal as whole cells allow, in order. Preconditions: o.ejes is not empty
// and outlives the grid; 1 <= o.parte <= o.partes. Throws ErrorEntrada
// "--vary PATH: ..." for a path that names no number of o's shell, or a
// whole number that a value of its axis is not.
Rejilla RejillaDe(const Orden& o);

// The value of each axis at cell i (the last axis varies fastest).
// Precondition: i < r.total.
std::vector<double> ValoresDeCelda(const Rejilla& r, std::size_t i);

// The shortest text that reads back as the single v rounds to: "0.3".
std::string TextoExacto(double v);

// The shortest text that reads back as the double v.
std::string TextoDoble(double v);

// The grid's header, the axes' names before the measures' (and the
// pattern's, when the shells have one), with its LF.
std::string Cabecera(const Rejilla& r);

// The grid's values of cell i as its row starts: "2,0.5,".
std::string InicioDeFila(const Rejilla& r, std::size_t i);

// Cell i's row, with its LF: the cell's values, then the measures of o with
// the cell's values set last, measured in m. Throws ErrorEntrada named
// "cell W 2, D 0.5: ...".
std::string FilaDeCelda(const Orden& o, const Rejilla& r, std::size_t i, Modelo& m);

// The cells at the grid's corners, then those of the shard, each checked as
// PreparaModelo checks a command line: a value out of range stops every
// shard alike, at once, and a shard reads no other shard's cells. Throws
// ErrorEntrada naming the first bad cell.
void CompruebaCeldas(const Orden& o, const Rejilla& r);
