// ---------------------------------------------------------------------------
// CalculaLimites and AjustaVista.
// ---------------------------------------------------------------------------
#include "ajusta.h"

#include "gira.h"
#include "numeros.h"
#include "recorrido.h"

#include <algorithm>
#include <cstring>

namespace {

// The bounds of one coordinate, in locals while a loop runs: the box fields of
// the model would be reloaded after every store the compiler cannot see past.
// Two lanes, even and odd points, so that the compiler keeps both in one
// register and compares them with one instruction.
using Par = double __attribute__((vector_size(16)));
struct Cota {
    Par min, max;
};

Par Ambos(double v) {
    return Par{v, v};
}

// Extends the bounds by points 0..n-1 of a ring. In each lane a value
// replaces a bound only when strictly beyond it, as in the one-by-one loop.
void Extiende(Cota& c, const double* v, int n) {
    Par mn = c.min, mx = c.max;
    int j = 0;
    for (; j + 1 < n; j += 2) {
        Par p;
        std::memcpy(&p, v + j, sizeof p);
        mn = p < mn ? p : mn;
        mx = p > mx ? p : mx;
    }
    if (j < n) {
        const Par p = Ambos(v[j]);
        mn = p < mn ? p : mn;
        mx = p > mx ? p : mx;
    }
    c = {mn, mx};
}

// The lanes joined. Only 0 and -0 are equal without being the same number, and
// which one the one-by-one loop keeps depends on the order: a zero bound is
// found again by that loop.
void Junta(double& minimo, double& maximo, const Cota& c, const Malla& g, int anillos, int n) {
    minimo = c.min[1] < c.min[0] ? c.min[1] : c.min[0];
    maximo = c.max[1] > c.max[0] ? c.max[1] : c.max[0];
    if (minimo != 0 && maximo != 0) return;
    double mn = InicioCaja, mx = -InicioCaja;
    for (int i = 0; i < anillos; ++i) {
        const double* v = g.Anillo(i);
        for (int j = 0; j < n; ++j) {
            if (v[j] < mn) mn = v[j];
            if (v[j] > mx) mx = v[j];
        }
    }
    minimo = mn;
    maximo = mx;
}

} // namespace

void CalculaLimites(Modelo& m) {
    // The box starts from these two numbers, not from the first point.
    const Cota inicial{Ambos(InicioCaja), Ambos(-InicioCaja)};
    Cota x = inicial, y = inicial, z = inicial;
    const int anillos = AnillosVisitados(m.TotalAnillos);
    const int puntos = PuntosVisitados(m.Resolucion);
    const int puntosEnMalla = std::min(puntos, Malla::Puntos);
    const int enMalla = std::min(anillos, Malla::Anillos);
    for (int i = 0; i < enMalla; ++i) {
        Extiende(x, m.VistaX.Anillo(i), puntosEnMalla);
        Extiende(y, m.VistaY.Anillo(i), puntosEnMalla);
        Extiende(z, m.VistaZ.Anillo(i), puntosEnMalla);
        if (puntos > Malla::Puntos) break; // ring 0 only: its point 41 fails
    }
    // A failing index leaves the box as far as it got.
    const int hechos = puntos > Malla::Puntos ? std::min(enMalla, 1) : enMalla;
    Junta(m.MinX, m.MaxX, x, m.VistaX, hechos, puntosEnMalla);
    Junta(m.MinY, m.MaxY, y, m.VistaY, hechos, puntosEnMalla);
    Junta(m.MinZ, m.MaxZ, z, m.VistaZ, hechos, puntosEnMalla);
    if (anillos > Malla::Anillos || puntos > Malla::Puntos) [[unlikely]]
        throw ErrorIndice("subscript out of range");
}

void GiraYCalculaLimites(Modelo& m) {
    // One pass instead of two: each ring's bounds are taken while the ring
    // just turned is still in the cache, rather than read back from memory.
    const Giro g = GiroDe(m);
    const Cota inicial{Ambos(InicioCaja), Ambos(-InicioCaja)};
    Cota x = inicial, y = inicial, z = inicial;
    const int anillos = AnillosVisitados(m.TotalAnillos);
    const int puntos = PuntosVisitados(m.Resolucion);
    const int puntosEnMalla = std::min(puntos, Malla::Puntos);
    for (int i = 0; i < anillos; ++i) {
        // GiraConcha fails here, before CalculaLimites would touch the box.
        GiraAnillo(m, g, i, puntos);
        Extiende(x, m.VistaX.Anillo(i), puntosEnMalla);
        Extiende(y, m.VistaY.Anillo(i), puntosEnMalla);
        Extiende(z, m.VistaZ.Anillo(i), puntosEnMalla);
    }
    Junta(m.MinX, m.MaxX, x, m.VistaX, anillos, puntosEnMalla);
    Junta(m.MinY, m.MaxY, y, m.VistaY, anillos, puntosEnMalla);
    Junta(m.MinZ, m.MaxZ, z, m.VistaZ, anillos, puntosEnMalla);
}

void AjustaVista(Modelo& m) {
    CalculaLimites(m);
    AjustaEscala(m);
}

void AjustaEscala(Modelo& m) {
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
