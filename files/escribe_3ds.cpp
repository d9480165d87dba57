// ---------------------------------------------------------------------------
// EscribeTds: a mesh that is not the plain surface (a solid, a wall, a size)
// in the chunks of ExportaMalla.
// ---------------------------------------------------------------------------
#include "binario.h"
#include "exporta.h"
#include "mallas.h"

#include <sstream>

void EscribeTds(std::ostream& out, const MallaTriangulos& malla, const Objeto&) {
    const std::size_t V = malla.Vertices(), F = malla.Triangulos();
    CompruebaVertices3ds(long(V));
    CompruebaCaras3ds(long(F));
    // The vertex list and face list chunks; the enclosing four as ExportaMalla
    // writes them, their lengths patched below.
    std::string b;
    const std::uint32_t largoV = 8 + 12 * std::uint32_t(V), largoF = 8 + 8 * std::uint32_t(F);
    PonU16(b, 0x4110);
    PonU32(b, largoV);
    PonU16(b, std::uint16_t(V));
    for (std::size_t v = 0; v < V; ++v) {
        const float* p = &malla.Posiciones[3 * v];
        PonF32(b, p[0]);
        PonF32(b, -p[2]);
        PonF32(b, -p[1]);
    }
    PonU16(b, 0x4120);
    PonU32(b, largoF);
    PonU16(b, std::uint16_t(F));
    for (std::size_t t = 0; t < F; ++t) {
        // (x, -z, -y) is a mirror, so each face is turned to stay outward.
        const std::uint32_t* i = &malla.Indices[3 * t];
        PonU16(b, std::uint16_t(i[0]));
        PonU16(b, std::uint16_t(i[2]));
        PonU16(b, std::uint16_t(i[1]));
        PonU16(b, 7); // the three edges visible
    }
    std::ostringstream cabeza(std::ios::binary);
    cabeza.exceptions(std::ios::badbit); // a failed allocation stays std::bad_alloc
    const std::int32_t a = EscribeBloquePrincipal(cabeza), e = EscribeBloqueEditor(cabeza),
                       o = EscribeBloqueObjeto(cabeza, "VELL"), m = EscribeBloqueMalla(cabeza);
    std::string datos = std::move(cabeza).str();
    ParcheaEnvoltura(datos, a, e, o, m, std::int32_t(b.size()));
    Vuelca(out, datos + b);
}
