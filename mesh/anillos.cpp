// ---------------------------------------------------------------------------
// The rings a closed mesh keeps: tests on each ring, the longest run of rings
// that pass, and the thinning of a print's rings by their spacing.
// ---------------------------------------------------------------------------
#include "anillos.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

double Distancia(const std::array<float, 3>& a, const std::array<float, 3>& b) {
    return std::hypot(double(a[0]) - b[0], double(a[1]) - b[1], double(a[2]) - b[2]);
}

// Whether Distancia(a, b) >= umbral, mostly without the three-way hypot: the
// sum of the squared differences is the squared distance within a few
// roundings, and hypot's answer is within a few more. Only a distance within
// a millionth of a millionth of the threshold is left to hypot itself.
class Umbral {
  public:
    explicit Umbral(double umbral)
        : umbral_(umbral), arriba_(umbral * umbral * (1 + 1e-12)),
          abajo_(umbral * umbral * (1 - 1e-12)) {}
    bool Llega(const std::array<float, 3>& a, const std::array<float, 3>& b) const {
        const double x = double(a[0]) - b[0], y = double(a[1]) - b[1], z = double(a[2]) - b[2];
        const double s = x * x + y * y + z * z;
        if (s > arriba_) return true;
        if (s < abajo_) return false;
        return Distancia(a, b) >= umbral_;
    }

  private:
    double umbral_, arriba_, abajo_;
};

} // namespace

P3 Interior(P3 p, P3 c, double grosor) {
    return c + (1 - grosor) * (p - c);
}

namespace {

// Whether a ring's points (and its inner ring's, for a wall) stay apart once
// placed in float: neighbours at least 2^-18 of the largest coordinate apart,
// far above the rounding, so that no triangle on the ring folds flat.
bool Distingue(const Modelo& m, const Colocacion& col, int i, int Q, double grosor) {
    const P3 c = Centro(m, i, Q);
    std::array<std::array<float, 3>, 2 * (MaxPunto + 1)> p;
    const int capas = grosor > 0 ? 2 : 1;
    double mayor = 0x1p-100; // below this, floats are too sparse to trust
    for (int j = 0; j < Q; ++j) {
        const P3 fuera = Leido(m, i, j);
        p[j] = col.Pon(fuera);
        if (capas == 2) p[Q + j] = col.Pon(Interior(fuera, c, grosor));
    }
    for (int k = 0; k < capas * Q; ++k)
        for (const float v : p[k])
            mayor = std::max(mayor, double(std::fabs(v)));
    const double umbral = mayor * 0x1p-18;
    const Umbral u(umbral);
    for (int j = 0; j < Q; ++j) {
        const int jn = (j + 1) % Q;
        if (!u.Llega(p[j], p[jn])) return false;
        if (capas == 2 && !(u.Llega(p[Q + j], p[Q + jn]) && u.Llega(p[j], p[Q + j]))) return false;
    }
    return true;
}

// The longest run of rings 0..R that pass (the first of equals), as a list.
template <class F> std::vector<int> RachaMayor(int R, F pasa) {
    int mejorA = 0, mejorB = -1, inicio = -1;
    for (int i = 0; i <= R + 1; ++i) {
        const bool bien = i <= R && pasa(i);
        if (bien && inicio < 0) inicio = i;
        if (!bien && inicio >= 0) {
            if (i - 1 - inicio > mejorB - mejorA) mejorA = inicio, mejorB = i - 1;
            inicio = -1;
        }
    }
    std::vector<int> l;
    for (int i = mejorA; i <= mejorB; ++i)
        l.push_back(i);
    return l;
}

void ExigeDos(const std::vector<int>& l) {
    if (l.size() < 2)
        throw ErrorMalla("too few rings are large enough to tell apart for a solid or a wall");
}

// A ring's smallest distance from its centre and between neighbouring points.
struct Medida {
    double radio = 0, lado = 0;
};

Medida Mide(const Modelo& m, int i, int Q) {
    Medida r;
    const P3 c = Centro(m, i, Q);
    r.radio = r.lado = std::numeric_limits<double>::infinity();
    for (int j = 0; j < Q; ++j) {
        const P3 p = Leido(m, i, j);
        r.radio = std::min(r.radio, Largo(p - c));
        r.lado = std::min(r.lado, Largo(Leido(m, i, (j + 1) % Q) - p));
    }
    return r;
}

// How far ring i (drawn in by gi) lies from a later ring n (by gn): the
// farthest and the least any point moves from one to the other. The least
// leaves out points on the coiling axis, where the rings of a closed umbilicus
// all meet, and which Separa parts.
struct Espacio {
    double mayor = 0, menor = std::numeric_limits<double>::infinity();
};

Espacio EspacioEntre(const Modelo& m, int i, double gi, int n, double gn, int Q) {
    const P3 ci = Centro(m, i, Q), cn = Centro(m, n, Q);
    double radio = 0;
    for (int j = 0; j < Q; ++j)
        radio = std::max(radio, Largo(Leido(m, n, j) - cn));
    Espacio e;
    for (int j = 0; j < Q; ++j) {
        const P3 p = Leido(m, n, j);
        const double d = Largo(Interior(p, cn, gn) - Interior(Leido(m, i, j), ci, gi));
        e.mayor = std::max(e.mayor, d);
        if (std::hypot(p.x, p.z) >= 1e-3 * radio) e.menor = std::min(e.menor, d);
    }
    return e;
}

} // namespace

