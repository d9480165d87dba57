// ---------------------------------------------------------------------------
// The mesh formats, chosen by a file's extension, and their writers: each
// serialises a mesh built for it (its axes, its unit) and computes nothing.
// ---------------------------------------------------------------------------
#pragma once

#include "error_archivo.h"
#include "malla.h"
#include "modelo.h"
#include "raup.h"

#include <cstdint>
#include <ctime>
#include <functional>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

enum class FormatoMalla { Tds, Stl, Obj, Ply, Glb, Tmf };

// .3ds, .stl, .obj, .ply, .glb or .3mf at the end of ruta, in any case;
// nothing for any other name.
std::optional<FormatoMalla> FormatoDe(std::string_view ruta);
// The extension of format f without its dot: "3ds", "stl", ..., "3mf".
std::string_view ExtensionDe(FormatoMalla f);

// Z for STL, PLY and 3MF, Y for OBJ and glTF, Modelo for 3D Studio.
EjeArriba EjeDe(FormatoMalla f);

// What every format calls the object and how it colours it.
struct Objeto {
    std::string Nombre = "Shell";   // the output file's stem, as bytes
    std::uint32_t Color = 0xFFFFF0; // 0xRRGGBB: the shaded picture's ivory
    bool ColorDado = false;         // asked for: PLY carries vertex colours only then
    std::string Materiales;         // OBJ: the .mtl file beside it that it names; empty: none
};

// Each writer needs a mesh of whole triangles whose indices name its
// vertices, and throws ErrorArchivo when the stream fails or the format
// cannot hold the mesh. Each names the object after objeto.Nombre.
// Binary STL: an 80-byte header (never beginning "solid", which readers take
// for the text form), the count, a 50-byte facet each.
void EscribeStl(std::ostream& out, const MallaTriangulos& malla, const Objeto& objeto);
// Wavefront OBJ: an o line, one v line a vertex (its colour after it when the
// mesh has Colores), one f line a face, 1-based; with objeto.Materiales, an
// mtllib line naming it and a usemtl line.
void EscribeObj(std::ostream& out, const MallaTriangulos& malla, const Objeto& objeto);
// The .mtl file an OBJ names: one material, called as the object, whose
// diffuse colour Kd is the object's (sRGB, 0..1).
std::string MaterialObj(const Objeto& objeto);
// Binary little-endian PLY: a comment with the name, vertex x y z float (and
// red green blue uchar when the colour was given or the mesh has Colores),
// face list uchar int.
void EscribePly(std::ostream& out, const MallaTriangulos& malla, const Objeto& objeto);
// glTF 2.0 binary (tinygltf): one node and mesh named, one primitive with a
// PBR material of the colour (white with Colores, which COLOR_0 then holds as
// linear floats), POSITION with its bounds, NORMAL,
// unsigned-int indices; positions as built (metres: see BytesDeFormato).
void EscribeGlb(std::ostream& out, const MallaTriangulos& malla, const Objeto& objeto);
// 3MF core: the model part of Modelo3mf in a plain ZIP (EmpaquetaZip) with
// its content types and relationship, dated now.
void Escribe3mf(std::ostream& out, const MallaTriangulos& malla, const Objeto& objeto);
// The 3MF model part: millimetres; metadata Title (the name), Application and
// CreationDate (fecha's UTC day); one base material of the colour; with
// Colores, a materials colour group of the distinct vertex colours, each
// triangle's corners naming theirs; one mesh object, its coordinates the
// shortest text that reads back as the same float; one build item.
std::string Modelo3mf(const MallaTriangulos& malla, const Objeto& objeto, std::time_t fecha);
// 3D Studio: the chunks of ExportaMalla around this mesh (the object named
// "VELL", as ExportaMalla names it), vertex (x, y, z) stored as (x, -z, -y)
// like the grids there, so the mesh must be built in the model's axes.
// At most MaxVertices3ds vertices and MaxCaras3ds faces.
void EscribeTds(std::ostream& out, const MallaTriangulos& malla, const Objeto& objeto);

// The writer of f.
void EscribeFormato(std::ostream& out, const MallaTriangulos& malla, FormatoMalla f,
                    const Objeto& objeto);
// The bytes EscribeFormato writes, formed in the string itself (no stream
// copies them); the same needs and errors. Also one writer's own:
std::string BytesDeEscritor(const MallaTriangulos& malla, FormatoMalla f, const Objeto& objeto);
std::string BytesStl(const MallaTriangulos& malla, const Objeto& objeto);
std::string BytesObj(const MallaTriangulos& malla, const Objeto& objeto);
std::string BytesPly(const MallaTriangulos& malla, const Objeto& objeto);
std::string BytesGlb(const MallaTriangulos& malla, const Objeto& objeto);

// The sizes a print may have, in millimetres.
inline constexpr double TamanoMinimo = 0.01, TamanoMaximo = 10000;

struct OpcionesExporta {
    OpcionesExporta(TipoMalla tipo = TipoMalla::Superficie, double grosor = 0.1, double tamano = 0)
        : Tipo(tipo), Grosor(grosor), Tamano(tamano) {}
    TipoMalla Tipo = TipoMalla::Superficie;
    double Grosor = 0.1; // Pared: 0 < Grosor < 1
    // Millimetres, 0 or TamanoMinimo..TamanoMaximo; 0 keeps the 3D Studio numbers.
    // The shell's greatest length (LargoMayor), but in a .3ds: its box's
    // largest extent, as it always was.
    double Tamano = 0;
    // Ornament's rings and points: times those it asks for; 0 the grid as given.
    double Detalle = 1;
    TipoModelo Ecuaciones = TipoModelo::Propio; // whose equations give the greatest length
    // Erguida or Tumbada; none: Erguida for a surface, Tumbada for a solid or a wall.
    std::optional<Postura> Pose;
    double DetalleMinimo = 0.4; // millimetres, for a solid or a wall with Tamano
    // A solid's or a wall's with Tamano: its flat base, cut Base millimetres
    // above its lowest point (a first layer's height, so that the first layer
    // is a whole section of the shell), deeper until that section has Huella
    // square millimetres
    double Base = 0.2, Huella = 25;
    std::string Nombre; // the object's name; none: ExportaFormato's stem, else "Shell"
    std::optional<std::uint32_t> Color; // 0xRRGGBB; none: ivory
    // OBJ with a Color: the name of the .mtl beside it that it names (ExportaFormato writes it)
    std::string Materiales;
    // Sets the built mesh's Colores (a pattern's); every format but .3ds writes them.
    std::function<void(MallaTriangulos&)> Colorea;
};

// The options that BytesDeFormato builds f's mesh with (not for .3ds without a
// size, which is BytesDeMalla): its axes and unit, the pose resolved.
OpcionesMalla OpcionesDeFormato(FormatoMalla f, const OpcionesExporta& o);

// The bytes of the mesh for f, without faces of zero area but in a .3ds.
// Every format but 3D Studio stands the shell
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

// BytesDeFormato written at ruta through EscribeSeguro, the object named
// after ruta's stem unless o names it; an OBJ with a Color also writes its
// .mtl beside it (ruta's stem and .mtl), before the OBJ itself: no file is left behind after a
// failure and an earlier file at ruta is intact.
void ExportaFormato(Modelo& m, const std::string& ruta, FormatoMalla f, const OpcionesExporta& o);
