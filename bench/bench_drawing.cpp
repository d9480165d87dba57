// ---------------------------------------------------------------------------
// Speed of Dibuja on the image surface, default shell and largest mesh
// (1501 rings of 41 points in triangles with both overlays).
// ---------------------------------------------------------------------------
#include "concha_mayor.h"
#include "dibuja.h"
#include "regenera.h"
#include "superficie_imagen.h"

#include <QGuiApplication>
#include <benchmark/benchmark.h>

namespace {

class Contador : public Superficie {
  public:
    long n = 0;
    void Limpia() override {}
    void Linea(float, float, float, float, std::int32_t) override { ++n; }
    void Circulo(float, float, float, std::int32_t) override { ++n; }
};

std::unique_ptr<Modelo> Concha(bool mayor) {
    auto m = ConchaDePrueba(mayor);
    RegeneraConcha(*m);
    return m;
}

void BM_DibujaLogica(benchmark::State& st) {
    auto m = Concha(st.range(0));
    Contador c;
    for (auto _ : st)
        Dibuja(*m, c, {ModoMalla::Triangulos, true, true});
    st.counters["segments"] = double(c.n) / double(st.iterations());
}
BENCHMARK(BM_DibujaLogica)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_DibujaImagen(benchmark::State& st) {
    auto m = Concha(st.range(0));
    SuperficieImagen s;
    for (auto _ : st) {
        Dibuja(*m, s, {ModoMalla::Triangulos, true, true});
        benchmark::DoNotOptimize(s.Imagen().constBits());
    }
}
BENCHMARK(BM_DibujaImagen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
