// ---------------------------------------------------------------------------
// Rasteriza: corners snapped to 1/256 of a sample, integer edge functions with
// the top-left rule (so a shared edge covers each sample once), a depth and a
// triangle number per sample, then each pixel lit once per triangle it shows.
// The picture is cut into bands of rows, each its own task.
// ---------------------------------------------------------------------------
#include "rasteriza.h"

#include "hilos.h"
#include "luz.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <limits>
#include <memory>

namespace {

constexpr int Sub = 256;                    // fixed-point steps per sample
constexpr double Alcance = 262144;          // 2^18 pixels: edge products stay in 64 bits
constexpr int FilasBanda = 16;              // pixel rows of a band
constexpr std::uint32_t Nadie = 0xFFFFFFFF; // a sample that shows no triangle
constexpr float Lejos = std::numeric_limits<float>::infinity();
static_assert(Alcance * 4 * Sub < 0x7FFFFFFF, "snapped corners fit 32 bits at 16 samples");

// A triangle ready to fill, in sample coordinates (a sample's centre at
// its index + 0.5). Corners turned so that the edge functions are positive inside.
struct Triangulo {
    std::int32_t x[3], y[3]; // fixed point, within 2^28
    int c0, c1, f0, f1;      // the samples it may cover, inclusive
    float ox, oy;            // corner 0, where the planes are evaluated from
    float z0, dzx, dzy;      // depth plane
    float n[3][3];           // per normal component: value at corner 0, d/dx, d/dy
    float luzPlana;          // the light by its own plane, inner side included
    float color[3][3];       // with EscenaPantalla::colores, per channel as n
    bool interior;           // the viewer sees its inner side
    bool vale;
};

std::int64_t Suelo256(std::int64_t v) { // floor(v / Sub) for either sign
    return v >= 0 ? v / Sub : -((-v + Sub - 1) / Sub);
}

// To the nearest step, halves away from zero (as llround, without its call).
std::int64_t Fijo(double v) {
    const double f = v * Sub;
    return std::int64_t(f >= 0 ? f + 0.5 : f - 0.5);
}

// The three normal components' planes through the corners' values.
void Planos(const double (&sx)[3], const double (&sy)[3], const double (&v)[3], double det,
            float& en0, float& dx, float& dy) {
    const double ax = sx[1] - sx[0], ay = sy[1] - sy[0], bx = sx[2] - sx[0], by = sy[2] - sy[0];
    const double a = v[1] - v[0], b = v[2] - v[0];
    en0 = float(v[0]);
    dx = float((a * by - b * ay) / det);
    dy = float((b * ax - a * bx) / det);
}

Triangulo Prepara(const EscenaPantalla& e, std::size_t t, int k, int anchoM, int altoM) {
    Triangulo r{};
    const VerticePantalla* v[3];
    for (int i = 0; i < 3; ++i)
        v[i] = &e.vertices[e.indices[3 * t + std::size_t(i)]];
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(v[i]->x) <= Alcance && std::fabs(v[i]->y) <= Alcance &&
              std::isfinite(v[i]->z)))
            return r;

    // The outer side is the one the corners' normals point to.
    const double ax = double(v[1]->x) - v[0]->x, ay = double(v[1]->y) - v[0]->y,
                 az = double(v[1]->z) - v[0]->z;
    const double bx = double(v[2]->x) - v[0]->x, by = double(v[2]->y) - v[0]->y,
                 bz = double(v[2]->z) - v[0]->z;
    double nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
    const double largo = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (!(largo > 0)) return r;
    nx /= largo, ny /= largo, nz /= largo;
    const double mx = double(v[0]->nx) + v[1]->nx + v[2]->nx;
    const double my = double(v[0]->ny) + v[1]->ny + v[2]->ny;
    const double mz = double(v[0]->nz) + v[1]->nz + v[2]->nz;
    if (nx * mx + ny * my + nz * mz < 0) nx = -nx, ny = -ny, nz = -nz;
    r.interior = nz > 0;
    r.luzPlana = float(Luz(nx, ny, nz));


    int orden[3] = {0, 1, 2};
    std::int64_t X[3], Y[3];
    for (int i = 0; i < 3; ++i)
        X[i] = Fijo(double(v[i]->x) * k), Y[i] = Fijo(double(v[i]->y) * k);
    const std::int64_t area = (X[1] - X[0]) * (Y[2] - Y[0]) - (Y[1] - Y[0]) * (X[2] - X[0]);
    if (area == 0) return r;
    if (area < 0) std::swap(orden[1], orden[2]);
    for (int i = 0; i < 3; ++i)
        r.x[i] = std::int32_t(X[orden[i]]), r.y[i] = std::int32_t(Y[orden[i]]);

    const std::int64_t x0 = std::min({X[0], X[1], X[2]}), x1 = std::max({X[0], X[1], X[2]});
    const std::int64_t y0 = std::min({Y[0], Y[1], Y[2]}), y1 = std::max({Y[0], Y[1], Y[2]});
    // Sample i's centre is i * Sub + Sub / 2.
    const std::int64_t c0 = std::max<std::int64_t>(0, Suelo256(x0 - Sub / 2 + Sub - 1));
    const std::int64_t c1 = std::min<std::int64_t>(anchoM - 1, Suelo256(x1 - Sub / 2));
    const std::int64_t f0 = std::max<std::int64_t>(0, Suelo256(y0 - Sub / 2 + Sub - 1));
    const std::int64_t f1 = std::min<std::int64_t>(altoM - 1, Suelo256(y1 - Sub / 2));
    if (c0 > c1 || f0 > f1) return r;
    r.c0 = int(c0), r.c1 = int(c1), r.f0 = int(f0), r.f1 = int(f1);

    // The planes through the snapped corners, in samples.
    double sx[3], sy[3], z[3], n[3][3];
    for (int i = 0; i < 3; ++i) {
        const VerticePantalla& w = *v[orden[i]];
        sx[i] = double(r.x[i]) / Sub, sy[i] = double(r.y[i]) / Sub, z[i] = w.z;
        n[0][i] = w.nx, n[1][i] = w.ny, n[2][i] = w.nz;
    }
    const double det = double(area < 0 ? -area : area) / (double(Sub) * Sub);
    r.ox = float(sx[0]), r.oy = float(sy[0]);
    Planos(sx, sy, z, det, r.z0, r.dzx, r.dzy);
    for (int c = 0; c < 3; ++c)
        Planos(sx, sy, n[c], det, r.n[c][0], r.n[c][1], r.n[c][2]);
    if (!e.colores.empty())
        for (int c = 0; c < 3; ++c) {
            double canal[3];
            for (int i = 0; i < 3; ++i)
                canal[i] = (e.colores[e.indices[3 * t + std::size_t(orden[i])]] >> (16 - 8 * c)) &
                           0xFF;
            Planos(sx, sy, canal, det, r.color[c][0], r.color[c][1], r.color[c][2]);
        }
    r.vale = true;
    return r;
}

