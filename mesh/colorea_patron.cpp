// ---------------------------------------------------------------------------
// ColoreaSuperficie and ColoreaCerrada: a pattern's colours on a mesh, sampled
// bilinearly in edge and growth time.
// ---------------------------------------------------------------------------
#include "colorea_patron.h"

#include "refina.h"

#include <algorithm>
#include <cmath>

namespace {

// The activator at share u of the section from its outer edge and row
// position t, bilinear (cell i spans i / n to (i + 1) / n of the edge, its
// value at the middle); round a periodic edge. A sealed edge's ends meet
// half way round, on the inner side where the section meets the previous
// whorl, and are held there.
double Muestra(const Concentraciones& c, bool periodico, double u, double t) {
    const int n = c.celdas;
    if (!periodico) u = u + 0.5 - std::floor(u + 0.5);
    const double x = u * n - 0.5;
    const double fx = std::floor(x), ft = std::floor(t);
    const double wx = x - fx, wt = t - ft;
    const auto celda = [&](double i) {
        const long k = long(i);
        return periodico ? int(((k % n) + n) % n) : int(std::clamp<long>(k, 0, n - 1));
    };
    const int c0 = celda(fx), c1 = celda(fx + 1);
    const int f0 = std::clamp(int(ft), 0, c.anillos - 1), f1 = std::min(f0 + 1, c.anillos - 1);
    return (1 - wt) * ((1 - wx) * c.A(f0, c0) + wx * c.A(f0, c1)) +
           wt * ((1 - wx) * c.A(f1, c0) + wx * c.A(f1, c1));
}

// Vertices a refined surface may have: beyond this, the pattern is sampled
// more coarsely rather than the mesh made larger.
constexpr std::size_t VerticesMaximos = std::size_t(1) << 20;

} // namespace

void ColoreaSuperficie(const Concentraciones& c, const Patron& p, double resolucion,
                       MallaTriangulos& malla) {
    const int R = malla.UltimoAnillo - malla.PrimerAnillo;
    if (R >= 1 && malla.Vertices() >= 2 * std::size_t(R + 1)) {
        // One vertex a pattern row and a cell, as the pattern's own grid
        // is laid out, so that bilinear sampling shows it whole.
        const int P = int(malla.Vertices() / std::size_t(R + 1));
        int fa = std::max(1, int(std::ceil(double(c.anillos - 1) / R)));
        int fp = std::max(1, int(std::ceil(double(c.celdas) / (P - 1))));
        while ((std::size_t(R) * std::size_t(fa) + 1) * (std::size_t(P - 1) * std::size_t(fp) + 1) >
                   VerticesMaximos &&
               (fa > 1 || fp > 1))
            (fa >= fp ? fa : fp) -= 1;
        RefinaSuperficie(malla, fa, fp);
    }
    const std::size_t V = malla.Vertices();
    const std::size_t filas = std::size_t(std::max(0, R)) * std::size_t(malla.PartesAnillo) + 1;
    const std::size_t columnas = V / filas;
    // Point j of the model's ring sits at share j / Resolucion of the
    // edge; growth runs from the first ring to the last over every row.
    const double paso = double(malla.PartesPunto) * (resolucion >= 1 ? resolucion : 1);
    const double porFila = filas > 1 ? double(c.anillos - 1) / double(filas - 1) : 0;
    const bool periodico = p.borde == BordePatron::Periodico;
    malla.Colores.resize(3 * V);
    for (std::size_t v = 0; v < V; ++v) {
        const std::size_t i = v / columnas, j = v % columnas;
        const auto color =
            ColorDePigmento(p, Muestra(c, periodico, double(j) / paso, double(i) * porFila));
        std::copy(color.begin(), color.end(), malla.Colores.begin() + std::ptrdiff_t(3 * v));
    }
}

// A solid or a wall: its outer rings take the pattern at their own points
// (the print keeps its rings and welds, so it is not refined), the caps and
// the inner tube the ground.
void ColoreaCerrada(const Concentraciones& c, const Patron& p, MallaTriangulos& malla) {
    const std::size_t Q = std::size_t(malla.PuntosExteriores), V = malla.Vertices();
    const std::size_t fuera = std::min(V, malla.AnillosExteriores.size() * Q);
    const double porAnillo =
        malla.UltimoDelModelo > 0 ? double(c.anillos - 1) / malla.UltimoDelModelo : 0;
    const bool periodico = p.borde == BordePatron::Periodico;
    malla.Colores.resize(3 * V);
    for (std::size_t v = 0; v < V; ++v) {
        const auto color =
            v < fuera ? ColorDePigmento(p, Muestra(c, periodico, double(v % Q) / Q,
                                                   malla.AnillosExteriores[v / Q] * porAnillo))
                      : p.fondo;
        std::copy(color.begin(), color.end(), malla.Colores.begin() + std::ptrdiff_t(3 * v));
    }
}
