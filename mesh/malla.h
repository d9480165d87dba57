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
// The output's axes, each a rotation of the model's: Modelo keeps (x, y, z)
// (the 3D Studio file and the picture); Z makes model (x, y, z) (x, z, -y) and
// Y makes it (x, -y, -z), so that the model's -y, the apex for T > 0, is up.
enum class EjeArriba { Modelo, Y, Z };
// Libre: positions as scaled, on the ground and centred only with Tamano;
// Erguida: on the ground and centred always; Tumbada: turned to rest on the
// face of its convex hull that needs the least support (GiroTumbado), then so placed.
enum class Postura { Libre, Erguida, Tumbada };

struct OpcionesMalla {
    TipoMalla Tipo = TipoMalla::Superficie;
    double Grosor = 0.1; // Pared only: the fraction of each ring's radius, 0 < Grosor < 1
    EjeArriba Eje = EjeArriba::Modelo;
    double Tamano = 0; // 0: the 3D Studio numbers; > 0: the greatest length (or largest extent)
    Postura Pose = Postura::Libre;
    double Unidad = 1;        // without Tamano, the 3D Studio numbers times this
    double DetalleMinimo = 0; // with Tamano, > 0: the finest detail of a print, same unit
    // With Tamano, > 0: the shell's greatest length in model units, which
    // Tamano becomes whatever the pose; 0: the largest extent of the mesh's box
    double Largo = 0;
    // A print (Tamano and DetalleMinimo): its base is cut Base above its lowest
    // point, deeper until the section there is Huella (square units) or more
    double Base = 0, Huella = 0;
    // false: a surface's Normales are left empty, for a writer that has no use for them
    bool Normales = true;
};

// Filled by ConstruyeMalla; the caller owns it and may reuse it (the vectors
// are resized, their capacity kept).
struct MallaTriangulos {
    std::vector<float> Posiciones; // x, y, z of each vertex
    std::vector<float> Normales;   // unit x, y, z of each vertex
    // a, b, c of each triangle, counter-clockwise seen from outside
    std::vector<std::uint32_t> Indices;
    int PrimerAnillo = 0, UltimoAnillo = -1; // the first and last rings the mesh holds
    double Base = 0;                         // how deep the flat base was cut, in the mesh's units
    // Red, green, blue of each vertex (a pattern's), or empty: the object's one colour.
    std::vector<std::uint8_t> Colores;
    // A surface refined for its pattern (RefinaSuperficie): each step between
    // rings split into PartesAnillo rows, between points into PartesPunto.
    int PartesAnillo = 1, PartesPunto = 1;
    // Solido and Pared: the model ring of each ring of outer vertices (Puntos
    // each, from vertex 0, in order), and the model's last ring; empty else.
    std::vector<int> AnillosExteriores;
    int PuntosExteriores = 0, UltimoDelModelo = 0;

    std::size_t Vertices() const { return Posiciones.size() / 3; }
    std::size_t Triangulos() const { return Indices.size() / 3; }
};

