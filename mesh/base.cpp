// ---------------------------------------------------------------------------
// Base: the base's area as the shadow of the faces pressed onto it,
// the cut's height by doubling then bisection, and the pressing itself.
// ---------------------------------------------------------------------------
#include "base.h"

#include "numeros.h"

#include <algorithm>
#include <cmath>
#include <string>

namespace {

// The two horizontal axes beside arriba, right-handed with it.
std::pair<int, int> Llano(int arriba) {
    return arriba == 2 ? std::pair{0, 1} : std::pair{2, 0};
}

double Altura(const MallaTriangulos& m, int arriba) {
    double lo = HUGE_VAL, hi = -HUGE_VAL;
    for (std::size_t v = 0; v < m.Vertices(); ++v) {
        lo = std::min(lo, double(m.Posiciones[3 * v + std::size_t(arriba)]));
        hi = std::max(hi, double(m.Posiciones[3 * v + std::size_t(arriba)]));
    }
    return hi - lo;
}

} // namespace

Apoyo ApoyoDeBase(const MallaTriangulos& malla, int arriba, double h, double arista) {
    const auto [u, w] = Llano(arriba);
    const std::size_t e = std::size_t(arriba);
    Apoyo r;
    for (std::size_t t = 0; t < malla.Triangulos(); ++t) {
        const std::uint32_t* i = &malla.Indices[3 * t];
        const float* p[3];
        int abajo = 0;
        for (std::size_t k = 0; k < 3; ++k) {
            p[k] = &malla.Posiciones[3 * std::size_t(i[k])];
            abajo += double(p[k][e]) < h;
        }
        if (abajo == 0) continue;
        // No edge pressed shorter than the finest detail allows.
        for (std::size_t k = 0; k < 3; ++k) {
            const float *a = p[k], *b = p[(k + 1) % 3];
            const double za = std::max(double(a[e]), h), zb = std::max(double(b[e]), h);
            const double antes = std::hypot(double(a[u]) - b[u], double(a[w]) - b[w],
                                            double(a[e]) - b[e]),
                         luego = std::hypot(double(a[u]) - b[u], double(a[w]) - b[w], za - zb);
            if (luego < antes && luego < arista) r.pliega = true;
        }
        if (abajo < 3) continue;
        // Outward faces under the shell face down: their shadow on the plane,
        // seen from above, runs clockwise. One that runs the other way (or has
        // none) would fold over its neighbours once pressed.
        const double doble = (double(p[1][u]) - p[0][u]) * (double(p[2][w]) - p[0][w]) -
                             (double(p[2][u]) - p[0][u]) * (double(p[1][w]) - p[0][w]);
        r.area -= doble / 2;
        r.pliega = r.pliega || !(doble < 0);
    }
    return r;
}

double AlturaDeBase(const MallaTriangulos& malla, int arriba, double base, double huella,
                    double arista, const char* otraPostura) {
    const double H = Altura(malla, arriba), tope = H / 20;
    const auto basta = [&](double h) {
        return ApoyoDeBase(malla, arriba, h, arista).area >= huella;
    };
    // The least depth that gives the footprint, from a hair above the lowest
    // point (a shell may rest on a flat face of its own, its aperture), by
    // doubling, then bisection to a thousandth of the height.
    const double paso = H / 1000;
    double lo = 0, hi = H * 1e-6;
    while (!basta(hi)) {
        lo = hi;
        if (lo >= tope) {
            const std::string salida = otraPostura ? std::string(otraPostura) + " or a larger size"
                                                   : std::string("a larger size");
            throw ErrorMalla("a flat base whose first layer has the area asked would take more "
                             "than 5 % of the shell's height: try " +
                             salida);
        }
        hi = std::min(std::max(hi * 2, paso), tope);
    }
    while (hi - lo > paso / 10) {
        const double medio = (lo + hi) / 2;
        (basta(medio) ? hi : lo) = medio;
    }
    // As deep as asked where that folds nothing: a first layer's height of
    // section rather than the least that meets the footprint.
    if (hi < base && base <= tope && !ApoyoDeBase(malla, arriba, base, arista).pliega) return base;
    return hi;
}

void AplanaBase(MallaTriangulos& malla, int arriba, double h, double arista) {
    if (ApoyoDeBase(malla, arriba, h, arista).pliega)
        throw ErrorMalla("the flat base folds faces of the shell over: try standing it upright");
    const std::size_t e = std::size_t(arriba);
    for (std::size_t v = 0; v < malla.Vertices(); ++v) {
        float& z = malla.Posiciones[3 * v + e];
        if (double(z) < h) {
            z = 0;
            for (std::size_t k = 0; k < 3; ++k)
                malla.Normales[3 * v + k] = k == e ? -1.0f : 0.0f;
        } else {
            z = Sencillo(double(z) - h);
        }
    }
    for (std::size_t t = 0; t < malla.Triangulos(); ++t)
        if (CaraNula(malla, t))
            throw ErrorMalla("the flat base folds faces of the shell flat: try a larger size");
}
