// ---------------------------------------------------------------------------
// The picture files: a QImage as PNG bytes, or a painting as SVG bytes, and
// the one error a picture raises when it cannot be made.
// ---------------------------------------------------------------------------
#pragma once

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <functional>
#include <stdexcept>

class QPainter;

// A picture that cannot be made or encoded. The command line and the window
// each report it in their own words.
class ErrorDibujo : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// The image's own pixels as a PNG. Throws ErrorDibujo when Qt cannot encode it.
QByteArray CodificaPng(const QImage& imagen);

// What `pinta` draws on a painter of `lado` pixels (one painter unit a pixel,
// 96 dots per inch), as an SVG page of that size. Throws ErrorDibujo when the
// generator cannot start; lets through what `pinta` throws.
QByteArray CodificaSvg(QSize lado, const std::function<void(QPainter&)>& pinta);
