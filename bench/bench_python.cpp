// ---------------------------------------------------------------------------
// shell.mesh() of the largest shell called from Python, beside the same call
// in C++ (its floor) in the same run: the module may add no copy of the
// arrays and little else; and the regeneration from a description, which
// may add nothing to a model's.
// ---------------------------------------------------------------------------
#include <pybind11/embed.h>

#include "malla_trabajo.h"
#include "nucleo.h"
#include "prepara.h"
#include "regenera.h"
#include "suelo.h"

namespace py = pybind11;
using namespace py::literals;

int main(int argc, char** argv) {
    py::scoped_interpreter python;
    py::module_::import("sys").attr("path").attr("insert")(0, CARPETA_MODULO);
    const py::module_ conchwright = py::module_::import("conchwright");

    // The largest mesh: 10 revolutions of 150 rings, 41 points a ring, turned.
    const py::object concha = conchwright.attr("Shell")(
        "W"_a = 3, "T"_a = 2, "revolutions"_a = 10, "rings"_a = 150, "resolution"_a = 40,
        "orientation"_a = py::make_tuple(30, 20, 10));
    const py::object malla = concha.attr("mesh");
    // What that call runs, given as the module gives it.
    ValoresPy valores;
    valores.W = 3, valores.T = 2, valores.revoluciones = 10, valores.anillos = 150;
    valores.resolucion = 40;
    valores.orientacion = {30, 20, 10};
    const ConchaPy mayor = CreaConcha(valores, "");

    benchmark::RegisterBenchmark("BM_MallaCpp", [&](benchmark::State& st) {
        for (auto _ : st) {
            MallaTriangulos t;
            MallaDeConcha(mayor.descripcion, mayor.giro, FormatoMalla::Stl, {}, t);
            benchmark::DoNotOptimize(t.Posiciones.data());
        }
    })->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("BM_MallaPython", [&](benchmark::State& st) {
        for (auto _ : st) {
            const py::object r = malla();
            benchmark::DoNotOptimize(r.ptr());
        }
    })->Unit(benchmark::kMillisecond);
    // The largest shell regenerated from its description, as every job
    // starts, against the regeneration of a model that holds it already.
    auto modelo = std::make_unique<Modelo>();
    PreparaConcha(mayor.descripcion, mayor.giro, *modelo);
    benchmark::RegisterBenchmark("BM_RegeneraModelo", [&](benchmark::State& st) {
        for (auto _ : st) {
            RegeneraConcha(*modelo);
            benchmark::DoNotOptimize(modelo->Escala);
        }
    })->Unit(benchmark::kMicrosecond);
    benchmark::RegisterBenchmark("BM_RegeneraDescripcion", [&](benchmark::State& st) {
        for (auto _ : st) {
            PreparaConcha(mayor.descripcion, mayor.giro, *modelo);
            RegeneraConcha(*modelo);
            benchmark::DoNotOptimize(modelo->Escala);
        }
    })->Unit(benchmark::kMicrosecond);
    return CorreConSuelos(argc, argv,
                          {{"BM_MallaPython", "BM_MallaCpp", 1.2},
                           {"BM_RegeneraDescripcion", "BM_RegeneraModelo", 1.05}});
}
