// ---------------------------------------------------------------------------
// Speed of the 3D Studio export on the largest mesh it allows: 16 points on
// each of 1024 rings (16384 vertices, 32736 faces), in memory and to a file.
// ---------------------------------------------------------------------------
#include "ajusta.h"
#include "exporta.h"
#include "parametros.h"
#include "regenera.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace {

std::unique_ptr<Modelo> MallaMayor() {
    auto m = std::make_unique<Modelo>();
    ValoresIniciales(*m);
    m->W = 3;
    m->T = 2;
    m->Revoluciones = 10;
    m->PasoAngular = 3.5f; // rings 0..1028, cut to 0..1023 below
    m->Resolucion = 15;
    m->GiroX = 30;
    m->GiroY = 20;
    RegeneraConcha(*m);
    m->TotalAnillos = 1023;
    AjustaVista(*m);
    return m;
}

void BM_EscribeVerticesYCaras(benchmark::State& st) {
    auto m = MallaMayor();
    for (auto _ : st) {
        std::ostringstream out(std::ios::binary);
        benchmark::DoNotOptimize(EscribeVertices(out, *m) + EscribeCaras(out, *m));
    }
    st.SetBytesProcessed(std::int64_t(st.iterations()) * (16 + 12 * 16384 + 8 * 32736));
}
BENCHMARK(BM_EscribeVerticesYCaras)->Unit(benchmark::kMillisecond);

void BM_ExportaMalla(benchmark::State& st) {
    auto m = MallaMayor();
    const std::string ruta = "/tmp/bench_files_" + std::to_string(::getpid()) + ".3ds";
    for (auto _ : st)
        ExportaMalla(*m, ruta);
    std::remove(ruta.c_str());
    st.SetBytesProcessed(std::int64_t(st.iterations()) * (45 + 12 * 16384 + 8 * 32736));
}
BENCHMARK(BM_ExportaMalla)->Unit(benchmark::kMillisecond);

void BM_GuardaYCargaParametros(benchmark::State& st) {
    auto m = std::make_unique<Modelo>();
    ValoresIniciales(*m);
    const std::string ruta = "/tmp/bench_files_" + std::to_string(::getpid()) + ".vel";
    for (auto _ : st) {
        GuardaParametros(ruta, ParametrosDe(*m));
        benchmark::DoNotOptimize(CargaParametros(ruta));
    }
    std::remove(ruta.c_str());
}
BENCHMARK(BM_GuardaYCargaParametros)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
