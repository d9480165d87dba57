// ---------------------------------------------------------------------------
// EscalaTresDs: 50 over the largest turned extent plus 0.01, as a single.
// ---------------------------------------------------------------------------
#include "escala_3ds.h"

#include "ajusta.h"
#include "numeros.h"

float EscalaTresDs(Modelo& m) {
    // The orientation changes the size of the export, never its direction.
    CalculaLimites(m);
    const double dX = Doble(m.MaxX - m.MinX), dY = Doble(m.MaxY - m.MinY),
                 dZ = Doble(m.MaxZ - m.MinZ);
    // Ties go to the later axis, as the exporter always compared them.
    double E = dY > dX ? dY : dX;
    if (dZ >= E) E = dZ;
    return Sencillo(LadoExporta / Doble(E + 0.01));
}
