// ---------------------------------------------------------------------------
// PintaSombreado: flat-lit triangles sorted by depth, painted back to front
// (the painter's algorithm), which an SVG page holds as it is.
// ---------------------------------------------------------------------------
#include "sombreado.h"

#include "codifica.h"

#include <QPainter>
#include <QPen>

#include <algorithm>
#include <cmath>

double Luz(double nx, double ny, double nz) {
    // The side the viewer sees: the outer one when the normal faces it.
    const bool interior = nz > 0;
    const double s = interior ? -1 : 1;
    const double difusa = std::max(0.0, s * (nx * LuzX + ny * LuzY + nz * LuzZ));
    return (Ambiente + Difusa * difusa) * (interior ? Interior : 1.0);
}

namespace {

// A piece of a triangle as it is painted: its corners in painter units, its
// depth (the mean of its corners' view z: larger is farther) and its colour.
struct Pieza {
    QPointF p[3];
    double z[3];
    QRgb tono;
};

struct Orden {
    float profundidad;
    std::uint32_t pieza;
};

// Painter's order is only as good as one depth per polygon: a triangle that
// reaches far in depth can sort wrongly against its neighbours where they
// overlap. So a triangle deeper than this share of the picture's side (in
// the picture's own units) is cut into four at its edges' midpoints, which
// keeps its plane and its colour, until its pieces are shallow. Triangles
// that face the viewer are never cut.
constexpr double PartePieza = 1.0 / 24;
constexpr int CortesMaximos = 4;

// `hondo`: painter units per unit of view depth; `limite`: the deepest piece
// left whole, in painter units.
void Corta(const Pieza& t, int cortes, double hondo, double limite, std::vector<Pieza>& piezas) {
    const double z0 = std::min({t.z[0], t.z[1], t.z[2]});
    const double z1 = std::max({t.z[0], t.z[1], t.z[2]});
    if (cortes == 0 || (z1 - z0) * hondo <= limite) {
        piezas.push_back(t);
        return;
    }
    Pieza medio{};
    for (int k = 0; k < 3; ++k) {
        const int s = (k + 1) % 3;
        medio.p[k] = (t.p[k] + t.p[s]) / 2;
        medio.z[k] = (t.z[k] + t.z[s]) / 2;
    }
    medio.tono = t.tono;
    // The three corner pieces keep the triangle's turning sense; so does the middle.
    for (int k = 0; k < 3; ++k) {
        const int a = (k + 2) % 3; // the midpoint before corner k
        Pieza esquina{{t.p[k], medio.p[k], medio.p[a]}, {t.z[k], medio.z[k], medio.z[a]}, t.tono};
        Corta(esquina, cortes - 1, hondo, limite, piezas);
    }
    Corta(medio, cortes - 1, hondo, limite, piezas);
}

QColor Tono(std::uint32_t rgb, double luz) {
    auto canal = [luz](std::uint32_t c) {
        return int(std::lround(std::clamp(double(c & 0xFF) * luz, 0.0, 255.0)));
    };
    return QColor(canal(rgb >> 16), canal(rgb >> 8), canal(rgb));
}

} // namespace

void PintaSombreado(QPainter& pintor, const Modelo& m, const MallaTriangulos& malla,
                    const OpcionesSombreado& o, double escala, double lado) {
    // Counted as ConstruyeMalla counts them, and only within the grids: a
    // float beyond an integer's range does not convert.
    if (!(m.TotalAnillos >= 0 && m.TotalAnillos < Malla::Anillos) || m.Resolucion >= Malla::Puntos)
        throw ErrorDibujo("the mesh is not the surface of the current shell");
    const std::uint32_t puntos =
        m.Resolucion >= 1 ? std::uint32_t(std::floor(m.Resolucion)) + 1 : 1;
    const std::size_t anillos = std::size_t(std::floor(m.TotalAnillos)) + 1;
    if (malla.PrimerAnillo != 0 || malla.Vertices() != anillos * puntos)
        throw ErrorDibujo("the mesh is not the surface of the current shell");
    const std::vector<std::uint32_t>& indices = malla.Indices;
    auto anillo = [puntos](std::uint32_t v) { return int(v / puntos); };
    auto punto = [puntos](std::uint32_t v) { return int(v % puntos); };

    std::vector<Pieza> piezas;
    piezas.reserve(indices.size() / 3);
    const double ex = double(m.Escala) * escala;
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        Pieza pieza{};
        double v[3][3];
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t i = indices[t + std::size_t(k)];
            const int r = anillo(i), j = punto(i);
            v[k][0] = m.VistaX(r, j);
            v[k][1] = m.VistaY(r, j);
            v[k][2] = m.VistaZ(r, j);
            pieza.p[k] = QPointF(ex * v[k][0] + double(m.DesplX) * escala,
                                 ex * v[k][1] + double(m.DesplY) * escala);
            pieza.z[k] = v[k][2];
        }
        const double ax = v[1][0] - v[0][0], ay = v[1][1] - v[0][1], az = v[1][2] - v[0][2];
        const double bx = v[2][0] - v[0][0], by = v[2][1] - v[0][1], bz = v[2][2] - v[0][2];
        const double nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
        const double largo = std::sqrt(nx * nx + ny * ny + nz * nz);
        if (!(largo > 0)) continue; // a triangle of no area shows nothing
        pieza.tono = Tono(o.color, Luz(nx / largo, ny / largo, nz / largo)).rgb();
        Corta(pieza, CortesMaximos, std::fabs(ex), lado * PartePieza, piezas);
    }

    std::vector<Orden> orden(piezas.size());
    for (std::size_t k = 0; k < piezas.size(); ++k) {
        const Pieza& p = piezas[k];
        orden[k] = {float((p.z[0] + p.z[1] + p.z[2]) / 3), std::uint32_t(k)};
    }
    // Farthest first; equal depths keep the mesh's order, so the picture
    // does not depend on the sort.
    std::stable_sort(orden.begin(), orden.end(),
                     [](const Orden& a, const Orden& b) { return a.profundidad > b.profundidad; });

    pintor.save();
    pintor.fillRect(QRectF(0, 0, lado, lado), QColor::fromRgb(QRgb(o.fondo)));
    pintor.setRenderHint(QPainter::Antialiasing, true);
    for (const Orden& k : orden) {
        const Pieza& p = piezas[k.pieza];
        const QColor tono = QColor::fromRgb(p.tono);
        // A one-pixel outline in the fill's colour closes the hairline gaps
        // that antialiasing leaves between neighbours; a cosmetic pen draws
        // it at a third of the cost of a wide one.
        pintor.setPen(QPen(tono, 0));
        pintor.setBrush(tono);
        pintor.drawPolygon(p.p, 3);
    }
    pintor.restore();
}
