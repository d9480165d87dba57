// ---------------------------------------------------------------------------
// The persistent image behind the drawing surface: a QImage painted with
// QPainter (QtGui only, no widgets), shared by the window and the command line.
// ---------------------------------------------------------------------------
#pragma once

#include "superficie.h"

#include <QColor>
#include <QImage>
#include <QLineF>
#include <QPainter>
#include <vector>

// The opaque QColor of a surface colour red + 256 green + 65536 blue; only
// the low 24 bits count. Never throws.
QColor ColorDe(std::int32_t rgb);

// Draws on any QPainter (an image, an SVG generator) with `escala` painter
// units per twip; `lado` is the side, in painter units, of the square that
// Limpia fills black (escala x 5655 for the whole drawing surface).
// Consecutive lines of one colour are batched into one drawLines call; the
// batch is drawn before anything of another colour, so the picture is the
// same as line by line. Termina() draws what is pending.
// Preconditions: `pintor` is active (begun on its device) and outlives the
// surface. Termina must run before the painter ends: the destructor does not
// draw the pending lines.
class SuperficiePintor : public Superficie {
  public:
    SuperficiePintor(QPainter& pintor, double escala, double lado);
    ~SuperficiePintor() override;
    void Limpia() override;
    void Linea(float x1, float y1, float x2, float y2, std::int32_t color) override;
    void Lineas(const Tramo* t, std::size_t n, std::int32_t color) override;
    void Circulo(float x, float y, float radio, std::int32_t color) override;
    void Termina();

  private:
    QPainter& pintor_;
    double escala_;
    double lado_;
    std::int32_t colorPendiente_ = -1;
    std::vector<QLineF> pendientes_;
};

// A square image of `lado` logical pixels for 5655 twips, at the given device
// pixel ratio (`lado` x `proporcion` device pixels, rounded). Keeps its
// picture until the next Limpia. Owns its painter: none of the above
// preconditions falls to the caller.
class SuperficieImagen : public Superficie {
  public:
    explicit SuperficieImagen(int lado = LadoPixeles, double proporcion = 1.0);
    ~SuperficieImagen() override;
    void Limpia() override;
    void Linea(float x1, float y1, float x2, float y2, std::int32_t color) override;
    void Lineas(const Tramo* t, std::size_t n, std::int32_t color) override;
    void Circulo(float x, float y, float radio, std::int32_t color) override;
    // The picture, with every pending line drawn.
    const QImage& Imagen();

  private:
    QImage imagen_;
    QPainter pintor_;
    SuperficiePintor superficie_;
};
