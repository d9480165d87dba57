// ---------------------------------------------------------------------------
// EscenaDeConcha and PintaSombreado.
// ---------------------------------------------------------------------------
#include "sombreado.h"

#include "camara.h"
#include "gira.h"
#include "refina.h"
#include "superficie.h"

#include <algorithm>
#include <cmath>

EscenaPantalla EscenaDeConcha(const Modelo& m, const MallaTriangulos& malla, double escala) {
    // Counted as ConstruyeMalla counts them, and only within the grids: a
    // float beyond an integer's range does not convert.
    if (!(m.TotalAnillos >= 0 && m.TotalAnillos < Malla::Anillos) || m.Resolucion >= Malla::Puntos)
        throw ErrorDibujo("the mesh is not the surface of the current shell");
    const std::size_t puntos = m.Resolucion >= 1 ? std::size_t(std::floor(m.Resolucion)) + 1 : 1;
    const std::size_t anillos = std::size_t(std::floor(m.TotalAnillos)) + 1;
    // A surface refined for its pattern: each quad of the grid split into
    // fa x fp, its corners on the quad's triangles, as RefinaSuperficie put them.
    const std::size_t fa = std::size_t(std::max(1, malla.PartesAnillo)),
                      fp = std::size_t(std::max(1, malla.PartesPunto));
    const std::size_t filas = anillos > 1 ? (anillos - 1) * fa + 1 : 1,
                      columnas = puntos > 1 ? (puntos - 1) * fp + 1 : 1;
    if (malla.PrimerAnillo != 0 || malla.Vertices() != filas * columnas ||
        malla.Normales.size() != malla.Posiciones.size())
        throw ErrorDibujo("the mesh is not the surface of the current shell");

    EscenaPantalla e;
    e.vertices.resize(malla.Vertices());
    const double ex = double(m.Escala) * escala;
    // A negative scale mirrors x and y, which is a half turn about z: the
    // normals turn with it, and depth keeps its sense.
    const double s = ex < 0 ? -1 : 1;
    const Giro g = GiroDe(m);
    for (std::size_t v = 0; v < e.vertices.size(); ++v) {
        const std::size_t i = v / columnas, j = v % columnas;
        const int r = int(std::min(i / fa, anillos > 1 ? anillos - 2 : 0)),
                  c = int(std::min(j / fp, puntos > 1 ? puntos - 2 : 0));
        const double ti = double(i) / double(fa) - r, tj = double(j) / double(fp) - c;
        // Corners of weight 0 are not read: the last ring or point has no next.
        double w[4];
        PesosDeRefino(ti, tj, w);
        const auto mezcla = [&](const Malla& vista) {
            double suma = 0;
            if (w[0] != 0) suma += w[0] * vista(r, c);
            if (w[1] != 0) suma += w[1] * vista(r, c + 1);
            if (w[2] != 0) suma += w[2] * vista(r + 1, c);
            if (w[3] != 0) suma += w[3] * vista(r + 1, c + 1);
            return suma;
        };
        const double x = mezcla(m.VistaX), y = mezcla(m.VistaY), z = mezcla(m.VistaZ);
        const Punto3 n = GiraPunto(g, malla.Normales[3 * v], malla.Normales[3 * v + 1],
                                   malla.Normales[3 * v + 2]);
        e.vertices[v] = {float(ex * x + double(m.DesplX) * escala),
                         float(ex * y + double(m.DesplY) * escala),
                         float(std::fabs(ex) * z),
                         float(s * n.x),
                         float(s * n.y),
                         float(n.z)};
    }
    e.indices = malla.Indices;
    if (malla.Colores.size() == 3 * malla.Vertices()) {
        e.colores.resize(malla.Vertices());
        for (std::size_t v = 0; v < e.colores.size(); ++v)
            e.colores[v] = std::uint32_t(malla.Colores[3 * v]) << 16 |
                           std::uint32_t(malla.Colores[3 * v + 1]) << 8 | malla.Colores[3 * v + 2];
    }
    return e;
}

EscenaPantalla EscenaEncuadrada(const Modelo& m, const MallaTriangulos& malla, int ancho, int alto,
                                const OpcionesSombreado& o) {
    const double escala = std::min(ancho, alto) / LadoTwips;
    EscenaPantalla e = EscenaDeConcha(m, malla, escala);
    if (o.margen) Encuadra(e, ancho, alto, *o.margen);
    return e;
}

ImagenRgba PintaSombreado(const Modelo& m, const MallaTriangulos& malla, int lado,
                          const OpcionesSombreado& o) {
    return Rasteriza(EscenaEncuadrada(m, malla, lado, lado, o), lado, lado, o);
}
