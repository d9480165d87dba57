// ---------------------------------------------------------------------------
// AplicaMano: the dextral shell as the mirror of the one the generators coil.
// ---------------------------------------------------------------------------
#include "mano.h"

#include "modelo.h"
#include "recorrido.h"

#include <algorithm>

void AplicaMano(Modelo& m) {
    if (m.Sentido == Mano::Izquierda) return;
    const int anillos = std::min(AnillosVisitados(m.TotalAnillos), Malla::Anillos);
    const int puntos = std::min(PuntosVisitados(m.Resolucion), Malla::Puntos);
    for (int i = 0; i < anillos; ++i) {
        double* Z = m.MallaZ.Anillo(i);
        for (int j = 0; j < puntos; ++j)
            Z[j] = -Z[j];
    }
}
