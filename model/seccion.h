// ---------------------------------------------------------------------------
// CurvaSeccion: any closed generating curve in place of the ellipse, checked,
// turned to run as the ellipse does and resampled by arc length.
// ---------------------------------------------------------------------------
#pragma once

#include "errores.h"
#include "genera.h"

#include <array>
#include <cstddef>
#include <string>
#include <vector>

// A curve that cannot be swept: too few points, a crossing, no area, a value
// that is not finite. indice is the first point at fault (from 0), or -1.
class ErrorSeccion : public ErrorConcha {
  public:
    ErrorSeccion(const std::string& mensaje, long indice) : ErrorConcha(mensaje), indice(indice) {}
    long indice;
};

// (u, v) in units of the ring radius r about the ring centre: u away from the
// axis, v along it (then stretched by S, as the ellipse of S is the unit
// circle so stretched). A curve is centred on its centroid and scaled to be
// 2 radii across in u, as the ellipse is, whatever units it came in.
using PuntoSeccion = std::array<double, 2>;
inline constexpr double MaxSeccion = 100; // the farthest |v| of a point, once scaled

struct CurvaSeccion {
    // Closed (the last point joins the first), anticlockwise in (u, v), from
    // the outer edge: the point farthest from the axis, the one nearest v = 0
    // of those.
    std::vector<PuntoSeccion> p;
    std::vector<double> largo; // arc length from p[0] to p[k]; largo.back() the whole loop
    double area = 0;           // in (u, v), before S
    double momentoU = 0;       // the integral of u over the area, before S (0 but for rounding)
};

// The curve through puntos, in either direction. Repeated neighbours are
// merged; then centred and scaled. Throws ErrorSeccion for fewer than 3
// distinct points, a value that is not finite, two edges that cross or touch,
// no area, or a |v| beyond MaxSeccion once scaled.
CurvaSeccion CurvaDePuntos(const std::vector<PuntoSeccion>& puntos);

// The polar curve rho(t) = 1 + sum_k (a_k cos k t + b_k sin k t), armonicos
// [k - 1] = (a_k, b_k), sampled at 1440 angles: no harmonics is the unit
// circle, the ellipse of S. Throws ErrorSeccion (indice -1) where rho is not
// above 0 or the curve crosses itself.
CurvaSeccion CurvaDeFourier(const std::vector<PuntoSeccion>& armonicos);

// cosTheta and sinTheta, entries 0..n-1, replaced by the curve's u and v at the
// arc-length fractions (j + 1) / resolucion round from its outer edge, where
// the ellipse has theta = (j + 1) 360 / resolucion degrees: point j of a whole
// Resolucion Q comes back to the outer edge at j = Q - 1. Needs n <= 41 and a
// resolucion above 0.
void ColumnasDeCurva(const CurvaSeccion& c, float resolucion, int n, Columna& cosTheta,
                     Columna& sinTheta);

// The curve's point at the arc-length fraction f (any real, taken round).
PuntoSeccion PuntoDeCurva(const CurvaSeccion& c, double f);
