// ---------------------------------------------------------------------------
// Apoyo and Diametro: sampled, then refined by golden-section search.
// ---------------------------------------------------------------------------
#include "contorno.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

constexpr double Vuelta = 2 * std::numbers::pi;
constexpr int Muestras = 96;

// The stretch of psi whose edges bound the shell seen along the axis: a
// whorl's edges lie within those of the one a turn later, so only the last
// turn counts.
struct Tramo {
    double a, b;
    bool interior; // shorter than a turn: the inner edge counts too
};
Tramo TramoVisto(const Tubo& t) {
    const double a = std::max(t.Inicio(), t.Fin() - Vuelta);
    return {a, t.Fin(), t.Fin() - t.Inicio() < Vuelta};
}

struct Punto {
    double x, z;
};
Punto Borde(const Tubo& t, double psi, bool interior) {
    const Seccion s = t.En(psi);
    const double rho = interior ? s.c - s.r : s.c + s.r;
    return {rho * std::cos(psi), rho * std::sin(psi)};
}

// The largest f on [a, b] near x: golden-section search on the neighbours'
// stretch [x - h, x + h] within [a, b].
template <class F> double Refina(F f, double a, double b, double x, double h) {
    constexpr double g = 0.6180339887498949;
    double lo = std::max(a, x - h), hi = std::min(b, x + h);
    double x1 = hi - g * (hi - lo), x2 = lo + g * (hi - lo);
    double f1 = f(x1), f2 = f(x2);
    while (hi - lo > 1e-13 * (1 + std::fabs(hi))) {
        if (f1 < f2) {
            lo = x1;
            x1 = x2, f1 = f2;
            x2 = lo + g * (hi - lo), f2 = f(x2);
        } else {
            hi = x2;
            x2 = x1, f2 = f1;
            x1 = hi - g * (hi - lo), f1 = f(x1);
        }
    }
    return (lo + hi) / 2;
}

} // namespace

double Apoyo(const Tubo& t, double alfa) {
    const Tramo v = TramoVisto(t);
    const auto f = [&](double psi) {
        const double k = std::cos(psi - alfa);
        const Seccion s = t.En(psi);
        // Seen from the far side, the inner edge stands out.
        return k * (k >= 0 || !v.interior ? s.c + s.r : s.c - s.r);
    };
    const double h = (v.b - v.a) / Muestras;
    double mejor = v.a, fMejor = f(v.a);
    for (int i = 1; i <= Muestras; ++i) {
        const double psi = i == Muestras ? v.b : v.a + i * h;
        const double fi = f(psi);
        if (fi > fMejor) mejor = psi, fMejor = fi;
    }
    if (h == 0) return fMejor;
    return std::max(fMejor, f(Refina(f, v.a, v.b, mejor, h)));
}

double Diametro(const Tubo& t) {
    const Tramo v = TramoVisto(t);
    const int capas = v.interior ? 2 : 1;
    const double h = (v.b - v.a) / Muestras;
    std::vector<Punto> p;
    for (int capa = 0; capa < capas; ++capa)
        for (int i = 0; i <= Muestras; ++i)
            p.push_back(Borde(t, i == Muestras ? v.b : v.a + i * h, capa == 1));
    const auto d2 = [](Punto a, Punto b) {
        return (a.x - b.x) * (a.x - b.x) + (a.z - b.z) * (a.z - b.z);
    };
    std::size_t ia = 0, ib = 0;
    double mejor = 0;
    for (std::size_t i = 0; i < p.size(); ++i)
        for (std::size_t j = i + 1; j < p.size(); ++j)
            if (d2(p[i], p[j]) > mejor) mejor = d2(p[i], p[j]), ia = i, ib = j;
    if (h == 0) return std::sqrt(mejor);
    // Each end in turn moved to the farthest point from the other.
    const std::size_t n = Muestras + 1;
    const bool capaA = ia >= n, capaB = ib >= n;
    double a = v.a + double(ia % n) * h, b = v.a + double(ib % n) * h;
    for (int vuelta = 0; vuelta < 8; ++vuelta) {
        const Punto pb = Borde(t, b, capaB);
        a = Refina([&](double s) { return d2(Borde(t, s, capaA), pb); }, v.a, v.b, a, h);
        const Punto pa = Borde(t, a, capaA);
        b = Refina([&](double s) { return d2(pa, Borde(t, s, capaB)); }, v.a, v.b, b, h);
    }
    return std::max(std::sqrt(mejor), std::sqrt(d2(Borde(t, a, capaA), Borde(t, b, capaB))));
}
