// ---------------------------------------------------------------------------
// The mesh formats: each one's extension, up axis and writer.
// ---------------------------------------------------------------------------
#include "mallas.h"

#include <algorithm>
#include <cctype>
#include <sstream>

namespace {
constexpr struct {
    std::string_view ext;
    FormatoMalla f;
} Tabla[] = {{".3ds", FormatoMalla::Tds}, {".stl", FormatoMalla::Stl}, {".obj", FormatoMalla::Obj},
             {".ply", FormatoMalla::Ply}, {".glb", FormatoMalla::Glb}, {".3mf", FormatoMalla::Tmf}};
} // namespace

std::string_view ExtensionDe(FormatoMalla f) {
    // The view returned points into a string literal of Tabla, so it stays valid after the call.
    for (const auto& t : Tabla)
        if (t.f == f) return t.ext.substr(1);
    return {};
}

std::optional<FormatoMalla> FormatoDe(std::string_view ruta) {
    // Without this, the subtraction below would wrap for a shorter name. "a.STL" is cut to ".STL",
    // lowered to ".stl" and gives Stl.
    if (ruta.size() < 4) return std::nullopt;
    std::string fin(ruta.substr(ruta.size() - 4));
    // The unsigned char parameter matters: tolower is undefined for the negative values that bytes
    // above 0x7F have where char is signed.
    std::transform(fin.begin(), fin.end(), fin.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const auto& t : Tabla)
        if (fin == t.ext) return t.f;
    return std::nullopt;
}

EjeArriba EjeDe(FormatoMalla f) {
    switch (f) {
    case FormatoMalla::Tds:
        return EjeArriba::Modelo;
    case FormatoMalla::Stl:
    case FormatoMalla::Ply:
    case FormatoMalla::Tmf:
        return EjeArriba::Z;
    case FormatoMalla::Obj:
    case FormatoMalla::Glb:
        break;
    }
    return EjeArriba::Y;
}

void EscribeFormato(std::ostream& out, const MallaTriangulos& malla, FormatoMalla f,
                    const Objeto& objeto) {
    // With no default, a compiler can warn when a new format lacks its case here.
    switch (f) {
    case FormatoMalla::Tds:
        return EscribeTds(out, malla, objeto);
    case FormatoMalla::Stl:
        return EscribeStl(out, malla, objeto);
    case FormatoMalla::Obj:
        return EscribeObj(out, malla, objeto);
    case FormatoMalla::Ply:
        return EscribePly(out, malla, objeto);
    case FormatoMalla::Glb:
        return EscribeGlb(out, malla, objeto);
    case FormatoMalla::Tmf:
        return Escribe3mf(out, malla, objeto);
    }
}

// Beside EscribeGlb, not in its file, which the page goes without.
std::string BytesGlb(const MallaTriangulos& malla, const Objeto& objeto) {
    // Room for the buffer and a JSON chunk of a few kilobytes from the start,
    // so that the stream does not grow (and copy) the file as it is written.
    const std::size_t datos =
        (malla.Colores.empty() ? 24 : 36) * malla.Vertices() + 12 * malla.Triangulos();
    std::string espacio;
    espacio.reserve(datos + 16384);
    std::ostringstream out(std::move(espacio), std::ios::binary);
    out.exceptions(std::ios::badbit); // a failed allocation stays std::bad_alloc
    EscribeGlb(out, malla, objeto);
    return std::move(out).str();
}

std::string BytesDeEscritor(const MallaTriangulos& malla, FormatoMalla f, const Objeto& objeto) {
    switch (f) {
    case FormatoMalla::Stl:
        return BytesStl(malla, objeto);
    case FormatoMalla::Obj:
        return BytesObj(malla, objeto);
    case FormatoMalla::Ply:
        return BytesPly(malla, objeto);
    case FormatoMalla::Glb:
        return BytesGlb(malla, objeto);
    case FormatoMalla::Tds:
    case FormatoMalla::Tmf:
        break;
    }
    std::ostringstream out(std::ios::binary);
    // In memory, a stream fails only for want of it: say so, not "cannot write".
    out.exceptions(std::ios::badbit);
    EscribeFormato(out, malla, f, objeto);
    return std::move(out).str();
}
