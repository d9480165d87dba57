// ---------------------------------------------------------------------------
// CurvaSeccion: checks, orientation, start and arc-length resampling.
// ---------------------------------------------------------------------------
#include "seccion.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace {

double Cruz(const PuntoSeccion& o, const PuntoSeccion& a, const PuntoSeccion& b) {
    return (a[0] - o[0]) * (b[1] - o[1]) - (a[1] - o[1]) * (b[0] - o[0]);
}

bool EnSegmento(const PuntoSeccion& a, const PuntoSeccion& b, const PuntoSeccion& p) {
    return std::min(a[0], b[0]) <= p[0] && p[0] <= std::max(a[0], b[0]) &&
           std::min(a[1], b[1]) <= p[1] && p[1] <= std::max(a[1], b[1]);
}

// Whether the closed segments ab and cd meet.
bool SeCortan(const PuntoSeccion& a, const PuntoSeccion& b, const PuntoSeccion& c,
              const PuntoSeccion& d) {
    const double d1 = Cruz(c, d, a), d2 = Cruz(c, d, b), d3 = Cruz(a, b, c), d4 = Cruz(a, b, d);
    if (((d1 > 0 && d2 < 0) || (d1 < 0 && d2 > 0)) && ((d3 > 0 && d4 < 0) || (d3 < 0 && d4 > 0)))
        return true;
    return (d1 == 0 && EnSegmento(c, d, a)) || (d2 == 0 && EnSegmento(c, d, b)) ||
           (d3 == 0 && EnSegmento(a, b, c)) || (d4 == 0 && EnSegmento(a, b, d));
}

// The first edge k (from point k to k + 1) that meets an edge not next to it,
// or -1. Edges sorted by their lowest u, so that each is only compared with
// those whose u ranges overlap it.
long PrimerCruce(const std::vector<PuntoSeccion>& p) {
    const std::size_t n = p.size();
    std::vector<std::size_t> orden(n);
    for (std::size_t k = 0; k < n; ++k)
        orden[k] = k;
    const auto lo = [&](std::size_t k) { return std::min(p[k][0], p[(k + 1) % n][0]); };
    const auto hi = [&](std::size_t k) { return std::max(p[k][0], p[(k + 1) % n][0]); };
    std::sort(orden.begin(), orden.end(), [&](auto a, auto b) { return lo(a) < lo(b); });
    long primero = -1;
    for (std::size_t x = 0; x < n; ++x) {
        const std::size_t a = orden[x];
        for (std::size_t y = x + 1; y < n && lo(orden[y]) <= hi(a); ++y) {
            const std::size_t b = orden[y];
            if ((a + 1) % n == b || (b + 1) % n == a) continue; // neighbours share a corner
            if (SeCortan(p[a], p[(a + 1) % n], p[b], p[(b + 1) % n])) {
                const long k = long(std::min(a, b));
                if (primero < 0 || k < primero) primero = k;
            }
        }
    }
    return primero;
}

} // namespace

