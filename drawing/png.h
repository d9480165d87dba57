// ---------------------------------------------------------------------------
// CodificaPngRapido: the rasteriser's picture as PNG bytes through zlib, its
// bands deflated on a few threads. Plain C++ but for zlib.
// ---------------------------------------------------------------------------
#pragma once

#include "rasteriza.h"

#include <string>

// 8-bit RGB (every pixel opaque) or RGBA, not interlaced. Each row takes the
// "sub" filter; bands of a fixed number of rows are deflated apart (level 4,
// each band ending on a byte boundary) and joined into one zlib stream, so the
// bytes are the same for any number of threads. Throws ErrorDibujo when zlib
// fails, std::bad_alloc. Precondition (asserted): pixeles holds 4 ancho alto
// bytes, ancho and alto >= 1.
std::string CodificaPngRapido(const ImagenRgba& imagen, int hilos = 0);
