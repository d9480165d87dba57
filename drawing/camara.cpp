// ---------------------------------------------------------------------------
// EscenaDeMalla, CajaDeEscena, AreaDeEscena and Encuadra.
// ---------------------------------------------------------------------------
#include "camara.h"

#include <algorithm>
#include <cassert>
#include <cmath>

// Corners are transformed one for one, so each keeps its index and the mesh's triangle list can be
// copied unchanged.
EscenaPantalla EscenaDeMalla(const MallaTriangulos& malla, const Camara& c) {
    EscenaPantalla e;
    const std::size_t n = malla.Vertices();
    e.vertices.resize(n);
    const auto& g = c.giro;
    for (std::size_t v = 0; v < n; ++v) {
        const double px = malla.Posiciones[3 * v], py = malla.Posiciones[3 * v + 1],
                     pz = malla.Posiciones[3 * v + 2];
        const double nx = malla.Normales[3 * v], ny = malla.Normales[3 * v + 1],
                     nz = malla.Normales[3 * v + 2];
        VerticePantalla& w = e.vertices[v];
        w.x = float(c.escala * (g[0][0] * px + g[0][1] * py + g[0][2] * pz) + c.x);
        w.y = float(c.escala * (g[1][0] * px + g[1][1] * py + g[1][2] * pz) + c.y);
        w.z = float(c.escala * (g[2][0] * px + g[2][1] * py + g[2][2] * pz));
        // The rows of giro are orthonormal, so turning alone keeps a normal's length; escala and
        // the shift must stay out of it.
        w.nx = float(g[0][0] * nx + g[0][1] * ny + g[0][2] * nz);
        w.ny = float(g[1][0] * nx + g[1][1] * ny + g[1][2] * nz);
        w.nz = float(g[2][0] * nx + g[2][1] * ny + g[2][2] * nz);
    }
    e.indices = malla.Indices;
    return e;
}

CajaPantalla CajaDeEscena(const EscenaPantalla& e) {
    // The limits start inside out, so the first finite corner replaces all four. A NaN coordinate
    // fails both comparisons and leaves them as they were.
    CajaPantalla c{1e300, 1e300, -1e300, -1e300};
    for (const std::uint32_t i : e.indices) {
        const VerticePantalla& v = e.vertices[i];
        c.x0 = std::min(c.x0, double(v.x)), c.x1 = std::max(c.x1, double(v.x));
        c.y0 = std::min(c.y0, double(v.y)), c.y1 = std::max(c.y1, double(v.y));
    }
    return e.indices.empty() ? CajaPantalla{} : c;
}

double AreaDeEscena(const EscenaPantalla& e) {
    double area = 0;
    // Written as t + 2 < size because size - 2 would wrap around for an empty list.
    for (std::size_t t = 0; t + 2 < e.indices.size(); t += 3) {
        const VerticePantalla& a = e.vertices[e.indices[t]];
        const VerticePantalla& b = e.vertices[e.indices[t + 1]];
        const VerticePantalla& c = e.vertices[e.indices[t + 2]];
        // Twice the signed area, its sign following the winding: (0,0), (4,0), (0,3) gives 4 * 3 -
        // 0 * 0 = 12, so 6 square pixels.
        const double doble =
            (double(b.x) - a.x) * (double(c.y) - a.y) - (double(b.y) - a.y) * (double(c.x) - a.x);
        // A single NaN or infinity added here would spoil the whole sum.
        if (std::isfinite(doble)) area += std::fabs(doble) / 2;
    }
    return area;
}

void Encuadra(EscenaPantalla& e, int ancho, int alto, double margen) {
    assert(2 * margen < std::min(ancho, alto));
    const CajaPantalla c = CajaDeEscena(e);
    if (c.Vacia()) return;
    const double cx = (c.x0 + c.x1) / 2, cy = (c.y0 + c.y1) / 2;
    // Half the room each way, over the farthest reach of the box from the centre.
    const double alcance = std::max({cx - c.x0, c.x1 - cx, cy - c.y0, c.y1 - cy});
    // For a 200 x 100 picture, margin 10 and a 20 x 10 box, alcance is 10 and s = (50 - 10) / 10 =
    // 4, giving 80 x 40. A box of no size keeps scale 1, avoiding a division by zero.
    const double s = alcance > 0 ? (std::min(ancho, alto) / 2.0 - margen) / alcance : 1;
    for (VerticePantalla& v : e.vertices) {
        v.x = float(s * (double(v.x) - cx) + ancho / 2.0);
        v.y = float(s * (double(v.y) - cy) + alto / 2.0);
        v.z = float(s * double(v.z));
    }
}
