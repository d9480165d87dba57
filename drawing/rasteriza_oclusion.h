// ---------------------------------------------------------------------------
// The occlusion of the shaded pictures (--ao): found at the mesh's corners
// from the picture's depths, and spread over each triangle from its corners,
// so that it follows the surface and not its facets. Plain C++.
// ---------------------------------------------------------------------------
#pragma once

#include "rasteriza_triangulo.h"

#include <vector>

// How far the occlusion looks, in pixels, in an ancho x alto picture:
// max(2, max(ancho, alto) / 48).
double RadioOclusion(int ancho, int alto);

// The share of its light that a point at (x, y) pixels, depth z, keeps, from
// the depths zs of the ancho x alto picture (row after row, each pixel's at
// its centre, Lejos where it shows nothing), looking `radio` pixels about.
// Opposite points at the same distance are taken in pairs, in 6 directions
// at each of radio / 2 (at 15, 45, ... 165 degrees) and radio (at 30, 60, ...
// 180 degrees), their depths read between pixel centres; a pair whose mean
// stands d in front of z adds clamp((d - 0.15 radio) / radio, 0, 1) *
// clamp((4 radio - d) / (2 radio), 0, 1); the share is 1 - 0.8 * sum / 12.
// So a plane, however tilted, or a shallow fold keeps all its light, a
// crease loses some and a surface far in front (another whorl across a gap)
// takes none. A point off the picture is read at its nearest edge; a pair
// with a point on nothing adds 0. Precondition: x and y are finite.
// Never throws.
float OclusionEnPunto(const float* zs, int ancho, int alto, double x, double y, double z,
                      double radio);

// OclusionEnPunto at every corner of e, on up to `hilos` threads (0: every
// core); 1 for a corner with a coordinate that is not finite.
// Throws std::bad_alloc, and what a thread's start throws.
std::vector<float> OclusionDeEsquinas(const EscenaPantalla& e, const float* zs, int ancho, int alto,
                                      int hilos);

// The share at the centre of pixel (x, y) (k x k samples a pixel) for
// triangle t, number `numero` of e: its corners' shares `esquinas`,
// interpolated, the centre taken into the triangle where it lies outside.
float OclusionEn(const EscenaPantalla& e, const Triangulo& t, std::uint32_t numero,
                 const std::vector<float>& esquinas, int k, int x, int y);
