// ---------------------------------------------------------------------------
// The flat pattern: the shell's ring count, the system stepped over it, and
// the sheet of pigment drawn through the PNG encoder.
// ---------------------------------------------------------------------------
#include "patron_trabajo.h"

#include "colorea_patron.h"
#include "errores_trabajo.h"
#include "png.h"
#include "recorrido.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>
#include <memory>
#include <vector>

// Runs a description's pigment pattern and delivers it as a mesh colouring, a flat picture or
// measures. The row count comes from the pattern and the revolutions, and a description without a
// pattern is counted with a default one; the functions that compute the pattern need d.patron set.
// PatronDeConcha computes afresh on each call, so a caller with several uses for one pattern
// should keep its result.
int AnillosDePatron(const Descripcion& d) {
    return FilasDePatron(d.patron ? *d.patron : Patron{}, d.Revoluciones);
}

Concentraciones PatronDeConcha(const Descripcion& d) {
    assert(d.patron);
    return CalculaPatron(*d.patron, AnillosDePatron(d));
}

std::function<void(MallaTriangulos&)> ColoreaConPatron(const Descripcion& d, const Modelo& m,
                                                       TipoMalla tipo) {
    assert(d.patron);
    // The pattern is computed once, here, and shared by every copy of the returned function. With
    // p and the resolution captured by value, that function can outlive d and m.
    auto c = std::make_shared<const Concentraciones>(PatronDeConcha(d));
    const Patron p = *d.patron;
    if (tipo != TipoMalla::Superficie)
        return [c, p](MallaTriangulos& malla) { ColoreaCerrada(*c, p, malla); };
    const double resolucion = m.Resolucion;
    return
        [c, p, resolucion](MallaTriangulos& malla) { ColoreaSuperficie(*c, p, resolucion, malla); };
}

std::string PintaPatronPlano(const Concentraciones& c, const Patron& p, int ancho, int alto,
                             int hilos) {
    assert(ancho >= 1 && alto >= 1 && c.anillos >= 1 && c.celdas >= 1);
    ImagenRgba imagen;
    imagen.ancho = ancho, imagen.alto = alto;
    imagen.pixeles.resize(std::size_t(ancho) * std::size_t(alto) * 4);
    // Each column's cell once, so a row is a lookup.
    std::vector<int> celda(static_cast<std::size_t>(ancho));
    // Nearest-cell scaling in whole numbers: 3 cells over 10 pixels give pixels 0 to 3 to cell 0,
    // 4 to 6 to cell 1 and 7 to 9 to cell 2. As x stays below ancho, the index stays below
    // c.celdas; the 64-bit product cannot overflow.
    for (int x = 0; x < ancho; ++x)
        celda[std::size_t(x)] = int((std::int64_t(x) * c.celdas) / ancho);
    for (int y = 0; y < alto; ++y) {
        // The same scaling down the picture, with ring 0 in the top row.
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
