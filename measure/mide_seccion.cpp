// ---------------------------------------------------------------------------
// MideSeccion: tube volume by quadrature of the curve's area and moment, the
// aperture and heights from the curve's extent, the gap between polygons.
// ---------------------------------------------------------------------------
#include "mide_seccion.h"

#include "integra.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double Vuelta = 2 * std::numbers::pi;

using Poligono = std::vector<PuntoSeccion>;

// The section's curve placed in its half-plane: (distance from the axis, height).
Poligono Colocado(const CurvaSeccion& c, const Seccion& s, double S) {
    Poligono p;
    p.reserve(c.p.size());
    for (const PuntoSeccion& q : c.p)
        p.push_back({s.c + q[0] * s.r, s.h + S * q[1] * s.r});
    return p;
}

// The square of the distance: the root is taken once, of the least.
double DistanciaASegmento2(const PuntoSeccion& p, const PuntoSeccion& a, const PuntoSeccion& b) {
    const double dx = b[0] - a[0], dy = b[1] - a[1], l = dx * dx + dy * dy;
    const double t =
        l > 0 ? std::clamp(((p[0] - a[0]) * dx + (p[1] - a[1]) * dy) / l, 0.0, 1.0) : 0;
    const double ex = p[0] - a[0] - t * dx, ey = p[1] - a[1] - t * dy;
    return ex * ex + ey * ey;
}

bool Dentro(const PuntoSeccion& p, const Poligono& q) {
    bool dentro = false;
    for (std::size_t i = 0, j = q.size() - 1; i < q.size(); j = i++)
        if ((q[i][1] > p[1]) != (q[j][1] > p[1]) &&
            p[0] < (q[j][0] - q[i][0]) * (p[1] - q[i][1]) / (q[j][1] - q[i][1]) + q[i][0])
            dentro = !dentro;
    return dentro;
}

double Cruz(const PuntoSeccion& o, const PuntoSeccion& a, const PuntoSeccion& b) {
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
}

// The least distance between two polygons' outlines; negative (-1) when
// their insides meet.
double Hueco(const Poligono& a, const Poligono& b) {
    if (Dentro(a[0], b) || Dentro(b[0], a)) return -1;
    // Pairs whose boxes lie farther apart than the least so far can neither
    // cross nor come nearer.
    struct Caja {
        double x0, x1, y0, y1;
    };
    const auto CajaDe = [](const PuntoSeccion& p, const PuntoSeccion& q) {
        return Caja{std::min(p[0], q[0]), std::max(p[0], q[0]), std::min(p[1], q[1]),
                    std::max(p[1], q[1])};
    };
    std::vector<Caja> cajas(b.size());
    for (std::size_t j = 0; j < b.size(); ++j)
        cajas[j] = CajaDe(b[j], b[(j + 1) % b.size()]);
    double d = INFINITY;
    for (std::size_t i = 0; i < a.size(); ++i) {
        const PuntoSeccion &p = a[i], &p2 = a[(i + 1) % a.size()];
        const Caja ca = CajaDe(p, p2);
        for (std::size_t j = 0; j < b.size(); ++j) {
            const Caja& cb = cajas[j];
            const double gx = std::max({0.0, cb.x0 - ca.x1, ca.x0 - cb.x1});
            const double gy = std::max({0.0, cb.y0 - ca.y1, ca.y0 - cb.y1});
            if (gx * gx + gy * gy > d) continue;
            const PuntoSeccion &q = b[j], &q2 = b[(j + 1) % b.size()];
            const double c1 = Cruz(p, p2, q), c2 = Cruz(p, p2, q2), c3 = Cruz(q, q2, p),
                         c4 = Cruz(q, q2, p2);
            if (((c1 > 0) != (c2 > 0)) && ((c3 > 0) != (c4 > 0))) return -1;
            d = std::min({d, DistanciaASegmento2(p, q, q2), DistanciaASegmento2(p2, q, q2),
                          DistanciaASegmento2(q, p, p2), DistanciaASegmento2(q2, p, p2)});
        }
    }
    return std::sqrt(d);
}

