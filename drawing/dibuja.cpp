// ---------------------------------------------------------------------------
// Dibuja: mesh modes, the spiral through the ring centres and the axis line.
// ---------------------------------------------------------------------------
#include "dibuja.h"

#include "ajusta.h"
#include "gira.h"
#include "numeros.h"
#include "recorrido.h"

#include <algorithm>
#include <array>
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

// A ring's points as P gives them, each projected once. Projection stops at
// the first point that P would refuse: `validos` points are good.
struct AnilloPantalla {
    std::array<PuntoPantalla, Malla::Puntos> p;
    int validos;
};

void Proyecta(const Modelo& m, int r, int n, AnilloPantalla& a) {
    const double e = m.Escala, dX = m.DesplX, dY = m.DesplY;
    const double *X = m.VistaX.Anillo(r), *Y = m.VistaY.Anillo(r);
    for (int i = 0; i < n; ++i) {
        const double x = e * X[i] + dX, y = e * Y[i] + dY;
        if (!(std::fabs(x) < LimiteSencillo && std::fabs(y) < LimiteSencillo)) [[unlikely]] {
            a.validos = i;
            return;
        }
        a.p[i] = {float(x), float(y)};
    }
    a.validos = n;
}

// Ring r's mesh, point by point in the order of the modes, the lines of the
// ring handed over together. `antes` is ring r - 1 (unused for ring 0). A
// point that P refuses fails there, after the lines before it are drawn.
void DibujaAnillo(const Modelo& m, Superficie& s, ModoMalla modo, int r, int n,
                  const AnilloPantalla& a, const AnilloPantalla& antes) {
    std::array<Tramo, 3 * Malla::Puntos> t;
    std::size_t k = 0;
    const int validos = a.validos;
    const auto linea = [&](PuntoPantalla p, PuntoPantalla q) { t[k++] = {p.x, p.y, q.x, q.y}; };
    // The mode is the same for every point: one loop per mode.
    switch (modo) {
    case ModoMalla::Vertices:
        for (int i = 0; i < validos; ++i)
            s.Circulo(a.p[i].x, a.p[i].y, RadioVertice, ColorMalla);
        break;
    case ModoMalla::Anillos:
        for (int i = 1; i < validos; ++i)
            linea(a.p[i], a.p[i - 1]);
        break;
    case ModoMalla::Cuadros:
    case ModoMalla::Triangulos:
        if (r == 0) {
            for (int i = 1; i < validos; ++i)
                linea(a.p[i], a.p[i - 1]);
            break;
        }
        if (validos > 0) linea(a.p[0], antes.p[0]);
        for (int i = 1; i < validos; ++i) {
            linea(a.p[i], a.p[i - 1]);
            linea(a.p[i], antes.p[i]);
            // Always the diagonal from P(r - 1, i - 1), never the other one.
            if (modo == ModoMalla::Triangulos) linea(a.p[i], antes.p[i - 1]);
        }
        break;
    case ModoMalla::SinMalla:
        break;
    }
    if (k != 0) s.Lineas(t.data(), k, ColorMalla);
    if (validos < n) [[unlikely]]
        P(m, r, validos); // throws, as it refused the point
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
    const int anillos = AnillosVisitados(m.TotalAnillos), n = PuntosVisitados(m.Resolucion);
    for (int r = 0; r < anillos; ++r) {
        const double* Y = m.MallaY.Anillo(r);
        for (int p = 0; p < n; ++p) {
            const double y = Y[p];
            if (y < yBajo) yBajo = y, rBajo = r, pBajo = p;
            if (y > yAlto) yAlto = y, rAlto = r, pAlto = p;
        }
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
    // Counted once (the check above keeps them within the grids), so the grids
    // are read through ring pointers rather than checked at every point.
    const int anillos = AnillosVisitados(m.TotalAnillos);
    const int n = PuntosVisitados(m.Resolucion);
    AnilloPantalla proyectados[2];
    double pX = 0, pY = 0;
    for (int r = 0; r < anillos; ++r) {
        AnilloPantalla& a = proyectados[r % 2];
        Proyecta(m, r, n, a);
        DibujaAnillo(m, s, o.modo, r, n, a, proyectados[(r + 1) % 2]);

        if (o.espiral) {
            // The mean of the ring's points, then the scale, then the offset.
            const double *X = m.VistaX.Anillo(r), *Y = m.VistaY.Anillo(r);
            double sumX = 0, sumY = 0;
            for (int i = 0; i < n; ++i) {
                sumX += X[i];
                sumY += Y[i];
            }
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
