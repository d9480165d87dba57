// ---------------------------------------------------------------------------
// PintaHoja: a sheet's layout on a QPainter (an image or an SVG generator):
// the background, each cell's shell, thin borders and the labels.
// ---------------------------------------------------------------------------
#pragma once

#include "hoja.h"

#include <QColor>
#include <QFont>
#include <QImage>

#include <functional>
#include <string>

class QPainter;

// The labels on a transparent sheet: #767676, whose contrast is 4.5 : 1 on
// white and on black alike.
inline const QColor ColorRotulosSinFondo(118, 118, 118);

// The labels' face, DejaVu Sans (Debian's fonts-dejavu-core), at `pixeles`
// pixels. Throws ErrorDibujo when the face is not installed: another face
// would make the sheet differ from machine to machine.
// Precondition: a QGuiApplication exists.
QFont LetraRotulos(double pixeles);

// The width in pixels of `texto` drawn in LetraRotulos(pixeles), for
// DisponHoja's anchoTitulo. Throws ErrorDibujo as LetraRotulos.
double AnchoTexto(const std::string& texto, double pixeles);

// The labels' colour on `fondo`: hoja.colorRotulos when it is set, else
// light on a dark `fondo`, dark on a light one, ColorRotulosSinFondo on a
// transparent one.
QColor ColorRotulos(const DisposicionHoja& hoja, QColor fondo);

// Fills the whole sheet with `fondo`; then for every cell calls
// pintaCelda(index, painter) with the painter moved to the cell's top-left and
// clipped to it (the cell is celda x celda painter units); then draws the
// borders and the labels: in hoja.colorRotulos when it is set, else light on
// a dark `fondo`, dark on a light one, ColorRotulosSinFondo on a transparent one.
// Lets through what pintaCelda throws; throws ErrorDibujo as LetraRotulos.
// Precondition: a QGuiApplication exists.
void PintaHoja(QPainter& pintor, const DisposicionHoja& hoja, QColor fondo,
               const std::function<void(int, QPainter&)>& pintaCelda);

// The sheet as an image of its own size, the same pixels as PintaHoja paints
// on an image of that size filled with transparent (`alfa`, ARGB32
// premultiplied) or black (RGB32), each cell drawing imagenCelda(index,
// hilo) at (desplazamiento, desplazamiento) within it, but on up to `hilos`
// threads (0: every CPU): the background in bands, then the cells at once,
// `hilo` the calling thread's number below HilosDe(hilos, cells). The cells
// are laid on the sheet by hand, so that Qt paints on no thread but the
// caller's, and there only the borders and labels: painting an image, Qt
// would start threads of its own, which may fail to start and leave it
// waiting. What imagenCelda throws for the first failing cell in the
// sheet's order is thrown again once every cell has ended.
// Preconditions: every cell lies on whole pixels (asserted); a
// QGuiApplication exists. Throws ErrorDibujo as LetraRotulos, std::bad_alloc.
QImage PintaHojaEnImagen(const DisposicionHoja& hoja, QColor fondo, bool alfa, int hilos,
                         int desplazamiento, const std::function<QImage(int, int)>& imagenCelda);
