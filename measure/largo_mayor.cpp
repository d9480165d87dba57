// ---------------------------------------------------------------------------
// LargoMayor: the tube's support function along a direction, sampled in psi
// and refined at each local peak; its width searched over the sphere, first
// on a spread of directions, then by shrinking steps about the widest few.
// ---------------------------------------------------------------------------
#include "largo_mayor.h"

#include "medidas.h"

#include <algorithm>
#include <cmath>
#include <numbers>
#include <vector>

namespace {

struct V3 {
    double x, y, z;
};
V3 Unitario(V3 a) {
    const double l = std::sqrt(a.x * a.x + a.y * a.y + a.z * a.z);
    return {a.x / l, a.y / l, a.z / l};
}

// The tube at a psi: its section and the radial direction of its half-plane.
struct Corte {
    double psi, r, c, h, cos, sin;
};

class Anchura {
  public:
    explicit Anchura(const Tubo& t) : t_(t), S_(t.S()) {
        // Enough samples a turn that a section's support, a smooth function
        // of psi, has each of its peaks in its own stretch.
        const double largo = t.Fin() - t.Inicio();
        const int n = std::max(16, int(std::ceil(largo / (2 * std::numbers::pi) * 72)));
        for (int k = 0; k <= n; ++k)
            cortes_.push_back(CorteEn(k == n ? t.Fin() : t.Inicio() + largo * k / n));
    }

    // The farthest the tube reaches along unit u; refinado: each sampled
    // peak refined to the true one, else the best sample.
    double Apoyo(V3 u, bool refinado) const {
        const std::size_t n = cortes_.size();
        std::vector<double> f(n);
        for (std::size_t k = 0; k < n; ++k)
            f[k] = Valor(cortes_[k], u);
        double mejor = *std::max_element(f.begin(), f.end());
        if (!refinado) return mejor;
        for (std::size_t k = 0; k < n; ++k) {
            const bool pico = (k == 0 || f[k] >= f[k - 1]) && (k + 1 == n || f[k] >= f[k + 1]);
            if (!pico) continue;
            const double a = cortes_[k == 0 ? 0 : k - 1].psi,
                         b = cortes_[k + 1 == n ? k : k + 1].psi;
            mejor = std::max(mejor, Pico(u, a, b));
        }
        return mejor;
    }
    double Ancho(V3 u, bool refinado) const {
        return Apoyo(u, refinado) + Apoyo({-u.x, -u.y, -u.z}, refinado);
    }

  private:
    Corte CorteEn(double psi) const {
        const Seccion s = t_.En(psi);
        return {psi, s.r, s.c, s.h, std::cos(psi), std::sin(psi)};
    }
    // The farthest point of the section's ellipse along u: its centre, plus
    // the half-axes r (radial) and S r (axial) projected.
    double Valor(const Corte& k, V3 u) const {
        const double radial = u.x * k.cos + u.z * k.sin;
        return k.c * radial + k.h * u.y + k.r * std::hypot(radial, S_ * u.y);
    }
    // The largest support over [a, b] about one peak: golden-section search.
    double Pico(V3 u, double a, double b) const {
        constexpr double oro = 0.6180339887498949;
        const auto f = [&](double psi) { return Valor(CorteEn(psi), u); };
        double x1 = b - oro * (b - a), x2 = a + oro * (b - a), f1 = f(x1), f2 = f(x2);
        double mejor = std::max({f(a), f(b), f1, f2});
        for (int paso = 0; paso < 80 && b - a > 1e-12 * (1 + std::fabs(b)); ++paso) {
            if (f1 < f2)
                a = x1, x1 = x2, f1 = f2, x2 = a + oro * (b - a), f2 = f(x2);
            else
                b = x2, x2 = x1, f2 = f1, x1 = b - oro * (b - a), f1 = f(x1);
            mejor = std::max({mejor, f1, f2});
        }
        return mejor;
    }

    const Tubo& t_;
    double S_;
    std::vector<Corte> cortes_;
};

// Directions spread evenly over a half sphere (u and -u give one width).
std::vector<V3> Direcciones(int n) {
    std::vector<V3> d;
    const double oro = std::numbers::pi * (3 - std::sqrt(5.0));
    for (int k = 0; k < n; ++k) {
        const double y = (k + 0.5) / n, r = std::sqrt(1 - y * y), a = oro * k;
        d.push_back({r * std::cos(a), y, r * std::sin(a)});
    }
    // The horizontal ones, where the half sphere's edge would leave a gap.
    for (int k = 0; k < 36; ++k)
        d.push_back({std::cos(std::numbers::pi * k / 36), 0, std::sin(std::numbers::pi * k / 36)});
    return d;
}

// The widest direction near u: steps across u in two directions, halved
// whenever none widens it.
double Afina(const Anchura& a, V3 u) {
    const V3 e = std::fabs(u.y) < 0.9 ? V3{0, 1, 0} : V3{1, 0, 0};
    const V3 t1 = Unitario({u.y * e.z - u.z * e.y, u.z * e.x - u.x * e.z, u.x * e.y - u.y * e.x});
    const V3 t2{u.y * t1.z - u.z * t1.y, u.z * t1.x - u.x * t1.z, u.x * t1.y - u.y * t1.x};
    double mejor = a.Ancho(u, true);
    for (double paso = 0.05; paso > 1e-8;) {
        bool mejora = false;
        for (const auto& [p, q] :
             {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}, {1, 1}, {-1, -1}, {1, -1}, {-1, 1}}) {
            const V3 v =
                Unitario({u.x + paso * (p * t1.x + q * t2.x), u.y + paso * (p * t1.y + q * t2.y),
                          u.z + paso * (p * t1.z + q * t2.z)});
            const double w = a.Ancho(v, true);
            if (w > mejor) mejor = w, u = v, mejora = true;
        }
        if (!mejora) paso /= 2;
    }
    return mejor;
}

} // namespace

double LargoMayor(const Tubo& t) {
    const Anchura a(t);
    static const std::vector<V3> direcciones = Direcciones(600);
    std::vector<std::pair<double, V3>> anchos;
    for (const V3& u : direcciones)
        anchos.push_back({a.Ancho(u, false), u});
    // The widest few, each refined: two widths close on the spread may swap.
    const std::size_t n = std::min<std::size_t>(6, anchos.size());
    std::partial_sort(anchos.begin(), anchos.begin() + std::ptrdiff_t(n), anchos.end(),
                      [](const auto& x, const auto& y) { return x.first > y.first; });
    double mejor = 0;
    for (std::size_t k = 0; k < n; ++k)
        mejor = std::max(mejor, Afina(a, anchos[k].second));
    return mejor;
}

double LargoMayor(const Modelo& m, TipoModelo t) {
    if (t == TipoModelo::Tubo) return LargoMayorTubo(m);
    return LargoMayor(Tubo(m, t));
}
