// ---------------------------------------------------------------------------
// GeneraConcha: rings of an ellipse swept around the y axis, growing by W per
// revolution, climbing by T, drifting from the axis by D, stretched by S.
// ---------------------------------------------------------------------------
#include "genera.h"

#include "numeros.h"
#include "ornamento.h"
#include "recorrido.h"
#include "seccion.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>

float TotalAnillosDe(float revoluciones, float pasoAngular) {
    return Sencillo(double(revoluciones) * 360.0 / double(pasoAngular));
}

float AnillosPorVueltaDe(float totalAnillos, float revoluciones) {
    return Sencillo(double(totalAnillos) / double(revoluciones));
}

void CalculaAnillos(Modelo& m) {
    // TotalAnillos is stored before the second quotient can fail.
    m.TotalAnillos = TotalAnillosDe(m.Revoluciones, m.PasoAngular);
    m.AnillosPorVuelta = AnillosPorVueltaDe(m.TotalAnillos, m.Revoluciones);
}

namespace {

// Ring i's points 0..n-1 of the model grids, each value checked as it is
// formed and stored at once: the first bad value fails with every earlier one
// in place.
void AnilloComprobado(Modelo& m, int i, int n, const Anillo& a, const Columna& cosTheta,
                      const Columna& sinTheta) {
    const double S = m.S;
    for (int j = 0; j < n; ++j) {
        const double rho = Doble(cosTheta[j] * a.r + a.c);
        const double y = Doble((sinTheta[j] * a.r) * S + a.h);
        m.MallaX(i, j) = Doble(a.cosPhi * rho);
        m.MallaY(i, j) = y;
        m.MallaZ(i, j) = Doble(-(a.sinPhi * rho));
    }
}

} // namespace

namespace {

// The same values in a plain loop the compiler vectorises, stored at once
// when they are sure to be finite: the cosines and sines are at most 1, so
// every value is bounded by |r| + |c|, |r S| + |h|. Otherwise the ring goes
// through AnilloComprobado. GeneraConcha's loop has it inlined: called once
// a ring, it ran 8 % slower.
inline void AnilloEnLinea(Modelo& m, int i, int n, const Anillo& a, const Columna& cosTheta,
                          const Columna& sinTheta) {
    assert(n >= 0 && n <= Malla::Puntos);
    const double S = m.S;
    constexpr double cota = 0x1p1000; // far from overflow after two sums
    const bool acotado = std::fabs(a.r) <= cota && std::fabs(a.c) <= cota &&
                         std::fabs(a.h) <= cota && std::fabs(a.r) * std::fabs(S) <= cota;
    if (!acotado) [[unlikely]]
        return AnilloComprobado(m, i, n, a, cosTheta, sinTheta);
    // Held in locals and restrict pointers: the stores into the grids could
    // otherwise alias the ring's values and the columns, which must then be
    // read again at every point, and the loop would not be vectorised.
    const double r = a.r, c = a.c, h = a.h, cosPhi = a.cosPhi, sinPhi = a.sinPhi;
    const double* __restrict cT = cosTheta.data();
    const double* __restrict sT = sinTheta.data();
    double* __restrict X = m.MallaX.Anillo(i);
    double* __restrict Y = m.MallaY.Anillo(i);
    double* __restrict Z = m.MallaZ.Anillo(i);
    for (int j = 0; j < n; ++j) {
        const double rho = cT[j] * r + c;
        X[j] = cosPhi * rho;
        Y[j] = (sT[j] * r) * S + h;
        Z[j] = -(sinPhi * rho);
    }
}

} // namespace

void GeneraAnillo(Modelo& m, int i, int n, const Anillo& a, const Columna& cosTheta,
                  const Columna& sinTheta) {
    AnilloEnLinea(m, i, n, a, cosTheta, sinTheta);
}

void GeneraConcha(Modelo& m) {
    const float pasoTheta = Sencillo(360.0 / double(m.Resolucion));
    CalculaAnillos(m);
    const double k = Doble(std::pow(double(m.W), Doble(1.0 / double(m.AnillosPorVuelta))));
    constexpr float huecoInicial = 0.001f; // the gap constant is a single on purpose

    // Counted once: the loops below check the grid per ring, not per point.
    const int anillos = AnillosVisitados(m.TotalAnillos);
    const int puntos = PuntosVisitados(m.Resolucion);
    const int puntosEnMalla = std::min(puntos, Malla::Puntos);

    // The point angles are the same running single sum on every ring, so their
    // cosines and sines are formed once. Entries past point 40 are never needed:
    // the store of point 41 fails first.
    Columna cosTheta{}, sinTheta{};
    {
        float theta = 0;
        for (int j = 0; j < puntosEnMalla; ++j) {
            theta = Sencillo(double(theta) + double(pasoTheta));
            const double thetaR = double(theta) * FactorGiro;
            cosTheta[j] = std::cos(thetaR);
            sinTheta[j] = std::sin(thetaR);
        }
    }
    if (m.Curva) ColumnasDeCurva(*m.Curva, m.Resolucion, puntosEnMalla, cosTheta, sinTheta);

    const Adornador adorno(m, cosTheta, sinTheta, puntosEnMalla);
    const double D = m.D, T = m.T, paso = m.PasoAngular;
    double r = 0.25;
    float phi = 0;
    for (int i = 0; i < anillos; ++i) {
        r = Doble(r * k);
        const double h = Doble(r * T);
        // phi still holds the previous ring's angle: the gap uses i steps,
        // the placement i + 1.
        const float a = Sencillo(std::fabs(double(phi) * FactorHueco));
        const double c = Doble(double(huecoInicial) * std::exp(D * double(a)) + r);
        phi = Sencillo(double(phi) - paso);
        const double phiR = double(phi) * FactorGiro;
        const Anillo anillo{r, h, c, std::cos(phiR), std::sin(phiR)};
        if (i > MaxAnillo) [[unlikely]] {
            // The ring beyond the grid forms its first point before its store fails.
            const double rho = Doble(cosTheta[0] * r + c);
            Doble((sinTheta[0] * r) * double(m.S) + h);
            Doble(anillo.cosPhi * rho);
            throw ErrorIndice("subscript out of range");
        }
        if (adorno.Adornada()) [[unlikely]]
            adorno.Genera(m, i, puntosEnMalla, anillo, cosTheta, sinTheta);
        else
            AnilloEnLinea(m, i, puntosEnMalla, anillo, cosTheta, sinTheta);
        if (puntos > Malla::Puntos) [[unlikely]]
            throw ErrorIndice("subscript out of range");
    }
}
