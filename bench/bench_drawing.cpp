// ---------------------------------------------------------------------------
// Speed of Dibuja, default shell and largest mesh (1501 rings of 41 points in
// triangles with both overlays), beside two floors measured in the same run:
// projecting each point once and storing the segments in a ready array, and
// one drawLines call of the same segments on the same image.
// ---------------------------------------------------------------------------
#include "concha_mayor.h"
#include "dibuja.h"
#include "regenera.h"
#include "suelo.h"
#include "superficie_imagen.h"

#include <QGuiApplication>

#include <vector>

namespace {

// Records nothing: what is left is the drawing logic.
class Contador : public Superficie {
  public:
    long n = 0;
    void Limpia() override {}
    void Linea(float, float, float, float, std::int32_t) override { ++n; }
    void Lineas(const Tramo*, std::size_t k, std::int32_t) override { n += long(k); }
    void Circulo(float, float, float, std::int32_t) override { ++n; }
};

std::unique_ptr<Modelo> Concha(bool mayor) {
    auto m = ConchaDePrueba(mayor);
    RegeneraConcha(*m);
    return m;
}

const OpcionesDibujo Todo{ModoMalla::Triangulos, true, true};

void BM_DibujaLogica(benchmark::State& st) {
    auto m = Concha(st.range(0));
    Contador c;
    for (auto _ : st)
        Dibuja(*m, c, Todo);
    st.counters["segments"] = double(c.n) / double(st.iterations());
}
BENCHMARK(BM_DibujaLogica)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// The mesh's segments in triangles mode: each point projected once, each
// segment stored in a preallocated array; the spiral and the axis as well.
struct Segmentos {
    std::vector<Tramo> t;
    std::vector<float> x, y;
    Segmentos()
        : t(Malla::Anillos * Malla::Puntos * 3 + Malla::Anillos), x(t.size()), y(t.size()) {}
};

std::size_t SegmentosSinLogica(const Modelo& m, Segmentos& g) {
    const int R = int(m.TotalAnillos) + 1, P = int(m.Resolucion) + 1;
    const double e = m.Escala, dX = m.DesplX, dY = m.DesplY;
    for (int r = 0; r < R; ++r) {
        const double *X = m.VistaX.Anillo(r), *Y = m.VistaY.Anillo(r);
        for (int i = 0; i < P; ++i) {
            g.x[r * P + i] = float(e * X[i] + dX);
            g.y[r * P + i] = float(e * Y[i] + dY);
        }
    }
    std::size_t k = 0;
    const auto punto = [&](int r, int i) { return r * P + i; };
    for (int r = 0; r < R; ++r) {
        for (int i = 0; i < P; ++i) {
            const int a = punto(r, i);
            if (i != 0) g.t[k++] = {g.x[a], g.y[a], g.x[a - 1], g.y[a - 1]};
            if (r != 0) g.t[k++] = {g.x[a], g.y[a], g.x[a - P], g.y[a - P]};
            if (r != 0 && i != 0) g.t[k++] = {g.x[a], g.y[a], g.x[a - P - 1], g.y[a - P - 1]};
        }
        if (r != 0) g.t[k++] = {g.x[punto(r, 0)], g.y[punto(r, 0)], g.x[punto(r - 1, 0)], 0};
    }
    g.t[k++] = {0, 0, 1, 1}; // the axis
    return k;
}

void BM_SueloSegmentos(benchmark::State& st) {
    auto m = Concha(true);
    Segmentos g;
    Contador c;
    Dibuja(*m, c, Todo);
    if (SegmentosSinLogica(*m, g) != std::size_t(c.n))
        st.SkipWithError("not the same number of segments");
    for (auto _ : st) {
        benchmark::DoNotOptimize(SegmentosSinLogica(*m, g));
        benchmark::ClobberMemory();
    }
}
BENCHMARK(BM_SueloSegmentos)->Unit(benchmark::kMillisecond);

void BM_DibujaImagen(benchmark::State& st) {
    auto m = Concha(st.range(0));
    SuperficieImagen s;
    for (auto _ : st) {
        Dibuja(*m, s, Todo);
        benchmark::DoNotOptimize(s.Imagen().constBits());
    }
}
BENCHMARK(BM_DibujaImagen)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Keeps what Dibuja hands to a surface, in pixels, as the image surface would.
class Guarda : public Superficie {
  public:
    std::vector<QLineF> lineas;
    double escala = LadoPixeles / LadoTwips;
    void Limpia() override { lineas.clear(); }
    void Linea(float x1, float y1, float x2, float y2, std::int32_t) override {
        lineas.emplace_back(x1 * escala, y1 * escala, x2 * escala, y2 * escala);
    }
    void Circulo(float, float, float, std::int32_t) override {}
};

// The floor: the same segments, ready, in one drawLines call on the same image,
// cleared first as Dibuja clears it.
void BM_SueloDrawLines(benchmark::State& st) {
    auto m = Concha(true);
    Guarda g;
    Dibuja(*m, g, Todo);
    QImage imagen(LadoPixeles, LadoPixeles, QImage::Format_RGB32);
    QPainter pintor(&imagen);
    pintor.setRenderHint(QPainter::Antialiasing, false);
    QPen pluma(ColorDe(ColorMalla), 1.0);
    pluma.setCapStyle(Qt::FlatCap);
    for (auto _ : st) {
        pintor.fillRect(QRectF(0, 0, LadoPixeles, LadoPixeles), Qt::black);
        pintor.setPen(pluma);
        pintor.drawLines(g.lineas.data(), int(g.lineas.size()));
        benchmark::DoNotOptimize(imagen.constBits());
    }
}
BENCHMARK(BM_SueloDrawLines)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    return CorreConSuelos(argc, argv,
                          {{"BM_DibujaLogica/1", "BM_SueloSegmentos", 2.0},
                           {"BM_DibujaImagen/1", "BM_SueloDrawLines", 1.15}});
}
