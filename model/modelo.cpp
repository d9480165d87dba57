// ---------------------------------------------------------------------------
// Start-up values and the ring-count limit of the model.
// ---------------------------------------------------------------------------
#include "modelo.h"

#include "numeros.h"
#include "texto.h"

// Sets the start-up shell and guards the grid's ring capacity, working from the stored ring counts
// so that the check needs no regeneration first.
void ValoresIniciales(Modelo& m) {
    m.D = 0.001f; // 0x3A83126F, 0.0010000000474974513
    m.W = 1;
    m.S = 1;
    m.Revoluciones = 1;
    m.T = 0;
    m.Resolucion = 15;
    m.PasoAngular = 20;
    // 360 / 20 gives 18 rings, and 18 / 1 gives 18 per revolution, matching the step set above.
    m.TotalAnillos = Sencillo(360.0 / 20.0);
    m.AnillosPorVuelta = Sencillo(double(m.TotalAnillos) / 1.0);
    m.GiroX = m.GiroY = m.GiroZ = 0;
    m.Sentido = Mano::Izquierda;
    m.Curva.reset();
    m.Adorno.reset();
}

bool CabeEnMalla(const Modelo& m) {
    const float anillos = Sencillo(double(m.Revoluciones) * double(m.AnillosPorVuelta));
    // Equality passes because ring 1500 is the last valid index: 10 x 150 fits, 10 x 151 = 1510
    // does not.
    return anillos <= float(MaxAnillo);
}

std::string TextoExcesoAnillos(const Modelo& m) {
    const float anillos = Sencillo(double(m.Revoluciones) * double(m.AnillosPorVuelta));
    return TextoDeNumero(m.Revoluciones) + " revolutions × " + TextoDeNumero(m.AnillosPorVuelta) +
           " rings per revolution = " + TextoDeNumero(anillos) + " rings, more than the limit of " +
           std::to_string(MaxAnillo);
}