CurvaSeccion CurvaDePuntos(const std::vector<PuntoSeccion>& puntos) {
    std::vector<PuntoSeccion> p;
    for (std::size_t k = 0; k < puntos.size(); ++k) {
        if (!std::isfinite(puntos[k][0]) || !std::isfinite(puntos[k][1]))
            throw ErrorSeccion("a point of the section is not a finite number", long(k));
        if (p.empty() || puntos[k] != p.back()) p.push_back(puntos[k]);
    }
    while (p.size() > 1 && p.back() == p.front())
        p.pop_back();
    if (p.size() < 3)
        throw ErrorSeccion("a section needs at least 3 distinct points", long(puntos.size()) - 1);
    if (const long k = PrimerCruce(p); k >= 0) throw ErrorSeccion("the section crosses itself", k);
    // The shoelace area and centroid, about the first point to keep the
    // products small.
    double a2 = 0, mu = 0, mv = 0;
    const PuntoSeccion o = p[0];
    for (std::size_t k = 0; k < p.size(); ++k) {
        const PuntoSeccion s{p[k][0] - o[0], p[k][1] - o[1]};
        const PuntoSeccion t{p[(k + 1) % p.size()][0] - o[0], p[(k + 1) % p.size()][1] - o[1]};
        const double c = s[0] * t[1] - t[0] * s[1];
        a2 += c;
        mu += (s[0] + t[0]) * c;
        mv += (s[1] + t[1]) * c;
    }
    if (!(a2 != 0)) throw ErrorSeccion("the section encloses no area", -1);
    if (a2 < 0) std::reverse(p.begin(), p.end());
    // Centred on its centroid and as wide across as the ellipse, 2 radii.
    const double cu = o[0] + mu / (3 * a2), cv = o[1] + mv / (3 * a2);
    const auto [uMin, uMax] = std::minmax_element(
        p.begin(), p.end(), [](const auto& a, const auto& b) { return a[0] < b[0]; });
    const double ancho = (*uMax)[0] - (*uMin)[0];
    for (PuntoSeccion& q : p) {
        q = {2 * (q[0] - cu) / ancho, 2 * (q[1] - cv) / ancho};
        // So that a ring's values stay as far from overflow as the ellipse's.
        if (!(std::fabs(q[1]) <= MaxSeccion))
            throw ErrorSeccion("the section is more than 100 times as tall as it is wide", -1);
    }
    double area2 = 0, momento6 = 0;
    for (std::size_t k = 0; k < p.size(); ++k) {
        const PuntoSeccion &s = p[k], &t = p[(k + 1) % p.size()];
        const double c = s[0] * t[1] - t[0] * s[1];
        area2 += c;
        momento6 += (s[0] + t[0]) * c;
    }
    // An edge that stands at the outermost u holds the outer edge where it
    // is nearest v = 0, as a square's side holds its midpoint.
    const double uFuera = (*std::max_element(
        p.begin(), p.end(), [](const auto& a, const auto& b) { return a[0] < b[0]; }))[0];
    for (std::size_t k = 0; k < p.size(); ++k) {
        const PuntoSeccion a = p[k], b = p[(k + 1) % p.size()];
        if (a[0] != uFuera || b[0] != uFuera) continue;
        const double v = std::clamp(0.0, std::min(a[1], b[1]), std::max(a[1], b[1]));
        if (v != a[1] && v != b[1]) p.insert(p.begin() + std::ptrdiff_t(k + 1), {uFuera, v});
        break;
    }
    auto fuera = std::min_element(p.begin(), p.end(), [](const auto& a, const auto& b) {
        return a[0] != b[0] ? a[0] > b[0] : std::fabs(a[1]) < std::fabs(b[1]);
    });
    // On a smooth curve sampled by points, the outermost point lies between
    // the outermost vertex and a neighbour: where the parabola through the
    // three, by arc length, peaks; it becomes a vertex of its own.
    {
        const std::size_t k = std::size_t(fuera - p.begin()), n = p.size();
        const PuntoSeccion a = p[(k + n - 1) % n], b = p[k], c = p[(k + 1) % n];
        const double l1 = std::hypot(b[0] - a[0], b[1] - a[1]);
        const double l2 = std::hypot(c[0] - b[0], c[1] - b[1]);
        // u(s) through (-l1, a), (0, b), (l2, c).
        const double d1 = (b[0] - a[0]) / l1, d2 = (c[0] - b[0]) / l2;
        const double curva = (d2 - d1) / (l1 + l2); // half the second derivative
        if (a[0] != b[0] && c[0] != b[0] && curva < 0) {
            const double pendiente = d1 + curva * l1; // u'(0)
            const double s = std::clamp(-pendiente / (2 * curva), -l1, l2);
            const PuntoSeccion q =
                s < 0 ? PuntoSeccion{b[0] + (a[0] - b[0]) * -s / l1, b[1] + (a[1] - b[1]) * -s / l1}
                      : PuntoSeccion{b[0] + (c[0] - b[0]) * s / l2, b[1] + (c[1] - b[1]) * s / l2};
            if (q != a && q != b && q != c) {
                fuera = p.insert(s < 0 ? fuera : fuera + 1, q);
            }
        }
    }
    std::rotate(p.begin(), fuera, p.end());
    CurvaSeccion c;
    c.p = std::move(p);
    c.area = area2 / 2;
    c.momentoU = momento6 / 6;
    c.largo.resize(c.p.size() + 1);
    c.largo[0] = 0;
    for (std::size_t k = 0; k < c.p.size(); ++k) {
        const PuntoSeccion &s = c.p[k], &t = c.p[(k + 1) % c.p.size()];
        c.largo[k + 1] = c.largo[k] + std::hypot(t[0] - s[0], t[1] - s[1]);
    }
    return c;
}

CurvaSeccion CurvaDeFourier(const std::vector<PuntoSeccion>& armonicos) {
    constexpr int Muestras = 1440;
    std::vector<PuntoSeccion> p(Muestras);
    for (int i = 0; i < Muestras; ++i) {
        const double t = 2 * std::numbers::pi * i / Muestras;
        double rho = 1;
        for (std::size_t k = 0; k < armonicos.size(); ++k)
            rho += armonicos[k][0] * std::cos(double(k + 1) * t) +
                   armonicos[k][1] * std::sin(double(k + 1) * t);
        if (!(rho > 0))
            throw ErrorSeccion("the harmonics take the section's radius to 0 or below", -1);
        p[std::size_t(i)] = {rho * std::cos(t), rho * std::sin(t)};
    }
    try {
        return CurvaDePuntos(p);
    } catch (const ErrorSeccion& e) {
        throw ErrorSeccion(e.what(), -1);
    }
}

PuntoSeccion PuntoDeCurva(const CurvaSeccion& c, double f) {
    const double total = c.largo.back();
    f -= std::floor(f);
    const double s = f * total;
    // The edge that holds s: the last k with largo[k] <= s.
    const auto it = std::upper_bound(c.largo.begin(), c.largo.end(), s);
    std::size_t k = std::size_t(std::max<std::ptrdiff_t>(it - c.largo.begin() - 1, 0));
    k = std::min(k, c.p.size() - 1);
    const PuntoSeccion &a = c.p[k], &b = c.p[(k + 1) % c.p.size()];
    const double l = c.largo[k + 1] - c.largo[k];
    const double t = l > 0 ? (s - c.largo[k]) / l : 0;
    return {a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1])};
}

void ColumnasDeCurva(const CurvaSeccion& c, float resolucion, int n, Columna& cosTheta,
                     Columna& sinTheta) {
    assert(n <= int(cosTheta.size()) && resolucion > 0);
    for (int j = 0; j < n; ++j) {
        const PuntoSeccion q = PuntoDeCurva(c, double(j + 1) / double(resolucion));
        cosTheta[std::size_t(j)] = q[0];
        sinTheta[std::size_t(j)] = q[1];
    }
}