// Where the samples of one band are kept between the fill and the resolve.
struct Muestras {
    std::vector<float> z;
    std::vector<std::uint32_t> id;
};

// floor(a / b) for b > 0, either sign of a.
std::int64_t Piso(std::int64_t a, std::int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
}

void Llena(const Triangulo& t, std::uint32_t numero, int filaDesde, int filaHasta, int anchoM,
           Muestras& m) {
    const int f0 = std::max(t.f0, filaDesde), f1 = std::min(t.f1, filaHasta - 1);
    std::int64_t ex[3], ey[3], sesgo[3];
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        ex[i] = std::int64_t(t.x[j]) - t.x[i], ey[i] = std::int64_t(t.y[j]) - t.y[i];
        // Top-left rule: a sample exactly on a top or a left edge is inside.
        sesgo[i] = (ey[i] < 0 || (ey[i] == 0 && ex[i] > 0)) ? 1 : 0;
    }
    const std::int64_t px0 = std::int64_t(t.c0) * Sub + Sub / 2;
    const std::int64_t py0 = std::int64_t(f0) * Sub + Sub / 2;
    std::int64_t e[3], p[3];
    for (int i = 0; i < 3; ++i) {
        e[i] = ex[i] * (py0 - t.y[i]) - ey[i] * (px0 - t.x[i]) + sesgo[i];
        p[i] = -ey[i] * Sub;
    }
    // A narrow box is tested sample by sample; a wide one finds each row's
    // run of inside samples exactly (the edge function is e + p d at
    // sample c0 + d, inside where it is above 0), and tests nothing in it.
    const bool estrecho = t.c1 - t.c0 < 8;
    for (int f = f0; f <= f1; ++f, e[0] += ex[0] * Sub, e[1] += ex[1] * Sub, e[2] += ex[2] * Sub) {
        const std::size_t fila = std::size_t(f - filaDesde) * std::size_t(anchoM);
        float* zs = m.z.data() + fila;
        std::uint32_t* ids = m.id.data() + fila;
        const float zFila = t.z0 + t.dzy * (float(f) + 0.5f - t.oy);
        if (estrecho) {
            std::int64_t e0 = e[0], e1 = e[1], e2 = e[2];
            float z = zFila + t.dzx * (float(t.c0) + 0.5f - t.ox);
            for (int c = t.c0; c <= t.c1; ++c) {
                if ((e0 > 0) & (e1 > 0) & (e2 > 0) && z < zs[c]) {
                    zs[c] = z;
                    ids[c] = numero;
                }
                e0 += p[0], e1 += p[1], e2 += p[2];
                z += t.dzx;
            }
            continue;
        }
        std::int64_t d0 = 0, d1 = t.c1 - t.c0;
        for (int i = 0; i < 3; ++i) {
            if (p[i] > 0)
                d0 = std::max(d0, Piso(-e[i], p[i]) + 1);
            else if (p[i] < 0)
                d1 = std::min(d1, Piso(e[i] - 1, -p[i]));
            else if (e[i] <= 0)
                d1 = -1;
        }
        if (d0 > d1) continue;
        const int c0 = t.c0 + int(d0), c1 = t.c0 + int(d1);
        float z = zFila + t.dzx * (float(c0) + 0.5f - t.ox);
        for (int c = c0; c <= c1; ++c) {
            if (z < zs[c]) {
                zs[c] = z;
                ids[c] = numero;
            }
            z += t.dzx;
        }
    }
}

