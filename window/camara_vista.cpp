// ---------------------------------------------------------------------------
// The 3D view's camera and its picture.
// ---------------------------------------------------------------------------
#include "camara_vista.h"

#include "ajusta.h"
#include "camara.h"
#include "numeros.h"
#include "superficie.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <numbers>

namespace {

// Rows of a times columns of b, so with column vectors b acts first and a on its result.
GiroMatriz Producto(const GiroMatriz& a, const GiroMatriz& b) {
    GiroMatriz p{};
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j)
            p[i][j] = a[i][0] * b[0][j] + a[i][1] * b[1][j] + a[i][2] * b[2][j];
    return p;
}

double Radianes(double grados) {
    return grados * std::numbers::pi / 180;
}

} // namespace

EstadoCamara CamaraDeVista(VistaConcha v) {
    EstadoCamara c;
    c.vista = v;
    return c;
}

void ArrastraGiro(EstadoCamara& c, double dx, double dy) {
    // fmod keeps the sign, so the turn stays strictly between -360 and 360: at 350, a drag of 40
    // pixels gives 370 and leaves 10.
    c.giro = std::fmod(c.giro + dx * GradosPorPixel, 360.0);
    c.inclinacion =
        std::clamp(c.inclinacion + dy * GradosPorPixel, -InclinacionMaxima, InclinacionMaxima);
}

void ArrastraPan(EstadoCamara& c, double dx, double dy) {
    c.panX += dx;
    c.panY += dy;
}

void Acerca(EstadoCamara& c, double pasos) {
    // Notches multiply: two from zoom 1 give 1.5625, and negative ones divide. What the limit cuts
    // off is not stored, so turning back acts at once.
    c.zoom = std::clamp(c.zoom * std::pow(ZoomPorPaso, pasos), ZoomMinimo, ZoomMaximo);
}

GiroMatriz GiroDeCamara(const GiroMatriz& g0, const EstadoCamara& c) {
    // Products with exact identities would give g0 back too; skipping them
    // keeps the untouched view the command line's, whatever the libm.
    GiroMatriz g = g0;
    if (c.giro != 0) {
        const double co = std::cos(Radianes(c.giro)), s = std::sin(Radianes(c.giro));
        // On the right of g, the turn acts on model coordinates before the view does; the tilt
        // below goes on the left, to act on the picture's axes afterwards.
        g = Producto(g, GiroMatriz{{{co, 0, s}, {0, 1, 0}, {-s, 0, co}}});
    }
    if (c.inclinacion != 0) {
        const double co = std::cos(Radianes(c.inclinacion)), s = std::sin(Radianes(c.inclinacion));
        g = Producto(GiroMatriz{{{1, 0, 0}, {0, co, -s}, {0, s, co}}}, g);
    }
    return g;
}

ImagenRgba PintaCamara(Modelo& m, const MallaTriangulos& malla, const EstadoCamara& c, int ancho,
                       int alto, double margen, const OpcionesSombreado& o) {
    assert(ancho >= 1 && alto >= 1);
    // The angles must be in m before its grids are turned, and the limits that gives must exist
    // before the scale is fitted.
    const std::array<double, 3> grados = AngulosDeGiro(GiroDeCamara(GiroDeVista(m, c.vista), c));
    m.GiroX = EnSencillo(grados[0]);
    m.GiroY = EnSencillo(grados[1]);
    m.GiroZ = EnSencillo(grados[2]);
    GiraYCalculaLimites(m);
    AjustaEscala(m);

    OpcionesSombreado encuadre = o;
    // Only the framing takes this margin; Rasteriza gets the caller's options unchanged.
    encuadre.margen = margen;
    EscenaPantalla e = EscenaEncuadrada(m, malla, ancho, alto, encuadre);
    if (c.zoom != 1 || c.panX != 0 || c.panY != 0) {
        // Zoom about the picture's centre, then pan: with ancho 400, zoom 2 and panX 10, x = 250
        // goes to 210 + 2 * 50 = 310. Depth takes the same zoom, so the shell keeps its
        // proportions.
        const double cx = ancho / 2.0 + c.panX, cy = alto / 2.0 + c.panY;
        for (VerticePantalla& v : e.vertices) {
            v.x = float(cx + c.zoom * (v.x - ancho / 2.0));
            v.y = float(cy + c.zoom * (v.y - alto / 2.0));
            v.z = float(c.zoom * v.z);
        }
    }
    return Rasteriza(e, ancho, alto, o);
}
