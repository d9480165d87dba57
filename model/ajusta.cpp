// ---------------------------------------------------------------------------
// CalculaLimites and AjustaVista.
// ---------------------------------------------------------------------------
#include "ajusta.h"

#include "numeros.h"

void CalculaLimites(Modelo& m) {
    // The box starts from these two numbers, not from the first point.
    m.MaxX = m.MaxY = m.MaxZ = -InicioCaja;
    m.MinX = m.MinY = m.MinZ = InicioCaja;
    for (int i = 0; i <= m.TotalAnillos; ++i) {
        int j = 0;
        do {
            const double x = m.VistaX(i, j), y = m.VistaY(i, j), z = m.VistaZ(i, j);
            if (x < m.MinX) m.MinX = x;
            if (x > m.MaxX) m.MaxX = x;
            if (y < m.MinY) m.MinY = y;
            if (y > m.MaxY) m.MaxY = y;
            if (z < m.MinZ) m.MinZ = z;
            if (z > m.MaxZ) m.MaxZ = z;
            ++j;
        } while (float(j) <= m.Resolucion);
    }
}

void AjustaVista(Modelo& m) {
    CalculaLimites(m);
    const double eX = Doble(m.MaxX - m.MinX);
    const double eY = Doble(m.MaxY - m.MinY);
    if (eX > eY)
        m.Escala = Sencillo(LadoVista / eX);
    else if (eY > eX)
        m.Escala = Sencillo(LadoVista / eY);
    else if (eX != 0)
        m.Escala = Sencillo(LadoVista / eX);
    else
        m.Escala = 0;

    // Two stages, each stored as a single before the next reads it.
    const double escala = m.Escala;
    m.DesplX = Sencillo(-m.MinX * escala);
    m.DesplY = Sencillo(-m.MinY * escala);
    m.DesplX = Sencillo(double(m.DesplX) + (LadoVista - (escala * m.MaxX + double(m.DesplX))) / 2);
    m.DesplY = Sencillo(double(m.DesplY) + (LadoVista - (escala * m.MaxY + double(m.DesplY))) / 2);
}