Anillos AnillosDistintos(const Modelo& m, const Colocacion& col, int R, int Q, double grosor) {
    Anillos a;
    a.lista = RachaMayor(R, [&](int i) { return Distingue(m, col, i, Q, grosor); });
    a.fraccion.assign(a.lista.size(), grosor);
    if (a.lista.size() < 2 && grosor > 0 &&
        RachaMayor(R, [&](int i) { return Distingue(m, col, i, Q, 0); }).size() >= 2)
        throw ErrorMalla("the wall leaves too little of each ring to tell its inner side apart");
    ExigeDos(a.lista);
    return a;
}

Anillos AnillosDeImpresion(const Modelo& m, const Colocacion& col, int R, int Q, double grosor,
                           double detalle) {
    const double k = col.k, F = detalle;
    // A wall is never thinner than the detail: where grosor r falls short,
    // the inner ring is drawn in to leave F. Its cavity, like the rings
    // themselves, needs a diameter of F and points F / 8 apart.
    std::vector<double> fraccion(std::size_t(R) + 1, 1);
    const std::vector<int> racha = RachaMayor(R, [&](int i) {
        const Medida f = Mide(m, i, Q);
        const double g = std::max(grosor, F / (f.radio * k));
        if (grosor > 0 && 2 * (1 - g) * f.radio * k >= F && (1 - g) * f.lado * k >= F / 8)
            fraccion[std::size_t(i)] = g;
        return 2 * f.radio * k >= F && f.lado * k >= F / 8;
    });
    ExigeDos(racha);
    const auto hueco = [&](int i) { return fraccion[std::size_t(i)] < 1; };
    // From the aperture down, which always stays: a ring too near the last
    // kept one goes, on the inner tube as on the outer.
    Anillos a;
    a.lista.push_back(racha.back());
    for (auto it = racha.rbegin() + 1; it != racha.rend(); ++it) {
        const int i = *it, n = a.lista.back();
        // Near the apex each point moves F / 4 at least: where a small,
        // tightly coiled tube's inner side barely moves, nearer rings fold.
        const bool apice = 2 * Mide(m, i, Q).radio * k < 8 * F;
        const auto Lejos = [&](const Espacio& e) {
            return e.mayor * k >= F / 4 && (!apice || e.menor * k >= F / 4);
        };
        bool lejos = Lejos(EspacioEntre(m, i, 0, n, 0, Q));
        if (hueco(i) && hueco(n))
            lejos = lejos && Lejos(EspacioEntre(m, i, fraccion[std::size_t(i)], n,
                                                fraccion[std::size_t(n)], Q));
        if (lejos) a.lista.push_back(i);
    }
    std::reverse(a.lista.begin(), a.lista.end());
    ExigeDos(a.lista);
    if (grosor > 0) {
        std::size_t d = a.lista.size();
        while (d > 1 && hueco(a.lista[d - 1]))
            --d;
        if (d == a.lista.size())
            throw ErrorMalla("the wall leaves no cavity as wide as the finest detail");
        a.dentro = d;
        for (const int i : a.lista)
            a.fraccion.push_back(fraccion[std::size_t(i)]);
    }
    return a;
}
