// ---------------------------------------------------------------------------
// EscribeObj: Wavefront OBJ, the object's name, geometric vertices and faces;
// MaterialObj: the .mtl beside it that gives its colour.
// ---------------------------------------------------------------------------
#include "binario.h"
#include "mallas.h"
#include "nombres.h"

#include <charconv>

namespace {
// The shortest decimal that reads back as the same float, "." always.
void PonNumero(std::string& b, float v) {
    char buf[32];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    b.append(buf, r.ptr);
}
void PonEntero(std::string& b, std::uint64_t v) {
    char buf[24];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    b.append(buf, r.ptr);
}
} // namespace

void EscribeObj(std::ostream& out, const MallaTriangulos& malla, const Objeto& objeto) {
    std::string b;
    b.reserve(40 * malla.Vertices() + 24 * malla.Triangulos() + 64);
    b += "# Conchwright\n";
    if (!objeto.Materiales.empty()) b += "mtllib " + TextoSeguro(objeto.Materiales) + "\n";
    b += "o " + TextoSeguro(objeto.Nombre) + "\n";
    if (!objeto.Materiales.empty()) b += "usemtl " + TextoSeguro(objeto.Nombre) + "\n";
    for (std::size_t v = 0; v < malla.Vertices(); ++v) {
        b += 'v';
        for (int e = 0; e < 3; ++e) {
            b += ' ';
            PonNumero(b, malla.Posiciones[3 * v + e]);
        }
        // The vertex colour after the position, 0..1, as most readers take it.
        if (malla.Colores.size() == 3 * malla.Vertices())
            for (int e = 0; e < 3; ++e) {
                b += ' ';
                PonNumero(b, float(malla.Colores[3 * v + std::size_t(e)] / 255.0));
            }
        b += '\n';
    }
    for (std::size_t t = 0; t < malla.Triangulos(); ++t) {
        b += 'f';
        for (int k = 0; k < 3; ++k) {
            b += ' ';
            PonEntero(b, std::uint64_t(malla.Indices[3 * t + k]) + 1);
        }
        b += '\n';
    }
    Vuelca(out, b);
}

std::string MaterialObj(const Objeto& objeto) {
    std::string b = "# Conchwright\nnewmtl " + TextoSeguro(objeto.Nombre) + "\nKd";
    for (const int desplaza : {16, 8, 0}) {
        b += ' ';
        PonNumero(b, float(double((objeto.Color >> desplaza) & 0xFF) / 255));
    }
    return b + "\n";
}
