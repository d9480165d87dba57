// ---------------------------------------------------------------------------
// OclusionEnPunto, OclusionDeEsquinas and OclusionEn.
// ---------------------------------------------------------------------------
#include "rasteriza_oclusion.h"

#include "hilos.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int Pares = 6;

// The directions of the pairs, ring after ring, each ring turned half a
// step so that the two do not line up: (d + 0.5 ring) * 180 / Pares degrees.
struct Direcciones {
    double cos[2][Pares], sin[2][Pares];
    Direcciones() {
        for (int anillo = 1; anillo <= 2; ++anillo)
            for (int d = 0; d < Pares; ++d) {
                const double a = (d + 0.5 * anillo) * (3.141592653589793 / Pares);
                cos[anillo - 1][d] = std::cos(a), sin[anillo - 1][d] = std::sin(a);
            }
    }
};
const Direcciones Rumbos;

// The depth at (x, y) pixels between the four nearest pixel centres, off
// the picture at its nearest edge; Lejos where one of them shows nothing.
// Precondition: x and y are finite.
double Profundidad(const float* zs, int ancho, int alto, double x, double y) {
    const double u = std::clamp(x - 0.5, 0.0, ancho - 1.0),
                 v = std::clamp(y - 0.5, 0.0, alto - 1.0);
    const int i = std::min(int(u), ancho - 1), j = std::min(int(v), alto - 1);
    const int i1 = std::min(i + 1, ancho - 1), j1 = std::min(j + 1, alto - 1);
    const double fu = u - i, fv = v - j;
    const float* a = zs + std::size_t(j) * std::size_t(ancho);
    const float* b = zs + std::size_t(j1) * std::size_t(ancho);
    if (a[i] == Lejos || a[i1] == Lejos || b[i] == Lejos || b[i1] == Lejos) return Lejos;
    return (1 - fv) * ((1 - fu) * a[i] + fu * a[i1]) + fv * ((1 - fu) * b[i] + fu * b[i1]);
}

} // namespace

double RadioOclusion(int ancho, int alto) {
    return std::max(2.0, std::max(ancho, alto) / 48.0);
}

float OclusionEnPunto(const float* zs, int ancho, int alto, double x, double y, double z,
                      double radio) {
    double suma = 0;
    for (int anillo = 1; anillo <= 2; ++anillo) {
        const double r = radio * anillo / 2;
        for (int d = 0; d < Pares; ++d) {
            const double dx = r * Rumbos.cos[anillo - 1][d], dy = r * Rumbos.sin[anillo - 1][d];
            const double z1 = Profundidad(zs, ancho, alto, x + dx, y + dy);
            const double z2 = Profundidad(zs, ancho, alto, x - dx, y - dy);
            if (z1 == Lejos || z2 == Lejos) continue;
            const double delante = z - (z1 + z2) / 2;
            if (!(delante > 0)) continue;
            // The shallow folds between a mesh's facets are not creases.
            const double cerca = std::clamp((delante - 0.15 * radio) / radio, 0.0, 1.0);
            const double lejos = std::clamp((4 * radio - delante) / (2 * radio), 0.0, 1.0);
            suma += cerca * lejos;
        }
    }
    return float(1 - 0.8 * suma / (2 * Pares));
}

std::vector<float> OclusionDeEsquinas(const EscenaPantalla& e, const float* zs, int ancho, int alto,
                                      int hilos) {
    std::vector<float> s(e.vertices.size());
    const double radio = RadioOclusion(ancho, alto);
    constexpr std::size_t Tanda = 2048;
    EnParalelo(hilos, int((s.size() + Tanda - 1) / Tanda), [&](int b) {
        const std::size_t fin = std::min(s.size(), std::size_t(b + 1) * Tanda);
        for (std::size_t v = std::size_t(b) * Tanda; v < fin; ++v) {
            const VerticePantalla& p = e.vertices[v];
            const bool vale = std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z);
            s[v] = vale ? OclusionEnPunto(zs, ancho, alto, p.x, p.y, p.z, radio) : 1;
        }
    });
    return s;
}

float OclusionEn(const EscenaPantalla& e, const Triangulo& t, std::uint32_t numero,
                 const std::vector<float>& esquinas, int k, int x, int y) {
    // The centre's weights by the sub-triangles opposite each corner, in
    // the snapped corners' fixed point.
    const double px = (x + 0.5) * k * Sub, py = (y + 0.5) * k * Sub;
    double w[3], suma = 0;
    for (int i = 0; i < 3; ++i) {
        const int a = (i + 1) % 3, b = (i + 2) % 3;
        const double ax = double(t.x[a]) - px, ay = double(t.y[a]) - py;
        const double bx = double(t.x[b]) - px, by = double(t.y[b]) - py;
        w[i] = std::max(0.0, ax * by - ay * bx);
        suma += w[i];
    }
    const std::uint32_t* c = e.indices.data() + 3 * std::size_t(numero);
    const float s[3] = {esquinas[c[0]], esquinas[c[t.vuelto ? 2 : 1]],
                        esquinas[c[t.vuelto ? 1 : 2]]};
    if (!(suma > 0)) return (s[0] + s[1] + s[2]) / 3;
    return float((w[0] * s[0] + w[1] * s[1] + w[2] * s[2]) / suma);
}
