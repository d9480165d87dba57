// ---------------------------------------------------------------------------
// Speed of the published pictures on the largest shell (1501 rings of 41
// points) at 1024 pixels, and of a 12 x 12 morphospace sheet, each beside its
// floor measured in the same run.
//   Painting floor: a plain single-thread z-buffer of the same triangles at
//   the same size, one sample a pixel, each triangle one flat colour.
//   PNG: the encoding of the painted picture, against the painting.
//   Sheet: on every core (up to 8) against one thread.
// The whole-command measures (regeneration, mesh, painting, PNG) are shown
// beside them without a goal.
// ---------------------------------------------------------------------------
#include "argumentos.h"
#include "camara.h"
#include "codifica.h"
#include "concha_mayor.h"
#include "hilos.h"
#include "luz.h"
#include "malla.h"
#include "ordenes.h"
#include "png.h"
#include "regenera.h"
#include "sombreado.h"
#include "suelo.h"

#include <QBuffer>
#include <QGuiApplication>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr int Lado = 1024;

// The largest shell's scene, as the shaded picture frames it.
const EscenaPantalla& Escena() {
    static const EscenaPantalla e = [] {
        auto m = ConchaDePrueba(true);
        RegeneraConcha(*m);
        MallaTriangulos malla;
        ConstruyeMalla(*m, OpcionesMalla{}, malla);
        EscenaPantalla s = EscenaDeConcha(*m, malla, Lado / LadoTwips);
        Encuadra(s, Lado, Lado, 0.03 * Lado);
        return s;
    }();
    return e;
}

// The floor: a z-buffer as plainly as it is written, edge functions stepped
// along each row of the triangle's box, the colour of its plane.
void SueloZ(const EscenaPantalla& e, std::vector<float>& z, std::vector<std::uint32_t>& c) {
    std::fill(z.begin(), z.end(), std::numeric_limits<float>::infinity());
    std::fill(c.begin(), c.end(), 0u);
    for (std::size_t t = 0; t + 2 < e.indices.size(); t += 3) {
        const VerticePantalla& a = e.vertices[e.indices[t]];
        const VerticePantalla& b = e.vertices[e.indices[t + 1]];
        const VerticePantalla& d = e.vertices[e.indices[t + 2]];
        const float area = (b.x - a.x) * (d.y - a.y) - (b.y - a.y) * (d.x - a.x);
        if (area == 0) continue;
        const float ux = b.x - a.x, uy = b.y - a.y, uz = b.z - a.z;
        const float vx = d.x - a.x, vy = d.y - a.y, vz = d.z - a.z;
        const float nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
        const float l = std::sqrt(nx * nx + ny * ny + nz * nz);
        const std::uint32_t gris = std::uint32_t(255 * Luz(nx / l, ny / l, nz / l));
        const int x0 = std::max(0, int(std::ceil(std::min({a.x, b.x, d.x}) - 0.5f)));
        const int x1 = std::min(Lado - 1, int(std::floor(std::max({a.x, b.x, d.x}) - 0.5f)));
        const int y0 = std::max(0, int(std::ceil(std::min({a.y, b.y, d.y}) - 0.5f)));
        const int y1 = std::min(Lado - 1, int(std::floor(std::max({a.y, b.y, d.y}) - 0.5f)));
        const float s = 1 / area;
        for (int y = y0; y <= y1; ++y) {
            const float py = y + 0.5f, px = x0 + 0.5f;
            float w0 = ((d.x - b.x) * (py - b.y) - (d.y - b.y) * (px - b.x)) * s;
            float w1 = ((a.x - d.x) * (py - d.y) - (a.y - d.y) * (px - d.x)) * s;
            float w2 = ((b.x - a.x) * (py - a.y) - (b.y - a.y) * (px - a.x)) * s;
            const float p0 = -(d.y - b.y) * s, p1 = -(a.y - d.y) * s, p2 = -(b.y - a.y) * s;
            for (int x = x0; x <= x1; ++x) {
                if (w0 >= 0 && w1 >= 0 && w2 >= 0) {
                    const float zz = w0 * a.z + w1 * b.z + w2 * d.z;
                    const std::size_t k = std::size_t(y) * Lado + std::size_t(x);
                    if (zz < z[k]) z[k] = zz, c[k] = gris * 0x010101u;
                }
                w0 += p0, w1 += p1, w2 += p2;
            }
        }
    }
}

void BM_SueloZ(benchmark::State& st) {
    const EscenaPantalla& e = Escena();
    std::vector<float> z(std::size_t(Lado) * Lado);
    std::vector<std::uint32_t> c(z.size());
    for (auto _ : st) {
        SueloZ(e, z, c);
        benchmark::DoNotOptimize(c.data());
    }
}
BENCHMARK(BM_SueloZ)->Unit(benchmark::kMillisecond)->UseRealTime();

