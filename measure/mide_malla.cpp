// ---------------------------------------------------------------------------
// MideMalla: volumes, area and centroid summed over the triangles of meshes of
// the exact surface, streamed a ring at a time, then extrapolated.
// ---------------------------------------------------------------------------
#include "mide_malla.h"

#include "integra.h"
#include "ornamento.h"
#include "seccion.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <numbers>
#include <vector>

namespace {

constexpr double Vuelta = 2 * std::numbers::pi;
constexpr int NivelMayor = 6; // 64 times the first rings and points

using P3 = std::array<double, 3>;

P3 Resta(const P3& a, const P3& b) {
    return {a[0] - b[0], a[1] - b[1], a[2] - b[2]};
}
P3 Cruz(const P3& a, const P3& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}
double Punto(const P3& a, const P3& b) {
    return a[0] * b[0] + a[1] * b[1] + a[2] * b[2];
}

// Volume, area, the volume's first moments, and the inner tube's volume.
using Sumas = std::array<double, 6>;

// Adds triangle abc (and the same of the inner tube, ai bi ci) to s.
void Triangulo(const P3& a, const P3& b, const P3& c, bool lateral, Sumas& s) {
    const P3 n = Cruz(b, c);
    const double v = Punto(a, n) / 6;
    s[0] += v;
    for (int k = 0; k < 3; ++k)
        s[std::size_t(2 + k)] +=
            v * (a[std::size_t(k)] + b[std::size_t(k)] + c[std::size_t(k)]) / 4;
    if (lateral) {
        const P3 m = Cruz(Resta(b, a), Resta(c, a));
        s[1] += std::sqrt(Punto(m, m)) / 2;
    }
}

struct Muestreo {
    const Tubo& t;
    const Ornamento* adorno;             // none: no push
    std::vector<double> f, u, v, nU, nV; // the section's points (at arc fractions f) and
                                         // outward normals in (u, S v)
    double porVuelta;                    // psi per revolution of the ornament's turns
    double pared;                        // the inner tube's scale, 1 - Pared
};

// One ring's points at psi, outer and inner, and its centre.
void Anillo(const Muestreo& w, double psi, std::vector<P3>& fuera, std::vector<P3>& dentro,
            P3& centro) {
    const Seccion s = w.t.En(psi);
    const double S = w.t.S(), cs = std::cos(psi), sn = std::sin(psi);
    const double vueltas = psi / w.porVuelta, fin = w.t.Fin() / w.porVuelta;
    const std::size_t q = w.u.size();
    for (std::size_t j = 0; j < q; ++j) {
        const double d = w.adorno ? Relieve(*w.adorno, vueltas, fin, w.f[j]) : 0;
        const double du = s.r * (w.u[j] + d * w.nU[j]), dy = s.r * (S * w.v[j] + d * w.nV[j]);
        const double rho = s.c + du, rhoI = s.c + w.pared * du;
        fuera[j] = {rho * cs, s.h + dy, rho * sn};
        dentro[j] = {rhoI * cs, s.h + w.pared * dy, rhoI * sn};
    }
    centro = {s.c * cs, s.h, s.c * sn};
}

// The sums over the closed mesh of n + 1 rings of q points.
std::pair<Sumas, Sumas> Mide(Muestreo& w, const CurvaSeccion* curva, int n, int q) {
    const double S = w.t.S();
    w.f.clear(), w.u.clear(), w.v.clear(), w.nU.clear(), w.nV.clear();
    const auto Pon = [&](double f, double u, double v, double nU, double nV) {
        w.f.push_back(f), w.u.push_back(u), w.v.push_back(v), w.nU.push_back(nU),
            w.nV.push_back(nV);
    };
    if (!curva) {
        for (int j = 0; j < q; ++j) {
            const double f = double(j + 1) / q, cs = std::cos(Vuelta * f),
                         sn = std::sin(Vuelta * f);
            const double l = std::hypot(S * cs, sn);
            Pon(f, cs, sn, S * cs / l, sn / l);
        }
    } else {
        // The polygon followed exactly: each corner twice, once with each
        // edge's normal, so that a push bridges it with a flat strip the
        // same at every level, and the even points between.
        const auto& p = curva->p;
        const std::size_t np = p.size();
        const double total = curva->largo.back();
        const auto Normal = [&](std::size_t k) {
            const PuntoSeccion &a = p[k], &b = p[(k + 1) % np];
            const double du = b[0] - a[0], dv = S * (b[1] - a[1]), l = std::hypot(du, dv);
            return std::array<double, 2>{l > 0 ? dv / l : 1, l > 0 ? -du / l : 0};
        };
        int j = 0;
        for (std::size_t k = 0; k < np; ++k) {
            const double desde = curva->largo[k] / total, hasta = curva->largo[k + 1] / total;
            const auto n = Normal(k);
            if (k > 0) {
                const auto antes = Normal(k - 1);
                Pon(desde, p[k][0], p[k][1], antes[0], antes[1]);
            }
            Pon(desde, p[k][0], p[k][1], n[0], n[1]);
            for (; j < q && double(j + 1) / q < hasta - 1e-12; ++j) {
                const double f = double(j + 1) / q;
                if (f <= desde + 1e-12) continue;
                const PuntoSeccion e = PuntoDeCurva(*curva, f);
                Pon(f, e[0], e[1], n[0], n[1]);
            }
        }
        const auto n = Normal(np - 1);
        Pon(1, p[0][0], p[0][1], n[0], n[1]);
    }
    q = int(w.f.size());
    Sumas fuera{}, dentro{};
    const auto puntos = static_cast<std::size_t>(q);
    std::vector<P3> a(puntos), ai(puntos), b(puntos), bi(puntos);
    P3 ca, cb;
    const double psi0 = w.t.Inicio(), psi1 = w.t.Fin();
    Anillo(w, psi0, a, ai, ca);
    for (std::size_t j = 0; j < std::size_t(q); ++j) {
        const std::size_t k = (j + 1) % std::size_t(q);
        Triangulo(ca, a[j], a[k], false, fuera);
        Triangulo(ca, ai[j], ai[k], false, dentro);
    }
    for (int i = 1; i <= n; ++i) {
        Anillo(w, psi0 + (psi1 - psi0) * i / n, b, bi, cb);
        for (std::size_t j = 0; j < std::size_t(q); ++j) {
            const std::size_t k = (j + 1) % std::size_t(q);
            Triangulo(a[j], b[j], b[k], true, fuera);
            Triangulo(a[j], b[k], a[k], true, fuera);
            Triangulo(ai[j], bi[j], bi[k], true, dentro);
            Triangulo(ai[j], bi[k], ai[k], true, dentro);
        }
        std::swap(a, b), std::swap(ai, bi);
    }
    for (std::size_t j = 0; j < std::size_t(q); ++j) {
        const std::size_t k = (j + 1) % std::size_t(q);
        Triangulo(cb, a[k], a[j], false, fuera);
        Triangulo(cb, ai[k], ai[j], false, dentro);
    }
    return {fuera, dentro};
}

// Volume, area, the three moments and the inner tube's volume, each signed
// as the outer volume is (the winding is the same at every level).
Sumas Nivel(Muestreo& w, const CurvaSeccion* curva, int n, int q) {
    const auto [f, d] = Mide(w, curva, n, q);
    const double signo = f[0] < 0 ? -1 : 1;
    return {signo * f[0], f[1], signo * f[2], signo * f[3], signo * f[4], signo * d[0]};
}

// Within precision of b, the moments against the volume times the shell's
// size l, so that a centroid near the origin still has a scale.
// Only the volume without `todas`.
bool Cerca(const Sumas& a, const Sumas& b, double precision, double l, bool todas) {
    for (std::size_t k = 0; k < (todas ? a.size() : 1); ++k) {
        const double tope = k >= 2 && k <= 4 ? std::fabs(a[0]) * l : std::fabs(a[k]);
        if (!(std::fabs(a[k] - b[k]) <= precision * tope)) return false;
    }
    return true;
}

double MayorEmpuje(const Ornamento& o) {
    const auto pos = [](double h) { return std::max(h, 0.0); };
    double d = pos(o.varices.altura) + pos(o.labio.altura);
    if (o.costillas.cuenta > 0) d += pos(o.costillas.altura);
    if (o.cordones.cuenta > 0) d += pos(o.cordones.altura);
    if (o.costillas.cuenta > 0 && o.cordones.cuenta > 0) d += pos(o.nodulos.altura);
    return d;
}

// The section's boundary at n points evenly in arc fraction (a curve's
// corners twice, once with each edge's normal, as the mesh bridges them):
// place, point, and outward normal in (u, S v); closed, the last joins the first.
struct Nodo {
    double f, u, v, nU, nV;
};
std::vector<Nodo> Nodos(const CurvaSeccion* curva, double S, int n) {
    std::vector<Nodo> p;
    if (!curva) {
        for (int j = 0; j < n; ++j) {
            const double f = double(j) / n, cs = std::cos(Vuelta * f), sn = std::sin(Vuelta * f);
            const double l = std::hypot(S * cs, sn);
            p.push_back({f, cs, sn, S * cs / l, sn / l});
        }
        return p;
    }
    const auto& c = curva->p;
    const std::size_t np = c.size();
    const double total = curva->largo.back();
    int j = 0;
    for (std::size_t k = 0; k < np; ++k) {
        const PuntoSeccion &a = c[k], &b = c[(k + 1) % np];
        const double du = b[0] - a[0], dv = S * (b[1] - a[1]), l = std::hypot(du, dv);
        const double nU = l > 0 ? dv / l : 1, nV = l > 0 ? -du / l : 0;
        const double desde = curva->largo[k] / total, hasta = curva->largo[k + 1] / total;
        p.push_back({desde, a[0], a[1], nU, nV});
        for (; j < n && double(j) / n < hasta; ++j) {
            const double f = double(j) / n;
            if (f <= desde) continue;
            const double t = (f - desde) / (hasta - desde);
            p.push_back({f, a[0] + t * (b[0] - a[0]), a[1] + t * (b[1] - a[1]), nU, nV});
        }
        p.push_back({hasta, b[0], b[1], nU, nV});
    }
    return p;
}

// The ornamented section at psi: the integral of the distance from the axis
// over its area, by Green's theorem on the polygon (h^2 in the spacing).
double Momento(const Muestreo& w, const std::vector<Nodo>& nodos, double psi) {
    const Seccion s = w.t.En(psi);
    const double S = w.t.S(), vueltas = psi / w.porVuelta, fin = w.t.Fin() / w.porVuelta;
    double suma = 0, rhoA = 0, yA = 0;
    for (std::size_t k = 0; k <= nodos.size(); ++k) {
        const Nodo& q = nodos[k % nodos.size()];
        const double d = Relieve(*w.adorno, vueltas, fin, q.f);
        const double rho = s.c + s.r * (q.u + d * q.nU), y = s.h + s.r * (S * q.v + d * q.nV);
        if (k > 0) suma += (y - yA) * (rhoA * rhoA + rhoA * rho + rho * rho);
        rhoA = rho, yA = y;
    }
    return suma / 6;
}

// Where the ribs do not lean, the push is a + b g(f) and the section
// X = u + (a + b g) nU, Y = S v + (a + b g) nV: its moment c r^2 (loop of
// X dY) + r^3 / 2 (loop of X^2 dY) is a polynomial in a and b whose
// coefficients, loops over the boundary, are formed once.
struct Coeficientes {
    double uno[3][3]{};    // the loop of P_i dQ_j, P = (u, nU, g nU), Q = (S v, nV, g nV)
    double dos[3][3][3]{}; // the loop of P_i P_k dQ_j
};
Coeficientes Forma(const Ornamento& o, const std::vector<Nodo>& nodos, double S) {
    Coeficientes c;
    const auto PQ = [&](const Nodo& q, double* P, double* Q) {
        const double g = PerfilCordon(o, q.f);
        P[0] = q.u, P[1] = q.nU, P[2] = g * q.nU;
        Q[0] = S * q.v, Q[1] = q.nV, Q[2] = g * q.nV;
    };
    double Pa[3], Qa[3], P[3], Q[3];
    PQ(nodos.back(), Pa, Qa);
    for (const Nodo& q : nodos) {
        PQ(q, P, Q);
        for (int j = 0; j < 3; ++j) {
            const double dq = Q[j] - Qa[j];
            for (int i = 0; i < 3; ++i) {
                c.uno[i][j] += dq * (Pa[i] + P[i]) / 2;
                for (int k = 0; k < 3; ++k)
                    c.dos[i][k][j] +=
                        dq * (2 * Pa[i] * Pa[k] + Pa[i] * P[k] + P[i] * Pa[k] + 2 * P[i] * P[k]) /
                        6;
            }
        }
        std::copy(P, P + 3, Pa), std::copy(Q, Q + 3, Qa);
    }
    return c;
}
Coeficientes Extrapola(const Coeficientes& a, const Coeficientes& b) {
    Coeficientes c;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            c.uno[i][j] = (4 * b.uno[i][j] - a.uno[i][j]) / 3;
            for (int k = 0; k < 3; ++k)
                c.dos[i][k][j] = (4 * b.dos[i][k][j] - a.dos[i][k][j]) / 3;
        }
    return c;
}
double MomentoDe(const Coeficientes& c, const Muestreo& w, double psi) {
    const Seccion s = w.t.En(psi);
    const auto ab = RelieveDeAnillo(*w.adorno, psi / w.porVuelta, w.t.Fin() / w.porVuelta);
    const double e[3] = {1, ab[0], ab[1]};
    double uno = 0, dos = 0;
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            uno += e[i] * e[j] * c.uno[i][j];
            for (int k = 0; k < 3; ++k)
                dos += e[i] * e[k] * e[j] * c.dos[i][k][j];
        }
    return s.c * s.r * s.r * uno + s.r * s.r * s.r / 2 * dos;
}

