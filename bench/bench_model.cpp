// ---------------------------------------------------------------------------
// Speed of the model pipeline on the default shell and on the largest mesh
// (1501 rings of 41 points), against two floors measured in the same run:
// writing the six grids once, and the same arithmetic without any check.
// ---------------------------------------------------------------------------
#include "ajusta.h"
#include "concha_mayor.h"
#include "descripcion.h"
#include "genera.h"
#include "gira.h"
#include "numeros.h"
#include "regenera.h"
#include "suelo.h"
#include "tubo_crecimiento.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <vector>

namespace {

// Argument 0 takes the default shell and 1 the largest mesh; the model is built outside the timed
// loop.
void BM_RegeneraConcha(benchmark::State& st) {
    auto m = ConchaDePrueba(st.range(0));
    for (auto _ : st) {
        RegeneraConcha(*m);
        benchmark::DoNotOptimize(m->Escala);
    }
}
BENCHMARK(BM_RegeneraConcha)->Arg(0)->Arg(1);

void BM_GeneraConcha(benchmark::State& st) {
    auto m = ConchaDePrueba(st.range(0));
    for (auto _ : st) {
        GeneraConcha(*m);
        benchmark::DoNotOptimize(m->MallaX(0, 0));
    }
}
BENCHMARK(BM_GeneraConcha)->Arg(1);

void BM_GiraConcha(benchmark::State& st) {
    auto m = ConchaDePrueba(st.range(0));
    // Turning needs a generated mesh. Making it once, before the loop, keeps its cost out of the
    // figure.
    GeneraConcha(*m);
    for (auto _ : st) {
        GiraConcha(*m);
        benchmark::DoNotOptimize(m->VistaX(0, 0));
    }
}
BENCHMARK(BM_GiraConcha)->Arg(1);

void BM_AjustaVista(benchmark::State& st) {
    auto m = ConchaDePrueba(st.range(0));
    // The fit works on the turned points, so both earlier stages must have run, untimed.
    GeneraConcha(*m);
    GiraConcha(*m);
    for (auto _ : st) {
        AjustaVista(*m);
        benchmark::DoNotOptimize(m->Escala);
    }
}
BENCHMARK(BM_AjustaVista)->Arg(1);

// ---- Hand, section and ornament ----------------------------------------------
// The largest mesh through a description: smooth and left-handed (which must
// cost what the plain shell does), right-handed, on a 400-point curve, and
// ornamented with ribs, cords and nodules on the same 1501 x 41 grid (so the
// same vertices: its cost per vertex is its time over the plain one's), its
// ribs upright (3) or leaning (4).

std::unique_ptr<Modelo> Descrita(int k) {
    auto m = ConchaDePrueba(true);
    Descripcion d = DescripcionDe(*m, TipoModelo::Propio);
    if (k == 1) d.mano = Mano::Derecha;
    if (k == 2) {
        d.seccion.tipo = TipoSeccion::Puntos;
        for (int i = 0; i < 400; ++i)
            d.seccion.puntos.push_back(
                {std::cos(i * 0.015707963), 1.3 * std::sin(i * 0.015707963)});
    }
    if (k >= 3) {
        d.ornamento.costillas = {18, 0.05f, 0.5f, Perfil::Redondo, k == 4 ? 0.3f : 0.0f};
        d.ornamento.cordones = {10, 0.03f, 0.5f};
        d.ornamento.nodulos = {0.1f};
    }
    PonDescripcion(*m, d);
    return m;
}

void BM_RegeneraDescrita(benchmark::State& st) {
    auto m = Descrita(int(st.range(0)));
    for (auto _ : st) {
        RegeneraConcha(*m, TipoModelo::Propio);
        benchmark::DoNotOptimize(m->Escala);
    }
}
BENCHMARK(BM_RegeneraDescrita)->Arg(0)->Arg(1)->Arg(2)->Arg(3)->Arg(4);

// ---- The growing tube against Raup's shell of the same counts ----------------

void BM_RegeneraRaupMayor(benchmark::State& st) {
    auto m = ConchaDePrueba(true);
    for (auto _ : st) {
        RegeneraConcha(*m, TipoModelo::Raup);
        benchmark::DoNotOptimize(m->Escala);
    }
}
BENCHMARK(BM_RegeneraRaupMayor);

// 1500 rings of 41 points, turned and fitted as RegeneraConcha does.
void BM_RegeneraTuboMayor(benchmark::State& st) {
    auto m = ConchaDePrueba(true);
    ValoresTubo v;
    v.E = 0.02, v.C = 0.3, v.T = 0.1, v.longitud = 100, v.anillosPorUnidad = 15, v.resolucion = 40;
    for (auto _ : st) {
        GeneraTubo(*m, v);
        GiraYCalculaLimites(*m);
        AjustaEscala(*m);
        benchmark::DoNotOptimize(m->Escala);
    }
}
BENCHMARK(BM_RegeneraTuboMayor);

// The same tube with C and T as profiles that change at every l, at 1e-6.
void BM_RegeneraTuboPerfiladoMayor(benchmark::State& st) {
    auto m = ConchaDePrueba(true);
    ValoresTubo v;
    v.longitud = 100, v.anillosPorUnidad = 15, v.resolucion = 40;
    const PerfilesTubo p{
        {{{0, 0.02}}}, {{{0, 0.2}, {50, 0.4}, {100, 0.3}}}, {{{0, 0.15}, {60, 0.05}, {100, 0.1}}}};
    for (auto _ : st) {
        GeneraTuboPerfilado(*m, v, p, 1e-6);
        GiraYCalculaLimites(*m);
        AjustaEscala(*m);
        benchmark::DoNotOptimize(m->Escala);
    }
}
BENCHMARK(BM_RegeneraTuboPerfiladoMayor);

// ---- Floors -----------------------------------------------------------------

constexpr int N = Malla::Anillos * Malla::Puntos;

// Six grids of the same size, in plain arrays.
struct Rejillas {
    // Ring i starts at i * Malla::Puntos, even when a shell has fewer points per ring.
    std::vector<double> X, Y, Z, vX, vY, vZ;
    Rejillas() : X(N), Y(N), Z(N), vX(N), vY(N), vZ(N) {}
};

void BM_SueloEscritura(benchmark::State& st) {
    Rejillas g;
    double v = 0;
    for (auto _ : st) {
        // A new value in each pass, so that no fill merely repeats the one before.
        v += 1;
        for (auto* r : {&g.X, &g.Y, &g.Z, &g.vX, &g.vY, &g.vZ})
            std::fill(r->begin(), r->end(), v);
        benchmark::DoNotOptimize(g.vZ.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SueloEscritura);

// The pipeline's arithmetic in the same order, with the same roundings and
// libm calls, on plain arrays: no index checks, no finiteness checks. Returns
// the fitted scale so that the result can be compared with the model's.
struct Caja {
    double mnX, mxX, mnY, mxY;
};

// Turns about Z, then Y, then X; another order gives another view. With sZ = 1, cZ = 0 and no
// other turn, (1, 0, 0) becomes (0, -1, 0). __restrict requires that the six arrays do not
// overlap, which lets the loop be vectorised.
void GiraSuelo(const Giro& q, const double* __restrict X, const double* __restrict Y,
               const double* __restrict Z, double* __restrict vX, double* __restrict vY,
               double* __restrict vZ, int n) {
    for (int j = 0; j < n; ++j) {
        const double x1 = X[j] * q.cZ + Y[j] * q.sZ;
        const double y1 = -X[j] * q.sZ + Y[j] * q.cZ;
        const double x2 = x1 * q.cY + Z[j] * q.sY;
        const double z2 = -x1 * q.sY + Z[j] * q.cY;
        vX[j] = x2;
        vY[j] = y1 * q.cX + z2 * q.sX;
        vZ[j] = -y1 * q.sX + z2 * q.cX;
    }
}

float CalculoSinComprobar(const Modelo& p, Rejillas& g) {
    // Both fields hold the last index, not the count: TotalAnillos 1023 means 1024 rings.
    const int R = int(std::floor(p.TotalAnillos)) + 1, P = int(std::floor(p.Resolucion)) + 1;
    // The step is rounded to float, and so is each sum below; keeping double would break the exact
    // comparison with the model. At Resolucion 40 the step is 9 degrees: point 0 lies at 9 and
    // point 40 at 369, the same direction, which closes the ring.
    const float pasoTheta = float(360.0 / double(p.Resolucion));
    // Growth per ring: after AnillosPorVuelta rings, r has been multiplied by W.
    const double k = std::pow(double(p.W), 1.0 / double(p.AnillosPorVuelta));
    double cT[Malla::Puntos], sT[Malla::Puntos];
    float theta = 0;
    for (int j = 0; j < P; ++j) {
        theta = float(double(theta) + double(pasoTheta));
        cT[j] = std::cos(double(theta) * FactorGiro);
        sT[j] = std::sin(double(theta) * FactorGiro);
    }
    const double S = p.S, T = p.T, D = p.D, paso = p.PasoAngular;
    double r = 0.25;
    float phi = 0;
    for (int i = 0; i < R; ++i) {
        // Grows before its first use, so ring 0 has radius 0.25 * k.
        r = r * k;
        const double h = r * T;
        // Uses phi before this ring's step, while cp and sp use it after. On ring 0 that makes a =
        // 0, the exponential 1 and c = 0.001 + r.
        const float a = float(std::fabs(double(phi) * FactorHueco));
        const double c = double(0.001f) * std::exp(D * double(a)) + r;
        phi = float(double(phi) - paso);
        const double cp = std::cos(double(phi) * FactorGiro),
                     sp = std::sin(double(phi) * FactorGiro);
        double* __restrict X = &g.X[i * Malla::Puntos], * __restrict Y = &g.Y[i * Malla::Puntos], * __restrict Z = &g.Z[i * Malla::Puntos];
        for (int j = 0; j < P; ++j) {
            const double rho = cT[j] * r + c;
            // rho is the distance from the Y axis, which the shell coils around; S stretches the
            // section along Y only, and h shifts it.
            X[j] = cp * rho;
            Y[j] = (sT[j] * r) * S + h;
            Z[j] = -(sp * rho);
        }
    }
    const Giro q = GiroDe(p);
    for (int i = 0; i < R; ++i) {
        const int b = i * Malla::Puntos;
        GiraSuelo(q, &g.X[b], &g.Y[b], &g.Z[b], &g.vX[b], &g.vY[b], &g.vZ[b], P);
    }
    // Two lanes of bounds, as CalculaLimites keeps them.
    using Par = double __attribute__((vector_size(16)));
    double mn[3], mx[3];
    const std::vector<double>* v[3] = {&g.vX, &g.vY, &g.vZ};
    for (int e = 0; e < 3; ++e) {
        // The minimum starts high and the maximum low, so that coordinates inside that range
        // replace both.
        Par a = {InicioCaja, InicioCaja}, b = {-InicioCaja, -InicioCaja};
        for (int i = 0; i < R; ++i) {
            const double* w = &(*v[e])[i * Malla::Puntos];
            int j = 0;
            // Takes points in pairs, one per lane. A ring of 41 gives 20 pairs, and the odd point
            // left over is copied into both lanes below, where the duplicate cannot change a
            // bound.
            for (; j + 1 < P; j += 2) {
                Par q;
                std::memcpy(&q, w + j, sizeof q);
                a = q < a ? q : a;
                b = q > b ? q : b;
            }
            if (j < P) {
                const Par q = {w[j], w[j]};
                a = q < a ? q : a;
                b = q > b ? q : b;
            }
        }
        // The lanes hold separate bounds until here, where they are merged.
        mn[e] = std::min(a[0], a[1]);
        mx[e] = std::max(b[0], b[1]);
    }
    const double eX = mx[0] - mn[0], eY = mx[1] - mn[1];
    // The longer side of the X and Y box is scaled to 5500, depth having no part in it: a box of 2
    // by 1 gives 2750.
    return float(5500 / std::max(eX, eY));
}

void BM_SueloCalculo(benchmark::State& st) {
    auto m = ConchaDePrueba(true);
    RegeneraConcha(*m);
    Rejillas g;
    // Exact equality, with no tolerance: the floor is a fair measure only if it does the same
    // arithmetic, roundings included. The loops below compare every cell, which relies on the
    // largest mesh filling the grids.
    bool igual = CalculoSinComprobar(*m, g) == m->Escala;
    for (int i = 0; i < Malla::Anillos; ++i)
        for (int j = 0; j < Malla::Puntos; ++j) {
            const int k = i * Malla::Puntos + j;
            igual &= g.X[k] == m->MallaX(i, j) && g.Y[k] == m->MallaY(i, j) &&
                     g.Z[k] == m->MallaZ(i, j) && g.vX[k] == m->VistaX(i, j) &&
                     g.vY[k] == m->VistaY(i, j) && g.vZ[k] == m->VistaZ(i, j);
        }
    // After this call the timed loop runs no iterations, so a floor that differs yields no time.
    if (!igual) st.SkipWithError("the floor does not compute what the model does");
    for (auto _ : st) {
        benchmark::DoNotOptimize(CalculoSinComprobar(*m, g));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SueloCalculo);

} // namespace

int main(int argc, char** argv) {
    return CorreConSuelos(argc, argv,
                          {{"BM_RegeneraConcha/1", "BM_SueloCalculo", 1.5},
                           {"BM_RegeneraConcha/1", "BM_SueloEscritura", 4.0},
                           {"BM_RegeneraDescrita/0", "BM_RegeneraConcha/1", 1.05},
                           {"BM_RegeneraDescrita/1", "BM_RegeneraConcha/1", 1.05},
                           {"BM_RegeneraDescrita/2", "BM_RegeneraConcha/1", 1.05},
                           {"BM_RegeneraDescrita/3", "BM_RegeneraConcha/1", 2.0},
                           {"BM_RegeneraDescrita/4", "BM_RegeneraConcha/1", 2.0},
                           {"BM_RegeneraTuboMayor", "BM_RegeneraRaupMayor", 1.5},
                           {"BM_RegeneraTuboPerfiladoMayor", "BM_RegeneraTuboMayor", 3.0}});
}