// Reads MallaX/Y/Z over rings 0..floor(TotalAnillos) and points
// 0..floor(Resolucion) (point 0 always), as GeneraConcha left them; without
// Tamano it also re-runs CalculaLimites over the view grids for the 3D Studio
// scale s (EscalaTresDs), so GiraConcha must have run.
// Needs 0 <= TotalAnillos < 1501 and Resolucion < 41, else ErrorMalla.
//
// Positions: without Tamano, each coordinate is float(s * model coordinate),
// exactly the numbers of the 3D Studio file (which stores them as x, -z, -y),
// then the axes mapped as Eje says; with Tamano (or a Pose other than Libre)
// the mesh is mapped, turned as Pose says, scaled by Tamano / Largo (without
// Largo, so that its box's largest extent is Tamano; without Tamano, s *
// Unidad), and placed with its lowest point at height 0
// and its box centred on the vertical axis (y for Modelo and Y, z for Z).
//
// Superficie: (R + 1)(Q + 1) vertices, ring-major, and the 2 R (Q + 1)
// triangles of the 3D Studio file in its order, each wound outward. Any
// Resolucion; a single ring gives no triangle.
//
// Solido and Pared need a whole Resolucion of at least 3 (point Q then falls
// on point 0 and is welded to it) and at least two rings, else ErrorMalla.
// Which rings are kept:
// - a print (Tamano and DetalleMinimo F > 0): rings whose diameter is below F,
//   or whose neighbouring points are closer than F / 8, are left out at the
//   ends (the longest run of the others is kept), and a ring closer to its
//   kept neighbour than F / 4 is thinned out, and so, among rings less than
//   8 F across, is one with any point less than F / 4 from its counterpart on
//   that neighbour (bar points on the coiling axis); so no edge is shorter
//   than F / 8;
// - else rings too small to tell apart at float precision (neighbouring points
//   closer than 2^-18 of their largest coordinate) are left out at the ends.
// Fewer than two rings left gives ErrorMalla. Vertices: the kept rings' Q
// points each, ring-major, and the centre of the first ring (the apex cap).
// Solido adds the centre of the last ring (its cap). Pared adds the inner
// tube, each ring scaled about its centre by 1 - Grosor, from the second kept
// ring on (on a print, from the first whose wall Grosor r is at least F, and
// whose inner points are F / 8 apart), then the centre of its first ring (its
// cap, so the tip is solid); an annulus joins the two tubes at the aperture.
// The result is one closed surface of genus 0, 2-manifold (each edge in
// exactly two triangles, once each way), wound outward, with a positive volume
// and no triangle of zero area; a shell that encloses no volume gives
// ErrorMalla. No two vertices share a float position, and on a print none lie
// closer than F / 8: where touching whorls bring two together, the later is
// moved along its normal, a float step or F / 8 at a time.
//
// A flat solid print with Base or Huella stands on a flat base (see base.h):
// the vertices below the height AlturaDeBase finds are pressed onto its plane
// and the mesh lowered onto the ground; Base in salida says how deep. Its
// edges are then at least F / 16 long. ErrorMalla when that would take more
// than 5 % of the height or fold a face.
//
// Normals: the area-weighted mean of the faces around each vertex, from the
// double positions (so a ring that collapses in float still gets one); on a
// surface of whole Resolucion, points 0 and Q, which meet, share theirs. A vertex whose faces all
// have zero area points up. Throws ErrorAritmetico for a non-finite position.
void ConstruyeMalla(Modelo& m, const OpcionesMalla& o, MallaTriangulos& salida);

// The unit normal of triangle t from its float positions (right hand, a to b
// to c); (0, 0, 0) for a triangle of zero area. Needs t < Triangulos().
std::array<float, 3> NormalCara(const MallaTriangulos& malla, std::size_t t);

// Whether triangle t's float positions span no area: NormalCara would be
// (0, 0, 0). Needs t < Triangulos().
inline bool CaraNula(const MallaTriangulos& malla, std::size_t t) {
    const std::uint32_t* i = &malla.Indices[3 * t];
    const float *a = &malla.Posiciones[3 * std::size_t(i[0])],
                *b = &malla.Posiciones[3 * std::size_t(i[1])],
                *c = &malla.Posiciones[3 * std::size_t(i[2])];
    // Float differences and their products are exact enough in double that
    // the cross product is zero only when the area is.
    const double ux = double(b[0]) - a[0], uy = double(b[1]) - a[1], uz = double(b[2]) - a[2],
                 vx = double(c[0]) - a[0], vy = double(c[1]) - a[1], vz = double(c[2]) - a[2];
    const double nx = uy * vz - uz * vy, ny = uz * vx - ux * vz, nz = ux * vy - uy * vx;
    return !(nx * nx + ny * ny + nz * nz > 0);
}

// Drops the triangles whose float positions span no area (the collapsed
// apex rings of a surface), keeping the others in order; the vertices stay.
void QuitaCarasNulas(MallaTriangulos& malla);