// The ornamented tube's volume: each half-plane's section swept about the
// axis, the integral over psi of its area's moment about the axis (its
// drift along the axis lies in its plane and adds nothing), exact but for
// the quadrature. The sections' sampling is fixed first, where it agrees to
// the accuracy at the aperture and at a rib's crest, so that the integrand
// is one smooth function of psi for the adaptive rule; the rule's pieces are
// cut at the ribs' and varices' feet, where the relief has its kinks.
double VolumenOrnamentado(const Muestreo& w, const CurvaSeccion* curva, double precision) {
    const Ornamento& o = *w.adorno;
    const double a = w.t.Inicio(), b = w.t.Fin();
    std::vector<double> cortes{a, b};
    const auto Pies = [&](double periodo, double ancho, double desde) {
        // Feet at desde + k periodo +- ancho / 2, in psi.
        if (!(periodo > 0) || (b - a) / periodo > 20000) return;
        for (double k = std::floor((a - desde) / periodo) - 1; desde + k * periodo < b + periodo;
             ++k)
            for (const double x :
                 {desde + k * periodo - ancho / 2, desde + k * periodo + ancho / 2})
                if (x > a && x < b) cortes.push_back(x);
    };
    const double costilla =
        o.costillas.cuenta > 0 && o.costillas.altura != 0 && o.costillas.inclinacion == 0
            ? w.porVuelta / o.costillas.cuenta
            : 0;
    Pies(costilla, costilla * o.costillas.anchura, 0);
    if (o.varices.cada > 0 && o.varices.altura != 0) {
        const double periodo = w.porVuelta * o.varices.cada / 360;
        Pies(periodo, w.porVuelta * o.varices.anchura / 360, b);
    }
    if (o.labio.altura != 0 && o.labio.anchura > 0)
        cortes.push_back(std::max(a, b - w.porVuelta * o.labio.anchura / 360));
    std::sort(cortes.begin(), cortes.end());
    cortes.erase(std::unique(cortes.begin(), cortes.end()), cortes.end());

    const double S = w.t.S();
    const double crestas[] = {b, costilla > 0 ? std::floor(b / costilla) * costilla : b,
                              (a + b) / 2};
    const bool separa = !(o.costillas.cuenta > 0 && o.costillas.inclinacion != 0);
    // The sections' sampling, doubled until it agrees to the accuracy.
    Coeficientes cA, cB;
    std::function<double(double)> f;
    for (int n = 64;; n *= 2) {
        if (n > (1 << 18))
            throw ErrorPrecision("the ornamented sections do not reach the accuracy");
        const auto n1 = Nodos(curva, S, n), n2 = Nodos(curva, S, 2 * n),
                   n4 = Nodos(curva, S, 4 * n);
        bool listo = true;
        if (separa) {
            const Coeficientes c1 = Forma(o, n1, S), c2 = Forma(o, n2, S), c4 = Forma(o, n4, S);
            cA = Extrapola(c1, c2), cB = Extrapola(c2, c4);
            for (const double psi : crestas) {
                const double x = MomentoDe(cA, w, psi), y = MomentoDe(cB, w, psi);
                if (!(std::fabs(x - y) <= precision / 8 * std::fabs(y))) listo = false;
            }
            if (!listo) continue;
            f = [&](double psi) { return MomentoDe(cB, w, psi); };
            break;
        }
        for (const double psi : crestas) {
            const double x = (4 * Momento(w, n2, psi) - Momento(w, n1, psi)) / 3;
            const double y = (4 * Momento(w, n4, psi) - Momento(w, n2, psi)) / 3;
            if (!(std::fabs(x - y) <= precision / 8 * std::fabs(y))) listo = false;
        }
        if (!listo) continue;
        f = [&w, n2 = n2, n4 = n4](double psi) {
            return (4 * Momento(w, n4, psi) - Momento(w, n2, psi)) / 3;
        };
        break;
    }
    const auto g = [&](double psi) { return std::array<double, 1>{f(psi)}; };
    return std::fabs(Integra<1>(g, cortes, precision, 1, 1e-300, 40000)[0]);
}

} // namespace

