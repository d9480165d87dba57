// ---------------------------------------------------------------------------
// The growing tube's centreline, integrated exactly over steps of constant
// E, C, T, and its rings on the grids.
// ---------------------------------------------------------------------------
#include "tubo_crecimiento.h"

#include "texto.h"

#include <cmath>
#include <complex>
#include <numbers>

namespace {

using Vec = std::array<double, 3>;

Vec Combina(double a, const Vec& u, double b, const Vec& v, double c, const Vec& w) {
    return {a * u[0] + b * v[0] + c * w[0], a * u[1] + b * v[1] + c * w[1],
            a * u[2] + b * v[2] + c * w[2]};
}

double Punto(const Vec& u, const Vec& v) {
    return u[0] * v[0] + u[1] * v[1] + u[2] * v[2];
}

Vec Normaliza(const Vec& u) {
    const double k = 1 / std::sqrt(Punto(u, u));
    return {u[0] * k, u[1] * k, u[2] * k};
}

Vec Cruz(const Vec& u, const Vec& v) {
    return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

// One step of length h with constant E, C, T, in the moving frame's terms:
// t(s) = t + C s1(s) n + C c1(s) (T b - C t), with s1 = sin(ws)/w and
// c1 = (1 - cos ws)/w^2, w = sqrt(C^2 + T^2); the position gains
// r (I0 t + C Is n + C Ic (T b - C t)), I* the integrals of e^(Es) times 1, s1, c1.
struct PasoTubo {
    double E, C, T, crece, s1, c1, w2, I0, Is, Ic;

    PasoTubo(double e, double c, double t, double h) : E(e), C(c), T(t) {
        w2 = C * C + T * T;
        const double w = std::sqrt(w2);
        const double phi = w * h;
        crece = std::exp(E * h);
        s1 = w > 0 ? std::sin(phi) / w : h;
        const double medio = std::sin(phi / 2);
        c1 = w > 0 ? 2 * (medio / w) * (medio / w) : h * h / 2;
        if (std::hypot(E, w) * h < 0.05) {
            // Short enough that five Gauss-Legendre nodes are exact to
            // rounding, where the closed form below would cancel.
            static constexpr double nodo[5] = {-0.9061798459386640, -0.5384693101056831, 0,
                                               0.5384693101056831, 0.9061798459386640};
            static constexpr double peso[5] = {0.2369268850561891, 0.4786286704993665,
                                               0.5688888888888889, 0.4786286704993665,
                                               0.2369268850561891};
            I0 = Is = Ic = 0;
            for (int k = 0; k < 5; ++k) {
                const double s = h / 2 * (1 + nodo[k]);
                const double e = std::exp(E * s) * peso[k] * h / 2;
                const double m = std::sin(w * s / 2);
                I0 += e;
                Is += e * (w > 0 ? std::sin(w * s) / w : s);
                Ic += e * (w > 0 ? 2 * (m / w) * (m / w) : s * s / 2);
            }
            return;
        }
        I0 = E != 0 ? std::expm1(E * h) / E : h;
        const std::complex<double> z(E, w);
        const std::complex<double> sube(std::expm1(E * h) * std::cos(phi) - 2 * medio * medio,
                                        crece * std::sin(phi));
        const std::complex<double> J = sube / z;
        Is = J.imag() / w;
        Ic = (I0 - J.real()) / w2;
    }

    MarcoTubo Avanza(const MarcoTubo& f) const {
        const Vec giro = Combina(T, f.b, -C, f.t, 0, f.t); // T b - C t
        MarcoTubo g;
        g.X = Combina(1, f.X, f.r * I0, f.t, f.r * C * Is, f.n);
        g.X = Combina(1, g.X, f.r * C * Ic, giro, 0, f.t);
        const Vec t = Combina(1, f.t, C * s1, f.n, C * c1, giro);
        const Vec n = Combina(1 - w2 * c1, f.n, s1, giro, 0, f.t);
        // Rounding only; the turning itself is orthonormal.
        g.t = Normaliza(t);
        g.n = Normaliza(Combina(1, n, -Punto(n, g.t), g.t, 0, g.t));
        g.b = Cruz(g.t, g.n);
        g.r = f.r * crece;
        return g;
    }
};

bool Finito(const ValoresTubo& v) {
    return std::isfinite(v.E) && std::isfinite(v.C) && std::isfinite(v.T) && std::isfinite(v.S) &&
           std::isfinite(v.longitud) && std::isfinite(v.anillosPorUnidad);
}

double AnillosPorUnidad(const ValoresTubo& v) {
    if (v.anillosPorUnidad > 0) return v.anillosPorUnidad;
    return std::max(2.0, 36 * std::hypot(v.C, v.T) / (2 * std::numbers::pi));
}

} // namespace

MarcoTubo MarcoInicialTubo() {
    return {{0, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, 0.25};
}

MarcoTubo AvanzaTubo(const MarcoTubo& f, double E, double C, double T, double h) {
    return PasoTubo(E, C, T, h).Avanza(f);
}

int AnillosDeTubo(const ValoresTubo& v) {
    const double n = std::ceil(v.longitud * AnillosPorUnidad(v) - 1e-9);
    return n < 1 ? 1 : n > 1e9 ? 1000000000 : int(n);
}

std::string TextoTuboNoCabe(const ValoresTubo& v) {
    if (!Finito(v)) return "the tube's values must be finite numbers";
    if (!(v.longitud > 0)) return "the tube's length must be more than 0";
    if (v.anillosPorUnidad < 0) return "the rings per unit of length must be 0 or more";
    if (v.resolucion < 1 || v.resolucion > MaxPunto)
        return "the resolution must be 1.." + std::to_string(MaxPunto);
    const int n = AnillosDeTubo(v);
    if (n <= MaxAnillo) return {};
    return "a length of " + TextoDeNumero(float(v.longitud)) + " × " +
           TextoDeNumero(float(AnillosPorUnidad(v))) + " rings per unit = " + std::to_string(n) +
           " rings, more than the limit of " + std::to_string(MaxAnillo);
}

void GeneraTubo(Modelo& m, const ValoresTubo& v, const MarcoTubo& inicio) {
    if (const std::string e = TextoTuboNoCabe(v); !e.empty()) throw ErrorAritmetico(e);
    const int anillos = AnillosDeTubo(v);
    const int puntos = v.resolucion;
    m.TotalAnillos = float(anillos);
    m.Resolucion = float(puntos);
    const double pasoTheta = 2 * std::numbers::pi / puntos;
    std::array<double, MaxPunto + 1> cosT{}, sinT{};
    for (int j = 0; j <= puntos; ++j) {
        cosT[j] = -std::cos((j + 1) * pasoTheta);
        sinT[j] = -v.S * std::sin((j + 1) * pasoTheta);
    }
    const PasoTubo paso(v.E, v.C, v.T, v.longitud / anillos);
    MarcoTubo f = inicio;
    for (int i = 0;; ++i) {
        double* x = m.MallaX.Anillo(i);
        double* y = m.MallaY.Anillo(i);
        double* z = m.MallaZ.Anillo(i);
        for (int j = 0; j <= puntos; ++j) {
            const double a = f.r * cosT[j], b = f.r * sinT[j];
            x[j] = f.X[0] + a * f.n[0] + b * f.b[0];
            y[j] = f.X[1] + a * f.n[1] + b * f.b[1];
            z[j] = f.X[2] + a * f.n[2] + b * f.b[2];
        }
        if (i == anillos) break;
        f = paso.Avanza(f);
    }
}

namespace {

struct FormaRaup {
    double a, k, q;
    explicit FormaRaup(const RaupCircular& r)
        : a(std::log(r.W) / (2 * std::numbers::pi)), k((1 + r.D) / (1 - r.D)),
          q(std::sqrt(1 + a * a * (1 + r.T * r.T))) {}
};

} // namespace

TuboConstante TuboDeRaup(const RaupCircular& r) {
    const FormaRaup f(r);
    return {f.a / (f.k * f.q), std::sqrt(1 + f.a * f.a) / (f.k * f.q * f.q),
            -f.a * r.T / (f.k * f.q * f.q)};
}

RaupCircular RaupDeTubo(const TuboConstante& t) {
    const double w = std::hypot(t.C, t.T);
    const double a = t.E / w;
    const double k = t.C / (w * w * std::sqrt(1 + a * a));
    return {std::exp(2 * std::numbers::pi * a), (k - 1) / (k + 1),
            -t.T * std::sqrt(1 + a * a) / (a * t.C)};
}

double LongitudPorRadianRaup(const RaupCircular& r) {
    const FormaRaup f(r);
    return f.k * f.q;
}

MarcoTubo MarcoDeRaup(const RaupCircular& r, double psi) {
    const FormaRaup f(r);
    const double radio = 0.25 * std::exp(f.a * psi);
    const double c = radio * f.k, co = std::cos(psi), si = std::sin(psi);
    const Vec v = {f.a * co - si, f.a * r.T, f.a * si + co};
    const Vec dv = {-f.a * si - co, 0, f.a * co - si}; // normal to v
    MarcoTubo m;
    m.X = {c * co, c * r.T, c * si};
    m.t = Normaliza(v);
    m.n = Normaliza(dv);
    m.b = Cruz(m.t, m.n);
    m.r = radio;
    return m;
}
