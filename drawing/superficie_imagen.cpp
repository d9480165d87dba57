// ---------------------------------------------------------------------------
// SuperficiePintor and SuperficieImagen: twips onto a QPainter, lines batched
// by colour.
// ---------------------------------------------------------------------------
#include "superficie_imagen.h"

#include "modelo.h"

#include <QPen>
#include <cassert>

// Turns twip coordinates into painter units and draws them through a QPainter. Lines collect in a
// batch that holds a single colour; a line of another colour, a circle or Termina sends the batch
// out first, so the drawing order is kept. Limpia drops the batch instead, since the black square
// would cover it. The image surface pairs a QImage with a painter of its own, passes its calls on
// to a SuperficiePintor, and has the batch drawn before it hands the picture out.
QColor ColorDe(std::int32_t rgb) {
    return QColor(rgb & 0xFF, (rgb >> 8) & 0xFF, (rgb >> 16) & 0xFF);
}

namespace {
// Room for the largest mesh in triangles with both overlays, so that a drawing
// never grows the batch.
constexpr std::size_t LineasMaximas =
    std::size_t(Malla::Anillos) * Malla::Puntos * 3 + Malla::Anillos;
} // namespace

SuperficiePintor::SuperficiePintor(QPainter& pintor, double escala, double lado)
    : pintor_(pintor), escala_(escala), lado_(lado) {
    assert(pintor_.isActive());
    pendientes_.reserve(LineasMaximas);
    pintor_.setRenderHint(QPainter::Antialiasing, false);
    pintor_.setBrush(Qt::NoBrush);
}

SuperficiePintor::~SuperficiePintor() = default;

void SuperficiePintor::Termina() {
    // The first line on a fresh surface gets here with nothing pending, so the starting colour -1
    // makes no pen.
    if (pendientes_.empty()) return;
    // One logical pixel wide, whatever the scale: a larger picture keeps thin lines.
    QPen pluma(ColorDe(colorPendiente_), 1.0);
    // Qt's default square cap would carry each line half a pen width beyond its ends.
    pluma.setCapStyle(Qt::FlatCap);
    pintor_.setPen(pluma);
    pintor_.drawLines(pendientes_.data(), int(pendientes_.size()));
    // clear keeps the capacity, so the next colour's batch reuses the reserved memory.
    pendientes_.clear();
}

void SuperficiePintor::Limpia() {
    pendientes_.clear();
    pintor_.fillRect(QRectF(0, 0, lado_, lado_), Qt::black);
}

void SuperficiePintor::Linea(float x1, float y1, float x2, float y2, std::int32_t color) {
    if (color != colorPendiente_) {
        Termina();
        colorPendiente_ = color;
    }
    pendientes_.emplace_back(x1 * escala_, y1 * escala_, x2 * escala_, y2 * escala_);
}

void SuperficiePintor::Lineas(const Tramo* t, std::size_t n, std::int32_t color) {
    if (color != colorPendiente_) {
        Termina();
        colorPendiente_ = color;
    }
    for (std::size_t k = 0; k < n; ++k)
        pendientes_.emplace_back(t[k].x1 * escala_, t[k].y1 * escala_, t[k].x2 * escala_,
                                 t[k].y2 * escala_);
}

void SuperficiePintor::Circulo(float x, float y, float radio, std::int32_t color) {
    Termina();
    pintor_.setPen(QPen(ColorDe(color), 1.0));
    pintor_.drawEllipse(QPointF(x * escala_, y * escala_), radio * escala_, radio * escala_);
}

namespace {
QImage ImagenNegra(int lado, double proporcion) {
    // 377 logical pixels at a ratio of 1.5 make 565.5, which lround takes to 566 device pixels.
    const int pixeles = int(std::lround(lado * proporcion));
    QImage imagen(pixeles, pixeles, QImage::Format_RGB32);
    // Set before a painter is opened on the image, so that painter coordinates count logical
    // pixels.
    imagen.setDevicePixelRatio(proporcion);
    imagen.fill(Qt::black);
    return imagen;
}
} // namespace

// The members are built in the order they are declared: the painter needs the image, and
// SuperficiePintor asserts that the painter is active. With 377 pixels the scale is 377 / 5655, or
// 1/15 pixel per twip.
SuperficieImagen::SuperficieImagen(int lado, double proporcion)
    : imagen_(ImagenNegra(lado, proporcion)), pintor_(&imagen_),
      superficie_(pintor_, lado / LadoTwips, lado) {}

SuperficieImagen::~SuperficieImagen() {
    // What is still pending is never seen, and drawing it could throw out
    // of a destructor.
    pintor_.end();
}

void SuperficieImagen::Limpia() {
    superficie_.Limpia();
}

void SuperficieImagen::Linea(float x1, float y1, float x2, float y2, std::int32_t color) {
    superficie_.Linea(x1, y1, x2, y2, color);
}

void SuperficieImagen::Lineas(const Tramo* t, std::size_t n, std::int32_t color) {
    superficie_.Lineas(t, n, color);
}

void SuperficieImagen::Circulo(float x, float y, float radio, std::int32_t color) {
    superficie_.Circulo(x, y, radio, color);
}

// The reference is to the live image, on which the painter stays open: later drawing changes what
// the caller sees.
const QImage& SuperficieImagen::Imagen() {
    superficie_.Termina();
    return imagen_;
}