// LuzVista in single precision, for the many pixels of a picture: the same
// figures, within a few parts in ten million.
float LuzVistaSencilla(float nx, float ny, float nz) {
    const float clave = std::max(0.0f, nx * float(LuzX) + ny * float(LuzY) + nz * float(LuzZ));
    const float relleno =
        std::max(0.0f, nx * float(RellenoX) + ny * float(RellenoY) + nz * float(RellenoZ));
    const float cielo = float(Tierra) + float((Cielo - Tierra) / 2) * (1 - ny);
    return std::min(1.0f, float(Clave) * clave + float(Relleno) * relleno + cielo);
}

// The vertices' colour interpolated at sample (x, y), channel c.
float ColorEn(const Triangulo& t, int c, float x, float y) {
    return std::clamp(t.color[c][0] + t.color[c][1] * (x - t.ox) + t.color[c][2] * (y - t.oy),
                      0.0f, 255.0f);
}

float LuzSuave(const Triangulo& t, float x, float y) {
    const float dx = x - t.ox, dy = y - t.oy;
    float n[3];
    for (int c = 0; c < 3; ++c)
        n[c] = t.n[c][0] + t.n[c][1] * dx + t.n[c][2] * dy;
    const float l2 = n[0] * n[0] + n[1] * n[1] + n[2] * n[2];
    if (!(l2 > 0)) return t.luzPlana;
    const float s = (t.interior ? -1 : 1) / std::sqrt(l2);
    const float luz = LuzVistaSencilla(n[0] * s, n[1] * s, n[2] * s);
    return t.interior ? float(Interior) * luz : luz;
}

