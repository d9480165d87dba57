// ---------------------------------------------------------------------------
// RefinaSuperficie: the surface's quads split, their triangles kept.
// ---------------------------------------------------------------------------
#include "refina.h"

#include <algorithm>
#include <cassert>
#include <cmath>

// Resamples a ring-major grid of vertices more finely and rebuilds its triangles. Each new vertex
// blends the positions and normals of the four corners of its old quad, with weights from
// PesosDeRefino. The old arrays are read throughout, so results gather in separate buffers that
// replace them at the end. The winding is read from the old indices before they go.
void RefinaSuperficie(MallaTriangulos& malla, int partesAnillo, int partesPunto) {
    const std::size_t anillos = std::size_t(malla.UltimoAnillo - malla.PrimerAnillo) + 1;
    assert(malla.PrimerAnillo == 0 && anillos >= 2 && malla.PartesAnillo == 1 &&
           malla.PartesPunto == 1 && partesAnillo >= 1 && partesPunto >= 1);
    const std::size_t P = malla.Vertices() / anillos;
    assert(P >= 2 && P * anillos == malla.Vertices());
    // The surface's first triangle is its first quad's (1, 0, P + 1), or
    // (1, P + 1, 0) where the volume turned the winding.
    const bool vuelta = malla.Indices.size() >= 3 && malla.Indices[1] != 0;
    const std::size_t fa = std::size_t(partesAnillo), fp = std::size_t(partesPunto);
    // Neighbouring quads share their border row or column, hence the single + 1: 3 rings with fa =
    // 4 give 2 * 4 + 1 = 9 rows.
    const std::size_t filas = (anillos - 1) * fa + 1, columnas = (P - 1) * fp + 1;

    std::vector<float> pos(3 * filas * columnas), nor(3 * filas * columnas);
    for (std::size_t i = 0; i < filas; ++i) {
        // The last row has no quad after it, so the clamp puts it at the far edge of the last one.
        // With 3 rings and fa = 4, i = 8 gives r0 = 1 and ti = 1, not a read past the last ring.
        const std::size_t r0 = std::min(i / fa, anillos - 2);
        const double ti = double(i - r0 * fa) / double(fa);
        for (std::size_t j = 0; j < columnas; ++j) {
            const std::size_t c0 = std::min(j / fp, P - 2);
            const double tj = double(j - c0 * fp) / double(fp);
            const std::size_t esquina[4] = {r0 * P + c0, r0 * P + c0 + 1, (r0 + 1) * P + c0,
                                            (r0 + 1) * P + c0 + 1};
            double peso[4];
            PesosDeRefino(ti, tj, peso);
            const std::size_t v = i * columnas + j;
            double n[3] = {0, 0, 0};
            for (std::size_t e = 0; e < 3; ++e) {
                double p = 0;
                for (int k = 0; k < 4; ++k) {
                    p += peso[k] * double(malla.Posiciones[3 * esquina[k] + e]);
                    n[e] += peso[k] * double(malla.Normales[3 * esquina[k] + e]);
                }
                pos[3 * v + e] = float(p);
            }
            const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            // Indexes esquina by ring, then point: ti = 0.75, tj = 0.25 picks esquina[2]. A tie at
            // 0.5 goes to the lower ring or point.
            const std::size_t cerca = esquina[(ti > 0.5 ? 2 : 0) + (tj > 0.5 ? 1 : 0)];
            for (std::size_t e = 0; e < 3; ++e)
                nor[3 * v + e] =
                    l > 0 && std::isfinite(l) ? float(n[e] / l) : malla.Normales[3 * cerca + e];
        }
    }

    std::vector<std::uint32_t> ind;
    ind.reserve(6 * (filas - 1) * columnas);
    const auto id = [columnas](std::size_t i, std::size_t j) {
        return std::uint32_t(i * columnas + j);
    };
    const auto tri = [&](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        if (vuelta)
            ind.insert(ind.end(), {a, c, b});
        else
            ind.insert(ind.end(), {a, b, c});
    };
    // As the surface winds quad (i, j)-(i + 1, jn): (i, jn) (i, j) (i + 1, jn)
    // and (i + 1, jn) (i, j) (i + 1, j).
    for (std::size_t i = 0; i + 1 < filas; ++i)
        for (std::size_t j = 0; j < columnas; ++j) {
            // The last column wraps to point 0, which closes the ring with one quad per row.
            const std::size_t jn = (j + 1) % columnas;
            tri(id(i, jn), id(i, j), id(i + 1, jn));
            tri(id(i + 1, jn), id(i, j), id(i + 1, j));
        }
    // Allocation is over by here, so a std::bad_alloc leaves malla as it was.
    malla.Posiciones = std::move(pos);
    malla.Normales = std::move(nor);
    malla.Indices = std::move(ind);
    malla.Colores.clear();
    malla.PartesAnillo = partesAnillo, malla.PartesPunto = partesPunto;
}
