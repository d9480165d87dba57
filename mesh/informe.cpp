// ---------------------------------------------------------------------------
// InformaImpresion: one pass over the faces for the areas, the volume and the
// centre of mass; the footprint's hull by the monotone chain; the thinnest
// wall by GrosorMenor.
// ---------------------------------------------------------------------------
#include "informe.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace {

using P2 = std::array<double, 2>;

// Twice the signed area of triangle o a b: positive when b lies to the left of the line from o to
// a, 0 when the three are in line. With o (0, 0), a (1, 0) and b (0, 1) it is 1.
double Giro2(P2 o, P2 a, P2 b) {
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
}

// The convex hull, counter-clockwise (Andrew's monotone chain).
std::vector<P2> Casco2(std::vector<P2> p) {
    std::sort(p.begin(), p.end());
    // unique drops only neighbours, hence the sort first. Without repeats, no hull edge has length
    // 0, which MargenDeMasa divides by.
    p.erase(std::unique(p.begin(), p.end()), p.end());
    if (p.size() < 3) return p;
    std::vector<P2> h(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        // The lower chain. Points in line (0) are popped too, so only true corners stay.
        while (k >= 2 && Giro2(h[k - 2], h[k - 1], p[i]) <= 0)
            --k;
        h[k++] = p[i];
    }
    // The upper chain, back from the last point but one; t keeps it from popping the lower chain.
    // Points (0, 0), (1, 0), (2, 0) leave only the two ends, which MargenDeMasa takes as no
    // footprint.
    for (std::size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && Giro2(h[k - 2], h[k - 1], p[i]) <= 0)
            --k;
        h[k++] = p[i];
    }
    // The upper chain ends on p[0] again, so the repeat is cut off.
    h.resize(k - 1);
    return h;
}

} // namespace

InformeDeImpresion InformaImpresion(const MallaTriangulos& malla, int arriba) {
    // The ground's axes u and w must be chosen as in MargenDeMasa, which gets the centre of mass
    // in that order.
    const std::size_t e = std::size_t(arriba), u = arriba == 2 ? 0 : 2, w = arriba == 2 ? 1 : 0;
    InformeDeImpresion r;
    r.base = malla.Base;
    double total = 0, c[3] = {0, 0, 0};
    const float* o = &malla.Posiciones[0]; // about a vertex, to keep the products small
    for (std::size_t t = 0; t < malla.Triangulos(); ++t) {
        double p[3][3];
        bool suelo = true;
        for (std::size_t k = 0; k < 3; ++k) {
            const float* q = &malla.Posiciones[3 * std::size_t(malla.Indices[3 * t + k])];
            for (std::size_t j = 0; j < 3; ++j)
                p[k][j] = double(q[j]) - o[j];
            // The height is read from the mesh itself, not from p, which is relative to o. All
            // three vertices must be at exactly 0.
            suelo = suelo && q[e] == 0;
        }
        const double a[3] = {p[1][0] - p[0][0], p[1][1] - p[0][1], p[1][2] - p[0][2]},
                     b[3] = {p[2][0] - p[0][0], p[2][1] - p[0][1], p[2][2] - p[0][2]};
        // The cross product of two edges: it points outward, and its length is twice the face's
        // area.
        const double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                             a[0] * b[1] - a[1] * b[0]};
        const double doble = std::hypot(n[0], n[1], n[2]);
        total += doble / 2;
        // Ground faces also face down, so they are taken out first or they would count as
        // overhang. For the rest, the unit normal's downward part must exceed cos 45, about 0.707:
        // 0.8 counts, 0.6 does not.
        if (suelo)
            r.primeraCapa += doble / 2;
        else if (-n[e] > doble * std::sqrt(0.5))
            r.voladizo += doble / 2;
        // The signed volume of the tetrahedron from o to the face. Over a closed mesh the parts
        // outside cancel, wherever o lies.
        const double v = (p[0][0] * (p[1][1] * p[2][2] - p[1][2] * p[2][1]) -
                          p[0][1] * (p[1][0] * p[2][2] - p[1][2] * p[2][0]) +
                          p[0][2] * (p[1][0] * p[2][1] - p[1][1] * p[2][0])) /
                         6;
        r.volumen += v;
        // A tetrahedron's centroid is the mean of its four corners; o is the origin here and adds
        // nothing, hence three terms over 4.
        for (std::size_t j = 0; j < 3; ++j)
            c[j] += v * (p[0][j] + p[1][j] + p[2][j]) / 4;
    }
    r.parteVoladizo = total > 0 ? r.voladizo / total : 0;
    r.grosor = GrosorMenor(malla);
    // Written negated so that a NaN volume returns here too, with margen left at 0; the centre
    // below divides by the volume.
    if (!(r.volumen > 0)) return r;
    r.margen = MargenDeMasa(malla, arriba, c[u] / r.volumen + o[u], c[w] / r.volumen + o[w]);
    return r;
}

// The least signed distance from the point to the lines of the hull's edges. For a footprint with
// corners (0, 0) and (2, 2), the point (0.5, 1) gives 0.5 and (-1, 1) gives -1.
double MargenDeMasa(const MallaTriangulos& malla, int arriba, double gu, double gw) {
    const std::size_t e = std::size_t(arriba), u = arriba == 2 ? 0 : 2, w = arriba == 2 ? 1 : 0;
    std::vector<P2> pie;
    for (std::size_t v = 0; v < malla.Vertices(); ++v)
        if (malla.Posiciones[3 * v + e] == 0)
            pie.push_back(
                {double(malla.Posiciones[3 * v + u]), double(malla.Posiciones[3 * v + w])});
    const std::vector<P2> casco = Casco2(pie);
    if (casco.size() < 3) return 0;
    const P2 g{gu, gw};
    double margen = std::numeric_limits<double>::infinity();
    for (std::size_t i = 0; i < casco.size(); ++i) {
        const P2 a = casco[i], b = casco[(i + 1) % casco.size()];
        // Giro2 is the edge's length times the point's height over it, positive inside because the
        // hull runs counter-clockwise.
        margen = std::min(margen, Giro2(a, b, g) / std::hypot(b[0] - a[0], b[1] - a[1]));
    }
    return margen;
}

std::string TextoDeInforme(const InformeDeImpresion& x, bool json) {
    // This order is that of the CSV columns and of the JSON keys; header and values are built in
    // one loop, so they stay in step.
    const std::pair<const char*, double> campos[] = {{"first_layer_area", x.primeraCapa},
                                                     {"overhang_area", x.voladizo},
                                                     {"overhang_share", x.parteVoladizo},
                                                     {"mass_margin", x.margen},
                                                     {"base_depth", x.base},
                                                     {"thinnest_wall", x.grosor},
                                                     {"volume", x.volumen}};
    std::string cabeza, fila;
    for (const auto& [nombre, valor] : campos) {
        char n[32];
        std::snprintf(n, sizeof n, "%.10g", valor);
        const bool primero = cabeza.empty() && fila.empty();
        if (json)
            fila += std::string(primero ? "{" : ",") + "\"" + nombre + "\":" + n;
        else
            cabeza += std::string(primero ? "" : ",") + nombre,
                fila += std::string(primero ? "" : ",") + n;
    }
    return json ? fila + "}\n" : cabeza + "\n" + fila + "\n";
}
