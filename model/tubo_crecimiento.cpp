// ---------------------------------------------------------------------------
// The growing tube's centreline, integrated exactly over steps of constant
// E, C, T, and its rings on the grids.
// ---------------------------------------------------------------------------
#include "tubo_crecimiento.h"

#include "ornamento.h"
#include "seccion.h"
#include "texto.h"

#include <algorithm>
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

// Divides by the length of u, which must not be zero. The callers pass frame vectors already close
// to unit length, or MarcoDeRaup's derivatives, whose lengths are at least 1.
Vec Normaliza(const Vec& u) {
    const double k = 1 / std::sqrt(Punto(u, u));
    return {u[0] * k, u[1] * k, u[2] * k};
}

// Right-handed: MarcoInicialTubo's t = (0, 0, 1) and n = (-1, 0, 0) give (0, -1, 0), its b.
// Swapping the operands where b is rebuilt would reverse the sense of the torsion.
Vec Cruz(const Vec& u, const Vec& v) {
    return {u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2], u[0] * v[1] - u[1] * v[0]};
}

// One step of length h with constant E, C, T, in the moving frame's terms:
// t(s) = t + C s1(s) n + C c1(s) (T b - C t), with s1 = sin(ws)/w and
// c1 = (1 - cos ws)/w^2, w = sqrt(C^2 + T^2); the position gains
// r (I0 t + C Is n + C Ic (T b - C t)), I* the integrals of e^(Es) times 1, s1, c1.
struct PasoTubo {
    double E, C, T, crece, s1, c1, w2, I0, Is, Ic;

    // Works out what depends on E, C, T and h alone, so that one PasoTubo can serve many frames.
    // The integrals are for a starting radius of 1; Avanza multiplies them by the frame's own r.
    PasoTubo(double e, double c, double t, double h) : E(e), C(c), T(t) {
        w2 = C * C + T * T;
        const double w = std::sqrt(w2);
        const double phi = w * h;
        crece = std::exp(E * h);
        s1 = w > 0 ? std::sin(phi) / w : h;
        const double medio = std::sin(phi / 2);
        // 1 - cos phi is written as 2 sin^2(phi / 2) to keep its digits at small turns: at phi =
        // 1e-9 the cosine rounds to 1 and the difference to 0, while this form gives phi^2 / 2.
        // With w = 0 it is the limit h^2 / 2.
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
                // The nodes lie in -1..1, so s maps them onto 0..h and the weights take the factor
                // h / 2. The weights sum to 2, so with E = 0 the total I0 comes to h.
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
        // J is the integral of e^(zs) over the step, (e^(zh) - 1) / z. The real part of e^(zh) - 1
        // is split into expm1(Eh) cos phi - 2 sin^2(phi / 2), because subtracting 1 from e^(Eh)
        // cos phi would lose digits where that product is near 1.
        const std::complex<double> sube(std::expm1(E * h) * std::cos(phi) - 2 * medio * medio,
                                        crece * std::sin(phi));
        const std::complex<double> J = sube / z;
        Is = J.imag() / w;
        Ic = (I0 - J.real()) / w2;
    }

