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

// Z for STL, PLY and 3MF, Y for the others.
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

struct OpcionesExporta {
    TipoMalla Tipo = TipoMalla::Superficie;
    double Grosor = 0.1; // Pared: 0 < Grosor < 1
    double Tamano = 0;   // millimetres; 0 keeps the 3D Studio numbers
};

// The mesh that BytesDeFormato writes for f: its up axis, a .glb in metres
// (Tamano / 1000). The plain .3ds surface without a size has the numbers that
// BytesDeMalla writes. Preconditions and errors as ConstruyeMalla's.
void ConstruyeMallaDe(Modelo& m, FormatoMalla f, const OpcionesExporta& o, MallaTriangulos& malla);

// The bytes of the mesh for f (its up axis; a .glb in metres, Tamano / 1000).
// A plain .3ds surface without a size is BytesDeMalla itself. Needs what
// ConstruyeMalla needs. Throws ErrorArchivo, or ErrorConcha (ErrorMalla among
// them) for a mesh that cannot be built.
std::string BytesDeFormato(Modelo& m, FormatoMalla f, const OpcionesExporta& o);

// BytesDeFormato written at ruta through EscribeSeguro: no file is left
// behind after a failure and an earlier file at ruta is intact.
void ExportaFormato(Modelo& m, const std::string& ruta, FormatoMalla f, const OpcionesExporta& o);
