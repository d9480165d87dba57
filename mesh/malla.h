// ---------------------------------------------------------------------------
// ConstruyeMalla: the triangle mesh of the shell for export and shading, as the
// open surface of the 3D Studio export or as a closed solid or wall to print.
// ---------------------------------------------------------------------------
#pragma once

#include "errores.h"
#include "modelo.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

// A mesh that cannot be built as asked (a ring that does not close, too few
// rings, a wall thickness outside (0, 1)). The message says which.
class ErrorMalla : public ErrorConcha {
  public:
    using ErrorConcha::ErrorConcha;
};

enum class TipoMalla { Superficie, Solido, Pared };
enum class EjeArriba { Y, Z };

struct OpcionesMalla {
    TipoMalla Tipo = TipoMalla::Superficie;
    double Grosor = 0.1;          // Pared only: the fraction of each ring's radius, 0 < Grosor < 1
    EjeArriba Eje = EjeArriba::Y; // Z: model (x, y, z) becomes (x, -z, y), a rotation
    double Tamano = 0;            // 0: the 3D Studio numbers; > 0: see ConstruyeMalla
    double PasoMinimo = 0;        // the coarsest step the output writes (a fixed count of decimals)
};

// Filled by ConstruyeMalla; the caller owns it and may reuse it (the vectors
// are resized, their capacity kept).
struct MallaTriangulos {
    std::vector<float> Posiciones; // x, y, z of each vertex
    std::vector<float> Normales;   // unit x, y, z of each vertex
    // a, b, c of each triangle, counter-clockwise seen from outside
    std::vector<std::uint32_t> Indices;
    int PrimerAnillo = 0, UltimoAnillo = -1; // the rings the mesh holds

    std::size_t Vertices() const { return Posiciones.size() / 3; }
    std::size_t Triangulos() const { return Indices.size() / 3; }
};

// Reads MallaX/Y/Z over rings 0..floor(TotalAnillos) and points
// 0..floor(Resolucion) (point 0 always), as GeneraConcha left them; without
// Tamano it also re-runs CalculaLimites over the view grids for the 3D Studio
// scale s = 50 / (largest view extent + 0.01), so GiraConcha must have run.
// Needs 0 <= TotalAnillos < 1501 and Resolucion < 41, else ErrorMalla.
//
// Positions: without Tamano, each coordinate is float(s * model coordinate),
// exactly the numbers of the 3D Studio file (which stores them as x, -z, -y);
// with Tamano, the mesh is scaled so that its largest extent is Tamano, its
// lowest point has height 0 and its box is centred on the vertical axis.
// Then the axes are mapped as Eje says.
//
// Superficie: (R + 1)(Q + 1) vertices, ring-major, and the 2 R (Q + 1)
// triangles of the 3D Studio file in its order, each wound outward. Any
// Resolucion; a single ring gives no triangle.
//
// Solido and Pared need a whole Resolucion of at least 3 (point Q then falls
// on point 0 and is welded to it) and at least two rings, else ErrorMalla.
// Rings too small to tell apart at float precision (their neighbouring
// points closer than 2^-18 of their largest coordinate, or than 64
// PasoMinimo) are left out at the start and at the end: the longest run of
// distinct rings is kept, and fewer than two gives ErrorMalla. Vertices: the kept rings' Q points
// each, ring-major; Solido adds the centres of the first and the last ring (their caps); Pared
// adds, in the same order, the inner tube, each ring scaled about its centre
// by 1 - Grosor, joined to the outer one by an annulus at each end.
// The result is closed and 2-manifold (each edge in exactly two triangles,
// once each way), wound outward, with a positive volume and no triangle of
// zero area; a shell that encloses no volume gives ErrorMalla. No two
// vertices share a float position (nor, with PasoMinimo, lie within four
// steps of each other): where touching whorls round two onto one point, the
// later is moved along its normal, a float step or four steps at a time.
// A ring's centre is the mean of its Q points, which is where GeneraConcha
// put it, as the angles make a whole turn.
//
// Normals: the area-weighted mean of the faces around each vertex, from the
// double positions (so a ring that collapses in float still gets one); on a
// surface of whole Resolucion, points 0 and Q, which meet, share theirs. A vertex whose faces all
// have zero area points up. Throws ErrorAritmetico for a non-finite position.
void ConstruyeMalla(Modelo& m, const OpcionesMalla& o, MallaTriangulos& salida);

// The unit normal of triangle t from its float positions (right hand, a to b
// to c); (0, 0, 0) for a triangle of zero area. Needs t < Triangulos().
std::array<float, 3> NormalCara(const MallaTriangulos& malla, std::size_t t);