// The largest distance across the axis between two points of the outer edge
// c + uMax r over the last turn (and the inner edge, for a shell shorter than
// a turn), which bound the rest, sampled finely along psi.
double Diametro(const Tubo& t, double uMin, double uMax) {
    constexpr int Muestras = 2048;
    const double desde = std::max(t.Inicio(), t.Fin() - Vuelta);
    std::vector<PuntoSeccion> p;
    for (int k = 0; k <= Muestras; ++k) {
        const double psi = desde + (t.Fin() - desde) * k / Muestras;
        const Seccion s = t.En(psi);
        for (const double u : {uMax, uMin}) {
            const double rho = s.c + u * s.r;
            p.push_back({rho * std::cos(psi), rho * std::sin(psi)});
            if (t.Fin() - t.Inicio() >= Vuelta) break;
        }
    }
    // The farthest two lie on the convex hull (Andrew's monotone chain).
    std::sort(p.begin(), p.end());
    std::vector<PuntoSeccion> h(2 * p.size());
    std::size_t k = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        while (k >= 2 && Cruz(h[k - 2], h[k - 1], p[i]) <= 0)
            --k;
        h[k++] = p[i];
    }
    for (std::size_t i = p.size() - 1, t = k + 1; i-- > 0;) {
        while (k >= t && Cruz(h[k - 2], h[k - 1], p[i]) <= 0)
            --k;
        h[k++] = p[i];
    }
    h.resize(k > 1 ? k - 1 : k);
    double d2 = 0;
    for (std::size_t i = 0; i < h.size(); ++i)
        for (std::size_t j = i + 1; j < h.size(); ++j) {
            const double dx = h[i][0] - h[j][0], dy = h[i][1] - h[j][1];
            d2 = std::max(d2, dx * dx + dy * dy);
        }
    return std::sqrt(d2);
}

} // namespace

void MideSeccion(const CurvaSeccion& c, const Tubo& t, const OpcionesMedida& o, Medidas& x) {
    const double S = t.S(), nan = std::nan("");
    // Over the half-plane at psi the section fills S r^2 of the curve's area,
    // each part at its own distance c + u r from the axis.
    const auto f = [&](double psi) {
        const Seccion s = t.En(psi);
        return std::array<double, 1>{S * s.r * s.r * (c.area * s.c + c.momentoU * s.r)};
    };
    x.tube_volume = Integra<1>(f, {t.Inicio(), t.Fin()}, o.Precision)[0];

    double uMin = INFINITY, uMax = -INFINITY, vMin = INFINITY, vMax = -INFINITY;
    for (const PuntoSeccion& q : c.p) {
        uMin = std::min(uMin, q[0]), uMax = std::max(uMax, q[0]);
        vMin = std::min(vMin, q[1]), vMax = std::max(vMax, q[1]);
    }
    const Seccion boca = t.En(t.Fin()), primera = t.En(t.Inicio());
    x.aperture_area = S * c.area * boca.r * boca.r;
    x.aperture_width = (uMax - uMin) * boca.r;
    x.aperture_height = S * (vMax - vMin) * boca.r;
    // As for the ellipse, every edge of the curve moves one way along psi.
    const double alto = std::max(primera.h + S * vMax * primera.r, boca.h + S * vMax * boca.r);
    const double bajo = std::min(primera.h + S * vMin * primera.r, boca.h + S * vMin * boca.r);
    x.height = alto - bajo;
    const Seccion vuelta = t.En(std::max(t.Inicio(), t.Fin() - Vuelta));
    x.umbilicus = vuelta.c + uMin * vuelta.r;

    if (!std::isnan(x.whorl_gap)) {
        const Seccion antes = t.En(t.Fin() - Vuelta);
        const double gap = Hueco(Colocado(c, boca, S), Colocado(c, antes, S));
        x.whorl_gap = gap < 0 ? nan : gap;
        const double R = (boca.r + antes.r) * (uMax - uMin) / 2;
        x.coiling = gap < 0                  ? Enrollamiento::Solapado
                    : gap <= o.Precision * R ? Enrollamiento::Tocando
                                             : Enrollamiento::Abierto;
    }
    x.diameter = Diametro(t, uMin, uMax);
    x.whorl_overlap = nan;
    x.volume = x.wall_volume = x.area = x.area_to_volume = nan;
    x.centroid_x = x.centroid_y = x.centroid_z = nan;
}
