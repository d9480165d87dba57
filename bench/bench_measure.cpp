// ---------------------------------------------------------------------------
// Speed of MideConcha on typical shells of three revolutions, against one
// RegeneraConcha of the largest mesh (1501 rings of 41 points) in the same run.
// ---------------------------------------------------------------------------
#include "concha_mayor.h"
#include "descripcion.h"
#include "medidas.h"
#include "regenera.h"
#include "suelo.h"

#include <cmath>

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

// The snail on a 400-point curve with ribs and cords: measured at 1e-4, against
// one regeneration of its mesh at the detail its ornament asks for.
std::unique_ptr<Modelo> Ornamentada() {
    auto m = Tipica(0);
    Descripcion d = DescripcionDe(*m, TipoModelo::Propio);
    d.seccion.tipo = TipoSeccion::Puntos;
    for (int i = 0; i < 400; ++i)
        d.seccion.puntos.push_back({std::cos(i * 0.015707963), 1.3 * std::sin(i * 0.015707963)});
    d.ornamento.costillas = {18, 0.05f, 0.5f, Perfil::Redondo, 0};
    d.ornamento.cordones = {8, 0.03f, 0.5f};
    PonDescripcion(*m, d);
    AplicaDetalle(*m);
    return m;
}

void BM_MideOrnamentada(benchmark::State& st) {
    auto m = Ornamentada();
    OpcionesMedida o;
    o.Precision = 1e-4;
    for (auto _ : st)
        benchmark::DoNotOptimize(MideConcha(*m, TipoModelo::Propio, o).tube_volume);
}
BENCHMARK(BM_MideOrnamentada);

void BM_RegeneraOrnamentada(benchmark::State& st) {
    auto m = Ornamentada();
    for (auto _ : st) {
        RegeneraConcha(*m);
        benchmark::DoNotOptimize(m->Escala);
    }
}
BENCHMARK(BM_RegeneraOrnamentada);

} // namespace

int main(int argc, char** argv) {
    return CorreConSuelos(argc, argv,
                          {{"BM_MideSinUnion/0", "BM_RegeneraMayor", 5},
                           {"BM_MideSinUnion/1", "BM_RegeneraMayor", 5},
                           {"BM_MideConcha/0", "BM_RegeneraMayor", 50},
                           {"BM_MideConcha/1", "BM_RegeneraMayor", 50},
                           {"BM_MideOrnamentada", "BM_RegeneraOrnamentada", 20}});
}
