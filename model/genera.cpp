// ---------------------------------------------------------------------------
// GeneraConcha: rings of an ellipse swept around the y axis, growing by W per
// revolution, climbing by T, drifting from the axis by D, stretched by S.
// ---------------------------------------------------------------------------
#include "genera.h"

#include "numeros.h"

#include <array>
#include <cmath>

void CalculaAnillos(Modelo& m) {
    m.TotalAnillos = Sencillo(double(m.Revoluciones) * 360.0 / double(m.PasoAngular));
    m.AnillosPorVuelta = Sencillo(double(m.TotalAnillos) / double(m.Revoluciones));
}

void GeneraConcha(Modelo& m) {
    const float pasoTheta = Sencillo(360.0 / double(m.Resolucion));
    CalculaAnillos(m);
    const double k = Doble(std::pow(double(m.W), Doble(1.0 / double(m.AnillosPorVuelta))));
    constexpr float huecoInicial = 0.001f; // the gap constant is a single on purpose

    // The point angles are the same running single sum on every ring, so their
    // cosines and sines are formed once. Entries past point 40 are never needed:
    // the store of point 41 fails first.
    std::array<double, Malla::Puntos> cosTheta{}, sinTheta{};
    {
        float theta = 0;
        int j = 0;
        do {
            theta = Sencillo(double(theta) + double(pasoTheta));
            const double thetaR = double(theta) * FactorGiro;
            cosTheta[j] = std::cos(thetaR);
            sinTheta[j] = std::sin(thetaR);
            ++j;
        } while (j <= MaxPunto && float(j) <= m.Resolucion);
    }

    double r = 0.25;
    float phi = 0;
    for (int i = 0; i <= m.TotalAnillos; ++i) {
        r = Doble(r * k);
        const double h = Doble(r * double(m.T));
        // phi still holds the previous ring's angle: the gap uses i steps,
        // the placement i + 1.
        const float a = Sencillo(std::fabs(double(phi) * FactorHueco));
        const double c = Doble(double(huecoInicial) * std::exp(double(m.D) * double(a)) + r);
        phi = Sencillo(double(phi) - double(m.PasoAngular));
        const double phiR = double(phi) * FactorGiro;
        const double cosPhi = std::cos(phiR), sinPhi = std::sin(phiR);

        int j = 0;
        do {
            if (j > MaxPunto) [[unlikely]]
                throw ErrorIndice("subscript out of range");
            const double rho = Doble(cosTheta[j] * r + c);
            const double y = Doble((sinTheta[j] * r) * double(m.S) + h);
            m.MallaX(i, j) = Doble(cosPhi * rho);
            m.MallaY(i, j) = y;
            m.MallaZ(i, j) = Doble(-(sinPhi * rho));
            ++j;
        } while (float(j) <= m.Resolucion);
    }
}
