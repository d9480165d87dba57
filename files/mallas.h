// ---------------------------------------------------------------------------
// The mesh formats, chosen by a file's extension, and their writers: each
// serialises a mesh built for it (its axes, its unit) and computes nothing.
// ---------------------------------------------------------------------------
#pragma once

#include "error_archivo.h"
#include "malla.h"
#include "modelo.h"

#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

enum class FormatoMalla { Tds, Stl, Obj, Ply, Glb, Tmf };

// .3ds, .stl, .obj, .ply, .glb or .3mf at the end of ruta, in any case;
// nothing for any other name.
std::optional<FormatoMalla> FormatoDe(std::string_view ruta);

// Z for STL, PLY and 3MF, Y for OBJ and glTF, Modelo for 3D Studio.
EjeArriba EjeDe(FormatoMalla f);

// Each writer needs a mesh of whole triangles whose indices name its
// vertices, and throws ErrorArchivo when the stream fails or the format
// cannot hold the mesh.
// Binary STL: an 80-byte header, the count, a 50-byte facet each.
void EscribeStl(std::ostream& out, const MallaTriangulos& malla);
// Wavefront OBJ: one v line a vertex, one f line a face, 1-based.
void EscribeObj(std::ostream& out, const MallaTriangulos& malla);
// Binary little-endian PLY: vertex x y z float, face list uchar int.
void EscribePly(std::ostream& out, const MallaTriangulos& malla);
// glTF 2.0 binary (tinygltf): one mesh, one primitive, POSITION with its
// bounds, NORMAL, unsigned-int indices; positions in metres.
void EscribeGlb(std::ostream& out, const MallaTriangulos& malla);
// 3MF core (lib3mf): one named mesh object in millimetres, one build item.
void Escribe3mf(std::ostream& out, const MallaTriangulos& malla);
// 3D Studio: the chunks of ExportaMalla around this mesh, vertex (x, y, z)
// stored as (x, -z, -y) like the grids there, so the mesh must be built Y up.
// At most MaxVertices3ds vertices and MaxCaras3ds faces.
void EscribeTds(std::ostream& out, const MallaTriangulos& malla);

// The writer of f.
void EscribeFormato(std::ostream& out, const MallaTriangulos& malla, FormatoMalla f);

// The sizes a print may have, in millimetres.
inline constexpr double TamanoMinimo = 0.01, TamanoMaximo = 10000;

struct OpcionesExporta {
    OpcionesExporta(TipoMalla tipo = TipoMalla::Superficie, double grosor = 0.1, double tamano = 0)
        : Tipo(tipo), Grosor(grosor), Tamano(tamano) {}
    TipoMalla Tipo = TipoMalla::Superficie;
    double Grosor = 0.1; // Pared: 0 < Grosor < 1
    // Millimetres, 0 or TamanoMinimo..TamanoMaximo; 0 keeps the 3D Studio numbers.
    double Tamano = 0;
    // Erguida or Tumbada; none: Erguida for a surface, Tumbada for a solid or a wall.
    std::optional<Postura> Pose;
    double DetalleMinimo = 0.4; // millimetres, for a solid or a wall with Tamano
};

// The bytes of the mesh for f. Every format but 3D Studio stands the shell
// up (EjeDe) in the pose asked; upright without a size keeps the 3D Studio
// numbers, but a .glb is in metres always (the size, or the 3D Studio
// numbers read as millimetres, over 1000) and on the ground. A .3ds keeps
// the model's axes and no pose; a plain .3ds surface without a size is
// BytesDeMalla itself, byte for byte. Needs what ConstruyeMalla needs.
// Throws ErrorArchivo, or ErrorConcha (ErrorMalla among them) for a mesh that
// cannot be built or a size outside TamanoMinimo..TamanoMaximo.
std::string BytesDeFormato(Modelo& m, FormatoMalla f, const OpcionesExporta& o);

// The mesh whose bytes BytesDeFormato writes for f, with the same checks and
// errors: the very vertices, triangles and normals of the file.
void ConstruyeMallaDe(Modelo& m, FormatoMalla f, const OpcionesExporta& o, MallaTriangulos& malla);

// BytesDeFormato written at ruta through EscribeSeguro: no file is left
// behind after a failure and an earlier file at ruta is intact.
void ExportaFormato(Modelo& m, const std::string& ruta, FormatoMalla f, const OpcionesExporta& o);
