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

inline constexpr int TwipsPorPixel = 15;  // of the window and of the pictures alike
inline constexpr double LadoTwips = 5655; // the drawing surface, border included
inline constexpr int LadoPixeles = int(LadoTwips) / TwipsPorPixel; // 377
static_assert(LadoPixeles * TwipsPorPixel == int(LadoTwips));

QColor ColorDe(std::int32_t rgb);

// Draws on any QPainter (an image, an SVG generator) with `escala` painter
// units per twip. Consecutive lines of one colour are batched into one
// drawLines call; the batch is drawn before anything of another colour, so
// the picture is the same as line by line. Termina() draws what is pending.
class SuperficiePintor : public Superficie {
  public:
    SuperficiePintor(QPainter& pintor, double escala, double lado);
    ~SuperficiePintor() override;
    void Limpia() override;
    void Linea(float x1, float y1, float x2, float y2, std::int32_t color) override;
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
// pixel ratio. Keeps its picture until the next Limpia.
class SuperficieImagen : public Superficie {
  public:
    explicit SuperficieImagen(int lado = LadoPixeles, double proporcion = 1.0);
    ~SuperficieImagen() override;
    void Limpia() override;
    void Linea(float x1, float y1, float x2, float y2, std::int32_t color) override;
    void Circulo(float x, float y, float radio, std::int32_t color) override;
    // The picture, with every pending line drawn.
    const QImage& Imagen();

  private:
    QImage imagen_;
    QPainter pintor_;
    SuperficiePintor superficie_;
};
