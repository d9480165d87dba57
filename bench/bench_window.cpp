// ---------------------------------------------------------------------------
// Speed of RegeneraYDibuja in the window on the largest mesh: 1501 rings of
// 41 points in triangles with the spiral and the axis, offscreen.
// ---------------------------------------------------------------------------
#include "form1.h"

#include <QApplication>
#include <QCheckBox>
#include <QRadioButton>

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <memory>

namespace {

// Answers every box at once: the benchmark must never wait for a user.
class SinDialogos : public Dialogos {
  public:
    Respuesta Mensaje(const QString&, Botones) override { return Respuesta::Aceptar; }
    std::optional<QString> PideArchivo(TipoDialogo, const QString&, const QString&) override {
        return std::nullopt;
    }
    void AbreDireccion(const QString&) override {}
};

void RegeneraYDibujaMayor(benchmark::State& estado) {
    auto modelo = std::make_unique<Modelo>();
    Form1 ventana(*modelo, std::make_unique<SinDialogos>());
    ValoresIniciales(*modelo);
    modelo->W = 3;
    modelo->T = 2;
    modelo->Revoluciones = 5;
    modelo->AnillosPorVuelta = 300;
    modelo->PasoAngular = 1.2f;
    modelo->Resolucion = 40;
    modelo->GiroX = 30;
    modelo->GiroY = 20;
    ventana.findChild<QRadioButton*>("Option4")->setChecked(true);
    ventana.findChild<QCheckBox*>("Check1")->setChecked(true);
    ventana.findChild<QCheckBox*>("Check2")->setChecked(true);
    for (auto _ : estado)
        ventana.RegeneraYDibuja();
    if (modelo->TotalAnillos != 1500) estado.SkipWithError("not the largest mesh");
}
BENCHMARK(RegeneraYDibujaMayor)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    QApplication aplicacion(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
