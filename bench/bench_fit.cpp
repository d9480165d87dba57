// ---------------------------------------------------------------------------
// The fit of a 100,000-point scan, beside its floor: one k-d-tree query of
// every scan point against a fixed sample of a surface (the time of a
// refinement iteration over it is the counter iteration_over_query).
// ---------------------------------------------------------------------------
#include "ajuste.h"
#include "fit/ejemplar_prueba.h"

#include <benchmark/benchmark.h>
#include <nanoflann.hpp>

#include <chrono>

namespace {

const EjemplarPrueba& Escaneo() {
    static const EjemplarPrueba e = [] {
        std::mt19937 azar(11);
        const ConchaPrueba c{2.2, 0.1, 2.5, 1.2, 5, false};
        return HazEjemplar(c, azar, 50, 0.005, 200000, Rotura::Ninguna, 2);
    }();
    return e;
}

struct Nube {
    const std::vector<std::array<double, 3>>& p;
    std::size_t kdtree_get_point_count() const { return p.size(); }
    double kdtree_get_pt(std::size_t i, std::size_t d) const { return p[i][d]; }
    template <class B> bool kdtree_get_bbox(B&) const { return false; }
};
using ArbolMuestra =
    nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<double, Nube>, Nube, 3>;

// The floor: the shell's own surface sampled as the fit samples it, every
// scan point's nearest sample found once.
const std::vector<std::array<double, 3>>& Muestra() {
    static const std::vector<std::array<double, 3>> m = [] {
        const ConchaPrueba c{2.2, 0.1, 2.5, 1.2, 5, false};
        std::vector<std::array<double, 3>> v;
        for (int i = 0; i < 96 * 5; ++i)
            for (int j = 0; j < 48; ++j) {
                const Eigen::Vector3d q = PuntoConcha(c, 2 * M_PI * i / 96, 2 * M_PI * j / 48) * 10;
                v.push_back({q.x(), q.y(), q.z()});
            }
        return v;
    }();
    return m;
}

double ConsultaTodos(const ArbolMuestra& arbol, const Ejemplar& e) {
    double suma = 0;
    for (const auto& p : e.puntos) {
        std::uint32_t k;
        double d2;
        arbol.knnSearch(p.data(), 1, &k, &d2);
        suma += d2;
    }
    return suma;
}

void BM_ConsultaArbol(benchmark::State& st) {
    const Ejemplar& e = Escaneo().e;
    const Nube nube{Muestra()};
    ArbolMuestra arbol(3, nube, nanoflann::KDTreeSingleIndexAdaptorParams(16));
    arbol.buildIndex();
    for (auto _ : st)
        benchmark::DoNotOptimize(ConsultaTodos(arbol, e));
    st.counters["points"] = double(e.puntos.size());
}
BENCHMARK(BM_ConsultaArbol)->Unit(benchmark::kMillisecond);

void BM_AjustaEscaneo(benchmark::State& st) {
    const Ejemplar& e = Escaneo().e;
    double porIteracion = 0;
    for (auto _ : st) {
        const ResultadoAjuste r = AjustaRaup(e);
        porIteracion = r.segundos / r.iteraciones;
        benchmark::DoNotOptimize(r.W);
    }
    // The floor again in this run, the best of five, for the ratio.
    const Nube nube{Muestra()};
    ArbolMuestra arbol(3, nube, nanoflann::KDTreeSingleIndexAdaptorParams(16));
    arbol.buildIndex();
    double suelo = INFINITY;
    for (int i = 0; i < 5; ++i) {
        const auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ConsultaTodos(arbol, e));
        suelo = std::min(
            suelo, std::chrono::duration<double>(std::chrono::steady_clock::now() - t0).count());
    }
    st.counters["points"] = double(e.puntos.size());
    st.counters["s_per_iteration"] = porIteracion;
    st.counters["iteration_over_query"] = porIteracion / suelo;
}
BENCHMARK(BM_AjustaEscaneo)->Unit(benchmark::kMillisecond)->Iterations(3);

} // namespace

BENCHMARK_MAIN();