    // Both the move and the turn are taken from the frame at the start of the step, f, which is
    // left unchanged. giro is the rate at which n turns along l, T b - C t.
    MarcoTubo Avanza(const MarcoTubo& f) const {
        const Vec giro = Combina(T, f.b, -C, f.t, 0, f.t); // T b - C t
        MarcoTubo g;
        g.X = Combina(1, f.X, f.r * I0, f.t, f.r * C * Is, f.n);
        g.X = Combina(1, g.X, f.r * C * Ic, giro, 0, f.t);
        const Vec t = Combina(1, f.t, C * s1, f.n, C * c1, giro);
        // 1 - w2 c1 is cos(phi), so n turns as n cos(phi) + s1 giro.
        const Vec n = Combina(1 - w2 * c1, f.n, s1, giro, 0, f.t);
        // Rounding only; the turning itself is orthonormal.
        g.t = Normaliza(t);
        // t is kept as it is, n loses its component along t, and b follows from the two. Doing
        // this at each step keeps rounding from building up into a skewed frame over a long tube.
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
    // Automatic spacing: with C = 1 and T = 0 it is 36 / (2 pi) = 5.73 rings per unit of l. The
    // floor of 2 takes over where hypot(C, T) is below about 0.35, so a straight tube still gets
    // rings.
    return std::max(2.0, 36 * std::hypot(v.C, v.T) / (2 * std::numbers::pi));
}

// Rings 0..anillos of v's section (m's curve when it has one, else the
// ellipse of S) on the frames that avanza(f, i) takes from ring i to ring
// i + 1, through m's ornament, whose whorl here is 2 pi of l: the turn of a
// tube that coils as tightly as it can, and a spacing that grows with the tube.
template <class Avanza>
void PonAnillosTubo(Modelo& m, const ValoresTubo& v, int anillos, MarcoTubo f, Avanza avanza) {
    // The callers check v with TextoTuboNoCabe first: this code divides by longitud and resolucion
    // and writes anillos + 1 rings of puntos + 1 points without a check of its own.
    const int puntos = v.resolucion;
    m.TotalAnillos = float(anillos);
    m.Resolucion = float(puntos);
    Columna u{}, w{};
    if (m.Curva) {
        ColumnasDeCurva(*m.Curva, m.Resolucion, puntos + 1, u, w);
    } else {
        // Point 0 stands one step past theta = 0 and the last point repeats it: with 15 points the
        // step is 24 degrees, so j = 0 is at 24 and j = 15 at 384, the same place.
        const double pasoTheta = 2 * std::numbers::pi / puntos;
        for (int j = 0; j <= puntos; ++j)
            u[j] = std::cos((j + 1) * pasoTheta), w[j] = std::sin((j + 1) * pasoTheta);
    }
    const Ornamento* adorno = m.Adorno && !m.Adorno->Vacio() ? m.Adorno.get() : nullptr;
    BaseOrnamento base;
    if (adorno) base = BaseDe(*adorno, u, w, puntos + 1, m.Resolucion, v.S);
    // The rings in 2 pi of l, the ornament's whorl: 20 rings over a length of 10 give 12.57. It
    // need not be a whole number.
    const double anillosPorVuelta = 2 * std::numbers::pi * anillos / v.longitud;
    std::array<double, MaxPunto + 1> cosT{}, sinT{};
    const auto Pon = [&](const Columna& uo, const Columna& wo) {
        for (int j = 0; j <= puntos; ++j)
            cosT[j] = -uo[j], sinT[j] = -v.S * wo[j];
    };
    // A smooth tube uses these columns for all its rings; with ornament they are overwritten ring
    // by ring in the loop.
    Pon(u, w);
    for (int i = 0;; ++i) {
        if (adorno) {
            // Ring i stands at l = i L / anillos.
            Columna uo{}, wo{};
            ColumnasOrnamentadas(*adorno, base, i - 1, anillos - 1, anillosPorVuelta, puntos + 1, u,
                                 w, uo, wo);
            Pon(uo, wo);
        }
        double* x = m.MallaX.Anillo(i);
        double* y = m.MallaY.Anillo(i);
        double* z = m.MallaZ.Anillo(i);
        for (int j = 0; j <= puntos; ++j) {
            const double a = f.r * cosT[j], b = f.r * sinT[j];
            x[j] = f.X[0] + a * f.n[0] + b * f.b[0];
            y[j] = f.X[1] + a * f.n[1] + b * f.b[1];
            z[j] = f.X[2] + a * f.n[2] + b * f.b[2];
        }
        // Leaving here, before the advance, means that anillos + 1 rings are written with anillos
        // calls of avanza, for i from 0 to anillos - 1.
        if (i == anillos) break;
        f = avanza(f, i);
    }
}

} // namespace

