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
    if (entre > dentro) {
        m.angulo = 0;
        return m;
    }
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
    // cos(2 pi (k x - w t)) turns the wave's phase by -2 pi w a ring.
    const std::vector<Complejo> g = Giros(n, mejor);
    Complejo giro = 0;
    Complejo antes = Onda(anillos[0], g);
    for (std::size_t t = 1; t < anillos.size(); ++t) {
        const Complejo ahora = Onda(anillos[t], g);
        giro += ahora * std::conj(antes);
        antes = ahora;
    }
    const double w = anillos.size() > 1 ? -std::arg(giro) / (2 * std::numbers::pi) : 0;
    const double k = mejor / double(n);
    // A stripe runs (w / k) cells across a ring down.
    m.angulo = std::atan2(k, w) * 180 / std::numbers::pi;
    return m;
}

std::string CabeceraCsvPatron() {
    return "pattern_wavelength,pattern_angle,pattern_pigmented";
}

std::string FilaCsvPatron(const MedidasPatron& m) {
    return Texto(m.longitudOnda) + "," + Texto(m.angulo) + "," + Texto(m.pigmentada);
}
