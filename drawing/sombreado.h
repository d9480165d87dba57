// ---------------------------------------------------------------------------
// The shaded picture of the current shell: its surface mesh with each corner
// where the wire picture draws it, through the depth-buffered rasteriser.
// Plain C++, no Qt.
// ---------------------------------------------------------------------------
#pragma once

#include "error_dibujo.h"
#include "luz.h"
#include "malla.h"
#include "modelo.h"
#include "rasteriza.h"

#include <functional>
#include <optional>

struct OpcionesSombreado : OpcionesRaster {
    // Pixels left free on each side of the shell's larger extent, the shell
    // centred; empty for the window's fit, where the wire picture stands.
    std::optional<double> margen;
    // Sets the surface mesh's Colores (a pattern's) before it is drawn.
    std::function<void(MallaTriangulos&)> colorea;
};

// The corners of `malla`, the surface mesh of the current shell as
// ConstruyeMalla builds it with the default options (TipoMalla::Superficie,
// EjeArriba::Y: vertex v is point v % (Q + 1) of ring v / (Q + 1),
// Q = floor(Resolucion)). Each stands where the wire picture draws its grid
// point, (Escala * VistaX + DesplX, Escala * VistaY + DesplY) twips, times
// `escala` pixels per twip; its depth is VistaZ on the same scale, its
// normal the mesh's turned by the orientation.
// Preconditions: RegeneraConcha and then ConstruyeMalla ran on m.
// Throws ErrorDibujo for a mesh of another shape.
EscenaPantalla EscenaDeConcha(const Modelo& m, const MallaTriangulos& malla, double escala);

// EscenaDeConcha at min(ancho, alto) / 5655 pixels per twip (the window's
// fit), or centred in the ancho x alto picture within o.margen (Encuadra).
// Preconditions as EscenaDeConcha's.
EscenaPantalla EscenaEncuadrada(const Modelo& m, const MallaTriangulos& malla, int ancho, int alto,
                                const OpcionesSombreado& o);

// The lado x lado picture of EscenaDeConcha at lado / 5655 pixels per twip
// (the window's fit), or centred within o.margen (Encuadra), through
// Rasteriza. Preconditions as theirs.
ImagenRgba PintaSombreado(const Modelo& m, const MallaTriangulos& malla, int lado,
                          const OpcionesSombreado& o);
