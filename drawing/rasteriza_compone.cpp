// ---------------------------------------------------------------------------
// Compone.
// ---------------------------------------------------------------------------
#include "rasteriza_compone.h"

#include <algorithm>

namespace {
// Halves round up, as lround does for these non-negative values.
std::uint8_t Canal(float v) {
    // The clamp comes before the half is added, so the largest sum is 255.5, which the cast cuts
    // to 255 and cannot wrap.
    return std::uint8_t(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}
} // namespace

void Compone(const float* luces, const std::uint8_t* cubre, const float* rgb, int ancho, int y,
             int n, const OpcionesRaster& o, ImagenRgba& img) {
    const float color[3] = {float((o.color >> 16) & 0xFF), float((o.color >> 8) & 0xFF),
                            float(o.color & 0xFF)};
    // The background's share of a pixel for each count of covered samples.
    float fondo[MuestrasMaximas + 1][3];
    // With n = 4, a background channel of 200 leaves 150 at c = 1 and 0 at c = 4.
    for (int c = 0; c <= n; ++c)
        for (int i = 0; i < 3; ++i)
            fondo[c][i] = float((o.fondo >> (16 - 8 * i)) & 0xFF) * float(n - c) / float(n);
    for (int x = 0; x < ancho; ++x) {
        std::uint8_t* d =
            img.pixeles.data() + 4 * (std::size_t(y) * std::size_t(ancho) + std::size_t(x));
        const int cubiertas = cubre[x];
        const float luz = luces[x];
        float lc[3];
        // The sums in rgb already hold the light, so multiplying them by luz would count it twice.
        for (int c = 0; c < 3; ++c)
            lc[c] = rgb ? rgb[3 * std::size_t(x) + std::size_t(c)] : color[c] * luz;
        if (o.transparente) {
            // Dividing by the covered samples, not by n, keeps an edge pixel's colour undarkened,
            // as its cover goes into alpha alone; the test avoids 0 / 0.
            for (int c = 0; c < 3; ++c)
                d[c] = cubiertas > 0 ? Canal(lc[c] / float(cubiertas)) : 0;
            // One sample of 4 gives 63.75, stored as 64.
            d[3] = Canal(255.0f * float(cubiertas) / float(n));
        } else {
            for (int c = 0; c < 3; ++c)
                d[c] = Canal(lc[c] / float(n) + fondo[cubiertas][c]);
            d[3] = 255;
        }
    }
}
