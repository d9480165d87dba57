// ---------------------------------------------------------------------------
// Speed of the live 3D view on the largest mesh at 512 x 512: a frame from the
// event to the painted widget, a frame while dragging, a scroll-bar step to
// its frame; beside the floor, the rasteriser drawing the same picture into an
// image in the same process.
// ---------------------------------------------------------------------------
#include "camara.h"
#include "concha_mayor.h"
#include "regenera.h"
#include "suelo.h"
#include "superficie.h"
#include "vista3d.h"

#include <QApplication>
#include <QEventLoop>
#include <QMouseEvent>

#include <memory>

namespace {

class SinDialogos : public Dialogos {
  public:
    Respuesta Mensaje(const QString&, Botones, const QString&) override { return Respuesta::Aceptar; }
    std::optional<QString> PideArchivo(TipoDialogo, const QString&, const QString&) override {
        return std::nullopt;
    }
    void AbreDireccion(const QString&) override {}
};

constexpr int Lado = 512;

// The view, shown at Lado x Lado with the largest shell's first frame drawn.
struct Banco {
    std::unique_ptr<Modelo> modelo = ConchaDePrueba(true);
    SinDialogos dialogos;
    Vista3D vista{dialogos};
    Banco() {
        vista.resize(Lado, Lado);
        vista.show();
        vista.PonParametros(*modelo);
        Espera();
    }
    // Runs the event loop until the latest frame is shown, then paints it.
    void Espera() {
        while (vista.Pendiente())
            QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
        vista.repaint();
    }
};

// Made in main once the application exists, and gone before it.
Banco* banco = nullptr;
Banco& ElBanco() {
    return *banco;
}

// A turn by one degree and back: every frame is a new one.
void BM_Frame(benchmark::State& st) {
    Banco& b = ElBanco();
    EstadoCamara c = CamaraDeVista(VistaConcha::Apertural);
    int k = 0;
    for (auto _ : st) {
        c.giro = (++k % 2) ? 1 : 0;
        b.vista.PonCamara(c);
        b.Espera();
    }
}
BENCHMARK(BM_Frame)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_FrameArrastrando(benchmark::State& st) {
    Banco& b = ElBanco();
    int k = 0;
    for (auto _ : st) {
        const int dx = (++k % 2) ? 2 : -2;
        QMouseEvent pulsa(QEvent::MouseButtonPress, QPointF(100, 100), QPointF(100, 100),
                          Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
        QMouseEvent mueve(QEvent::MouseMove, QPointF(100 + dx, 100), QPointF(100 + dx, 100),
                          Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(&b.vista, &pulsa);
        QApplication::sendEvent(&b.vista, &mueve);
        b.Espera();
    }
    QMouseEvent suelta(QEvent::MouseButtonRelease, QPointF(100, 100), QPointF(100, 100),
                       Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(&b.vista, &suelta);
}
BENCHMARK(BM_FrameArrastrando)->Unit(benchmark::kMillisecond)->UseRealTime();

// W moves by one scroll-bar step and back: the shell and its mesh are made
// again before the frame.
void BM_PasoDeBarra(benchmark::State& st) {
    Banco& b = ElBanco();
    int k = 0;
    for (auto _ : st) {
        b.modelo->W = (++k % 2) ? 3.01f : 3;
        b.vista.PonParametros(*b.modelo);
        b.Espera();
    }
    b.modelo->W = 3;
    b.vista.PonParametros(*b.modelo);
    b.Espera();
}
BENCHMARK(BM_PasoDeBarra)->Unit(benchmark::kMillisecond)->UseRealTime();

// The floor: the same 512 x 512 picture drawn into an image by the plain
// function the view's thread calls, turned as BM_Frame turns it: mesh to
// picture, without the thread, Qt's image or the widget.
void BM_FrameSuelo(benchmark::State& st) {
    auto m = ConchaDePrueba(true);
    m->GiroX = m->GiroY = m->GiroZ = 0;
    RegeneraConcha(*m);
    MallaTriangulos malla;
    ConstruyeMalla(*m, OpcionesMalla{}, malla);
    OpcionesSombreado o;
    o.muestras = MuestrasQuieta;
    EstadoCamara c = CamaraDeVista(VistaConcha::Apertural);
    int k = 0;
    for (auto _ : st) {
        c.giro = (++k % 2) ? 1 : 0;
        benchmark::DoNotOptimize(PintaCamara(*m, malla, c, Lado, Lado, MargenVista, o));
    }
}
BENCHMARK(BM_FrameSuelo)->Unit(benchmark::kMillisecond)->UseRealTime();

// The rasteriser alone on a scene made once, for scale.
void BM_SoloRasteriza(benchmark::State& st) {
    auto m = ConchaDePrueba(true);
    m->GiroX = m->GiroY = m->GiroZ = 0;
    RegeneraConcha(*m);
    MallaTriangulos malla;
    ConstruyeMalla(*m, OpcionesMalla{}, malla);
    EscenaPantalla e = EscenaDeConcha(*m, malla, Lado / LadoTwips);
    Encuadra(e, Lado, Lado, MargenVista);
    OpcionesSombreado o;
    o.muestras = MuestrasQuieta;
    for (auto _ : st)
        benchmark::DoNotOptimize(Rasteriza(e, Lado, Lado, o));
}
BENCHMARK(BM_SoloRasteriza)->Unit(benchmark::kMillisecond)->UseRealTime();

} // namespace

int main(int argc, char** argv) {
    QApplication aplicacion(argc, argv);
    auto b = std::make_unique<Banco>();
    banco = b.get();
    return CorreConSuelos(argc, argv,
                          {{"BM_Frame/real_time", "BM_FrameSuelo/real_time", 1.2},
                           {"BM_FrameArrastrando/real_time", "BM_FrameSuelo/real_time", 0},
                           {"BM_PasoDeBarra/real_time", "BM_FrameSuelo/real_time", 0},
                           {"BM_FrameSuelo/real_time", "BM_SoloRasteriza/real_time", 0}});
}
