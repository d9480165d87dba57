// ---------------------------------------------------------------------------
// AjustaRaup: the shell of Raup's model nearest a scan, its frame (axis,
// apex, scale, hand), its values with their standard errors and how well it
// explains the scan.
// ---------------------------------------------------------------------------
#pragma once

#include "descripcion.h"
#include "ejemplar.h"

#include <array>
#include <vector>

struct OpcionesAjuste {
    double tolerancia = 0.02;   // as a share of the scan's size
    std::size_t muestra = 2500; // points the refinement weighs
    unsigned semilla = 1;
};

struct ValorAjustado {
    const char* nombre;
    double valor, error; // error: the standard error, NaN when unknown
};

struct ResultadoAjuste {
    Descripcion descripcion; // Raup's model, the fitted hand
    double W = 0, D = 0, T = 0, S = 0;
    double errorW = 0, errorD = 0, errorT = 0, errorS = 0;
    std::array<double, 3> eje{}, apice{}; // unit axis (apex to spire's growth), apex
    std::array<double, 3> errorEje{}, errorApice{};
    double escala = 0; // scan units per model unit
    double errorEscala = 0;
    double tamano = 0;       // the scan's bounding-box diagonal
    double rms = 0, p95 = 0; // scan units
    double explicado = 0;    // share of the scan's surface (of its points, for a cloud)
                             // within the tolerance, on the fit's whorls thicker than twice it
    double cubierto = 0;     // share of the fitted surface within the tolerance of a point
    double tolerancia = 0;   // scan units
    int iteraciones = 0;
    double segundos = 0;
    bool aceptable = false;         // explained enough to be taken as a shell
    std::vector<double> distancias; // each scan point's, to the fitted surface
    // The fitted surface in the scan's frame: point of ring psi (the fit's own
    // radians, psiInicio..psiFinal the scan), generating-curve angle theta.
    std::array<double, 3> Superficie(double psi, double theta) const;
    // private to the fit, kept for Superficie
    std::array<double, 9> rotacion{};
    std::array<double, 3> traslacion{};
    double escalaInterna = 0, manoZ = 1, psiInicio = 0, psiFinal = 0;
};

// Least explained and covered shares of a fit taken as a shell; the most
// revolutions a fitted shell has, the Revolutions control's.
inline constexpr double ExplicadoMinimo = 0.9, CubiertoMinimo = 0.3;
inline constexpr int MaximoVueltas = 10;

// Preconditions: CompruebaEjemplar(e) passes. Never throws for a shape that
// no shell explains: the result says so (aceptable false).
ResultadoAjuste AjustaRaup(const Ejemplar& e, const OpcionesAjuste& o = {});