// The default shaded painting: 4 samples, smooth light.
void BM_Pinta(benchmark::State& st) {
    const EscenaPantalla& e = Escena();
    OpcionesRaster o;
    o.hilos = int(st.range(0));
    for (auto _ : st)
        benchmark::DoNotOptimize(Rasteriza(e, Lado, Lado, o).pixeles.data());
    st.counters["triangles"] = double(e.indices.size() / 3);
}
BENCHMARK(BM_Pinta)->ArgName("hilos")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same with the occlusion (--ao), without a goal: beside the plain
// painting, what the occlusion costs.
void BM_PintaOclusion(benchmark::State& st) {
    const EscenaPantalla& e = Escena();
    OpcionesRaster o;
    o.hilos = int(st.range(0));
    o.oclusion = true;
    for (auto _ : st)
        benchmark::DoNotOptimize(Rasteriza(e, Lado, Lado, o).pixeles.data());
}
BENCHMARK(BM_PintaOclusion)
    ->ArgName("hilos")
    ->Arg(1)
    ->Arg(8)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

// The PNG as the command line writes it, on one thread and on 8; Qt's own
// writer beside it (the encoder used before), without a goal.
void BM_Png(benchmark::State& st) {
    const ImagenRgba imagen = Rasteriza(Escena(), Lado, Lado, {});
    for (auto _ : st)
        benchmark::DoNotOptimize(CodificaPngRapido(imagen, int(st.range(0))).size());
    st.counters["bytes"] = double(CodificaPngRapido(imagen).size());
}
BENCHMARK(BM_Png)->ArgName("hilos")->Arg(1)->Arg(8)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_PngQt(benchmark::State& st) {
    const QImage imagen =
        ImagenQt(Rasteriza(Escena(), Lado, Lado, {})).convertToFormat(QImage::Format_RGB32);
    QByteArray bytes;
    for (auto _ : st) {
        bytes.clear();
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        imagen.save(&b, "PNG");
        benchmark::DoNotOptimize(bytes.size());
    }
    st.counters["bytes"] = double(bytes.size());
}
BENCHMARK(BM_PngQt)->Unit(benchmark::kMillisecond)->UseRealTime();

// The whole render command's work, for scale: regeneration, the mesh, the
// painting on every core and the PNG.
void BM_SombreadoMayor(benchmark::State& st) {
    auto m = ConchaDePrueba(true);
    MallaTriangulos malla;
    for (auto _ : st) {
        RegeneraConcha(*m);
        ConstruyeMalla(*m, OpcionesMalla{}, malla);
        OpcionesSombreado o;
        o.margen = 0.03 * Lado;
        benchmark::DoNotOptimize(CodificaPng(ImagenQt(PintaSombreado(*m, malla, Lado, o))).size());
    }
    if (m->TotalAnillos != 1500 || m->Resolucion != 40) st.SkipWithError("not the largest mesh");
}
BENCHMARK(BM_SombreadoMayor)->Unit(benchmark::kMillisecond)->UseRealTime();

const std::vector<std::string> Hoja12 = {"sheet", "--across", "W",        "1",       "1000",  "12",
                                         "--log", "W",        "--down",   "T",       "0",     "4",
                                         "12",    "-o",       "hoja.png", "--style", "shaded"};

int HilosHoja() {
    return std::min(8, HilosDisponibles());
}

void BM_Hoja12x12(benchmark::State& st) {
    std::vector<std::string> args = Hoja12;
    args.insert(args.end(), {"--jobs", std::to_string(st.range(0))});
    const Orden o = LeeOrden(args);
    auto m = std::make_unique<Modelo>();
    for (auto _ : st) {
        PreparaModelo(o, *m);
        benchmark::DoNotOptimize(PintaHojaDeOrden(o, *m).size());
    }
}
BENCHMARK(BM_Hoja12x12)
    ->ArgName("hilos")
    ->Arg(1)
    ->Arg(HilosHoja())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const std::string todos = "BM_Hoja12x12/hilos:" + std::to_string(HilosHoja()) + "/real_time";
    return CorreConSuelos(
        argc, argv,
        {{"BM_Pinta/hilos:1/real_time", "BM_SueloZ/real_time", 3.0},
         {"BM_Pinta/hilos:8/real_time", "BM_SueloZ/real_time", 1.0},
         {"BM_Png/hilos:1/real_time", "BM_Pinta/hilos:1/real_time", 0.5},
         {"BM_Png/hilos:8/real_time", "BM_Pinta/hilos:8/real_time", 0.5},
         {"BM_PngQt/real_time", "BM_Pinta/hilos:1/real_time", 0},
         {"BM_PintaOclusion/hilos:1/real_time", "BM_Pinta/hilos:1/real_time", 0},
         {"BM_PintaOclusion/hilos:8/real_time", "BM_Pinta/hilos:8/real_time", 0},
         // A speed-up of 0.6 per thread: the time at most 1 / (0.6 n) of one thread's.
         {todos, "BM_Hoja12x12/hilos:1/real_time", 1 / (0.6 * HilosHoja())},
         {"BM_SombreadoMayor/real_time", "BM_SueloZ/real_time", 0}});
}
