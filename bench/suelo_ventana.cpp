// ---------------------------------------------------------------------------
// The floor of start-up: a program that links Qt Widgets alone and shows a bare
// window of the given size with one painted image and one label, ending at its
// first paint. bench_window runs it beside the program's own start-up.
// Usage: suelo_ventana WIDTH HEIGHT
// ---------------------------------------------------------------------------
#include <QApplication>
#include <QImage>
#include <QLabel>
#include <QMainWindow>
#include <QPainter>

#include <cstdlib>

namespace {

constexpr int Lado = 377; // the picture's side in pixels

class Imagen : public QWidget {
  public:
    bool pintado = false;
    QImage imagen{Lado, Lado, QImage::Format_RGB32};
    explicit Imagen(QWidget* padre) : QWidget(padre) {
        imagen.fill(Qt::black);
        setGeometry(10, 10, Lado, Lado);
    }
    void paintEvent(QPaintEvent*) override {
        QPainter(this).drawImage(0, 0, imagen);
        pintado = true;
    }
};

} // namespace

int main(int argc, char** argv) {
    if (argc != 3) return 2;
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    int n = 1;
    QApplication aplicacion(n, argv);
    QMainWindow ventana;
    auto* area = new QWidget(&ventana);
    ventana.setCentralWidget(area);
    ventana.setFixedSize(std::atoi(argv[1]), std::atoi(argv[2]));
    auto* imagen = new Imagen(area);
    auto* etiqueta = new QLabel(QStringLiteral("Conchwright"), area);
    etiqueta->move(Lado + 20, 10);
    ventana.show();
    while (!imagen->pintado)
        QCoreApplication::processEvents();
    std::_Exit(0); // the measure ends at the first paint, not after the teardown
}
