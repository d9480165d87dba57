// ---------------------------------------------------------------------------
// GrosorMenor: a ray from each face's centre along its inward normal, cast
// through a uniform grid of the faces (Amanatides and Woo's walk), and the
// nearest other face it meets (Moller and Trumbore's test).
// ---------------------------------------------------------------------------
#include "informe.h"

#include "geometria.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

P3 Vertice(const MallaTriangulos& m, std::uint32_t v) {
    const float* p = &m.Posiciones[3 * std::size_t(v)];
    return {p[0], p[1], p[2]};
}

double Eje(P3 p, int e) {
    return e == 0 ? p.x : e == 1 ? p.y : p.z;
}

// The distance along unit d from o to triangle a b c, or infinity.
double Corte(P3 o, P3 d, P3 a, P3 b, P3 c) {
    // Solves o + t d = a + x u + y v by Cramer's rule, det being the determinant that x, y and t
    // share.
    const P3 u = b - a, v = c - a, p = Cruz(d, v);
    const double det = Punto(u, p);
    // The ray runs along the face's plane, or the face has no area: no single crossing to divide
    // for.
    if (std::fabs(det) < 1e-300) return HUGE_VAL;
    const P3 s = o - a;
    const double x = Punto(s, p) / det;
    // x and y are the weights of b and c at the crossing. The limits are inclusive, so a ray
    // through an edge or a corner still hits.
    if (x < 0 || x > 1) return HUGE_VAL;
    const P3 q = Cruz(s, u);
    const double y = Punto(d, q) / det;
    if (y < 0 || x + y > 1) return HUGE_VAL;
    const double t = Punto(v, q) / det;
    // Crossings behind o or at it do not count. The sign of det is not looked at, so a face is met
    // from either side.
    return t > 0 ? t : HUGE_VAL;
}

// Cubic cells of side lado from corner lo, n[e] of them along axis e, numbered with x fastest:
// with n = {4, 3, 2}, cell (1, 2, 1) is (1 * 3 + 2) * 4 + 1 = 21.
struct Rejilla {
    P3 lo;
    double lado = 1;
    int n[3] = {1, 1, 1};
    std::vector<std::uint32_t> inicio,
        caras; // the faces of cell i: caras[inicio[i], inicio[i + 1])
    // x is measured from lo. The clamp keeps a point on the box's far side in the last cell: with
    // lado 1 and 4 cells, x = 4 gives 3, not 4.
    int Celda(double x, int e) const { return std::clamp(int(std::floor(x / lado)), 0, n[e] - 1); }
    std::size_t Indice(const int c[3]) const {
        return (std::size_t(c[2]) * std::size_t(n[1]) + std::size_t(c[1])) * std::size_t(n[0]) +
               std::size_t(c[0]);
    }
};

