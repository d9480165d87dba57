// ---------------------------------------------------------------------------
// Rasteriza: the triangles set up in batches, each band of rows filled and
// resolved as its own task, then the occlusion, when wanted, from the whole
// picture's depths, and each row composed.
// ---------------------------------------------------------------------------
#include "rasteriza.h"

#include "hilos.h"
#include "rasteriza_compone.h"
#include "rasteriza_oclusion.h"
#include "rasteriza_triangulo.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <memory>
#include <new>
#include <utility>

namespace {
constexpr int FilasBanda = 16; // pixel rows of a band
} // namespace

ImagenRgba Rasteriza(const EscenaPantalla& escena, int ancho, int alto, const OpcionesRaster& o) {
    assert(ancho >= 1 && alto >= 1 && ancho <= LadoRasterMaximo && alto <= LadoRasterMaximo);
    assert(o.muestras == 1 || o.muestras == 4 || o.muestras == 9 || o.muestras == 16);
    assert(escena.indices.size() % 3 == 0);
    const int k = int(std::lround(std::sqrt(double(o.muestras))));
    const int n = k * k;
    const int anchoM = ancho * k, altoM = alto * k;
    const std::size_t triangulos = escena.indices.size() / 3;

    // Each batch of triangles lists, band by band, those of its own that
    // reach the band, in the scene's order.
    const int filasM = FilasBanda * k;
    const int bandas = (alto + FilasBanda - 1) / FilasBanda;
    // Each written by its batch, on its thread: unset until then.
    const auto tri = std::make_unique_for_overwrite<Triangulo[]>(triangulos);
    constexpr std::size_t Tanda = 4096;
    const int tandas = int((triangulos + Tanda - 1) / Tanda);
    std::vector<std::vector<std::uint32_t>> enBanda(std::size_t(tandas) * std::size_t(bandas));
    EnParalelo(o.hilos, tandas, [&](int b) {
        const std::size_t fin = std::min(triangulos, std::size_t(b + 1) * Tanda);
        std::vector<std::uint32_t>* listas = enBanda.data() + std::size_t(b) * std::size_t(bandas);
        for (std::size_t t = std::size_t(b) * Tanda; t < fin; ++t) {
            assert(escena.indices[3 * t] < escena.vertices.size() &&
                   escena.indices[3 * t + 1] < escena.vertices.size() &&
                   escena.indices[3 * t + 2] < escena.vertices.size());
            Prepara(escena, t, k, anchoM, altoM, tri[t]);
            if (!tri[t].vale) continue;
            for (int c = tri[t].f0 / filasM; c <= tri[t].f1 / filasM; ++c)
                listas[c].push_back(std::uint32_t(t));
        }
    });

    ImagenRgba img;
    img.ancho = ancho, img.alto = alto;
    const std::size_t total = std::size_t(ancho) * std::size_t(alto);
    img.pixeles.resize(4 * total);
    // The occlusion looks across bands, so it keeps every pixel for passes
    // of its own; without it each band is finished where it is resolved.
    std::vector<float> luzTodo, zTodo, rgbTodo;
    std::vector<std::uint8_t> cubreTodo;
    std::vector<std::uint32_t> triTodo;
    const bool colores = !escena.colores.empty();
    assert(!colores || escena.colores.size() == escena.vertices.size());
    if (o.oclusion) {
        if (colores) rgbTodo.resize(3 * total);
        luzTodo.resize(total);
        cubreTodo.resize(total);
        triTodo.resize(total);
        zTodo.resize(total);
    }
    // Each thread's own, kept from band to band of this picture alone: kept
    // on in the pool's threads they would hold memory for every thread ever
    // asked for, and a thread's first use of one may fail to register it.
    // Made here, before the threads start: where memory runs short, fewer
    // threads draw, down to the caller's alone, and the picture is the same.
    struct Espacio {
        Muestras m;
        std::vector<float> luzBanda;
        std::vector<std::uint8_t> cubreBanda;
        std::vector<float> rgbBanda;
    };
    const int quiere = HilosDe(o.hilos, bandas);
    std::vector<Espacio> espacios;
    espacios.reserve(std::size_t(quiere));
    for (int h = 0; h < quiere; ++h) {
        try {
            Espacio e;
            const std::size_t muestras = std::size_t(anchoM) * std::size_t(filasM);
            e.m.z.reserve(muestras);
            e.m.id.reserve(muestras);
            if (!o.oclusion) {
                e.luzBanda.reserve(std::size_t(FilasBanda) * std::size_t(ancho));
                e.cubreBanda.reserve(e.luzBanda.capacity());
                if (colores) e.rgbBanda.reserve(3 * e.luzBanda.capacity());
            }
            espacios.push_back(std::move(e));
        } catch (const std::bad_alloc&) {
            if (h == 0) throw;
            break;
        }
    }
    EnParaleloPorHilo(int(espacios.size()), bandas, [&](int b, int hilo) {
        Muestras& m = espacios[std::size_t(hilo)].m;
        std::vector<float>& luzBanda = espacios[std::size_t(hilo)].luzBanda;
        std::vector<std::uint8_t>& cubreBanda = espacios[std::size_t(hilo)].cubreBanda;
        std::vector<float>& rgbBanda = espacios[std::size_t(hilo)].rgbBanda;
        const int desde = b * FilasBanda, filas = std::min(FilasBanda, alto - desde);
        const std::size_t muestras = std::size_t(anchoM) * std::size_t(filas * k);
        m.z.assign(muestras, Lejos);
        m.id.assign(muestras, Nadie);
        for (int t = 0; t < tandas; ++t)
            for (const std::uint32_t i :
                 enBanda[std::size_t(t) * std::size_t(bandas) + std::size_t(b)])
                Llena(tri[i], i, desde * k, (desde + filas) * k, anchoM, m);
        const std::size_t q0 = std::size_t(desde) * std::size_t(ancho);
        if (o.oclusion) {
            Resuelve(tri.get(), m, k, desde, filas, ancho, o.plano,
                     {luzTodo.data() + q0, cubreTodo.data() + q0, triTodo.data() + q0,
                      zTodo.data() + q0, colores ? rgbTodo.data() + 3 * q0 : nullptr});
            return;
        }
        luzBanda.resize(std::size_t(filas) * std::size_t(ancho));
        cubreBanda.resize(luzBanda.size());
        if (colores) rgbBanda.resize(3 * luzBanda.size());
        Resuelve(tri.get(), m, k, desde, filas, ancho, o.plano,
                 {luzBanda.data(), cubreBanda.data(), nullptr, nullptr,
                  colores ? rgbBanda.data() : nullptr});
        for (int f = 0; f < filas; ++f) {
            const std::size_t q = std::size_t(f) * std::size_t(ancho);
            Compone(luzBanda.data() + q, cubreBanda.data() + q,
                    colores ? rgbBanda.data() + 3 * q : nullptr, ancho, desde + f, n, o, img);
        }
    });
    if (!o.oclusion) return img;
    // Found at the corners and spread over each triangle, the occlusion
    // follows the surface, not its facets.
    const std::vector<float> esquinas =
        OclusionDeEsquinas(escena, zTodo.data(), ancho, alto, o.hilos);
    EnParalelo(o.hilos, bandas, [&](int b) {
        const int desde = b * FilasBanda, hasta = std::min(alto, desde + FilasBanda);
        for (int y = desde; y < hasta; ++y) {
            const std::size_t q = std::size_t(y) * std::size_t(ancho);
            for (int x = 0; x < ancho; ++x) {
                const std::size_t p = q + std::size_t(x);
                const std::uint32_t t = triTodo[p];
                if (t == Nadie) continue;
                const float oclusion = OclusionEn(escena, tri[t], t, esquinas, k, x, y);
                luzTodo[p] *= oclusion;
                for (int c = 0; colores && c < 3; ++c)
                    rgbTodo[3 * p + std::size_t(c)] *= oclusion;
            }
            Compone(luzTodo.data() + q, cubreTodo.data() + q,
                    colores ? rgbTodo.data() + 3 * q : nullptr, ancho, y, n, o, img);
        }
    });
    return img;
}
