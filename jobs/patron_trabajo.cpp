// ---------------------------------------------------------------------------
// The flat pattern: the shell's ring count, the system stepped over it, and
// the sheet of pigment drawn through the PNG encoder.
// ---------------------------------------------------------------------------
#include "patron_trabajo.h"

#include "errores_trabajo.h"
#include "png.h"
#include "recorrido.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

int AnillosDePatron(const Descripcion& d) {
    // Rounded as a single, like every count the model stores.
    const float filas =
        float(double(d.patron ? d.patron->filas : Patron{}.filas) * double(d.Revoluciones));
    return std::max(1, int(std::lround(filas)));
}

Concentraciones PatronDeConcha(const Descripcion& d) {
    assert(d.patron);
    return CalculaPatron(*d.patron, AnillosDePatron(d));
}

std::function<void(MallaTriangulos&)> ColoreaConPatron(const Descripcion& d, const Modelo& m,
                                                       TipoMalla tipo) {
    assert(d.patron);
    if (tipo != TipoMalla::Superficie)
        throw ErrorEntrada("a pattern colours the surface export only, not a solid or a wall");
    auto c = std::make_shared<const Concentraciones>(PatronDeConcha(d));
    const Patron p = *d.patron;
    const int puntos = PuntosVisitados(m.Resolucion), anillos = AnillosVisitados(m.TotalAnillos);
    const double resolucion = m.Resolucion;
    return [c, p, puntos, anillos, resolucion](MallaTriangulos& malla) {
        const std::size_t V = malla.Vertices();
        malla.Colores.resize(3 * V);
        // Each vertex the mean of the cells and rows around it, so that a
        // pattern finer than the mesh blurs rather than aliases.
        const int anchoCeldas = std::max(1, int(c->celdas / std::max(1.0, resolucion)));
        const int altoFilas = std::max(1, c->anillos / std::max(1, anillos));
        for (std::size_t v = 0; v < V; ++v) {
            const int anillo = malla.PrimerAnillo + int(v / std::size_t(puntos));
            const int j = int(v % std::size_t(puntos));
            const int fila = std::min(
                c->anillos - 1, int(std::int64_t(anillo) * c->anillos / std::max(1, anillos)));
            const int celda = int(std::floor(j / resolucion * c->celdas)) % c->celdas;
            double suma = 0;
            for (int df = -altoFilas / 2; df < altoFilas - altoFilas / 2; ++df)
                for (int dc = -anchoCeldas / 2; dc < anchoCeldas - anchoCeldas / 2; ++dc)
                    suma += c->A(std::clamp(fila + df, 0, c->anillos - 1),
                                 ((celda + dc) % c->celdas + c->celdas) % c->celdas);
            const auto color = ColorDePigmento(p, suma / (altoFilas * anchoCeldas));
            std::copy(color.begin(), color.end(), malla.Colores.begin() + std::ptrdiff_t(3 * v));
        }
    };
}

std::string PintaPatronPlano(const Concentraciones& c, const Patron& p, int ancho, int alto,
                             int hilos) {
    assert(ancho >= 1 && alto >= 1 && c.anillos >= 1 && c.celdas >= 1);
    ImagenRgba imagen;
    imagen.ancho = ancho, imagen.alto = alto;
    imagen.pixeles.resize(std::size_t(ancho) * std::size_t(alto) * 4);
    // Each column's cell once, so a row is a lookup.
    std::vector<int> celda(static_cast<std::size_t>(ancho));
    for (int x = 0; x < ancho; ++x)
        celda[std::size_t(x)] = int((std::int64_t(x) * c.celdas) / ancho);
    for (int y = 0; y < alto; ++y) {
        const int anillo = int((std::int64_t(y) * c.anillos) / alto);
        std::uint8_t* fila = imagen.pixeles.data() + std::size_t(y) * std::size_t(ancho) * 4;
        for (int x = 0; x < ancho; ++x) {
            const auto color = ColorDePigmento(p, c.A(anillo, celda[std::size_t(x)]));
            fila[4 * x] = color[0], fila[4 * x + 1] = color[1], fila[4 * x + 2] = color[2];
            fila[4 * x + 3] = 255;
        }
    }
    return CodificaPngRapido(imagen, hilos);
}

MedidasPatron MideDescripcionPatron(const Descripcion& d) {
    MedidasPatron m{};
    // A pattern that grows beyond a number names the sweep's cell like any fault.
    TraduceErrores("", [&] { m = MidePatron(PatronDeConcha(d), d.patron->escala); });
    return m;
}
