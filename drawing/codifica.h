// ---------------------------------------------------------------------------
// The picture files: a QImage as PNG bytes, or a painting as SVG bytes.
// ---------------------------------------------------------------------------
#pragma once

#include "error_dibujo.h"

#include <QByteArray>
#include <QImage>
#include <QRgb>
#include <QSize>

#include <functional>

class QPainter;
class QPaintDevice;
struct ImagenRgba;

// The pixel rows of one task where a Qt picture's rows are shared out
// between threads.
inline constexpr int FilasBanda = 64;

// A copy of the rasteriser's picture as a QImage (straight alpha).
QImage ImagenQt(const ImagenRgba& imagen);

// Row y of the image as straight ARGB, each pixel as Qt's own conversion
// gives it, on the calling thread alone: by hand for RGB32 and ARGB32,
// through a one-row image for any other, which Qt converts without starting
// threads of its own (those may fail to start and leave it waiting).
// Preconditions: the image is not null, 0 <= y < its height, `fila` holds
// its width. Throws std::bad_alloc.
void FilaArgb(const QImage& imagen, int y, QRgb* fila);

// `pinta` on a painter of d, begun and ended here. Throws ErrorDibujo with
// `error` when the painter cannot begin, and lets through what `pinta` and
// the ending throw; a painter whose ending failed is never destroyed, as its
// destructor would end it again and throw out of a destructor.
void PintaEn(QPaintDevice& d, const std::function<void(QPainter&)>& pinta, const char* error);

// The image's own pixels as a PNG (CodificaPngRapido), converted and encoded
// on up to `hilos` threads (0: one a CPU). Throws ErrorDibujo for a null
// image or when zlib fails.
QByteArray CodificaPng(const QImage& imagen, int hilos = 0);

// What `pinta` draws on a painter of `lado` pixels (one painter unit a pixel,
// 96 dots per inch), as an SVG page of that size. Throws ErrorDibujo when the
// generator cannot start; lets through what `pinta` throws.
QByteArray CodificaSvg(QSize lado, const std::function<void(QPainter&)>& pinta);

// A PDF's pixels to the inch unless told: a pixel of the screen's.
inline constexpr int PuntosPorPulgada = 96;

// The same as a one-page PDF of that size, ppp pixels to the inch (so
// lado / ppp inches; ppp > 0): text and lines stay vector, images keep every
// pixel (no lossy compression) and are smoothed when a viewer enlarges them.
// With SOURCE_DATE_EPOCH set, that is its creation date (ErrorDibujo when
// it is no time).
QByteArray CodificaPdf(QSize lado, const std::function<void(QPainter&)>& pinta,
                       int ppp = PuntosPorPulgada);
