// ---------------------------------------------------------------------------
// GiraConcha: view = Rx(GiroX) . Ry(GiroY) . Rz(GiroZ) . model, step by step.
// ---------------------------------------------------------------------------
#include "gira.h"

#include "numeros.h"

#include <cmath>

Giro GiroDe(const Modelo& m) {
    const double aX = double(m.GiroX) * FactorGiro;
    const double aY = double(m.GiroY) * FactorGiro;
    const double aZ = double(m.GiroZ) * FactorGiro;
    return {std::cos(aX), std::sin(aX), std::cos(aY), std::sin(aY), std::cos(aZ), std::sin(aZ)};
}

Punto3 GiraPunto(const Giro& g, double X, double Y, double Z) {
    const double x1 = X * g.cZ + Y * g.sZ;
    const double y1 = -X * g.sZ + Y * g.cZ;
    const double x2 = x1 * g.cY + Z * g.sY;
    const double z2 = -x1 * g.sY + Z * g.cY;
    const double y3 = y1 * g.cX + z2 * g.sX;
    const double z3 = -y1 * g.sX + z2 * g.cX;
    return {Doble(x2), Doble(y3), Doble(z3)};
}

void GiraConcha(Modelo& m) {
    const Giro g = GiroDe(m);
    for (int i = 0; i <= m.TotalAnillos; ++i) {
        int j = 0;
        do {
            const Punto3 v = GiraPunto(g, m.MallaX(i, j), m.MallaY(i, j), m.MallaZ(i, j));
            m.VistaX(i, j) = v.x;
            m.VistaY(i, j) = v.y;
            m.VistaZ(i, j) = v.z;
            ++j;
        } while (float(j) <= m.Resolucion);
    }
}
