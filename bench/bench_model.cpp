// ---------------------------------------------------------------------------
// Speed of the model pipeline on the default shell and on the largest mesh
// (1501 rings of 41 points).
// ---------------------------------------------------------------------------
#include "ajusta.h"
#include "genera.h"
#include "gira.h"
#include "modelo.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace {

std::unique_ptr<Modelo> Modelo_(bool grande) {
    auto m = std::make_unique<Modelo>();
    ValoresIniciales(*m);
    if (grande) {
        m->W = 3;
        m->T = 2;
        m->Revoluciones = 10;
        m->PasoAngular = float(360.0 / 150);
        m->Resolucion = 40;
        m->GiroX = 30;
        m->GiroY = 20;
        m->GiroZ = 10;
    }
    return m;
}

void BM_GeneraConcha(benchmark::State& st) {
    auto m = Modelo_(st.range(0));
    for (auto _ : st) {
        GeneraConcha(*m);
        benchmark::DoNotOptimize(m->MallaX(0, 0));
    }
}
BENCHMARK(BM_GeneraConcha)->Arg(0)->Arg(1);

void BM_GiraConcha(benchmark::State& st) {
    auto m = Modelo_(st.range(0));
    GeneraConcha(*m);
    for (auto _ : st) {
        GiraConcha(*m);
        benchmark::DoNotOptimize(m->VistaX(0, 0));
    }
}
BENCHMARK(BM_GiraConcha)->Arg(0)->Arg(1);

void BM_AjustaVista(benchmark::State& st) {
    auto m = Modelo_(st.range(0));
    GeneraConcha(*m);
    GiraConcha(*m);
    for (auto _ : st) {
        AjustaVista(*m);
        benchmark::DoNotOptimize(m->Escala);
    }
}
BENCHMARK(BM_AjustaVista)->Arg(0)->Arg(1);

} // namespace

BENCHMARK_MAIN();
