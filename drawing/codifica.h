// ---------------------------------------------------------------------------
// The picture files: a QImage as PNG bytes, or a painting as SVG bytes.
// ---------------------------------------------------------------------------
#pragma once

#include "error_dibujo.h"

#include <QByteArray>
#include <QImage>
#include <QSize>

#include <functional>

class QPainter;
struct ImagenRgba;

// A copy of the rasteriser's picture as a QImage (straight alpha).
QImage ImagenQt(const ImagenRgba& imagen);

// The image's own pixels as a PNG (CodificaPngRapido), converted and encoded
// on up to `hilos` threads (0: every core). Throws ErrorDibujo for a null
// image or when zlib fails.
QByteArray CodificaPng(const QImage& imagen, int hilos = 0);

// What `pinta` draws on a painter of `lado` pixels (one painter unit a pixel,
// 96 dots per inch), as an SVG page of that size. Throws ErrorDibujo when the
// generator cannot start; lets through what `pinta` throws.
QByteArray CodificaSvg(QSize lado, const std::function<void(QPainter&)>& pinta);

// The same as a one-page PDF of that size (a pixel is 1/96 inch): text and
// lines stay vector, images keep every pixel (no lossy compression).
QByteArray CodificaPdf(QSize lado, const std::function<void(QPainter&)>& pinta);
