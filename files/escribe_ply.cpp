// ---------------------------------------------------------------------------
// BytesPly and EscribePly: binary little-endian PLY, a text header naming
// the object and the vertex and face elements, then their records.
// ---------------------------------------------------------------------------
#include "binario.h"
#include "mallas.h"
#include "nombres.h"

#include <algorithm>
#include <limits>

// Builds the whole PLY image of a mesh in one string and hands it to a stream. The vertex count is
// checked first, then the header is composed, and its choice of colour fixes the size of each
// vertex record. The string is then grown once to its final size and a single pointer walks
// through it, vertices before faces.
std::string BytesPly(const MallaTriangulos& malla, const Objeto& objeto) {
    const std::size_t V = malla.Vertices(), F = malla.Triangulos();
    // The face list stores indices as int.
    if (V > std::size_t(std::numeric_limits<std::int32_t>::max()))
        throw ErrorArchivo("the mesh has more vertices than a PLY int index can name");
    // Colours of any other length are ignored as a whole. Without V > 0, an empty mesh would pass
    // as coloured, since 0 == 3 * 0.
    const bool porVertice = malla.Colores.size() == 3 * V && V > 0;
    const bool color = objeto.ColorDado || porVertice;
    std::string b = "ply\n"
                    "format binary_little_endian 1.0\n"
                    "comment Conchwright " +
                    TextoSeguro(objeto.Nombre) +
                    "\n"
                    "element vertex " +
                    std::to_string(V) +
                    "\n"
                    "property float x\n"
                    "property float y\n"
                    "property float z\n" +
                    (color ? "property uchar red\n"
                             "property uchar green\n"
                             "property uchar blue\n"
                           : "") +
                    "element face " + std::to_string(F) +
                    "\n"
                    "property list uchar int vertex_indices\n"
                    "end_header\n";
    // The records written in place: a string append a field costs more than
    // the file's write.
    const std::size_t cabeza = b.size();
    // This size must match what the loops store, as p is never checked against the end. Four
    // coloured vertices and two faces take 15 * 4 + 13 * 2 = 86 bytes.
    b.resize(cabeza + (color ? 15 : 12) * V + 13 * F);
    char* p = b.data() + cabeza;
    // Each cast keeps the low eight bits: 0x102030 gives 0x10, 0x20, 0x30.
    const char rgb[3] = {char(objeto.Color >> 16), char(objeto.Color >> 8), char(objeto.Color)};
    for (std::size_t v = 0; v < V; ++v) {
        for (std::size_t e = 0; e < 3; ++e)
            p = PonF32(p, malla.Posiciones[3 * v + e]);
        // The mesh's own colours win over the object's single one.
        if (porVertice)
            p = std::copy_n(malla.Colores.begin() + std::ptrdiff_t(3 * v), 3, p);
        else if (color)
            p = std::copy(rgb, rgb + 3, p);
    }
    for (std::size_t t = 0; t < F; ++t) {
        *p++ = char(3);
        for (std::size_t k = 0; k < 3; ++k)
            p = PonU32(p, malla.Indices[3 * t + k]);
    }
    return b;
}

// The bytes are complete before out is touched, so a refused mesh writes nothing.
void EscribePly(std::ostream& out, const MallaTriangulos& malla, const Objeto& objeto) {
    Vuelca(out, BytesPly(malla, objeto));
}