MarcoTubo MarcoInicialTubo() {
    return {{0, 0, 0}, {0, 0, 1}, {-1, 0, 0}, {0, -1, 0}, 0.25};
}

MarcoTubo AvanzaTubo(const MarcoTubo& f, double E, double C, double T, double h) {
    return PasoTubo(E, C, T, h).Avanza(f);
}

int AnillosDeTubo(const ValoresTubo& v) {
    // The 1e-9 keeps a product that rounding left a hair above a whole number from costing one
    // more ring: 20.0000000001 gives 20, 20.1 gives 21.
    const double n = std::ceil(v.longitud * AnillosPorUnidad(v) - 1e-9);
    // The upper clamp comes before the conversion because a double too large for an int has no
    // defined result; 1e9 is still refused as too many rings by TextoTuboNoCabe.
    return n < 1 ? 1 : n > 1e9 ? 1000000000 : int(n);
}

std::string TextoTuboNoCabe(const ValoresTubo& v) {
    // The order matters: AnillosDeTubo and the message below need finite values and a positive
    // length. An empty text means that the tube fits, which is what GeneraTubo relies on for its
    // divisions.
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
    // The step is the same between all pairs of neighbouring rings, so its integrals are computed
    // once and applied anillos times.
    const PasoTubo paso(v.E, v.C, v.T, v.longitud / anillos);
    PonAnillosTubo(m, v, anillos, inicio, [&](const MarcoTubo& f, int) { return paso.Avanza(f); });
}

namespace {

struct FormaRaup {
    double a, k, q;
    explicit FormaRaup(const RaupCircular& r)
        : a(std::log(r.W) / (2 * std::numbers::pi)), k((1 + r.D) / (1 - r.D)),
          q(std::sqrt(1 + a * a * (1 + r.T * r.T))) {}
};

} // namespace

// The centreline moves r k q for each radian of psi, hence l = k q psi. W = 1 with D = T = 0 gives
// a = 0 and k = q = 1, so E = 0, C = 1, T = 0: a plain ring whose centreline is as far from the
// axis as the tube's radius.
TuboConstante TuboDeRaup(const RaupCircular& r) {
    const FormaRaup f(r);
    return {f.a / (f.k * f.q), std::sqrt(1 + f.a * f.a) / (f.k * f.q * f.q),
            -f.a * r.T / (f.k * f.q * f.q)};
}

