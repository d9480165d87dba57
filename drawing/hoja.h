// ---------------------------------------------------------------------------
// A morphospace sheet: a grid of shells over two parameters. The values of an
// axis and the layout of the sheet, as plain numbers and boxes, no painting.
// ---------------------------------------------------------------------------
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

inline constexpr int EjeMaximo = 12;                      // cells on one axis
inline constexpr int CeldaMinima = 48, CeldaMaxima = 400; // pixels of a cell's side
inline constexpr int CeldaInicial = 200;

// n values from desde to hasta, both included: evenly spaced, or in a
// geometric progression when logaritmico. The two ends are exact; n == 1
// gives desde alone. Preconditions: 1 <= n; for logaritmico, desde > 0 and
// hasta > 0 (the caller refuses anything else).
std::vector<double> ValoresEje(double desde, double hasta, int n, bool logaritmico);

// An axis value as its label shows it: four significant digits, whole numbers
// from 1000 on, "." whatever the locale: 1, 5.623, 31.62, 177.8, 1000, 0.001.
std::string TextoValor(double v);

// A box in pixels, origin top-left.
struct Caja {
    double x = 0, y = 0, ancho = 0, alto = 0;
};

bool SeCortan(const Caja& a, const Caja& b); // the insides overlap

enum class Alineacion { Izquierda, Centro, Derecha };

// A line of text to draw inside its box, centred vertically (along the box's
// long side when vertical, read from the bottom up).
struct Rotulo {
    std::string texto;
    Caja caja;
    Alineacion alineacion = Alineacion::Centro;
    bool vertical = false;
    double letra = 12; // pixel size of the font
};

inline constexpr double LetraTitulo = 13, LetraNombre = 13, LetraValor = 12;

struct EjeHoja {
    std::string nombre;               // "W (log)"
    std::vector<std::string> valores; // one label per cell, in order
};

struct DisposicionHoja {
    int ancho = 0, alto = 0;
    // Row after row, each from left to right: cell (fila, columna) is
    // celdas[fila * columnas + columna]. Square, celda pixels a side.
    std::vector<Caja> celdas;
    std::vector<Rotulo> rotulos; // the title, the axis names, a label per value
    // The labels' colour, 0xRRGGBB; empty for one that reads on the background.
    std::optional<std::uint32_t> colorRotulos;
};

// The sheet for `columnas` across and `filas` down: the title line at the
// top, the across name and its value labels above the cells, the down name
// (vertical) and its value labels to their left. No label box meets a cell.
// anchoTitulo is the title's width in pixels as it will be drawn (at
// LetraTitulo): the sheet grows wider than its cells when the title needs it,
// so that the title is always one whole line. Preconditions: 1..EjeMaximo
// values on each axis; CeldaMinima <= celda <= CeldaMaxima.
DisposicionHoja DisponHoja(const EjeHoja& columnas, const EjeHoja& filas, const std::string& titulo,
                           int celda, double anchoTitulo = 0);
