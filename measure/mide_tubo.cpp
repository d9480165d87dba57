// ---------------------------------------------------------------------------
// The growing tube's measures: what its radius alone gives in closed form or
// by quadrature over l, and its extent from its rings.
// ---------------------------------------------------------------------------
#include "medidas.h"

#include "integra.h"
#include "mano.h"
#include "seccion.h"
#include "tubo_crecimiento.h"

#include <algorithm>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double RadioInicial = 0.25;

// The integral of E from 0 to l over E's break points, exact since E is
// linear between them.
double IntegralE(const PerfilValor& E, double l) {
    const auto& p = E.puntos;
    double suma = 0, desde = 0;
    const auto Tramo = [&](double a, double b) { suma += (b - a) * (E.En(a) + E.En(b)) / 2; };
    for (const auto& x : p)
        if (x[0] > desde && x[0] < l) Tramo(desde, x[0]), desde = x[0];
    Tramo(desde, l);
    return suma;
}

// Simpson's rule on n pieces of [0, L] of f(l) r(l)^3, r = r0 exp(int E).
double IntegralR3(const PerfilValor& E, double L, int n) {
    double suma = 0;
    for (int k = 0; k <= 2 * n; ++k) {
        const double l = L * k / (2 * n);
        const double r = RadioInicial * std::exp(IntegralE(E, l));
        suma += (k == 0 || k == 2 * n ? 1 : k % 2 ? 4 : 2) * r * r * r;
    }
    return suma * L / (6 * n);
}

// The section's point at (a, b) in the frame's (n, b) per unit radius and its
// derivative along the section, at place k of Q round it (the curve's own
// points, or the ellipse of S sampled finely), and the weight of place k.
struct PuntoBorde {
    double a, b, da, db, peso;
};
std::vector<PuntoBorde> Borde(const Modelo& m) {
    const double S = m.S;
    std::vector<PuntoBorde> p;
    if (!m.Curva) {
        // Periodic and smooth: the trapezoid converges geometrically.
        constexpr int Q = 1024;
        for (int j = 0; j < Q; ++j) {
            const double th = 2 * Pi * j / Q;
            p.push_back(
                {-std::cos(th), -S * std::sin(th), std::sin(th), -S * std::cos(th), 2 * Pi / Q});
        }
        return p;
    }
    // Straight between the curve's points: five Gauss-Legendre nodes a side.
    static constexpr double nodo[5] = {-0.9061798459386640, -0.5384693101056831, 0,
                                       0.5384693101056831, 0.9061798459386640};
    static constexpr double peso[5] = {0.2369268850561891, 0.4786286704993665, 0.5688888888888889,
                                       0.4786286704993665, 0.2369268850561891};
    const auto& c = m.Curva->p;
    for (std::size_t k = 0; k < c.size(); ++k) {
        const PuntoSeccion &q = c[k], &r = c[(k + 1) % c.size()];
        for (int g = 0; g < 5; ++g) {
            const double t = (1 + nodo[g]) / 2;
            const double u = q[0] + t * (r[0] - q[0]), v = q[1] + t * (r[1] - q[1]);
            p.push_back({-u, -S * v, -(r[0] - q[0]), -S * (r[1] - q[1]), peso[g] / 2});
        }
    }
    return p;
}

// The side of a tube of constant radius r0 over l in [a, b]: with the point
// X + r0 (a n + b b), |dP/dl x dP/ds| = r0^2 sqrt((1 - a C)^2 |P_s|^2 +
// T^2 (a a_s + b b_s)^2), the torsion turning the section about the path.
double Costado(const std::vector<PuntoBorde>& borde, const PerfilValor& C, const PerfilValor& T,
               double L, double precision) {
    std::vector<double> cortes{0};
    for (const PerfilValor* q : {&C, &T})
        for (const auto& x : q->puntos)
            if (x[0] > 0 && x[0] < L) cortes.push_back(x[0]);
    cortes.push_back(L);
    std::sort(cortes.begin(), cortes.end());
    const auto f = [&](double l) {
        const double c = C.En(l), t = T.En(l);
        double suma = 0;
        for (const PuntoBorde& q : borde) {
            const double a = (1 - q.a * c), g = q.a * q.da + q.b * q.db;
            suma += q.peso * std::sqrt(a * a * (q.da * q.da + q.db * q.db) + t * t * g * g);
        }
        return std::array<double, 1>{suma * RadioInicial * RadioInicial};
    };
    return Integra<1>(f, cortes, precision)[0];
}

// The tube's rings at their own spacing, in the model's axes, a profiled
// tube's integrated to `precision`.
std::unique_ptr<Modelo> Anillos(const Modelo& m, double precision = PrecisionTubo) {
    auto g = std::make_unique<Modelo>();
    g->T = m.T, g->S = m.S, g->Resolucion = m.Resolucion, g->Tubo = m.Tubo, g->Curva = m.Curva;
    GeneraConchaTubo(*g, precision);
    return g;
}

template <class F> void CadaPunto(const Modelo& g, F f) {
    for (int i = 0; i <= int(g.TotalAnillos); ++i)
        for (int j = 0; j <= int(g.Resolucion); ++j)
            f(std::array<double, 3>{g.MallaX(i, j), g.MallaY(i, j), g.MallaZ(i, j)});
}