// The faces binned by the cells their boxes overlap, about two faces a cell.
Rejilla Agrupa(const MallaTriangulos& m) {
    Rejilla r;
    P3 lo{HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi = -1 * lo;
    for (std::size_t v = 0; v < m.Vertices(); ++v) {
        const P3 p = Vertice(m, std::uint32_t(v));
        lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
        hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
    }
    const P3 ancho = hi - lo;
    // The floor of 1e-9 keeps a flat mesh from giving no volume, and so cells of side 0.
    const double volumen =
        std::max(ancho.x, 1e-9) * std::max(ancho.y, 1e-9) * std::max(ancho.z, 1e-9);
    r.lo = lo;
    // A box of 10 by 10 by 10 with 2000 faces gives 1000 / 1000, so cells of side 1.
    r.lado = std::cbrt(volumen / std::max<double>(1, double(m.Triangulos()) / 2));
    // At most about 256 cells along the longest side, which bounds the grid's memory for a long,
    // thin mesh.
    r.lado = std::max(r.lado, std::max({ancho.x, ancho.y, ancho.z}) / 256);
    for (int e = 0; e < 3; ++e)
        r.n[e] = std::max(1, int(std::ceil(Eje(ancho, e) / r.lado)));
    const std::size_t celdas = std::size_t(r.n[0]) * std::size_t(r.n[1]) * std::size_t(r.n[2]);
    // Two passes: count, then fill.
    r.inicio.assign(celdas + 1, 0);
    // The first pass counts cell i in inicio[i + 1], so that the running sum turns counts into
    // starts: 2, 0, 3 become 0, 2, 2, 5. Both passes must visit the same cells, or the second
    // would write outside its ranges.
    for (int pasada = 0; pasada < 2; ++pasada) {
        std::vector<std::uint32_t> lleno;
        if (pasada == 1) {
            for (std::size_t i = 0; i < celdas; ++i)
                r.inicio[i + 1] += r.inicio[i];
            r.caras.resize(r.inicio[celdas]);
            // The next free place of each cell, a copy so that inicio keeps the starts.
            lleno.assign(r.inicio.begin(), r.inicio.end() - 1);
        }
        for (std::size_t t = 0; t < m.Triangulos(); ++t) {
            int a[3], b[3];
            for (int e = 0; e < 3; ++e) {
                double x0 = HUGE_VAL, x1 = -HUGE_VAL;
                for (int k = 0; k < 3; ++k) {
                    const double x = Eje(Vertice(m, m.Indices[3 * t + std::size_t(k)]) - lo, e);
                    x0 = std::min(x0, x), x1 = std::max(x1, x);
                }
                // The face goes into every cell its box touches, even where the triangle itself
                // does not reach: a few more tests, but no cell on its surface is left out.
                a[e] = r.Celda(x0, e), b[e] = r.Celda(x1, e);
            }
            int c[3];
            for (c[2] = a[2]; c[2] <= b[2]; ++c[2])
                for (c[1] = a[1]; c[1] <= b[1]; ++c[1])
                    for (c[0] = a[0]; c[0] <= b[0]; ++c[0]) {
                        const std::size_t i = r.Indice(c);
                        if (pasada == 0)
                            ++r.inicio[i + 1];
                        else
                            r.caras[lleno[i]++] = std::uint32_t(t);
                    }
        }
    }
    return r;
}

// The nearest face but propia that the ray from o along unit d meets.
double Rayo(const MallaTriangulos& m, const Rejilla& r, P3 o, P3 d, std::size_t propia) {
    const P3 s = o - r.lo;
    int c[3], paso[3];
    double siguiente[3], delta[3];
    // siguiente is the distance along the ray to the next cell border on each axis, delta the
    // distance between borders. With lado 2, x = 3 and u = 0.5: cell 1, border at 4, siguiente 2,
    // delta 4. An axis the ray does not move along gets infinity, so it is never stepped.
    for (int e = 0; e < 3; ++e) {
        const double x = Eje(s, e), u = Eje(d, e);
        c[e] = r.Celda(x, e);
        paso[e] = u > 0 ? 1 : -1;
        const double borde = (c[e] + (u > 0 ? 1 : 0)) * r.lado;
        siguiente[e] = u != 0 ? (borde - x) / u : HUGE_VAL;
        delta[e] = u != 0 ? r.lado / std::fabs(u) : HUGE_VAL;
    }
    double mejor = HUGE_VAL;
    for (;;) {
        const std::size_t i = r.Indice(c);
        for (std::uint32_t k = r.inicio[i]; k < r.inicio[i + 1]; ++k) {
            const std::size_t t = r.caras[k];
            // The ray starts on its own face, where rounding could give a tiny positive distance.
            if (t == propia) continue;
            const std::uint32_t* v = &m.Indices[3 * t];
            mejor =
                std::min(mejor, Corte(o, d, Vertice(m, v[0]), Vertice(m, v[1]), Vertice(m, v[2])));
        }
        // The axis whose border comes first. A face listed here may be hit beyond this cell; such
        // a hit waits in mejor, since a nearer face may lie in a cell between.
        const int e = siguiente[0] < siguiente[1] ? (siguiente[0] < siguiente[2] ? 0 : 2)
                                                  : (siguiente[1] < siguiente[2] ? 1 : 2);
        // A hit inside this cell is nearer than any in the cells beyond.
        if (mejor <= siguiente[e]) return mejor;
        c[e] += paso[e];
        // Past the grid there are no more faces; mejor is still infinity if nothing was met.
        if (c[e] < 0 || c[e] >= r.n[e]) return mejor;
        siguiente[e] += delta[e];
    }
}

} // namespace

// The grid is built once, then each face with an area casts one ray, so thickness is sampled at
// face centres only.
double GrosorMenor(const MallaTriangulos& malla) {
    if (malla.Triangulos() == 0) return 0;
    const Rejilla r = Agrupa(malla);
    double menor = HUGE_VAL;
    for (std::size_t t = 0; t < malla.Triangulos(); ++t) {
        const std::uint32_t* v = &malla.Indices[3 * t];
        const P3 a = Vertice(malla, v[0]), b = Vertice(malla, v[1]), c = Vertice(malla, v[2]);
        const P3 n = Cruz(b - a, c - a);
        const double l = Largo(n);
        // A face of no area has no normal to cast along.
        if (!(l > 0)) continue;
        // The negative factor turns the outward normal inward and makes it a unit, so Rayo's
        // result is a length in the mesh's units.
        menor = std::min(menor, Rayo(malla, r, (1.0 / 3) * (a + b + c), (-1 / l) * n, t));
    }
    return std::isfinite(menor) ? menor : 0;
}
