// ---------------------------------------------------------------------------
// Colocacion: the axes, the pose's turn, the scale to a size and the place on
// the ground, computed once for the whole mesh.
// ---------------------------------------------------------------------------
#include "colocacion.h"

#include "escala_3ds.h"
#include "numeros.h"

#include <algorithm>
#include <cassert>

P3 CentroDeVolumen(const std::vector<P3>& p, const std::vector<std::uint32_t>& ind) {
    assert(!p.empty());
    const P3 o = p[0]; // about a vertex, to keep the products small
    P3 suma{0, 0, 0};
    double v = 0;
    for (std::size_t t = 0; t + 2 < ind.size(); t += 3) {
        const P3 a = p[ind[t]] - o, b = p[ind[t + 1]] - o, d = p[ind[t + 2]] - o;
        // Six times the signed volume of the tetrahedron (o, a, b, d), whose centroid lies (a + b
        // + d) / 4 from o. The six and the winding's sign are in both suma and v, so the final
        // division cancels them.
        const double w = Punto(a, Cruz(b, d));
        v += w;
        suma = suma + (w / 4) * (a + b + d);
    }
    if (v != 0 && std::isfinite(v)) return o + (1 / v) * suma;
    P3 media{0, 0, 0};
    for (const P3& q : p)
        media = media + q;
    return (1.0 / double(p.size())) * media;
}

namespace {

// What the flat pose asks, in the output's units: 2 mm of margin, and the
// base that a solid print is pressed onto (as ConstruyeMalla presses it).
Exigencias ExigenciasDe(const OpcionesMalla& o, const Colocacion& col) {
    Exigencias x;
    x.arriba = ArribaDe(o.Eje);
    const bool aMedida = o.Tamano > 0;
    x.escala = !aMedida      ? Doble(double(col.s) * o.Unidad)
               : o.Largo > 0 ? Doble(o.Tamano / o.Largo)
                             : 0;
    x.tamano = o.Tamano;
    x.margen = 2 * o.Unidad;
    x.base = aMedida && o.DetalleMinimo > 0 && o.Tipo == TipoMalla::Solido &&
             (o.Base > 0 || o.Huella > 0);
    x.alto = o.Base;
    x.huella = o.Huella;
    x.arista = o.DetalleMinimo / 16;
    return x;
}

} // namespace

Colocacion ColocacionDe(Modelo& m, const OpcionesMalla& o, const std::vector<P3>& p,
                        const std::vector<std::uint32_t>& ind, const Giro* giro) {
    assert(!p.empty());
    Colocacion col;
    col.eje = o.Eje;
    const bool aMedida = o.Tamano > 0;
    if (!aMedida) col.s = EscalaTresDs(m);
    if (!aMedida && o.Pose == Postura::Libre) return col;
    col.tresDs = false;
    const int arriba = ArribaDe(o.Eje);
    if (o.Pose == Postura::Tumbada && giro) {
        col.giro = *giro;
    } else if (o.Pose == Postura::Tumbada) {
        std::vector<P3> q(p.size());
        std::transform(p.begin(), p.end(), q.begin(), [&](P3 x) { return Mapea(o.Eje, x); });
        col.giro = GiroTumbado(q, ind, Mapea(o.Eje, CentroDeVolumen(p, ind)), ExigenciasDe(o, col));
    }
    P3 lo = col.Gira(p[0]), hi = lo;
    for (const P3& x : p) {
        const P3 q = col.Gira(x);
        lo = {std::min(lo.x, q.x), std::min(lo.y, q.y), std::min(lo.z, q.z)};
        hi = {std::max(hi.x, q.x), std::max(hi.y, q.y), std::max(hi.z, q.z)};
    }
    const double E = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
    if (aMedida && o.Largo > 0)
        col.k = Doble(o.Tamano / o.Largo);
    else if (aMedida)
        col.k = E > 0 ? Doble(o.Tamano / E) : 1;
    else
        col.k = Doble(double(col.s) * o.Unidad);
    col.c = 0.5 * (lo + hi);
    (arriba == 1 ? col.c.y : col.c.z) = arriba == 1 ? lo.y : lo.z;
    return col;
}
