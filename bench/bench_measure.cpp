// ---------------------------------------------------------------------------
// Speed of MideConcha on typical shells of three revolutions, against one
// RegeneraConcha of the largest mesh (1501 rings of 41 points) in the same run.
// ---------------------------------------------------------------------------
#include "concha_mayor.h"
#include "medidas.h"
#include "regenera.h"
#include "suelo.h"

namespace {

// 0: a native snail that does not overlap; 1: a Raup spire whose whorls do.
std::unique_ptr<Modelo> Tipica(int k) {
    auto m = std::make_unique<Modelo>();
    ValoresIniciales(*m);
    m->Revoluciones = 3;
    if (k == 0) {
        m->W = 3, m->D = 0.2f, m->T = 2;
    } else {
        m->W = 2, m->D = 0.3f, m->T = 0.5f;
    }
    return m;
}

TipoModelo TipoDe(int k) {
    return k == 0 ? TipoModelo::Propio : TipoModelo::Raup;
}

// Everything but the union of the whorls: Union false.
void BM_MideSinUnion(benchmark::State& st) {
    auto m = Tipica(int(st.range(0)));
    OpcionesMedida o;
    o.Union = false;
    for (auto _ : st)
        benchmark::DoNotOptimize(MideConcha(*m, TipoDe(int(st.range(0))), o).diameter);
}
BENCHMARK(BM_MideSinUnion)->Arg(0)->Arg(1);

void BM_MideConcha(benchmark::State& st) {
    auto m = Tipica(int(st.range(0)));
    for (auto _ : st)
        benchmark::DoNotOptimize(MideConcha(*m, TipoDe(int(st.range(0)))).volume);
    st.counters["shells/s"] =
        benchmark::Counter(double(st.iterations()), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_MideConcha)->Arg(0)->Arg(1);

void BM_RegeneraMayor(benchmark::State& st) {
    auto m = ConchaDePrueba(true);
    for (auto _ : st) {
        RegeneraConcha(*m);
        benchmark::DoNotOptimize(m->Escala);
    }
}
BENCHMARK(BM_RegeneraMayor);

} // namespace

int main(int argc, char** argv) {
    return CorreConSuelos(argc, argv,
                          {{"BM_MideSinUnion/0", "BM_RegeneraMayor", 5},
                           {"BM_MideSinUnion/1", "BM_RegeneraMayor", 5},
                           {"BM_MideConcha/0", "BM_RegeneraMayor", 50},
                           {"BM_MideConcha/1", "BM_RegeneraMayor", 50}});
}