// What each pixel of some rows keeps for the last pass, row after row: the
// sum of its covered samples' light, how many are covered, and (for the
// occlusion only) the nearest depth among them.
struct Pixeles {
    float* luz;
    std::uint8_t* cubiertas;
    float* z;   // null when no depth is wanted
    float* rgb; // with the vertices' colours: the sum of light times colour, 3 a pixel
};

// Whether the k x k samples from s0 all show triangle `primero`.
bool Iguales(const Muestras& m, std::size_t s0, int k, int anchoM, std::uint32_t primero) {
    if (primero == Nadie) return false;
    for (int j = 0; j < k; ++j) {
        const std::uint32_t* ids = m.id.data() + s0 + std::size_t(j) * std::size_t(anchoM);
        for (int i = 0; i < k; ++i)
            if (ids[i] != primero) return false;
    }
    return true;
}

float ZMinima(const Muestras& m, std::size_t s0, int k, int anchoM) {
    float z = Lejos;
    for (int j = 0; j < k; ++j) {
        const float* zs = m.z.data() + s0 + std::size_t(j) * std::size_t(anchoM);
        for (int i = 0; i < k; ++i)
            z = std::min(z, zs[i]);
    }
    return z;
}

// Rows filaDesde .. filaDesde + filas - 1 of the picture into p, whose row 0 is filaDesde.
void Resuelve(const Triangulo* tri, const Muestras& m, int k, int filaDesde, int filas, int ancho,
              bool plano, const Pixeles& p) {
    const int anchoM = ancho * k, n = k * k;
    for (int f = 0; f < filas; ++f) {
        for (int x = 0; x < ancho; ++x) {
            const std::size_t q = std::size_t(f) * std::size_t(ancho) + std::size_t(x);
            // Most pixels show one triangle in every sample: lit once, at the centre.
            const std::size_t s0 = std::size_t(f * k) * std::size_t(anchoM) + std::size_t(x * k);
            const std::uint32_t primero = m.id[s0];
            if (Iguales(m, s0, k, anchoM, primero)) {
                const Triangulo& t = tri[primero];
                const float cx = (float(x) + 0.5f) * float(k),
                            cy = (float(filaDesde + f) + 0.5f) * float(k);
                const float luz = plano ? t.luzPlana : LuzSuave(t, cx, cy);
                p.luz[q] = float(n * luz);
                p.cubiertas[q] = std::uint8_t(n);
                for (int c = 0; p.rgb && c < 3; ++c)
                    p.rgb[3 * q + std::size_t(c)] = p.luz[q] * ColorEn(t, c, cx, cy);
                if (p.z) p.z[q] = ZMinima(m, s0, k, anchoM);
                continue;
            }
            std::uint32_t ids[MuestrasMaximas];
            int cuenta[MuestrasMaximas];
            float sumX[MuestrasMaximas], sumY[MuestrasMaximas];
            int distintos = 0, cubiertas = 0;
            for (int j = 0; j < k; ++j) {
                const std::size_t fila = std::size_t(f * k + j) * std::size_t(anchoM);
                for (int i = 0; i < k; ++i) {
                    const std::size_t s = fila + std::size_t(x * k + i);
                    const std::uint32_t id = m.id[s];
                    if (id == Nadie) continue;
                    ++cubiertas;
                    int d = 0;
                    while (d < distintos && ids[d] != id)
                        ++d;
                    if (d == distintos)
                        ids[d] = id, cuenta[d] = 0, sumX[d] = sumY[d] = 0, ++distintos;
                    ++cuenta[d];
                    sumX[d] += float(x * k + i) + 0.5f;
                    sumY[d] += float((filaDesde + f) * k + j) + 0.5f;
                }
            }
            double luz = 0, rgb[3] = {0, 0, 0};
            for (int d = 0; d < distintos; ++d) {
                const Triangulo& t = tri[ids[d]];
                // Lit where its samples lie on average: inside the triangle.
                const float cx = sumX[d] / float(cuenta[d]), cy = sumY[d] / float(cuenta[d]);
                const double l = cuenta[d] * double(plano ? t.luzPlana : LuzSuave(t, cx, cy));
                luz += l;
                for (int c = 0; p.rgb && c < 3; ++c)
                    rgb[c] += l * ColorEn(t, c, cx, cy);
            }
            for (int c = 0; p.rgb && c < 3; ++c)
                p.rgb[3 * q + std::size_t(c)] = float(rgb[c]);
            p.luz[q] = float(luz);
            p.cubiertas[q] = std::uint8_t(cubiertas);
            // An uncovered sample is as far as can be.
            if (p.z) p.z[q] = ZMinima(m, s0, k, anchoM);
        }
    }
}

