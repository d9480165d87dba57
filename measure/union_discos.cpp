// ---------------------------------------------------------------------------
// ArcosDeUnion and MomentosDeArco.
// ---------------------------------------------------------------------------
#include "union_discos.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <utility>

namespace {

constexpr double Vuelta = 2 * std::numbers::pi;

// Whether disc j covers the whole circle of disc i.
bool Cubre(const Disco* d, int j, int i, double dist) {
    const double holgura = d[j].r - d[i].r - dist;
    if (holgura > 0) return true;
    // Touching from inside covers all but a point; equal discs, the later one.
    return holgura == 0 && (dist > 0 || j < i);
}

} // namespace

void ArcosDeUnion(const Disco* d, int n, std::vector<Arco>& arcos) {
    arcos.clear();
    std::vector<std::pair<double, double>> tapado;
    for (int i = 0; i < n; ++i) {
        tapado.clear();
        bool oculto = false;
        for (int j = 0; j < n && !oculto; ++j) {
            if (j == i) continue;
            const double dc = d[j].c - d[i].c, dy = d[j].y - d[i].y;
            const double dist = std::hypot(dc, dy);
            if (Cubre(d, j, i, dist)) {
                oculto = true;
                break;
            }
            if (dist >= d[i].r + d[j].r || dist <= d[i].r - d[j].r) continue;
            // Law of cosines: the half-width of the arc of i inside j.
            const double cosB =
                (d[i].r * d[i].r + dist * dist - d[j].r * d[j].r) / (2 * d[i].r * dist);
            const double b = std::acos(std::clamp(cosB, -1.0, 1.0));
            double a = std::atan2(dy, dc) - b;
            a -= Vuelta * std::floor(a / Vuelta);
            const double fin = a + 2 * b;
            if (fin <= Vuelta) {
                tapado.push_back({a, fin});
            } else {
                tapado.push_back({a, Vuelta});
                tapado.push_back({0, fin - Vuelta});
            }
        }
        if (oculto) continue;
        std::sort(tapado.begin(), tapado.end());
        double libre = 0; // the start of the uncovered stretch
        for (const auto& [a, b] : tapado) {
            if (a > libre) arcos.push_back({i, libre, a});
            libre = std::max(libre, b);
        }
        if (libre < Vuelta) arcos.push_back({i, libre, Vuelta});
    }
}

Momentos MomentosDeArco(const Disco& d, double t0, double t1) {
    // Green: the integral of dQ/dp over the region is that of Q dq around it;
    // Q = p^2 / 2, p^3 / 3 and p^2 q / 2, with p = c + r cos t, dq = r cos t dt.
    // C_m and K_m are the integrals of cos^m t and of cos^m t sin t.
    const auto C = [](double t, int m) {
        const double s = std::sin(t);
        switch (m) {
        case 1:
            return s;
        case 2:
            return t / 2 + std::sin(2 * t) / 4;
        case 3:
            return s - s * s * s / 3;
        default:
            return 3 * t / 8 + std::sin(2 * t) / 4 + std::sin(4 * t) / 32;
        }
    };
    const auto K = [](double t, int m) { return -std::pow(std::cos(t), m + 1) / (m + 1); };
    const double c1 = C(t1, 1) - C(t0, 1), c2 = C(t1, 2) - C(t0, 2), c3 = C(t1, 3) - C(t0, 3),
                 c4 = C(t1, 4) - C(t0, 4);
    const double k1 = K(t1, 1) - K(t0, 1), k2 = K(t1, 2) - K(t0, 2), k3 = K(t1, 3) - K(t0, 3);
    const double c = d.c, r = d.r;
    const double cuadrado = c * c * c1 + 2 * c * r * c2 + r * r * c3;
    Momentos m;
    m.p = r * cuadrado / 2;
    m.p2 = r * (c * c * c * c1 + 3 * c * c * r * c2 + 3 * c * r * r * c3 + r * r * r * c4) / 3;
    m.pq = r * (d.y * cuadrado + r * (c * c * k1 + 2 * c * r * k2 + r * r * k3)) / 2;
    return m;
}
