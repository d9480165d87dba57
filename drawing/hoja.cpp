// ---------------------------------------------------------------------------
// ValoresEje, TextoValor and DisponHoja: the numbers and boxes of a sheet.
// ---------------------------------------------------------------------------
#include "hoja.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>

// Works out a sheet of cells as plain data. ValoresEje spaces the values along an axis and
// TextoValor turns a value into label text; DisponHoja takes finished label strings and places
// cells and labels in pixels. The three share no state, so the caller links them.
std::vector<double> ValoresEje(double desde, double hasta, int n, bool logaritmico) {
    assert(n >= 1 && (!logaritmico || (desde > 0 && hasta > 0)));
    std::vector<double> v(std::size_t(n), desde);
    for (int k = 1; k < n; ++k) {
        // With n == 1 the loop never runs, so n - 1 is never a zero divisor. From 1 to 1000 with n
        // = 5, k = 1 gives t = 0.25: 5.623 logarithmic, 250.75 linear.
        const double t = double(k) / double(n - 1);
        v[std::size_t(k)] =
            logaritmico ? desde * std::pow(hasta / desde, t) : desde + (hasta - desde) * t;
    }
    // No rounding error at the ends: the values the user typed.
    if (n > 1) v.back() = hasta;
    return v;
}

std::string TextoValor(double v) {
    char texto[32];
    // From 1000 on, four significant digits could lose units or switch to an exponent, so 12345.6
    // is written whole, as 12346.
    const auto r =
        std::fabs(v) >= 1000
            ? std::to_chars(texto, texto + sizeof texto, std::round(v), std::chars_format::fixed, 0)
            : std::to_chars(texto, texto + sizeof texto, v, std::chars_format::general, 4);
    std::string s(texto, r.ptr);
    // Negative zero would otherwise keep its sign in the label.
    return s == "-0" ? "0" : s;
}

bool SeCortan(const Caja& a, const Caja& b) {
    // Strict comparisons: boxes that only share an edge, such as neighbouring cells, do not count
    // as overlapping.
    return a.x < b.x + b.ancho && b.x < a.x + a.ancho && a.y < b.y + b.alto && b.y < a.y + a.alto;
}

namespace {
// Pixels, whatever the cell's size: the labels keep one size.
constexpr double Margen = 10;
constexpr double AltoTitulo = 22;
constexpr double AltoNombre = 20;
constexpr double AltoValor = 18;
constexpr double AnchoNombre = 20;
constexpr double AnchoValor = 56;
constexpr double Hueco = 4; // between the labels and the cells
} // namespace

DisposicionHoja DisponHoja(const EjeHoja& columnas, const EjeHoja& filas, const std::string& titulo,
                           int celda, double anchoTitulo) {
    const int nx = int(columnas.valores.size()), ny = int(filas.valores.size());
    assert(nx >= 1 && nx <= EjeMaximo && ny >= 1 && ny <= EjeMaximo);
    assert(celda >= CeldaMinima && celda <= CeldaMaxima);
    const double c = celda;
    // The fixed sizes put the first cell at x0 = 90 and y0 = 74, whatever celda is.
    const double x0 = Margen + AnchoNombre + AnchoValor + Hueco;
    const double y0 = Margen + AltoTitulo + AltoNombre + AltoValor + Hueco;

    DisposicionHoja h;
    // Three columns of 200 give 90 + 600 + 10 = 700; a title 800 wide raises that to 10 + 800 + 10
    // = 820. Rounded up because the title's width may be fractional.
    h.ancho = int(std::ceil(std::max(x0 + nx * c, Margen + anchoTitulo) + Margen));
    h.alto = int(y0 + ny * c + Margen);
    // Rows outermost: this order is what makes the index fila * columnas + columna hold.
    for (int f = 0; f < ny; ++f)
        for (int k = 0; k < nx; ++k)
            h.celdas.push_back({x0 + k * c, y0 + f * c, c, c});

    const double arriba = Margen + AltoTitulo;
    h.rotulos.push_back({titulo,
                         {Margen, Margen, h.ancho - 2 * Margen, AltoTitulo},
                         Alineacion::Izquierda,
                         false,
                         LetraTitulo});
    h.rotulos.push_back({columnas.nombre,
                         {x0, arriba, nx * c, AltoNombre},
                         Alineacion::Centro,
                         false,
                         LetraNombre});
    for (int k = 0; k < nx; ++k)
        h.rotulos.push_back({columnas.valores[std::size_t(k)],
                             {x0 + k * c, arriba + AltoNombre, c, AltoValor},
                             Alineacion::Centro,
                             false,
                             LetraValor});
    h.rotulos.push_back(
        {filas.nombre, {Margen, y0, AnchoNombre, ny * c}, Alineacion::Centro, true, LetraNombre});
    // Right-aligned text ends at x = 82, leaving 8 pixels before the cells at 90.
    for (int f = 0; f < ny; ++f)
        h.rotulos.push_back({filas.valores[std::size_t(f)],
                             {Margen + AnchoNombre, y0 + f * c, AnchoValor - Hueco, c},
                             Alineacion::Derecha,
                             false,
                             LetraValor});
    return h;
}
