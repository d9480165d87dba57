// ---------------------------------------------------------------------------
// Prepara, Llena and Resuelve: corners snapped to 1/256 of a sample, integer
// edge functions with the top-left rule (so a shared edge covers each sample
// once), a depth and a triangle number per sample, then each pixel lit once
// per triangle it shows.
// ---------------------------------------------------------------------------
#include "rasteriza_triangulo.h"

#include "luz.h"
#include "luz_sencilla.h"

#include <algorithm>
#include <cmath>

namespace {

// floor(a / b) for b > 0, either sign of a.
std::int64_t Piso(std::int64_t a, std::int64_t b) {
    return a >= 0 ? a / b : -((-a + b - 1) / b);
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

// The vertices' colour interpolated at sample (x, y), channel c.
float ColorEn(const Triangulo& t, int c, float x, float y) {
    return std::clamp(t.color[c][0] + t.color[c][1] * (x - t.ox) + t.color[c][2] * (y - t.oy), 0.0f,
                      255.0f);
}

} // namespace

void Prepara(const EscenaPantalla& e, std::size_t t, int k, int anchoM, int altoM, Triangulo& r) {
    r.vale = false;
    const VerticePantalla* v[3];
    for (int i = 0; i < 3; ++i)
        v[i] = &e.vertices[e.indices[3 * t + std::size_t(i)]];
    for (int i = 0; i < 3; ++i)
        if (!(std::fabs(v[i]->x) <= Alcance && std::fabs(v[i]->y) <= Alcance &&
              std::isfinite(v[i]->z)))
            return;

    // The outer side is the one the corners' normals point to.
    const double ax = double(v[1]->x) - v[0]->x, ay = double(v[1]->y) - v[0]->y,
                 az = double(v[1]->z) - v[0]->z;
    const double bx = double(v[2]->x) - v[0]->x, by = double(v[2]->y) - v[0]->y,
                 bz = double(v[2]->z) - v[0]->z;
    double nx = ay * bz - az * by, ny = az * bx - ax * bz, nz = ax * by - ay * bx;
    const double largo = std::sqrt(nx * nx + ny * ny + nz * nz);
    if (!(largo > 0)) return;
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
    if (area == 0) return;
    if (area < 0) std::swap(orden[1], orden[2]);
    r.vuelto = area < 0;
    for (int i = 0; i < 3; ++i)
        r.x[i] = std::int32_t(X[orden[i]]), r.y[i] = std::int32_t(Y[orden[i]]);

    const std::int64_t x0 = std::min({X[0], X[1], X[2]}), x1 = std::max({X[0], X[1], X[2]});
    const std::int64_t y0 = std::min({Y[0], Y[1], Y[2]}), y1 = std::max({Y[0], Y[1], Y[2]});
    // Sample i's centre is i * Sub + Sub / 2.
    const std::int64_t c0 = std::max<std::int64_t>(0, Piso(x0 - Sub / 2 + Sub - 1, Sub));
    const std::int64_t c1 = std::min<std::int64_t>(anchoM - 1, Piso(x1 - Sub / 2, Sub));
    const std::int64_t f0 = std::max<std::int64_t>(0, Piso(y0 - Sub / 2 + Sub - 1, Sub));
    const std::int64_t f1 = std::min<std::int64_t>(altoM - 1, Piso(y1 - Sub / 2, Sub));
    if (c0 > c1 || f0 > f1) return;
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
                canal[i] =
                    (e.colores[e.indices[3 * t + std::size_t(orden[i])]] >> (16 - 8 * c)) & 0xFF;
            Planos(sx, sy, canal, det, r.color[c][0], r.color[c][1], r.color[c][2]);
        }
    r.vale = true;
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

// Rows filaDesde .. filaDesde + filas - 1 of the picture into p, whose row 0 is filaDesde.
void Resuelve(const Triangulo* tri, const Muestras& m, int k, int filaDesde, int filas, int ancho,
              bool plano, const Pixeles& p) {
    const int anchoM = ancho * k, n = k * k;
    // The depth of triangle t at pixel (x, filaDesde + f)'s centre.
    const auto centro = [&](const Triangulo& t, int x, int f) {
        const float cx = (float(x) + 0.5f) * float(k),
                    cy = (float(filaDesde + f) + 0.5f) * float(k);
        return t.z0 + t.dzx * (cx - t.ox) + t.dzy * (cy - t.oy);
    };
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
                if (p.tri) p.tri[q] = primero, p.z[q] = centro(t, x, f);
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
            int mayor = -1;
            for (int d = 0; d < distintos; ++d) {
                const Triangulo& t = tri[ids[d]];
                // Lit where its samples lie on average: inside the triangle.
                const float cx = sumX[d] / float(cuenta[d]), cy = sumY[d] / float(cuenta[d]);
                const double l = cuenta[d] * double(plano ? t.luzPlana : LuzSuave(t, cx, cy));
                luz += l;
                for (int c = 0; p.rgb && c < 3; ++c)
                    rgb[c] += l * ColorEn(t, c, cx, cy);
                if (mayor < 0 || cuenta[d] > cuenta[mayor]) mayor = d;
            }
            for (int c = 0; p.rgb && c < 3; ++c)
                p.rgb[3 * q + std::size_t(c)] = float(rgb[c]);
            p.luz[q] = float(luz);
            p.cubiertas[q] = std::uint8_t(cubiertas);
            if (p.tri) {
                p.tri[q] = mayor < 0 ? Nadie : ids[mayor];
                p.z[q] = mayor < 0 ? Lejos : centro(tri[ids[mayor]], x, f);
            }
        }
    }
}
