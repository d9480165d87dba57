// ---------------------------------------------------------------------------
// The fit of a 100,000-point scan, beside its floor: one k-d-tree query of
// every scan point against a fixed sample of a surface.
// ---------------------------------------------------------------------------
#include "ajuste.h"
#include "fit/ejemplar_prueba.h"

#include <benchmark/benchmark.h>
#include <nanoflann.hpp>

namespace {

const EjemplarPrueba& Escaneo() {
    static const EjemplarPrueba e = [] {
        std::mt19937 azar(11);
        const ConchaPrueba c{2.2, 0.1, 2.5, 1.2, 5, false};
        return HazEjemplar(c, azar, 50, 0.005, 200000, Rotura::Ninguna, 2);
    }();
    return e;
}

void BM_AjustaEscaneo(benchmark::State& st) {
    const Ejemplar& e = Escaneo().e;
    double porIteracion = 0;
    for (auto _ : st) {
        const ResultadoAjuste r = AjustaRaup(e);
        porIteracion = r.segundos / r.iteraciones;
        benchmark::DoNotOptimize(r.W);
    }
    st.counters["points"] = double(e.puntos.size());
    st.counters["s_per_iteration"] = porIteracion;
}
BENCHMARK(BM_AjustaEscaneo)->Unit(benchmark::kMillisecond)->Iterations(3);

struct Nube {
    const std::vector<std::array<double, 3>>& p;
    std::size_t kdtree_get_point_count() const { return p.size(); }
    double kdtree_get_pt(std::size_t i, std::size_t d) const { return p[i][d]; }
    template <class B> bool kdtree_get_bbox(B&) const { return false; }
};

// The floor: the shell's own surface sampled as the fit samples it, every
// scan point's nearest sample found once.
void BM_ConsultaArbol(benchmark::State& st) {
    const Ejemplar& e = Escaneo().e;
    const ConchaPrueba c{2.2, 0.1, 2.5, 1.2, 5, false};
    std::vector<std::array<double, 3>> muestra;
    for (int i = 0; i < 96 * 5; ++i)
        for (int j = 0; j < 48; ++j) {
            const Eigen::Vector3d q = PuntoConcha(c, 2 * M_PI * i / 96, 2 * M_PI * j / 48) * 10;
            muestra.push_back({q.x(), q.y(), q.z()});
        }
    const Nube nube{muestra};
    nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<double, Nube>, Nube, 3> arbol(
        3, nube, nanoflann::KDTreeSingleIndexAdaptorParams(16));
    arbol.buildIndex();
    for (auto _ : st) {
        double suma = 0;
        for (const auto& p : e.puntos) {
            std::uint32_t k;
            double d2;
            arbol.knnSearch(p.data(), 1, &k, &d2);
            suma += d2;
        }
        benchmark::DoNotOptimize(suma);
    }
    st.counters["points"] = double(e.puntos.size());
}
BENCHMARK(BM_ConsultaArbol)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