// Soft occlusion from the nearest depths: a pixel is darkened where the
// surfaces around it stand in front of it on both sides, as in the crease
// where whorls meet. Opposite neighbours are taken in pairs, so that a
// plane, however tilted, darkens nothing; nor does a shallow fold, nor a
// surface far in front (another whorl across a gap).
// zs: the nearest depth of every pixel of the picture.
float Oclusion(const float* zs, int ancho, int alto, int x, int y, double radio) {
    constexpr int Pares = 6;
    const float z = zs[std::size_t(y) * std::size_t(ancho) + std::size_t(x)];
    const auto profundidad = [&](int qx, int qy) {
        if (qx < 0 || qy < 0 || qx >= ancho || qy >= alto) return Lejos;
        return zs[std::size_t(qy) * std::size_t(ancho) + std::size_t(qx)];
    };
    double suma = 0;
    for (int anillo = 1; anillo <= 2; ++anillo) {
        const double r = radio * anillo / 2;
        for (int d = 0; d < Pares; ++d) {
            // Each ring turned half a step, so the two do not line up.
            const double a = (d + 0.5 * anillo) * (3.141592653589793 / Pares);
            const int dx = int(std::lround(r * std::cos(a))),
                      dy = int(std::lround(r * std::sin(a)));
            const float z1 = profundidad(x + dx, y + dy), z2 = profundidad(x - dx, y - dy);
            if (z1 == Lejos || z2 == Lejos) continue;
            const double delante = double(z) - (double(z1) + double(z2)) / 2;
            if (!(delante > 0)) continue;
            // The shallow folds between a mesh's facets are not creases.
            const double cerca = std::clamp((delante - 0.15 * radio) / radio, 0.0, 1.0);
            const double lejos = std::clamp((4 * radio - delante) / (2 * radio), 0.0, 1.0);
            suma += cerca * lejos;
        }
    }
    return float(1 - 0.8 * suma / (2 * Pares));
}

// Halves round up, as lround does for these non-negative values.
std::uint8_t Canal(float v) {
    return std::uint8_t(std::clamp(v, 0.0f, 255.0f) + 0.5f);
}

