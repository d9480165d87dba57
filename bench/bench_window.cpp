// ---------------------------------------------------------------------------
// Speed of RegeneraYDibuja in the window on the largest mesh: 1501 rings of
// 41 points in triangles with the spiral and the axis, offscreen; and of
// start-up to the first painted picture, beside a bare window of the same size
// that paints one image and one label.
// ---------------------------------------------------------------------------
#include "form1.h"
#include "lienzo.h"
#include "suelo.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QPainter>
#include <QRadioButton>

#include <cstdlib>
#include <cstring>
#include <memory>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace {

// Answers every box at once: the benchmark must never wait for a user.
class SinDialogos : public Dialogos {
  public:
    Respuesta Mensaje(const QString&, Botones, const QString&) override {
        return Respuesta::Aceptar;
    }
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

// Runs the event loop until `w` has been painted once.
class EsperaPintura : public QObject {
  public:
    bool pintado = false;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) pintado = true;
        return false;
    }
    void Espera(QWidget* w) {
        w->installEventFilter(this);
        while (!pintado)
            QCoreApplication::processEvents(QEventLoop::AllEvents);
        w->removeEventFilter(this);
    }
};

QSize TamanoDeForm1() {
    Modelo modelo;
    Form1 ventana(modelo, std::make_unique<SinDialogos>());
    return ventana.sizeHint();
}

void BM_ArranqueHastaLaPrimeraPintura(benchmark::State& estado) {
    for (auto _ : estado) {
        auto modelo = std::make_unique<Modelo>();
        Form1 ventana(*modelo, std::make_unique<SinDialogos>());
        EsperaPintura espera;
        Lienzo* lienzo = ventana.findChild<Lienzo*>();
        lienzo->installEventFilter(&espera);
        ventana.Form1Load();
        espera.Espera(lienzo);
    }
}
BENCHMARK(BM_ArranqueHastaLaPrimeraPintura)->Unit(benchmark::kMillisecond);

// The floor: a window of Form1's size whose one child paints one ready image,
// with one label.
class Imagen : public QWidget {
  public:
    QImage imagen{LadoPixeles, LadoPixeles, QImage::Format_RGB32};
    explicit Imagen(QWidget* padre) : QWidget(padre) {
        imagen.fill(Qt::black);
        setGeometry(10, 10, LadoPixeles, LadoPixeles);
    }
    void paintEvent(QPaintEvent*) override { QPainter(this).drawImage(0, 0, imagen); }
};

void BM_SueloVentanaDesnuda(benchmark::State& estado) {
    const QSize tamano = TamanoDeForm1();
    for (auto _ : estado) {
        QMainWindow ventana;
        auto* area = new QWidget(&ventana);
        ventana.setCentralWidget(area);
        ventana.setFixedSize(tamano);
        auto* imagen = new Imagen(area);
        auto* etiqueta = new QLabel(QStringLiteral("Conchwright"), area);
        etiqueta->move(LadoPixeles + 20, 10);
        EsperaPintura espera;
        imagen->installEventFilter(&espera);
        ventana.show();
        espera.Espera(imagen);
    }
}
BENCHMARK(BM_SueloVentanaDesnuda)->Unit(benchmark::kMillisecond);

// ---- Start-up of a whole process, as a user meets it: the program runs
// itself in one of two child modes, each ending at its first painted picture.

constexpr char ModoForm1[] = "--child-form1";

// Form1 as the program starts it, up to the first paint of the picture.
int ArrancaForm1(int argc, char** argv) {
    QApplication aplicacion(argc, argv);
    auto modelo = std::make_unique<Modelo>();
    Form1 ventana(*modelo, std::make_unique<SinDialogos>());
    EsperaPintura espera;
    Lienzo* lienzo = ventana.findChild<Lienzo*>();
    lienzo->installEventFilter(&espera);
    ventana.Form1Load();
    espera.Espera(lienzo);
    std::_Exit(0); // the measure ends here, not after the teardown
}

// Runs `programa` with `args` (its name first) once per iteration.
void Lanza(benchmark::State& estado, const std::string& programa, std::vector<std::string> args) {
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    for (auto _ : estado) {
        pid_t pid;
        int st = 0;
        if (posix_spawn(&pid, programa.c_str(), nullptr, nullptr, argv.data(), environ) != 0 ||
            waitpid(pid, &st, 0) != pid || !WIFEXITED(st) || WEXITSTATUS(st) != 0) {
            estado.SkipWithError("the child did not start and paint");
            break;
        }
    }
}

void BM_ProcesoHastaLaPrimeraPintura(benchmark::State& estado) {
    Lanza(estado, "/proc/self/exe", {"bench_window", ModoForm1});
}
BENCHMARK(BM_ProcesoHastaLaPrimeraPintura)->Iterations(3)->Unit(benchmark::kMillisecond);

// The floor: suelo_ventana, built beside this program, linking Qt Widgets only.
void BM_SueloProcesoDesnudo(benchmark::State& estado) {
    const QSize t = TamanoDeForm1();
    const std::string programa =
        QCoreApplication::applicationDirPath().toStdString() + "/suelo_ventana";
    Lanza(estado, programa,
          {"suelo_ventana", std::to_string(t.width()), std::to_string(t.height())});
}
BENCHMARK(BM_SueloProcesoDesnudo)->Iterations(3)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    if (argc >= 2 && std::strcmp(argv[1], ModoForm1) == 0) return ArrancaForm1(1, argv);
    QApplication aplicacion(argc, argv);
    return CorreConSuelos(argc, argv,
                          {{"BM_ProcesoHastaLaPrimeraPintura/iterations:3",
                            "BM_SueloProcesoDesnudo/iterations:3", 1.3},
                           {"BM_ArranqueHastaLaPrimeraPintura", "BM_SueloVentanaDesnuda", 0}});
}
