// ---------------------------------------------------------------------------
// Dibuja: mesh modes, the spiral through the ring centres and the axis line.
// ---------------------------------------------------------------------------
#include "dibuja.h"

#include "ajusta.h"
#include "gira.h"
#include "numeros.h"

#include <algorithm>
#include <cmath>

namespace {

struct PuntoPantalla {
    float x, y;
};

// P(r, i): scale and offset in double, handed to the surface as single twips.
PuntoPantalla P(const Modelo& m, int r, int i) {
    return {Sencillo(double(m.Escala) * m.VistaX(r, i) + double(m.DesplX)),
            Sencillo(double(m.Escala) * m.VistaY(r, i) + double(m.DesplY))};
}

void Segmento(Superficie& s, PuntoPantalla a, PuntoPantalla b, std::int32_t color) {
    s.Linea(a.x, a.y, b.x, b.y, color);
}

void DibujaPunto(const Modelo& m, Superficie& s, ModoMalla modo, int r, int i) {
    const PuntoPantalla p = P(m, r, i);
    switch (modo) {
    case ModoMalla::Vertices:
        s.Circulo(p.x, p.y, RadioVertice, ColorMalla);
        break;
    case ModoMalla::Anillos:
        if (i != 0) Segmento(s, p, P(m, r, i - 1), ColorMalla);
        break;
    case ModoMalla::Cuadros:
    case ModoMalla::Triangulos:
        if (i != 0) Segmento(s, p, P(m, r, i - 1), ColorMalla);
        if (r != 0) Segmento(s, p, P(m, r - 1, i), ColorMalla);
        // Always the diagonal from P(r - 1, i - 1), never the other one.
        if (modo == ModoMalla::Triangulos && r != 0 && i != 0)
            Segmento(s, p, P(m, r - 1, i - 1), ColorMalla);
        break;
    case ModoMalla::SinMalla:
        break;
    }
}

// Signed 16-bit twips, halves to even. Outside the 16-bit range the end point
// is clamped rather than failing: only a shell far outside the square gets there.
float TwipEntero(double x) {
    return float(std::clamp(Redondea(Doble(x)), -32768.0, 32767.0));
}

void DibujaEje(const Modelo& m, Superficie& s) {
    // Lowest and highest point of the model mesh; both start at (0, 0).
    double yBajo = InicioCaja, yAlto = -InicioCaja;
    int rBajo = 0, pBajo = 0, rAlto = 0, pAlto = 0;
    for (int r = 0; r <= m.TotalAnillos; ++r) {
        int p = 0;
        do {
            const double y = m.MallaY(r, p);
            if (y < yBajo) yBajo = y, rBajo = r, pBajo = p;
            if (y > yAlto) yAlto = y, rAlto = r, pAlto = p;
            ++p;
        } while (float(p) <= m.Resolucion);
    }
    const int medio = static_cast<int>(std::floor(double(m.Resolucion) / 2));
    const double xEje = m.MallaX(0, medio);
    const Giro g = GiroDe(m);
    const Punto3 a0 = GiraPunto(g, xEje, m.MallaY(rBajo, pBajo), 0);
    const Punto3 a1 = GiraPunto(g, xEje, m.MallaY(rAlto, pAlto), 0);
    const auto x = [&](const Punto3& v) { return TwipEntero(double(m.Escala) * v.x + m.DesplX); };
    const auto y = [&](const Punto3& v) { return TwipEntero(double(m.Escala) * v.y + m.DesplY); };
    s.Linea(x(a0), y(a0), x(a1), y(a1), ColorEje);
}

} // namespace

void Dibuja(const Modelo& m, Superficie& s, const OpcionesDibujo& o) {
    // Checked before anything is drawn or converted: the axis turns
    // Resolucion / 2 into an int, undefined for a count beyond that range.
    if (!(m.TotalAnillos >= 0 && m.TotalAnillos < MaxAnillo + 1 && m.Resolucion >= 0 &&
          m.Resolucion < MaxPunto + 1))
        throw ErrorIndice("subscript out of range");
    s.Limpia();
    const float ultimoAnillo = m.TotalAnillos; // read once, before the loop
    double pX = 0, pY = 0;
    for (int r = 0; r <= ultimoAnillo; ++r) {
        int i = 0;
        do {
            DibujaPunto(m, s, o.modo, r, i);
            ++i;
        } while (float(i) <= m.Resolucion);

        if (o.espiral) {
            // The mean of the ring's points, then the scale, then the offset.
            double sumX = 0, sumY = 0;
            int n = 0;
            do {
                sumX += m.VistaX(r, n);
                sumY += m.VistaY(r, n);
                ++n;
            } while (float(n) <= m.Resolucion);
            const double qX = Doble((sumX / n) * m.Escala + m.DesplX);
            const double qY = Doble((sumY / n) * m.Escala + m.DesplY);
            if (r != 0)
                s.Linea(Sencillo(qX), Sencillo(qY), Sencillo(pX), Sencillo(pY), ColorEspiral);
            pX = qX;
            pY = qY;
        }
    }
    if (o.eje) DibujaEje(m, s);
}
