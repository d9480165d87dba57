// ---------------------------------------------------------------------------
// The light of luz.h in single precision, for the many pixels of a picture,
// and a triangle's smooth light at a point of it. Inline, as the raster
// calls them once a pixel. Plain C++.
// ---------------------------------------------------------------------------
#pragma once

#include "luz.h"
#include "rasteriza_triangulo.h"

#include <algorithm>
#include <cmath>

// LuzVista, the same figures within a few parts in ten million.
inline float LuzVistaSencilla(float nx, float ny, float nz) {
    const float clave = std::max(0.0f, nx * float(LuzX) + ny * float(LuzY) + nz * float(LuzZ));
    const float relleno =
        std::max(0.0f, nx * float(RellenoX) + ny * float(RellenoY) + nz * float(RellenoZ));
    const float cielo = float(Tierra) + float((Cielo - Tierra) / 2) * (1 - ny);
    const float l = float(Clave) * clave + float(Relleno) * relleno + cielo;
    if (!(l > float(Rodilla))) return l;
    const float d = std::min(l, float(Tope)) - float(Rodilla);
    return float(Rodilla) + d - d * d * float(1 / (2 * (Tope - Rodilla)));
}

// The light at (x, y), in samples, by t's normal interpolated there; its
// plane's light when that normal has no length.
inline float LuzSuave(const Triangulo& t, float x, float y) {
    const float dx = x - t.ox, dy = y - t.oy;
    float n[3];
    for (int c = 0; c < 3; ++c)
        n[c] = t.n[c][0] + t.n[c][1] * dx + t.n[c][2] * dy;
    const float l2 = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
    if (!(l2 > 0)) return t.luzPlana;
    const float s = (t.interior ? -1 : 1) / std::sqrt(l2);
    const float luz = LuzVistaSencilla(n[0] * s, n[1] * s, n[2] * s);
    return t.interior ? float(Interior) * luz : luz;
}
