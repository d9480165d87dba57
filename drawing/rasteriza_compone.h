// ---------------------------------------------------------------------------
// The last pass of Rasteriza: a row of pixels from their light and cover,
// over the background or with alpha, into the picture's bytes. Plain C++.
// ---------------------------------------------------------------------------
#pragma once

#include "rasteriza.h"

#include <cstdint>

// Row y of img from its pixels' summed light `luces` and covered samples
// `cubre` out of n, in o.color, or with `rgb` (3 a pixel, else null) in the
// sums of light times the vertices' colour. Precondition: img holds
// ancho x (y + 1) pixels at least.
void Compone(const float* luces, const std::uint8_t* cubre, const float* rgb, int ancho, int y,
             int n, const OpcionesRaster& o, ImagenRgba& img);
