// ---------------------------------------------------------------------------
// The 3D view's own camera: a named view turned like a turntable about the
// coiling axis, tilted, zoomed and panned; and the picture it sees. Plain C++.
// ---------------------------------------------------------------------------
#pragma once

#include "malla.h"
#include "modelo.h"
#include "rasteriza.h"
#include "sombreado.h"
#include "vista.h"

// A left drag turns by this many degrees per pixel: horizontally about the
// coiling axis, vertically as a tilt about the picture's x axis.
inline constexpr double GradosPorPixel = 0.5;
inline constexpr double InclinacionMaxima = 90; // degrees either way
inline constexpr double ZoomMinimo = 0.1, ZoomMaximo = 20;
// One notch of the wheel (120 eighths of a degree) zooms by this factor.
inline constexpr double ZoomPorPaso = 1.25;
// An arrow key turns by this many degrees; with Shift it moves the picture by
// this many of the view's own (logical) pixels.
inline constexpr double GradosPorTecla = 15;
inline constexpr double PixelesPorTecla = 16;

struct EstadoCamara {
    VistaConcha vista = VistaConcha::Apertural;
    double giro = 0;           // degrees about the coiling axis
    double inclinacion = 0;    // degrees about the picture's x axis
    double zoom = 1;           // about the picture's centre
    double panX = 0, panY = 0; // pixels, after the zoom
    bool operator==(const EstadoCamara&) const = default;
};

// The camera of a view named by a key or a double click: that view, no turn,
// no zoom, no pan.
EstadoCamara CamaraDeVista(VistaConcha v);

// A left drag of dx, dy pixels: giro grows by dx * GradosPorPixel, the
// inclination by dy * GradosPorPixel within +-InclinacionMaxima.
void ArrastraGiro(EstadoCamara& c, double dx, double dy);
// A right drag moves the picture with the pointer.
void ArrastraPan(EstadoCamara& c, double dx, double dy);
// `pasos` notches of the wheel, forward zooming in, within the zoom limits.
void Acerca(EstadoCamara& c, double pasos);

// The turn from model space to the picture: tilt * g0 * (giro about the
// model's y axis), the rows as GiroDeVista gives them. With giro and
// inclination 0 it is g0 exactly.
GiroMatriz GiroDeCamara(const GiroMatriz& g0, const EstadoCamara& c);

// The picture the camera sees, ancho x alto, the shell centred with `margen`
// pixels free (zoom 1, no pan): GiroDeVista of c.vista turned by the camera,
// set as m's three angles as a --view does, the view grids turned and
// fitted, the mesh's corners placed and framed as the shaded picture does,
// then zoomed and panned. So at zoom 1 without pan or turn, a square picture
// is the command line's shaded --view picture of the same side.
// Preconditions: GeneraConcha (or RegeneraConcha) ran on m, and malla is its
// surface mesh (ConstruyeMalla with the default options). Writes m's angles
// and view grids. Throws what GiraYCalculaLimites and Rasteriza throw.
ImagenRgba PintaCamara(Modelo& m, const MallaTriangulos& malla, const EstadoCamara& c, int ancho,
                       int alto, double margen, const OpcionesSombreado& o);
