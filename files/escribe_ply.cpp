// ---------------------------------------------------------------------------
// EscribePly: binary little-endian PLY, a text header naming the vertex and
// face elements, then their records.
// ---------------------------------------------------------------------------
#include "binario.h"
#include "mallas.h"

#include <limits>

void EscribePly(std::ostream& out, const MallaTriangulos& malla) {
    const std::size_t V = malla.Vertices(), F = malla.Triangulos();
    // The face list stores indices as int.
    if (V > std::size_t(std::numeric_limits<std::int32_t>::max()))
        throw ErrorArchivo("the mesh has more vertices than a PLY int index can name");
    std::string b = "ply\n"
                    "format binary_little_endian 1.0\n"
                    "comment Conchwright shell\n"
                    "element vertex " +
                    std::to_string(V) +
                    "\n"
                    "property float x\n"
                    "property float y\n"
                    "property float z\n"
                    "element face " +
                    std::to_string(F) +
                    "\n"
                    "property list uchar int vertex_indices\n"
                    "end_header\n";
    b.reserve(b.size() + 12 * V + 13 * F);
    for (const float c : malla.Posiciones)
        PonF32(b, c);
    for (std::size_t t = 0; t < F; ++t) {
        b.push_back(char(3));
        for (int k = 0; k < 3; ++k)
            PonU32(b, malla.Indices[3 * t + k]);
    }
    Vuelca(out, b);
}
