// ---------------------------------------------------------------------------
// BytesStl and EscribeStl: binary STL, a header, a facet count and one
// 50-byte record (normal, three vertices, attribute) a facet.
// ---------------------------------------------------------------------------
#include "binario.h"
#include "mallas.h"
#include "nombres.h"

#include <limits>

std::string BytesStl(const MallaTriangulos& malla, const Objeto& objeto) {
    const std::size_t F = malla.Triangulos();
    if (F > std::numeric_limits<std::uint32_t>::max())
        throw ErrorArchivo("the mesh has more facets than an STL file can count");
    // A header that begins with "solid" would be taken for the text form.
    std::string b = "Conchwright " + TextoSeguro(objeto.Nombre);
    b.resize(80, ' ');
    // The records written in place: a string append a field costs more than
    // the file's write.
    b.resize(84 + 50 * F);
    char* p = PonU32(b.data() + 80, std::uint32_t(F));
    for (std::size_t t = 0; t < F; ++t) {
        for (const float c : NormalCara(malla, t))
            p = PonF32(p, c);
        for (int k = 0; k < 3; ++k) {
            const std::size_t v = 3 * std::size_t(malla.Indices[3 * t + k]);
            for (int e = 0; e < 3; ++e)
                p = PonF32(p, malla.Posiciones[v + e]);
        }
        p = PonU16(p, 0); // attribute byte count
    }
    return b;
}

void EscribeStl(std::ostream& out, const MallaTriangulos& malla, const Objeto& objeto) {
    Vuelca(out, BytesStl(malla, objeto));
}
