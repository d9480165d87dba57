// ---------------------------------------------------------------------------
// LuzVista and Luz.
// ---------------------------------------------------------------------------
#include "luz.h"

#include <algorithm>

// Adds key, fill and hemisphere light for a unit normal and rolls off the sum; Luz first flips
// normals that face away.
double LuzVista(double nx, double ny, double nz) {
    const double clave = std::max(0.0, nx * LuzX + ny * LuzY + nz * LuzZ);
    const double relleno = std::max(0.0, nx * RellenoX + ny * RellenoY + nz * RellenoZ);
    // A sideways normal, ny = 0, gets 0.22 + 0.16 / 2 = 0.30.
    const double cielo = Tierra + (Cielo - Tierra) * (1 - ny) / 2;
    return Tono(Clave * clave + Relleno * relleno + cielo);
}

double Luz(double nx, double ny, double nz) {
    // An edge-on normal, nz = 0, counts as the outer side and is not dimmed.
    if (nz > 0) return Interior * LuzVista(-nx, -ny, -nz);
    return LuzVista(nx, ny, nz);
}