RaupCircular RaupDeTubo(const TuboConstante& t) {
    // w equals 1 / (k q) in TuboDeRaup's terms, so E / w gives back a, and k and Raup's T follow
    // from C and the torsion.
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
    // v is the derivative of the centreline by psi without its growing factor. Its length does not
    // change with psi, which is why its own derivative dv is perpendicular to it and gives the
    // direction of bending.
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

double PerfilValor::En(double l) const {
    // The profile needs at least one point. These two exits also guarantee that the search below
    // finds a point past l with another before it, so d - 1 and d both exist.
    if (l <= puntos.front()[0]) return puntos.front()[1];
    if (l >= puntos.back()[0]) return puntos.back()[1];
    const auto d =
        std::upper_bound(puntos.begin(), puntos.end(), l,
                         [](double x, const std::array<double, 2>& p) { return x < p[0]; });
    const auto& a = *(d - 1);
    const auto& b = *d;
    // For the points (0, 0), (8, 0.9), (30, 0.9), l = 4 gives 0.45 and l = 40 is held at 0.9.
    return a[1] + (b[1] - a[1]) * ((l - a[0]) / (b[0] - a[0]));
}

std::string TextoPerfilMalo(const PerfilValor& p, const char* nombre) {
    const std::string de = std::string(nombre) + "'s profile: ";
    if (p.puntos.empty()) return de + "it has no points";
    for (std::size_t k = 0; k < p.puntos.size(); ++k) {
        for (double x : p.puntos[k])
            if (!std::isfinite(x)) return de + TextoDeNumero(float(x)) + " is not a number";
        // Written as "not greater" so that equal l is refused too: En divides by the difference of
        // neighbouring l.
        if (k > 0 && !(p.puntos[k][0] > p.puntos[k - 1][0]))
            return de + "l must increase, " + TextoDeNumero(float(p.puntos[k][0])) + " after " +
                   TextoDeNumero(float(p.puntos[k - 1][0]));
    }
    return {};
}

namespace {

// f turned by the body-frame vector w (components along t, n, b).
MarcoTubo Gira(const MarcoTubo& f, const Vec& w) {
    // The vector's length is the angle and its direction the axis; Rota is Rodrigues' formula. X
    // and r are carried over from f, so callers must advance those themselves.
    const Vec a0 = Combina(w[0], f.t, w[1], f.n, w[2], f.b);
    const double phi = std::sqrt(Punto(a0, a0));
    // No turn has no axis: going on would divide by zero.
    if (phi == 0) return f;
    const Vec a = {a0[0] / phi, a0[1] / phi, a0[2] / phi};
    const double c = std::cos(phi), s = std::sin(phi);
    auto Rota = [&](const Vec& v) {
        return Combina(c, v, s, Cruz(a, v), Punto(a, v) * (1 - c), a);
    };
    MarcoTubo g = f;
    g.t = Normaliza(Rota(f.t));
    const Vec n = Rota(f.n);
    g.n = Normaliza(Combina(1, n, -Punto(n, g.t), g.t, 0, g.t));
    g.b = Cruz(g.t, g.n);
    return g;
}

// One fourth-order Magnus step of the frame from l over h, and the radius.
MarcoTubo Magnus(const MarcoTubo& f, const PerfilesTubo& p, double l, double h) {
    const double d = std::sqrt(3.0) / 6;
    const double g1 = l + h * (0.5 - d), g2 = l + h * (0.5 + d);
    const Vec w1 = {p.T.En(g1), 0, p.C.En(g1)}, w2 = {p.T.En(g2), 0, p.C.En(g2)};
    // Turns about different axes do not commute, and this cross product of the rates at the two
    // Gauss points is the correction for it. It vanishes where T and C keep their ratio. X is left
    // to AvanzaPerfilado.
    const Vec x = Cruz(w1, w2);
    const double k = std::sqrt(3.0) / 12 * h * h;
    MarcoTubo g = Gira(f, {h / 2 * (w1[0] + w2[0]) + k * x[0], h / 2 * (w1[1] + w2[1]) + k * x[1],
                           h / 2 * (w1[2] + w2[2]) + k * x[2]});
    // E is linear over the step: its integral is the trapezoid's.
    g.r = f.r * std::exp(h * (p.E.En(l) + p.E.En(l + h)) / 2);
    return g;
}

// Comparing at the given places is enough when they include the break points in between, since a
// profile is linear from one to the next.
bool Constantes(const PerfilesTubo& p, const std::vector<double>& en) {
    for (const PerfilValor* q : {&p.E, &p.C, &p.T})
        for (double l : en)
            if (q->En(l) != q->En(en.front())) return false;
    return true;
}

// From la over h, broken at the profiles' break points in between; over h
// whole where nothing changes, as the constant tube steps.
MarcoTubo AvanzaPerfilado(const MarcoTubo& f0, const PerfilesTubo& p, double la, double h,
                          double hMax) {
    const double lb = la + h;
    std::vector<double> cortes{la};
    for (const PerfilValor* q : {&p.E, &p.C, &p.T})
        for (const auto& x : q->puntos)
            if (x[0] > la && x[0] < lb) cortes.push_back(x[0]);
    cortes.push_back(lb);
    std::sort(cortes.begin(), cortes.end());
    if (Constantes(p, cortes)) return PasoTubo(p.E.En(la), p.C.En(la), p.T.En(la), h).Avanza(f0);
    MarcoTubo f = f0;
    for (std::size_t k = 0; k + 1 < cortes.size(); ++k) {
        const double a = cortes[k], b = cortes[k + 1];
        // Two profiles may break at the same l, which leaves a piece of no length.
        if (!(b > a)) continue;
        if (Constantes(p, {a, b})) {
            f = PasoTubo(p.E.En(a), p.C.En(a), p.T.En(a), b - a).Avanza(f);
            continue;
        }
        const int n = int(std::ceil((b - a) / hMax));
        const double d = (b - a) / n;
        for (int i = 0; i < n; ++i) {
            const double l = a + i * d;
            // Two half steps give the frame at the middle that Simpson's rule needs, besides those
            // at both ends.
            const MarcoTubo m = Magnus(f, p, l, d / 2);
            MarcoTubo g = Magnus(m, p, l + d / 2, d / 2);
            // Simpson's rule for the position, fourth order as the frame.
            g.X = Combina(1, f.X, d / 6 * f.r, f.t, 4 * d / 6 * m.r, m.t);
            g.X = Combina(1, g.X, d / 6 * g.r, g.t, 0, g.t);
            f = g;
        }
    }
    return f;
}

// Between break points a profile is linear and past the ends it is held, so its largest magnitude
// is found at a break point.
double MayorDe(const PerfilValor& p) {
    double m = 0;
    for (const auto& x : p.puntos)
        m = std::max(m, std::abs(x[1]));
    return m;
}

} // namespace

void GeneraTuboPerfilado(Modelo& m, const ValoresTubo& v, const PerfilesTubo& p, double precision,
                         const MarcoTubo& inicio) {
    for (auto [q, nombre] : {std::pair{&p.E, "E"}, {&p.C, "C"}, {&p.T, "T"}})
        if (const std::string e = TextoPerfilMalo(*q, nombre); !e.empty()) throw ErrorAritmetico(e);
    ValoresTubo u = v;
    // u serves the checks, the ring count and the step limit. With the largest magnitudes in it,
    // the automatic spacing suits the tightest bend: C rising to 0.9 with T = 0 gives 5.16 rings
    // per unit along the whole tube.
    u.E = MayorDe(p.E), u.C = MayorDe(p.C), u.T = MayorDe(p.T);
    if (const std::string e = TextoTuboNoCabe(u); !e.empty()) throw ErrorAritmetico(e);
    if (!(precision > 0)) throw ErrorAritmetico("the accuracy must be more than 0");
    const int anillos = AnillosDeTubo(u);
    // A Magnus step's error grows as (w h)^5: short enough for the accuracy.
    const double hMax = std::pow(precision, 0.25) / std::max({u.E, std::hypot(u.C, u.T), 1e-3});
    const double dl = v.longitud / anillos;
    PonAnillosTubo(m, v, anillos, inicio, [&](const MarcoTubo& f, int i) {
        return AvanzaPerfilado(f, p, i * dl, dl, hMax);
    });
}

namespace {

ValoresTubo ValoresDe(const TuboDescrito& t, double T, double S, double resolucion) {
    ValoresTubo v;
    v.E = t.E, v.C = t.C, v.T = T, v.S = S;
    v.longitud = t.longitud, v.anillosPorUnidad = t.anillos;
    // A NaN or out-of-range resolution is refused by TextoTuboNoCabe.
    v.resolucion = resolucion >= 1 && resolucion <= MaxPunto ? int(resolucion) : 0;
    return v;
}

ValoresTubo ValoresDe(const Modelo& m) {
    return ValoresDe(*m.Tubo, m.T, m.S, m.Resolucion);
}

bool Perfilado(const TuboDescrito& t) {
    return std::any_of(t.perfiles.begin(), t.perfiles.end(),
                       [](const auto& p) { return !p.empty(); });
}

// A value without a profile becomes a profile of one point, which En holds everywhere, so
// constants and profiles can be mixed.
PerfilesTubo PerfilesDe(const TuboDescrito& t, double T) {
    const double constantes[] = {t.E, t.C, T};
    PerfilesTubo p;
    PerfilValor* const q[] = {&p.E, &p.C, &p.T};
    for (int k = 0; k < 3; ++k)
        q[k]->puntos = t.perfiles[k].empty()
                           ? std::vector<std::array<double, 2>>{{0, constantes[k]}}
                           : t.perfiles[k];
    return p;
}

} // namespace

std::string TextoTuboMalo(const TuboDescrito& t, double T, double S, double resolucion) {
    ValoresTubo v = ValoresDe(t, T, S, resolucion);
    if (!Perfilado(t)) return TextoTuboNoCabe(v);
    const PerfilesTubo p = PerfilesDe(t, T);
    for (auto [q, nombre] : {std::pair{&p.E, "E"}, {&p.C, "C"}, {&p.T, "T"}})
        if (std::string e = TextoPerfilMalo(*q, nombre); !e.empty()) return e;
    v.E = MayorDe(p.E), v.C = MayorDe(p.C), v.T = MayorDe(p.T);
    return TextoTuboNoCabe(v);
}

std::string FueraDeRangoTubo(const std::string& clave, double v) {
    const float minimo = clave == "length" ? 1e-3f : clave == "rings" ? 0.0f : -100.0f;
    const float maximo = clave == "length" || clave == "rings" ? 1e6f : 100.0f;
    // The value is compared as a single, as it will be stored, so a double 0.001 meets the lower
    // limit 1e-3f exactly. NaN fails both comparisons and gets the message.
    const float f = float(v);
    if (f >= minimo && f <= maximo) return {};
    return TextoDeNumero(f) + " is outside its range " + TextoDeNumero(minimo) + ".." +
           TextoDeNumero(maximo);
}

void AplicaDetalleTubo(Modelo& m, double detalle) {
    if (!m.Tubo || !m.Adorno || m.Adorno->Vacio() || !(detalle > 0)) return;
    ValoresTubo v = ValoresDe(m);
    if (Perfilado(*m.Tubo)) {
        const PerfilesTubo p = PerfilesDe(*m.Tubo, m.T);
        v.E = MayorDe(p.E), v.C = MayorDe(p.C), v.T = MayorDe(p.T);
    }
    if (!TextoTuboNoCabe(v).empty()) return; // refused where it is generated
    const double pide = AnillosQuePide(*m.Adorno) * detalle / (2 * std::numbers::pi);
    // The cap is rounded down to a whole number of rings per unit so that length times spacing
    // stays within MaxAnillo; the loop below covers what the conversion to single may add.
    double n = std::min(pide, std::floor(MaxAnillo / v.longitud));
    if (n > AnillosPorUnidad(v)) {
        // A copy is changed and put in place of the old description, so whoever shares the old one
        // keeps it as it was.
        auto t = std::make_shared<TuboDescrito>(*m.Tubo);
        // The single's rounding must not take the count past the grids.
        for (v.anillosPorUnidad = float(n); AnillosDeTubo(v) > MaxAnillo;)
            v.anillosPorUnidad = float(n *= 0.999);
        t->anillos = float(v.anillosPorUnidad);
        m.Tubo = std::move(t);
    }
    const double q = std::min(PuntosQuePide(*m.Adorno) * detalle, double(MaxPunto));
    // Detail is raised but not lowered: from 15, a request of 40.7 gives 40. A resolution with a
    // fraction is left alone.
    if (q > m.Resolucion && m.Resolucion == std::floor(m.Resolucion))
        m.Resolucion = float(std::floor(q));
}

std::string TextoConchaTuboMala(const Modelo& m) {
    return TextoTuboMalo(*m.Tubo, m.T, m.S, m.Resolucion);
}

void GeneraConchaTubo(Modelo& m, double precision) {
    if (!m.Tubo) throw ErrorAritmetico("a tube without its values");
    if (Perfilado(*m.Tubo))
        GeneraTuboPerfilado(m, ValoresDe(m), PerfilesDe(*m.Tubo, m.T), precision);
    else
        GeneraTubo(m, ValoresDe(m));
}
