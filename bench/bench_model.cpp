// ---------------------------------------------------------------------------
// Speed of the model pipeline on the default shell and on the largest mesh
// (1501 rings of 41 points).
// ---------------------------------------------------------------------------
#include "ajusta.h"
#include "concha_mayor.h"
#include "genera.h"
#include "gira.h"
#include "regenera.h"

#include <benchmark/benchmark.h>
namespace {

void BM_GeneraConcha(benchmark::State& st) {
    auto m = ConchaDePrueba(st.range(0));
    for (auto _ : st) {
        GeneraConcha(*m);
        benchmark::DoNotOptimize(m->MallaX(0, 0));
    }
}
BENCHMARK(BM_GeneraConcha)->Arg(0)->Arg(1);

void BM_GiraConcha(benchmark::State& st) {
    auto m = ConchaDePrueba(st.range(0));
    GeneraConcha(*m);
    for (auto _ : st) {
        GiraConcha(*m);
        benchmark::DoNotOptimize(m->VistaX(0, 0));
    }
}
BENCHMARK(BM_GiraConcha)->Arg(0)->Arg(1);

void BM_AjustaVista(benchmark::State& st) {
    auto m = ConchaDePrueba(st.range(0));
    RegeneraConcha(*m);
    for (auto _ : st) {
        AjustaVista(*m);
        benchmark::DoNotOptimize(m->Escala);
    }
}
BENCHMARK(BM_AjustaVista)->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
