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

struct Triangulo {
    float profundidad;     // the mean depth of the corners: larger is farther
    std::uint32_t primero; // index into the index list
};

QColor Tono(std::uint32_t rgb, double luz) {
    auto canal = [luz](std::uint32_t c) {
        return int(std::lround(std::clamp(double(c & 0xFF) * luz, 0.0, 255.0)));
    };
    return QColor(canal(rgb >> 16), canal(rgb >> 8), canal(rgb));
}

} // namespace

void PintaSombreado(QPainter& pintor, const Modelo& m, const MallaTriangulos& malla,
                    const OpcionesSombreado& o, double escala, double lado) {
    const std::uint32_t puntos = std::uint32_t(std::floor(m.Resolucion)) + 1;
    const std::size_t anillos = std::size_t(std::floor(m.TotalAnillos)) + 1;
    if (malla.PrimerAnillo != 0 || malla.Vertices() != anillos * puntos)
        throw ErrorDibujo("the mesh is not the surface of the current shell");
    const std::vector<std::uint32_t>& indices = malla.Indices;
    auto anillo = [puntos](std::uint32_t v) { return int(v / puntos); };
    auto punto = [puntos](std::uint32_t v) { return int(v % puntos); };

    std::vector<Triangulo> orden;
    orden.reserve(indices.size() / 3);
    for (std::size_t t = 0; t + 2 < indices.size(); t += 3) {
        double z = 0;
        for (std::size_t k = 0; k < 3; ++k)
            z += m.VistaZ(anillo(indices[t + k]), punto(indices[t + k]));
        orden.push_back({float(z / 3), std::uint32_t(t)});
    }
    // Farthest first; equal depths keep the mesh's order, so the picture
    // does not depend on the sort.
    std::stable_sort(orden.begin(), orden.end(), [](const Triangulo& a, const Triangulo& b) {
        return a.profundidad > b.profundidad;
    });

    pintor.save();
    pintor.fillRect(QRectF(0, 0, lado, lado), QColor::fromRgb(QRgb(o.fondo)));
    pintor.setRenderHint(QPainter::Antialiasing, true);
    const double ex = double(m.Escala) * escala;
    for (const Triangulo& tr : orden) {
        QPointF p[3];
        double v[3][3];
        for (int k = 0; k < 3; ++k) {
            const std::uint32_t i = indices[tr.primero + std::size_t(k)];
            const int r = anillo(i), j = punto(i);
            v[k][0] = m.VistaX(r, j);
            v[k][1] = m.VistaY(r, j);
            v[k][2] = m.VistaZ(r, j);
            p[k] = QPointF(ex * v[k][0] + double(m.DesplX) * escala,
                           ex * v[k][1] + double(m.DesplY) * escala);
        }
        const double ax = v[1][0] - v[0][0], ay = v[1][1] - v[0][1], az = v[1][2] - v[0][2];
        const double bx = v[2][0] - v[0][0], by = v[2][1] - v[0][1], bz = v[2][2] - v[0][2];
        const double nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
        const double largo = std::sqrt(nx * nx + ny * ny + nz * nz);
        if (!(largo > 0)) continue; // a triangle of no area shows nothing
        const QColor tono = Tono(o.color, Luz(nx / largo, ny / largo, nz / largo));
        // A one-pixel outline in the fill's colour closes the hairline gaps
        // that antialiasing leaves between neighbours; a cosmetic pen draws
        // it at a third of the cost of a wide one.
        pintor.setPen(QPen(tono, 0));
        pintor.setBrush(tono);
        pintor.drawPolygon(p, 3);
    }
    pintor.restore();
}