void MideMalla(const Modelo& m, const Tubo& t, const OpcionesMedida& o, Medidas& x) {
    const Ornamento* adorno = m.Adorno && !m.Adorno->Vacio() ? m.Adorno.get() : nullptr;
    const CurvaSeccion* curva = m.Curva.get();
    // The rings and points the shell's grid has, or its ornament asks for.
    const double vueltas = (t.Fin() - t.Inicio()) / Vuelta;
    double porVuelta = 360.0 / double(m.PasoAngular), puntos = std::floor(double(m.Resolucion));
    if (adorno)
        porVuelta = std::max(porVuelta, AnillosQuePide(*adorno)),
        puntos = std::max(puntos, PuntosQuePide(*adorno));
    const int n0 = std::max(8, int(std::ceil(porVuelta * vueltas / 4)));
    const int q0 = std::max(6, int(std::ceil(puntos / 4)));

    // The grid's turns: ring i, at psi (i + 1) x the step, is (i + 1) / its
    // rings a revolution round.
    Muestreo w{t, adorno, {}, {}, {}, {}, {}, t.Inicio() * double(m.AnillosPorVuelta), 1 - o.Pared};
    const Seccion fin = t.En(t.Fin());
    const double tamano = fin.c + fin.r;
    // Whorls that do not meet leave the union the tube itself.
    const double empuje = adorno ? MayorEmpuje(*adorno) : 0;
    bool aparte = x.coiling == Enrollamiento::Ninguno;
    if (x.coiling == Enrollamiento::Abierto && !std::isnan(x.whorl_gap)) {
        const Seccion vuelta = t.En(t.Fin() - Vuelta);
        const Seccion boca = t.En(t.Fin());
        aparte = x.whorl_gap > empuje * (boca.r + vuelta.r);
    }
    const bool union_ = aparte && o.Union;

    if (adorno) x.tube_volume = VolumenOrnamentado(w, curva, o.Precision), x.deSecciones = true;
    const auto SinUnion = [&] {
        // The discs' union knows nothing of the ornament.
        if (!adorno) return;
        x.volume = x.wall_volume = x.area = x.area_to_volume = std::nan("");
        x.centroid_x = x.centroid_y = x.centroid_z = std::nan("");
    };
    if (!union_) return SinUnion();

    // Each doubling's limit from the last three levels, at the order their
    // differences show (a polygon's corners converge slower than h^2).
    std::array<Sumas, 3> x3{Nivel(w, curva, n0, q0), Nivel(w, curva, 2 * n0, 2 * q0)};
    Sumas extrapolada{}, previa{};
    bool todas = false;
    for (int l = 2; l <= NivelMayor && !todas; ++l) {
        x3[2] = Nivel(w, curva, n0 << l, q0 << l);
        for (std::size_t k = 0; k < extrapolada.size(); ++k) {
            const double d1 = x3[1][k] - x3[0][k], d2 = x3[2][k] - x3[1][k];
            const double razon = d2 != 0 ? d1 / d2 : 0;
            extrapolada[k] = x3[2][k] + d2 / (razon > 1.5 && razon < 64 ? razon - 1 : 3);
        }
        todas = l >= 3 && Cerca(extrapolada, previa, o.Precision, tamano, true);
        previa = extrapolada, x3[0] = x3[1], x3[1] = x3[2];
    }
    // Left empty rather than given short of the accuracy.
    if (!todas) return SinUnion();
    const Sumas& s = extrapolada;
    x.volume = s[0];
    x.area = s[1];
    x.area_to_volume = s[1] / s[0];
    x.centroid_x = s[2] / s[0], x.centroid_y = s[3] / s[0], x.centroid_z = s[4] / s[0];
    x.wall_volume = s[0] - s[5];
    x.deMalla = true;
}
