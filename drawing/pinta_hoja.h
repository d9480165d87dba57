// ---------------------------------------------------------------------------
// PintaHoja: a sheet's layout on a QPainter (an image or an SVG generator):
// the background, each cell's shell, thin borders and the labels.
// ---------------------------------------------------------------------------
#pragma once

#include "hoja.h"

#include <QColor>
#include <QFont>

#include <functional>
#include <string>

class QPainter;

// The labels' face, DejaVu Sans (Debian's fonts-dejavu-core), at `pixeles`
// pixels. Throws ErrorDibujo when the face is not installed: another face
// would make the sheet differ from machine to machine.
// Precondition: a QGuiApplication exists.
QFont LetraRotulos(double pixeles);

// The width in pixels of `texto` drawn in LetraRotulos(pixeles), for
// DisponHoja's anchoTitulo. Throws ErrorDibujo as LetraRotulos.
double AnchoTexto(const std::string& texto, double pixeles);

// Fills the whole sheet with `fondo`; then for every cell calls
// pintaCelda(index, painter) with the painter moved to the cell's top-left and
// clipped to it (the cell is celda x celda painter units); then draws the
// borders and the labels, light on a dark `fondo`, dark on a light one.
// Lets through what pintaCelda throws; throws ErrorDibujo as LetraRotulos.
// Precondition: a QGuiApplication exists.
void PintaHoja(QPainter& pintor, const DisposicionHoja& hoja, QColor fondo,
               const std::function<void(int, QPainter&)>& pintaCelda);
