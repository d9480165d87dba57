// ---------------------------------------------------------------------------
// Speed of the published pictures, each beside its floor measured in the same
// run: the largest shell (1501 rings of 41 points) shaded at 1024 pixels, and
// a 12 x 12 morphospace sheet of 200-pixel cells.
//   Shaded floor: what any picture of that shell must do besides shading it:
//   regenerate it, build the surface mesh, encode a 1024-pixel PNG.
//   Sheet floor: the sheet without its shells: the layout, the labels and the
//   PNG of a sheet that size.
// ---------------------------------------------------------------------------
#include "argumentos.h"
#include "codifica.h"
#include "concha_mayor.h"
#include "malla.h"
#include "ordenes.h"
#include "pinta_hoja.h"
#include "regenera.h"
#include "sombreado.h"

#include <QGuiApplication>
#include <QPainter>
#include <benchmark/benchmark.h>

namespace {

constexpr int Lado = 1024;

void BM_SombreadoMayor(benchmark::State& st) {
    auto m = ConchaDePrueba(true);
    MallaTriangulos malla;
    for (auto _ : st) {
        RegeneraConcha(*m);
        ConstruyeMalla(*m, OpcionesMalla{}, malla);
        benchmark::DoNotOptimize(CodificaPng(ImagenQt(PintaSombreado(*m, malla, Lado, {}))).size());
    }
    if (m->TotalAnillos != 1500 || m->Resolucion != 40) st.SkipWithError("not the largest mesh");
    st.counters["triangles"] = double(malla.Triangulos());
}
BENCHMARK(BM_SombreadoMayor)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor encodes the shaded picture itself, so that the PNG costs the same.
void BM_SombreadoMayorSuelo(benchmark::State& st) {
    auto m = ConchaDePrueba(true);
    MallaTriangulos malla;
    RegeneraConcha(*m);
    ConstruyeMalla(*m, OpcionesMalla{}, malla);
    const QImage hecha = ImagenQt(PintaSombreado(*m, malla, Lado, {}));
    for (auto _ : st) {
        RegeneraConcha(*m);
        ConstruyeMalla(*m, OpcionesMalla{}, malla);
        QImage imagen = hecha.copy();
        benchmark::DoNotOptimize(CodificaPng(imagen).size());
    }
}
BENCHMARK(BM_SombreadoMayorSuelo)->Unit(benchmark::kMillisecond)->UseRealTime();

const std::vector<std::string> Hoja12 = {"sheet", "--across", "W",  "1",      "1000",
                                         "12",    "--log",    "W",  "--down", "T",
                                         "0",     "4",        "12", "-o",     "hoja.png"};

void BM_Hoja12x12(benchmark::State& st) {
    const Orden o = LeeOrden(Hoja12);
    auto m = std::make_unique<Modelo>();
    for (auto _ : st) {
        PreparaModelo(o, *m);
        benchmark::DoNotOptimize(PintaHojaDeOrden(o, *m).size());
    }
}
BENCHMARK(BM_Hoja12x12)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same sheet with no shell in its cells, encoding the finished sheet's
// pixels so that the PNG costs the same.
void BM_Hoja12x12Suelo(benchmark::State& st) {
    const Orden o = LeeOrden(Hoja12);
    auto m = std::make_unique<Modelo>();
    PreparaModelo(o, *m);
    const QImage hecha = QImage::fromData(PintaHojaDeOrden(o, *m), "PNG");
    const std::vector<std::string> valores(12, "1000");
    for (auto _ : st) {
        const DisposicionHoja h =
            DisponHoja({"W (log)", valores}, {"T", valores}, "a title line", o.celda);
        QImage imagen(h.ancho, h.alto, QImage::Format_RGB32);
        {
            QPainter pintor(&imagen);
            PintaHoja(pintor, h, Qt::black, [](int, QPainter&) {});
        }
        benchmark::DoNotOptimize(CodificaPng(hecha).size());
    }
}
BENCHMARK(BM_Hoja12x12Suelo)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
}
