// ---------------------------------------------------------------------------
// GiraConcha: view = Rx(GiroX) . Ry(GiroY) . Rz(GiroZ) . model, step by step.
// ---------------------------------------------------------------------------
#include "gira.h"

#include "numeros.h"
#include "recorrido.h"

#include <algorithm>
#include <cassert>
#include <cmath>

Giro GiroDe(const Modelo& m) {
    const double aX = double(m.GiroX) * FactorGiro;
    const double aY = double(m.GiroY) * FactorGiro;
    const double aZ = double(m.GiroZ) * FactorGiro;
    return {std::cos(aX), std::sin(aX), std::cos(aY), std::sin(aY), std::cos(aZ), std::sin(aZ)};
}

namespace {

// The turn of GiraPunto without its checks, for loops that check afterwards.
inline Punto3 Gira(const Giro& g, double X, double Y, double Z) {
    const double x1 = X * g.cZ + Y * g.sZ;
    const double y1 = -X * g.sZ + Y * g.cZ;
    const double x2 = x1 * g.cY + Z * g.sY;
    const double z2 = -x1 * g.sY + Z * g.cY;
    const double y3 = y1 * g.cX + z2 * g.sX;
    const double z3 = -y1 * g.sX + z2 * g.cX;
    return {x2, y3, z3};
}

// Ring i's points 0..n-1, each turned and checked before it is stored: the
// first bad point fails with every earlier one in place.
void GiraAnilloComprobado(Modelo& m, const Giro& g, int i, int n) {
    for (int j = 0; j < n; ++j) {
        const Punto3 v = GiraPunto(g, m.MallaX(i, j), m.MallaY(i, j), m.MallaZ(i, j));
        m.VistaX(i, j) = v.x;
        m.VistaY(i, j) = v.y;
        m.VistaZ(i, j) = v.z;
    }
}

// Turns n points without checks. The six rows are six different grids; saying
// so (__restrict) lets the compiler vectorise without testing for overlaps.
void GiraPuntos(const Giro& g, const double* __restrict X, const double* __restrict Y,
                const double* __restrict Z, double* __restrict vX, double* __restrict vY,
                double* __restrict vZ, int n) {
    for (int j = 0; j < n; ++j) {
        const Punto3 v = Gira(g, X[j], Y[j], Z[j]);
        vX[j] = v.x;
        vY[j] = v.y;
        vZ[j] = v.z;
    }
}

} // namespace

// Ring i's points 0..n-1, stored at once when its model points are below
// 2^1020: each view coordinate is then at most five times that, far from
// overflow. Otherwise the ring goes through GiraAnilloComprobado.
void GiraAnillo(Modelo& m, const Giro& g, int i, int puntos) {
    assert(puntos >= 0);
    const int n = std::min(puntos, Malla::Puntos);
    const double *X = m.MallaX.Anillo(i), *Y = m.MallaY.Anillo(i), *Z = m.MallaZ.Anillo(i);
    std::uint64_t marcas = 0;
    for (int j = 0; j < n; ++j)
        marcas |= MarcaGrande(X[j]) | MarcaGrande(Y[j]) | MarcaGrande(Z[j]);
    if (!SinMarca(marcas)) [[unlikely]]
        GiraAnilloComprobado(m, g, i, n);
    else
        GiraPuntos(g, X, Y, Z, m.VistaX.Anillo(i), m.VistaY.Anillo(i), m.VistaZ.Anillo(i), n);
    if (puntos > Malla::Puntos) [[unlikely]]
        throw ErrorIndice("subscript out of range");
}

Punto3 GiraPunto(const Giro& g, double X, double Y, double Z) {
    const Punto3 v = Gira(g, X, Y, Z);
    return {Doble(v.x), Doble(v.y), Doble(v.z)};
}

void GiraConcha(Modelo& m) {
    const Giro g = GiroDe(m);
    const int anillos = AnillosVisitados(m.TotalAnillos);
    const int puntos = PuntosVisitados(m.Resolucion);
    for (int i = 0; i < anillos; ++i)
        GiraAnillo(m, g, i, puntos);
}