// The rings' greatest distance between two points: the widest of many
// directions, then its two extremes' own direction until it holds.
double Diametral(const Modelo& g) {
    using P = std::array<double, 3>;
    const auto Extremos = [&](const P& u) {
        P lo{}, hi{};
        double a = INFINITY, b = -INFINITY;
        CadaPunto(g, [&](const P& p) {
            const double d = p[0] * u[0] + p[1] * u[1] + p[2] * u[2];
            if (d < a) a = d, lo = p;
            if (d > b) b = d, hi = p;
        });
        return std::pair{lo, hi};
    };
    const auto Distancia = [](const P& a, const P& b) {
        return std::hypot(a[0] - b[0], a[1] - b[1], a[2] - b[2]);
    };
    std::pair<P, P> mejor{};
    double largo = -1;
    constexpr int N = 200; // a Fibonacci half-sphere
    for (int k = 0; k < N; ++k) {
        const double z = (k + 0.5) / N, rho = std::sqrt(1 - z * z);
        const double phi = k * Pi * (3 - std::sqrt(5.0));
        const auto e = Extremos({rho * std::cos(phi), rho * std::sin(phi), z});
        if (Distancia(e.first, e.second) > largo) largo = Distancia(e.first, e.second), mejor = e;
    }
    for (int vez = 0; vez < 20; ++vez) {
        const P& a = mejor.first;
        const P& b = mejor.second;
        const double d = Distancia(a, b);
        if (!(d > 0)) break;
        const auto e = Extremos({(b[0] - a[0]) / d, (b[1] - a[1]) / d, (b[2] - a[2]) / d});
        if (!(Distancia(e.first, e.second) > largo)) break;
        largo = Distancia(e.first, e.second), mejor = e;
    }
    return largo;
}

} // namespace

double LargoMayorTubo(const Modelo& m) {
    return Diametral(*Anillos(m));
}

Medidas MideTubo(const Modelo& m, const OpcionesMedida& o) {
    if (!m.Tubo) throw std::invalid_argument("a tube without its values");
    if (const std::string e = TextoConchaTuboMala(m); !e.empty()) throw std::invalid_argument(e);
    if (!(o.Precision >= 1e-12 && o.Precision <= 0.1))
        throw std::invalid_argument("the accuracy must be within 1e-12..0.1");
    const TuboDescrito& t = *m.Tubo;
    const double S = m.S, L = t.longitud, nan = std::nan("");
    PerfilValor E{t.perfiles[0].empty() ? std::vector<std::array<double, 2>>{{0, t.E}}
                                        : t.perfiles[0]};
    // The swept section's area along the centreline, ds = r dl.
    double anterior = IntegralR3(E, L, 8), integral = anterior;
    for (int n = 16; n <= (1 << 20); n *= 2) {
        integral = IntegralR3(E, L, n);
        if (std::fabs(integral - anterior) <= o.Precision * std::fabs(integral) / 15) break;
        anterior = integral;
    }
    // The section's area, centred on the path, in units of r^2 before S; and
    // its extent across n and along b.
    double area = Pi, uMin = -1, uMax = 1, vMin = -1, vMax = 1;
    if (m.Curva) {
        area = m.Curva->area;
        uMin = vMin = INFINITY, uMax = vMax = -INFINITY;
        for (const PuntoSeccion& q : m.Curva->p) {
            uMin = std::min(uMin, q[0]), uMax = std::max(uMax, q[0]);
            vMin = std::min(vMin, q[1]), vMax = std::max(vMax, q[1]);
        }
    }
    Medidas x;
    // Its centroid on the path, a section normal to it sweeps its area times ds.
    x.tube_volume = area * S * integral;
    const double boca = RadioInicial * std::exp(IntegralE(E, L));
    x.aperture_area = area * S * boca * boca;
    x.aperture_width = x.H = (uMax - uMin) * boca;
    x.aperture_height = x.Wh = S * (vMax - vMin) * boca;
    x.area = nan;
    if (t.perfiles[0].empty() && t.E == 0) {
        const auto Perfil = [&](int k, double constante) {
            return PerfilValor{t.perfiles[std::size_t(k)].empty()
                                   ? std::vector<std::array<double, 2>>{{0, constante}}
                                   : t.perfiles[std::size_t(k)]};
        };
        x.area = Costado(Borde(m), Perfil(1, t.C), Perfil(2, m.T), L, o.Precision);
    }
    // No earlier whorl, no coiling axis: these belong to the coiled models.
    x.volume = x.wall_volume = x.area_to_volume = nan;
    x.whorl_gap = x.whorl_overlap = x.umbilicus = nan;
    x.coiling = Enrollamiento::Ninguno;
    x.centroid_x = x.centroid_y = x.centroid_z = nan;
    x.raup_W = x.raup_D = x.raup_T = nan;
    x.raup_S = S;
    x.Dm = x.U = x.U_Dm = x.H_Dm = x.Wh_Dm = nan;
    // The extent from the rings at their own spacing, in the model's axes.
    const auto g = Anillos(m, std::min(o.Precision, PrecisionTubo));
    double lo[3] = {INFINITY, INFINITY, INFINITY}, hi[3] = {-INFINITY, -INFINITY, -INFINITY};
    CadaPunto(*g, [&](const std::array<double, 3>& p) {
        for (int k = 0; k < 3; ++k)
            lo[k] = std::min(lo[k], p[k]), hi[k] = std::max(hi[k], p[k]);
    });
    x.height = hi[1] - lo[1];
    x.diameter = std::max(hi[0] - lo[0], hi[2] - lo[2]);
    if (o.Tamano > 0) {
        const double k = o.Tamano / Diametral(*g);
        for (double* l :
             {&x.aperture_width, &x.aperture_height, &x.height, &x.diameter, &x.H, &x.Wh})
            *l *= k;
        for (double* a : {&x.area, &x.aperture_area})
            *a *= k * k;
        x.tube_volume *= k * k * k;
    }
    return x;
}
