// ---------------------------------------------------------------------------
// ExportaFormato: the mesh built for a format and written safely, and the
// 3D Studio writer for a mesh that is not the plain surface.
// ---------------------------------------------------------------------------
#include "binario.h"
#include "escribe_seguro.h"
#include "exporta.h"
#include "mallas.h"

#include <algorithm>
#include <cctype>
#include <sstream>

std::optional<FormatoMalla> FormatoDe(std::string_view ruta) {
    static constexpr struct {
        std::string_view ext;
        FormatoMalla f;
    } Tabla[] = {{".3ds", FormatoMalla::Tds}, {".stl", FormatoMalla::Stl},
                 {".obj", FormatoMalla::Obj}, {".ply", FormatoMalla::Ply},
                 {".glb", FormatoMalla::Glb}, {".3mf", FormatoMalla::Tmf}};
    if (ruta.size() < 4) return std::nullopt;
    std::string fin(ruta.substr(ruta.size() - 4));
    std::transform(fin.begin(), fin.end(), fin.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const auto& t : Tabla)
        if (fin == t.ext) return t.f;
    return std::nullopt;
}

EjeArriba EjeDe(FormatoMalla f) {
    return f == FormatoMalla::Stl || f == FormatoMalla::Ply || f == FormatoMalla::Tmf
               ? EjeArriba::Z
               : EjeArriba::Y;
}

void EscribeTds(std::ostream& out, const MallaTriangulos& malla) {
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
    const std::int32_t a = EscribeBloquePrincipal(cabeza), e = EscribeBloqueEditor(cabeza),
                       o = EscribeBloqueObjeto(cabeza, "VELL"), m = EscribeBloqueMalla(cabeza);
    std::string datos = std::move(cabeza).str();
    ParcheaEnvoltura(datos, a, e, o, m, std::int32_t(b.size()));
    Vuelca(out, datos + b);
}

void EscribeFormato(std::ostream& out, const MallaTriangulos& malla, FormatoMalla f) {
    switch (f) {
    case FormatoMalla::Tds:
        return EscribeTds(out, malla);
    case FormatoMalla::Stl:
        return EscribeStl(out, malla);
    case FormatoMalla::Obj:
        return EscribeObj(out, malla);
    case FormatoMalla::Ply:
        return EscribePly(out, malla);
    case FormatoMalla::Glb:
        return EscribeGlb(out, malla);
    case FormatoMalla::Tmf:
        return Escribe3mf(out, malla);
    }
}

void ConstruyeMallaDe(Modelo& m, FormatoMalla f, const OpcionesExporta& o, MallaTriangulos& malla) {
    OpcionesMalla om;
    om.Tipo = o.Tipo;
    om.Grosor = o.Grosor;
    om.Eje = EjeDe(f);
    // glTF counts in metres.
    om.Tamano = f == FormatoMalla::Glb ? o.Tamano / 1000 : o.Tamano;
    // lib3mf writes six decimals at most (on a large print, fewer digits than
    // the float holds), so rings finer than that would fold flat.
    if (f == FormatoMalla::Tmf) om.PasoMinimo = 1e-6;
    ConstruyeMalla(m, om, malla);
}

std::string BytesDeFormato(Modelo& m, FormatoMalla f, const OpcionesExporta& o) {
    if (f == FormatoMalla::Tds && o.Tipo == TipoMalla::Superficie && !(o.Tamano > 0))
        return BytesDeMalla(m);
    MallaTriangulos malla;
    ConstruyeMallaDe(m, f, o, malla);

    std::ostringstream out(std::ios::binary);
    EscribeFormato(out, malla, f);
    return std::move(out).str();
}

void ExportaFormato(Modelo& m, const std::string& ruta, FormatoMalla f, const OpcionesExporta& o) {
    EscribeSeguro(ruta, BytesDeFormato(m, f, o));
}
