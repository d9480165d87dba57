// ---------------------------------------------------------------------------
// Speed of the pigment pattern on the largest shell (10 revolutions), each
// beside its floor measured in the same run.
//   The whole pattern against one shaded 1024-pixel picture of the shell.
//   The reaction-diffusion step against a memory-bound floor: the same cell
//   updates, each only loading its neighbours and storing the two species.
// ---------------------------------------------------------------------------
#include "argumentos.h"
#include "concha_mayor.h"
#include "ordenes.h"
#include "patron_trabajo.h"
#include "retrato_trabajo.h"
#include "suelo.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <vector>

namespace {

// The largest shell as the command line reads it, with a preset of each system.
Orden OrdenMayor(const char* orden, const char* patron) {
    auto m = ConchaDePrueba(true);
    std::vector<std::string> args{orden,
                                  "-D",
                                  std::to_string(m->D),
                                  "-W",
                                  std::to_string(m->W),
                                  "-T",
                                  std::to_string(m->T),
                                  "--revolutions",
                                  "10",
                                  "--rings",
                                  "150",
                                  "--resolution",
                                  "40",
                                  "--pattern",
                                  patron,
                                  "-o",
                                  "x.png"};
    if (std::string(orden) == "render")
        args.insert(args.end(),
                    {"--orientation", "30", "20", "10", "--style", "shaded", "--size", "1024"});
    return LeeOrden(args);
}

const char* const Presets[] = {"axial", "chevrons", "triangles"};

void BM_PatronMayor(benchmark::State& st) {
    const Orden o = OrdenMayor("pattern", Presets[st.range(0)]);
    const Descripcion d = DescripcionDeOrden(o);
    for (auto _ : st)
        benchmark::DoNotOptimize(PatronDeConcha(d).valor.data());
    st.counters["cell_updates"] =
        double(AnillosDePatron(d)) * d.patron->celdas * d.patron->iteraciones;
}
BENCHMARK(BM_PatronMayor)
    ->ArgName("preset")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// One shaded picture of the same shell, regeneration, mesh and PNG included.
void BM_SombreadoMayor(benchmark::State& st) {
    const Orden o = OrdenMayor("render", "axial");
    auto m = std::make_unique<Modelo>();
    for (auto _ : st) {
        PreparaModelo(o, *m);
        benchmark::DoNotOptimize(PintaModelo(*m, o.modelo, RetratoDeOrden(o)).size());
    }
}
BENCHMARK(BM_SombreadoMayor)->Unit(benchmark::kMillisecond)->UseRealTime();

// One pass of the floor over a whole edge, vectorised as widely as the step
// itself is (the same clones, the same cost model), so that it is a floor.
__attribute__((target_clones("avx512f", "avx2", "default"))) void
SumaVecinos(const double* __restrict a, const double* __restrict b, double* __restrict na,
            double* __restrict nb, std::size_t n) {
    for (std::size_t i = 1; i <= n; ++i) {
        na[i] = a[i - 1] + a[i + 1];
        nb[i] = b[i - 1] + b[i + 1];
    }
}

// The floor of each preset: as many cell updates of both species, each a load of its
// neighbours and a store, with the edge's ends filled as the step fills them.
void BM_SueloCeldas(benchmark::State& st) {
    const Descripcion d = DescripcionDeOrden(OrdenMayor("pattern", Presets[st.range(0)]));
    const int n = d.patron->celdas, pasos = AnillosDePatron(d) * d.patron->iteraciones;
    std::vector<double> a(std::size_t(n) + 2, 1.0), b(a), na(a), nb(a);
    for (auto _ : st) {
        for (int it = 0; it < pasos; ++it) {
            a[0] = a[std::size_t(n)], a[std::size_t(n) + 1] = a[1];
            b[0] = b[std::size_t(n)], b[std::size_t(n) + 1] = b[1];
            SumaVecinos(a.data(), b.data(), na.data(), nb.data(), std::size_t(n));
            std::swap(a, na);
            std::swap(b, nb);
        }
        benchmark::DoNotOptimize(a.data());
        benchmark::DoNotOptimize(b.data());
    }
}
BENCHMARK(BM_SueloCeldas)
    ->ArgName("preset")
    ->DenseRange(0, 2)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    std::vector<Suelo> suelos;
    for (int k = 0; k < 3; ++k) {
        const std::string patron = "BM_PatronMayor/preset:" + std::to_string(k) + "/real_time";
        suelos.push_back({patron, "BM_SombreadoMayor/real_time", 1.0});
        suelos.push_back(
            {patron, "BM_SueloCeldas/preset:" + std::to_string(k) + "/real_time", 2.0});
    }
    return CorreConSuelos(argc, argv, suelos);
}
