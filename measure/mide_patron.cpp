// ---------------------------------------------------------------------------
// The pattern's measures: a Fourier transform along the edge, and the phase
// of its strongest wave from ring to ring.
// ---------------------------------------------------------------------------
#include "mide_patron.h"

#include <charconv>
#include <cmath>
#include <complex>
#include <limits>
#include <numbers>
#include <vector>

namespace {

using Complejo = std::complex<double>;
constexpr double Nada = std::numeric_limits<double>::quiet_NaN();

// e^(-2 pi i f x / n) along an edge of n cells: f waves per edge.
std::vector<Complejo> Giros(std::size_t n, double f) {
    std::vector<Complejo> g(n);
    for (std::size_t x = 0; x < n; ++x)
        g[x] = std::polar(1.0, -2 * std::numbers::pi * f * double(x) / double(n));
    return g;
}

// A ring's activator (less its mean) against the wave of giros.
Complejo Onda(const std::vector<double>& a, const std::vector<Complejo>& giros) {
    Complejo s = 0;
    for (std::size_t x = 0; x < a.size(); ++x)
        s += a[x] * giros[x];
    return s;
}

double Potencia(const std::vector<std::vector<double>>& anillos, double f) {
    const std::vector<Complejo> g = Giros(anillos[0].size(), f);
    double p = 0;
    for (const std::vector<double>& a : anillos)
        p += std::norm(Onda(a, g));
    return p;
}

// The stripes run across the activator's mean gradient (the structure
// tensor's main axis), here on each square of four cells of two rings. A
// wave cos(2 pi (k x - w t)) has gradients along (k, -w), so its stripes
// make atan2(k, w) with the growth lines. NaN for fewer than two rings.
double AnguloDeRayas(const Concentraciones& c) {
    double xx = 0, xt = 0, tt = 0;
    for (int t = 0; t + 1 < c.anillos; ++t)
        for (int x = 0; x + 1 < c.celdas; ++x) {
            const double a00 = c.A(t, x), a01 = c.A(t, x + 1);
            const double a10 = c.A(t + 1, x), a11 = c.A(t + 1, x + 1);
            const double gx = (a01 - a00 + a11 - a10) / 2, gt = (a10 - a00 + a11 - a01) / 2;
            xx += gx * gx, xt += gx * gt, tt += gt * gt;
        }
    if (!(xx + tt > 0)) return Nada;
    const double gradiente = std::atan2(2 * xt, xx - tt) / 2 * 180 / std::numbers::pi;
    const double angulo = gradiente + 90;
    return angulo >= 180 ? angulo - 180 : angulo;
}

std::string Texto(double v) {
    if (!std::isfinite(v)) return "";
    if (v == 0) return "0";
    char buf[40];
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 10);
    return std::string(buf, r.ptr);
}

} // namespace

MedidasPatron MidePatron(const Concentraciones& c, double escala) {
    MedidasPatron m{Nada, Nada, 0};
    const std::size_t n = std::size_t(c.celdas);
    std::vector<std::vector<double>> anillos(std::size_t(c.anillos));
    std::vector<double> medias(anillos.size());
    double pigmentadas = 0, dentro = 0;
    for (std::size_t t = 0; t < anillos.size(); ++t) {
        std::vector<double>& a = anillos[t];
        a.resize(n);
        double suma = 0;
        for (std::size_t x = 0; x < n; ++x) {
            a[x] = c.A(int(t), int(x));
            suma += a[x];
            if (a[x] > escala / 2) ++pigmentadas;
        }
        medias[t] = suma / double(n);
        for (double& v : a) {
            v -= medias[t];
            dentro += v * v;
        }
    }
    m.pigmentada = pigmentadas / double(anillos.size() * n);
    dentro /= double(anillos.size() * n);
    double media = 0, entre = 0;
    for (double v : medias)
        media += v / double(medias.size());
    for (double v : medias)
        entre += (v - media) * (v - media) / double(medias.size());
    // A homogeneous edge, up to rounding: no stripes at all.
    const double escalaCuadrada = media * media + entre + dentro;
    if (!(dentro + entre > 1e-12 * escalaCuadrada) || !(dentro + entre > 0)) return m;
    m.angulo = AnguloDeRayas(c);
    // Bands along the growth lines have no period along the edge.
    if (entre > dentro) return m;
    // The strongest whole count of waves, then the peak between its neighbours.
    double mejor = 1, potencia = -1;
    for (std::size_t k = 1; k <= n / 2; ++k)
        if (const double p = Potencia(anillos, double(k)); p > potencia)
            mejor = double(k), potencia = p;
    for (int paso = 0; paso < 3; ++paso) {
        const double ancho = paso == 0 ? 1 : paso == 1 ? 0.1 : 0.01;
        const double centro = mejor;
        for (int j = -10; j <= 10; ++j) {
            const double f = centro + ancho * j / 10;
            if (f < 0.5 || f > double(n) / 2) continue;
            if (const double p = Potencia(anillos, f); p > potencia) mejor = f, potencia = p;
        }
    }
    m.longitudOnda = double(n) / mejor;
    return m;
}

std::string CabeceraCsvPatron() {
    return "pattern_wavelength,pattern_angle,pattern_pigmented";
}

std::string FilaCsvPatron(const MedidasPatron& m) {
    return Texto(m.longitudOnda) + "," + Texto(m.angulo) + "," + Texto(m.pigmentada);
}
