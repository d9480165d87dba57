// ---------------------------------------------------------------------------
// PintaSombreado: the shell as lit, opaque triangles, back to front, on any
// QPainter (an image, an SVG generator). One light from the viewer's upper
// left, diffuse plus a little ambient; the inner side of the surface is lit
// too, and darker.
// ---------------------------------------------------------------------------
#pragma once

#include "malla.h"
#include "modelo.h"

#include <cstdint>

class QPainter;

// Colours as 0xRRGGBB.
inline constexpr std::uint32_t ColorMarfil = 0xFFFFF0; // Qt's "ivory"
inline constexpr std::uint32_t ColorFondoSombreado = 0x000000;

struct OpcionesSombreado {
    std::uint32_t color = ColorMarfil;
    std::uint32_t fondo = ColorFondoSombreado;
};

// The light, in view space (x right, y down, z away from the viewer): the unit
// vector towards it, up, left and towards the viewer.
inline constexpr double LuzX = -0.4, LuzY = -0.5, LuzZ = -0.7681145747868608;
inline constexpr double Ambiente = 0.15, Difusa = 0.85;
inline constexpr double Interior = 0.6; // the inner side takes this share of the light

// The share of the colour a triangle shows, from its unit normal (nx, ny, nz)
// in view space, pointing out of the shell. The side that faces the viewer
// (nz < 0 for the outer side) is the one lit: Ambiente + Difusa * max(0, n . L),
// times Interior when it is the inner side.
double Luz(double nx, double ny, double nz);

// Fills the lado x lado square (painter units) with o.fondo, then paints the
// triangles of `malla`, the surface mesh of the current shell as
// ConstruyeMalla builds it (TipoMalla::Superficie: vertex v is point
// v % (Q + 1) of ring v / (Q + 1), Q = floor(Resolucion)). Each corner stands
// where the wire picture draws its grid point, (Escala * VistaX + DesplX,
// Escala * VistaY + DesplY) twips, times `escala` painter units per twip.
// Each triangle takes o.color times Luz of its view-space normal (right hand,
// first to second to third corner: outward on that mesh); nearer triangles,
// by the mean depth of their corners, are painted over farther ones, a
// triangle that reaches far in depth first cut into shallower pieces of its
// own plane and colour.
// Antialiased. Preconditions: RegeneraConcha and then ConstruyeMalla ran on m.
// Throws ErrorDibujo for a mesh of another shape.
void PintaSombreado(QPainter& pintor, const Modelo& m, const MallaTriangulos& malla,
                    const OpcionesSombreado& o, double escala, double lado);
