// ---------------------------------------------------------------------------
// The light of luz.h in single precision, for the many pixels of a picture,
// and a triangle's smooth light at a point of it. Plain C++.
// ---------------------------------------------------------------------------
#pragma once

#include "rasteriza_triangulo.h"

// LuzVista, the same figures within a few parts in ten million.
float LuzVistaSencilla(float nx, float ny, float nz);

// The light at (x, y), in samples, by t's normal interpolated there; its
// plane's light when that normal has no length.
float LuzSuave(const Triangulo& t, float x, float y);
