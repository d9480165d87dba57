// ---------------------------------------------------------------------------
// The picture of one shell as a file, in either style and any picture
// format: the command line's render and the window's Save picture alike.
// ---------------------------------------------------------------------------
#pragma once

#include "codifica.h"
#include "dibuja.h"
#include "modelo.h"
#include "raup.h"
#include "sombreado.h"
#include "superficie.h"
#include "vista.h"

#include <QByteArray>
#include <QSize>

#include <functional>
#include <optional>

class QPainter;

enum class Estilo { Alambre, Sombreado }; // wire, shaded

enum class Formato { Png, Svg, Pdf };

// The shaded picture's margin, PIXELS or PERCENT% of the side of the
// picture (or of a sheet's cell).
struct Margen {
    double valor = 3;
    bool porcentaje = true;
    double Pixeles(int lado) const { return porcentaje ? valor * lado / 100 : valor; }
};

struct OpcionesRetrato {
    Estilo estilo = Estilo::Alambre;
    Formato formato = Formato::Png;
    int lado = LadoPixeles;           // pixels of the square
    OpcionesDibujo dibujo;            // the wire style's
    OpcionesSombreado sombreado;      // the shaded style's; its margen is set from `margen`
    Margen margen;                    // the shaded style's framing
    std::optional<VistaConcha> vista; // the view the shell was turned to
    int ppp = PuntosPorPulgada;       // a PDF's pixels to the inch
    double detalle = 1;               // ornament's rings and points: times those it asks; 0 none
};

// RegeneraConcha with model t; with a view, the shell is then turned to it
// (GiroDeVista of the shell as generated, the angles stored as singles) and
// regenerated so. Throws what RegeneraConcha and GiroDeVista throw.
void RegeneraEnVista(Modelo& m, TipoModelo t, std::optional<VistaConcha> v);

// The lado x lado shaded picture of m's surface mesh, centred within
// margen.Pixeles(lado) in every view. With `sinVacio`, a surface that covers
// less than a pixel (a tube shrunk to a curve, a flat coil seen edge-on) is
// refused with ErrorDibujo instead of giving a picture of the background.
// Precondition: RegeneraConcha ran on m. Throws ErrorDibujo, std::bad_alloc.
ImagenRgba SombreaConcha(Modelo& m, OpcionesSombreado s, const Margen& margen,
                         std::optional<VistaConcha> v, int lado, bool sinVacio = false);

// The wire picture of m on a lado x lado square of the painter.
// Preconditions as Dibuja's.
void PintaAlambre(QPainter& pintor, const Modelo& m, const OpcionesDibujo& o, int lado);

// What `pinta` draws on a picture of that size in format f; a PNG with
// `alfa` starts transparent and keeps its alpha, else it starts black; a
// PDF's page is ppp pixels to the inch. Throws ErrorDibujo, and lets
// through what `pinta` throws.
QByteArray CodificaFormato(Formato f, bool alfa, QSize lado, int ppp,
                           const std::function<void(QPainter&)>& pinta);

// The o.lado x o.lado picture of m in o.estilo, encoded as o.formato: the
// wire style's PNG through the window's own image surface, the shaded
// style's through the rasteriser, which refuses a surface that would show
// nothing (SombreaConcha's sinVacio). Precondition: RegeneraConcha ran on m
// (in o.vista, for a view), and a QGuiApplication exists.
// Throws ErrorDibujo, ErrorIndice, std::bad_alloc.
QByteArray PintaRetrato(Modelo& m, const OpcionesRetrato& o);
