// ---------------------------------------------------------------------------
// Speed of the 3D Studio export on the largest mesh it allows: 16 points on
// each of 1024 rings (16384 vertices, 32736 faces), in memory and to a file.
// ---------------------------------------------------------------------------
#include "ajusta.h"
#include "exporta.h"
#include "parametros.h"
#include "regenera.h"

#include "suelo.h"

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

// What ExportaMalla builds before its one safe write.
void BM_ExportaEnMemoria(benchmark::State& st) {
    auto m = MallaMayor();
    for (auto _ : st)
        benchmark::DoNotOptimize(BytesDeMalla(*m));
    st.SetBytesProcessed(std::int64_t(st.iterations()) * (45 + 12 * 16384 + 8 * 32736));
}
BENCHMARK(BM_ExportaEnMemoria)->Unit(benchmark::kMillisecond);

// The floor: the same bytes, ready, in one write to a fresh stream.
void BM_SueloUnaEscritura(benchmark::State& st) {
    auto m = MallaMayor();
    const std::string bytes = BytesDeMalla(*m);
    if (bytes.size() != 45 + 12 * 16384 + 8 * 32736) st.SkipWithError("not the largest export");
    for (auto _ : st) {
        std::ostringstream out(std::ios::binary);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        benchmark::DoNotOptimize(std::move(out).str());
    }
    st.SetBytesProcessed(std::int64_t(st.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(BM_SueloUnaEscritura)->Unit(benchmark::kMillisecond);

// A lower floor still: the one write into a stream that already has room, as
// BytesDeMalla's has. What is left above it is the forming of the bytes.
void BM_SueloUnaEscrituraConSitio(benchmark::State& st) {
    auto m = MallaMayor();
    const std::string bytes = BytesDeMalla(*m);
    for (auto _ : st) {
        std::string espacio;
        espacio.reserve(bytes.size());
        std::ostringstream out(std::move(espacio), std::ios::binary);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        benchmark::DoNotOptimize(std::move(out).str());
    }
    st.SetBytesProcessed(std::int64_t(st.iterations()) * std::int64_t(bytes.size()));
}
BENCHMARK(BM_SueloUnaEscrituraConSitio)->Unit(benchmark::kMillisecond);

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

int main(int argc, char** argv) {
    return CorreConSuelos(argc, argv,
                          {{"BM_ExportaEnMemoria", "BM_SueloUnaEscritura", 2.0},
                           {"BM_ExportaEnMemoria", "BM_SueloUnaEscrituraConSitio", 0}});
}