// Row y of the picture from its pixels' light and cover (luz, cubiertas:
// that row's), darkened by the occlusion of the whole picture's depths zs
// when o.oclusion.
void Compone(const float* luces, const std::uint8_t* cubre, const float* zs, const float* rgb,
             int ancho, int alto, int y, int n, const OpcionesRaster& o, ImagenRgba& img) {
    const float color[3] = {float((o.color >> 16) & 0xFF), float((o.color >> 8) & 0xFF),
                            float(o.color & 0xFF)};
    // The background's share of a pixel for each count of covered samples.
    float fondo[MuestrasMaximas + 1][3];
    for (int c = 0; c <= n; ++c)
        for (int i = 0; i < 3; ++i)
            fondo[c][i] = float((o.fondo >> (16 - 8 * i)) & 0xFF) * float(n - c) / float(n);
    const double radio = std::max(2.0, std::max(ancho, alto) / 48.0);
    for (int x = 0; x < ancho; ++x) {
        std::uint8_t* d =
            img.pixeles.data() + 4 * (std::size_t(y) * std::size_t(ancho) + std::size_t(x));
        const int cubiertas = cubre[x];
        float luz = luces[x];
        const float oclusion =
            o.oclusion && cubiertas > 0 ? Oclusion(zs, ancho, alto, x, y, radio) : 1.0f;
        luz *= oclusion;
        // Light times colour, summed over the samples: the colour's or each triangle's.
        float lc[3];
        for (int c = 0; c < 3; ++c)
            lc[c] = rgb ? rgb[3 * std::size_t(x) + std::size_t(c)] * oclusion : color[c] * luz;
        if (o.transparente) {
            for (int c = 0; c < 3; ++c)
                d[c] = cubiertas > 0 ? Canal(lc[c] / float(cubiertas)) : 0;
            d[3] = Canal(255.0f * float(cubiertas) / float(n));
        } else {
            for (int c = 0; c < 3; ++c)
                d[c] = Canal(lc[c] / float(n) + fondo[cubiertas][c]);
            d[3] = 255;
        }
    }
}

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
            tri[t] = Prepara(escena, t, k, anchoM, altoM);
            if (!tri[t].vale) continue;
            for (int c = tri[t].f0 / filasM; c <= tri[t].f1 / filasM; ++c)
                listas[c].push_back(std::uint32_t(t));
        }
    });

    ImagenRgba img;
    img.ancho = ancho, img.alto = alto;
    const std::size_t total = std::size_t(ancho) * std::size_t(alto);
    img.pixeles.resize(4 * total);
    // The occlusion looks across bands, so it keeps every pixel for a pass of
    // its own; without it each band is finished where it is resolved.
    std::vector<float> luzTodo, zTodo, rgbTodo;
    std::vector<std::uint8_t> cubreTodo;
    const bool colores = !escena.colores.empty();
    assert(!colores || escena.colores.size() == escena.vertices.size());
    if (o.oclusion) {
        luzTodo.resize(total);
        cubreTodo.resize(total);
        zTodo.resize(total);
        if (colores) rgbTodo.resize(3 * total);
    }
    EnParalelo(o.hilos, bandas, [&](int b) {
        // Kept by each thread from band to band.
        thread_local Muestras m;
        thread_local std::vector<float> luzBanda;
        thread_local std::vector<std::uint8_t> cubreBanda;
        thread_local std::vector<float> rgbBanda;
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
                     {luzTodo.data() + q0, cubreTodo.data() + q0, zTodo.data() + q0,
                      colores ? rgbTodo.data() + 3 * q0 : nullptr});
            return;
        }
        luzBanda.resize(std::size_t(filas) * std::size_t(ancho));
        cubreBanda.resize(luzBanda.size());
        if (colores) rgbBanda.resize(3 * luzBanda.size());
        Resuelve(tri.get(), m, k, desde, filas, ancho, o.plano,
                 {luzBanda.data(), cubreBanda.data(), nullptr, colores ? rgbBanda.data() : nullptr});
        for (int f = 0; f < filas; ++f) {
            const std::size_t q = std::size_t(f) * std::size_t(ancho);
            Compone(luzBanda.data() + q, cubreBanda.data() + q, nullptr,
                    colores ? rgbBanda.data() + 3 * q : nullptr, ancho, alto, desde + f, n, o, img);
        }
    });
    if (o.oclusion)
        EnParalelo(o.hilos, bandas, [&](int b) {
            const int desde = b * FilasBanda, hasta = std::min(alto, desde + FilasBanda);
            for (int y = desde; y < hasta; ++y) {
                const std::size_t q = std::size_t(y) * std::size_t(ancho);
                Compone(luzTodo.data() + q, cubreTodo.data() + q, zTodo.data(),
                        colores ? rgbTodo.data() + 3 * q : nullptr, ancho, alto, y, n, o, img);
            }
        });
    return img;
}
