// ---------------------------------------------------------------------------
// BytesObj and EscribeObj: Wavefront OBJ, the object's name, geometric
// vertices and faces; MaterialObj: the .mtl beside it that gives its colour.
// ---------------------------------------------------------------------------
#include "binario.h"
#include "mallas.h"
#include "nombres.h"

#include <charconv>
#include <cstring>
#include <vector>

namespace {
// The shortest decimal that reads back as the same float, "." always.
void PonNumero(std::string& b, float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    b.append(buf, r.ptr);
}
// The longest text of a float ("-1.17549435e-38") and of an index, 2^32 at
// most; a line is a letter, three numbers each after a space, and its end.
constexpr std::size_t LargoNumero = 16, LargoIndice = 10;
constexpr std::size_t LargoVertice = 2 + 3 * (1 + LargoNumero),
                      LargoCara = 2 + 3 * (1 + LargoIndice);

// An index's text, 1-based, and its length.
struct Indice {
    char cifras[LargoIndice];
    char largo;
};
} // namespace

std::string BytesObj(const MallaTriangulos& malla, const Objeto& objeto) {
    std::string b;
    b += "# Conchwright\n";
    if (!objeto.Materiales.empty()) b += "mtllib " + TextoSeguro(objeto.Materiales) + "\n";
    b += "o " + TextoSeguro(objeto.Nombre) + "\n";
    if (!objeto.Materiales.empty()) b += "usemtl " + TextoSeguro(objeto.Nombre) + "\n";
    // The lines written in place, into room for their longest: a string
    // append a field costs as much as the numbers' text.
    const bool colores = malla.Colores.size() == 3 * malla.Vertices();
    const std::size_t cabeza = b.size();
    // (and room past the end for a whole index's copy, below)
    b.resize(cabeza + (LargoVertice + (colores ? 3 * (1 + LargoNumero) : 0)) * malla.Vertices() +
             LargoCara * malla.Triangulos() + sizeof(Indice));
    char* p = b.data() + cabeza;
    for (std::size_t v = 0; v < malla.Vertices(); ++v) {
        *p++ = 'v';
        for (int e = 0; e < 3; ++e) {
            *p++ = ' ';
            p = std::to_chars(p, p + LargoNumero, malla.Posiciones[3 * v + e]).ptr;
        }
        // The vertex colour after the position, 0..1, as most readers take it.
        if (colores)
            for (int e = 0; e < 3; ++e) {
                *p++ = ' ';
                p = std::to_chars(p, p + LargoNumero,
                                  float(malla.Colores[3 * v + std::size_t(e)] / 255.0))
                        .ptr;
            }
        *p++ = '\n';
    }
    // Each vertex is named by some six faces: its index's text is formed once.
    std::vector<Indice> indices(malla.Vertices());
    for (std::size_t v = 0; v < indices.size(); ++v) {
        Indice& i = indices[v];
        i.largo = char(std::to_chars(i.cifras, i.cifras + LargoIndice, std::uint64_t(v) + 1).ptr -
                       i.cifras);
    }
    for (std::size_t t = 0; t < malla.Triangulos(); ++t) {
        *p++ = 'f';
        for (int k = 0; k < 3; ++k) {
            *p++ = ' ';
            // All of it copied, a fixed size the compiler copies in a move or two.
            const Indice& i = indices[malla.Indices[3 * t + k]];
            std::memcpy(p, &i, sizeof i);
            p += i.largo;
        }
        *p++ = '\n';
    }
    b.resize(std::size_t(p - b.data()));
    return b;
}

void EscribeObj(std::ostream& out, const MallaTriangulos& malla, const Objeto& objeto) {
    Vuelca(out, BytesObj(malla, objeto));
}

std::string MaterialObj(const Objeto& objeto) {
    std::string b = "# Conchwright\nnewmtl " + TextoSeguro(objeto.Nombre) + "\nKd";
    for (const int desplaza : {16, 8, 0}) {
        b += ' ';
        PonNumero(b, float(double((objeto.Color >> desplaza) & 0xFF) / 255));
    }
    return b + "\n";
}
