// ---------------------------------------------------------------------------
// Integra: adaptive Gauss-Kronrod (7, 15) quadrature of a vector of
// integrands over an interval cut at given points.
// ---------------------------------------------------------------------------
#pragma once

#include "errores.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <cstddef>
#include <string>
#include <vector>

// An integral that does not reach the accuracy asked for within its pieces.
class ErrorPrecision : public ErrorConcha {
  public:
    using ErrorConcha::ErrorConcha;
};

namespace integra {

inline constexpr std::array<double, 8> NodoK{
    0.991455371120812639206854697526329, 0.949107912342758524526189684047851,
    0.864864423359769072789712788640926, 0.741531185599394439863864773280788,
    0.586087235467691130294144845693013, 0.405845151377397166906606412076961,
    0.207784955007898467600689403773245, 0.0};
inline constexpr std::array<double, 8> PesoK{
    0.022935322010529224963732008058970, 0.063092092629978553290700663189204,
    0.104790010322250183839876322541518, 0.140653259715525918745189590510238,
    0.169004726639267902826583426598550, 0.190350578064785409913256402421014,
    0.204432940075298892414161999234649, 0.209482141084727828012999174891714};
// The 7-point Gauss weights, at the odd Kronrod nodes 1, 3, 5 and 7.
inline constexpr std::array<double, 4> PesoG{
    0.129484966168869693270611432679082, 0.279705391489276667901467771423780,
    0.381830050505118944950369775488975, 0.417959183673469387755102040816327};

template <std::size_t N> struct Tramo {
    double a, b;
    std::array<double, N> valor, error;
};

template <std::size_t N, class F> Tramo<N> Regla(F& f, double a, double b) {
    const double m = (a + b) / 2, h = (b - a) / 2;
    std::array<double, N> k{}, g{};
    const auto suma = [&](int i, double x) {
        const std::array<double, N> v = f(x);
        for (std::size_t n = 0; n < N; ++n) {
            k[n] += PesoK[i] * v[n];
            if (i % 2 == 1) g[n] += PesoG[i / 2] * v[n];
        }
    };
    for (int i = 0; i < 7; ++i) {
        suma(i, m - h * NodoK[i]);
        suma(i, m + h * NodoK[i]);
    }
    suma(7, m);
    Tramo<N> t{a, b, {}, {}};
    for (std::size_t n = 0; n < N; ++n) {
        t.valor[n] = k[n] * h;
        t.error[n] = std::fabs((k[n] - g[n]) * h);
    }
    return t;
}

[[noreturn]] inline void NoAlcanza(double rel) {
    char t[32];
    const auto fin = std::to_chars(t, t + sizeof t, rel);
    throw ErrorPrecision("the integrals do not reach the relative accuracy " +
                         std::string(t, fin.ptr));
}

} // namespace integra

// The integrals of f (a callable from double to std::array<double, N>) over
// [cortes.front(), cortes.back()], the cuts sorted (the integrand may jump
// there). The worst piece is halved until, for each of the first `controlados`
// components, the estimated error is at most rel x |integral| (or piso);
// the other components come along on the same pieces. Throws ErrorPrecision
// when maxTramos pieces, or a piece too short to halve, do not get there: an
// estimate that never falls must fail, not run on.
template <std::size_t N, class F>
std::array<double, N> Integra(F f, const std::vector<double>& cortes, double rel,
                              std::size_t controlados = N, double piso = 1e-300,
                              std::size_t maxTramos = 4000) {
    using T = integra::Tramo<N>;
    std::vector<T> tramos;
    for (std::size_t i = 0; i + 1 < cortes.size(); ++i)
        if (cortes[i + 1] > cortes[i])
            tramos.push_back(integra::Regla<N>(f, cortes[i], cortes[i + 1]));
    std::array<double, N> total{};
    while (true) {
        std::array<double, N> valor{}, error{};
        for (const T& t : tramos)
            for (std::size_t n = 0; n < N; ++n) {
                valor[n] += t.valor[n];
                error[n] += t.error[n];
            }
        total = valor;
        bool listo = true;
        for (std::size_t n = 0; n < controlados; ++n)
            if (error[n] > rel * std::max(std::fabs(valor[n]), piso)) listo = false;
        if (listo || tramos.empty()) break;
        if (tramos.size() >= maxTramos) [[unlikely]]
            integra::NoAlcanza(rel);
        // The piece that adds most to the relative errors.
        const auto peso = [&](const T& t) {
            double p = 0;
            for (std::size_t n = 0; n < controlados; ++n)
                p += t.error[n] / std::max(std::fabs(valor[n]), piso);
            return p;
        };
        const auto peor =
            std::max_element(tramos.begin(), tramos.end(),
                             [&](const T& x, const T& y) { return peso(x) < peso(y); });
        const double a = peor->a, b = peor->b, m = (a + b) / 2;
        if (!(m > a && m < b)) [[unlikely]]
            integra::NoAlcanza(rel);
        *peor = integra::Regla<N>(f, a, m);
        tramos.push_back(integra::Regla<N>(f, m, b));
    }
    return total;
}
