// ---------------------------------------------------------------------------
// The growing tube's measures: what its radius alone gives in closed form or
// by quadrature over l, and its extent from its rings.
// ---------------------------------------------------------------------------
#include "medidas.h"

#include "mano.h"
#include "tubo_crecimiento.h"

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

// The tube's rings at their own spacing, in the model's axes.
std::unique_ptr<Modelo> Anillos(const Modelo& m) {
    auto g = std::make_unique<Modelo>();
    g->T = m.T, g->S = m.S, g->Resolucion = m.Resolucion, g->Tubo = m.Tubo;
    GeneraConchaTubo(*g);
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
    Medidas x;
    x.tube_volume = Pi * S * integral;
    const double boca = RadioInicial * std::exp(IntegralE(E, L));
    x.aperture_area = Pi * S * boca * boca;
    x.aperture_width = x.H = 2 * boca;
    x.aperture_height = x.Wh = 2 * S * boca;
    // A tube of constant radius has, by Pappus, its section's perimeter times
    // its length for its side (the perimeter's centroid is on the path).
    x.area = nan;
    if (t.perfiles[0].empty() && t.E == 0) {
        double perimetro = 0;
        constexpr int Q = 1024; // periodic: the trapezoid converges geometrically
        for (int j = 0; j < Q; ++j) {
            const double th = 2 * Pi * j / Q;
            perimetro += std::hypot(std::sin(th), S * std::cos(th)) * RadioInicial * 2 * Pi / Q;
        }
        x.area = perimetro * RadioInicial * L;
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
    const auto g = Anillos(m);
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
