// ---------------------------------------------------------------------------
// Camara: an orthographic view of a triangle mesh (a turn, a scale, a shift),
// and Encuadra, which fits a scene into its picture. Plain C++.
// ---------------------------------------------------------------------------
#pragma once

#include "malla.h"
#include "rasteriza.h"

#include <array>
#include <optional>

struct Camara {
    // Rows: the view's x (right), y (down) and z (away from the viewer) in
    // the mesh's axes. A rotation: orthonormal rows, determinant +1.
    double giro[3][3] = {{1, 0, 0}, {0, 1, 0}, {0, 0, 1}};
    double escala = 1;   // pixels per mesh unit, > 0
    double x = 0, y = 0; // the pixel where the mesh's origin falls
};

// The mesh's corners seen through the camera: (x, y) = escala * (giro . p)
// + (c.x, c.y), z = escala * (giro . p).z; normals turned by giro. The
// triangles are the mesh's. Never throws but std::bad_alloc.
EscenaPantalla EscenaDeMalla(const MallaTriangulos& malla, const Camara& c);

// The box of the corners that some triangle uses, in pixels; empty when
// there is none.
struct CajaPantalla {
    double x0 = 0, y0 = 0, x1 = -1, y1 = -1;
    bool Vacia() const { return !(x1 >= x0 && y1 >= y0); }
};
CajaPantalla CajaDeEscena(const EscenaPantalla& e);

// The summed area of the scene's triangles as seen, in square pixels (each
// counted once, whichever way it turns); those with a corner that is not
// finite count 0. Never throws.
double AreaDeEscena(const EscenaPantalla& e);

// Scales the scene about its box's centre (depth too, so the light stays) and
// moves that centre to the picture's, so that the larger side of the box
// fills the ancho x alto picture but for `margen` pixels on every side. A
// scene with an empty box, or a box of no size, is only moved. Precondition
// (asserted): 2 * margen < min(ancho, alto).
void Encuadra(EscenaPantalla& e, int ancho, int alto, double margen);
