// ---------------------------------------------------------------------------
// ExportaMalla and its six chunk writers: the 3D Studio bytes, little-endian,
// built in memory and written through EscribeSeguro.
// ---------------------------------------------------------------------------
#include "exporta.h"

#include "ajusta.h"
#include "escribe_seguro.h"
#include "numeros.h"

#include <bit>
#include <cmath>
#include <ostream>
#include <sstream>

namespace {

constexpr std::uint16_t IdPrincipal = 0x4D4D, IdEditor = 0x3D3D, IdObjeto = 0x4000,
                        IdMalla = 0x4100, IdVertices = 0x4110, IdCaras = 0x4120;
constexpr std::uint32_t Provisional = 1;  // patched by ExportaMalla
constexpr std::uint16_t BanderasCara = 7; // the three edges visible

// A chunk's bytes, little-endian, in a buffer sized once for the whole chunk.
class Bytes {
  public:
    explicit Bytes(std::size_t largo) : b_(largo, '\0') {}
    void U16(std::uint16_t v) {
        Pon(char(v & 0xFF));
        Pon(char(v >> 8));
    }
    void U32(std::uint32_t v) {
        for (int k = 0; k < 4; ++k)
            Pon(char((v >> (8 * k)) & 0xFF));
    }
    void F32(float v) { U32(std::bit_cast<std::uint32_t>(v)); }
    void Pon(char c) { b_[n_++] = c; }
    std::int32_t Vuelca(std::ostream& out) const {
        out.write(b_.data(), static_cast<std::streamsize>(n_));
        if (!out) throw ErrorArchivo("cannot write the file");
        return static_cast<std::int32_t>(n_);
    }

  private:
    std::string b_;
    std::size_t n_ = 0;
};

// The rings and points that the mesh loops visit: rings i >= 0 while
// i <= TotalAnillos, points j from 0 while j <= Resolucion (point 0 always).
struct Medidas {
    long P, R, N, F;
};

Medidas MedidasDe(const Modelo& m) {
    if (!(m.TotalAnillos >= 0)) throw ErrorArchivo("the mesh has no rings to export");
    if (m.TotalAnillos >= MaxAnillo + 1)
        throw ErrorArchivo("the mesh has more rings than the " + std::to_string(Malla::Anillos) +
                           " the grids hold");
    if (m.Resolucion >= MaxPunto + 1)
        throw ErrorArchivo("the mesh has more points per ring than the " +
                           std::to_string(Malla::Puntos) + " the grids hold");
    const long R = long(std::floor(m.TotalAnillos));
    const long P = m.Resolucion >= 1 ? long(std::floor(m.Resolucion)) + 1 : 1;
    return {P, R, (R + 1) * P, 2 * R * P};
}

void CompruebaVertices(const Medidas& md) {
    if (md.N > MaxVertices3ds)
        throw ErrorArchivo("the mesh has " + std::to_string(md.N) + " vertices, more than the " +
                           std::to_string(MaxVertices3ds) + " a 3D Studio file can hold");
}

void CompruebaCaras(const Medidas& md) {
    if (md.F > MaxCaras3ds)
        throw ErrorArchivo("the mesh has " + std::to_string(md.F) + " faces, more than the " +
                           std::to_string(MaxCaras3ds) + " a 3D Studio file can hold");
}

std::int32_t Cabecera(std::ostream& out, std::uint16_t id) {
    Bytes b(6);
    b.U16(id);
    b.U32(Provisional);
    return b.Vuelca(out);
}

void Parchea(std::string& datos, std::size_t donde, std::int32_t valor) {
    for (std::size_t k = 0; k < 4; ++k)
        datos[donde + k] = char((std::uint32_t(valor) >> (8 * k)) & 0xFF);
}

} // namespace

std::int32_t EscribeBloquePrincipal(std::ostream& out) {
    return Cabecera(out, IdPrincipal);
}
std::int32_t EscribeBloqueEditor(std::ostream& out) {
    return Cabecera(out, IdEditor);
}
std::int32_t EscribeBloqueMalla(std::ostream& out) {
    return Cabecera(out, IdMalla);
}

std::int32_t EscribeBloqueObjeto(std::ostream& out, std::string_view nombre) {
    Bytes b(7 + nombre.size());
    b.U16(IdObjeto);
    b.U32(Provisional);
    for (const char c : nombre)
        b.Pon(c);
    b.Pon('\0');
    return b.Vuelca(out);
}

std::int32_t EscribeVertices(std::ostream& out, Modelo& m) {
    const Medidas md = MedidasDe(m);
    CompruebaVertices(md);

    // The scale comes from the turned mesh, the coordinates from the unturned
    // one: the orientation changes the size of the export, never its direction.
    CalculaLimites(m);
    const double dX = Doble(m.MaxX - m.MinX), dY = Doble(m.MaxY - m.MinY),
                 dZ = Doble(m.MaxZ - m.MinZ);
    double E = dY > dX ? dY : dX;
    if (dZ >= E) E = dZ;
    const float s = Sencillo(LadoExporta / Doble(E + 0.01));

    const std::uint32_t largo = 8 + 12 * std::uint32_t(md.N);
    Bytes b(largo);
    b.U16(IdVertices);
    b.U32(largo);
    b.U16(std::uint16_t(md.N));
    for (long i = 0; i <= md.R; ++i)
        for (long j = 0; j < md.P; ++j) {
            const int a = int(i), p = int(j);
            b.F32(Sencillo(double(s) * m.MallaX(a, p)));
            b.F32(Sencillo(-double(s) * m.MallaZ(a, p)));
            b.F32(Sencillo(-double(s) * m.MallaY(a, p)));
        }
    return b.Vuelca(out);
}

std::int32_t EscribeCaras(std::ostream& out, const Modelo& m) {
    const Medidas md = MedidasDe(m);
    CompruebaCaras(md);
    const long P = md.P, Q = P - 1, R = md.R;

    const std::uint32_t largo = 8 + 8 * std::uint32_t(md.F);
    Bytes b(largo);
    b.U16(IdCaras);
    b.U32(largo);
    b.U16(std::uint16_t(md.F));
    const auto idx = [P](long i, long j) { return std::uint16_t(i * P + j); };
    const auto cara = [&b](std::uint16_t a, std::uint16_t bb, std::uint16_t c) {
        b.U16(a);
        b.U16(bb);
        b.U16(c);
        b.U16(BanderasCara);
    };
    const auto adelante = [&](long i, long j) {
        cara(idx(i, j + 1), idx(i, j), idx(i + 1, j + 1));
    };
    const auto atras = [&](long i, long j) { cara(idx(i, j + 1), idx(i - 1, j), idx(i, j)); };
    // The closing pair is not j = Q of the general pair with Q + 1 read as 0:
    // the corners come in their own order.
    const auto cierraAdelante = [&](long i) { cara(idx(i, Q), idx(i, 0), idx(i + 1, 0)); };
    const auto cierraAtras = [&](long i) { cara(idx(i, Q), idx(i - 1, Q), idx(i, 0)); };

    // A single ring has no quadrilateral, hence no face.
    if (R >= 1) {
        for (long j = 0; j < Q; ++j)
            adelante(0, j);
        cierraAdelante(0);
        for (long i = 1; i <= R - 1; ++i) {
            for (long j = 0; j < Q; ++j) {
                adelante(i, j);
                atras(i, j);
            }
            cierraAdelante(i);
            cierraAtras(i);
        }
        for (long j = 0; j < Q; ++j)
            atras(R, j);
        cierraAtras(R);
    }
    return b.Vuelca(out);
}

void ExportaMalla(Modelo& m, const std::string& ruta) {
    // Every limit first, so that a refused mesh never touches the file.
    const Medidas md = MedidasDe(m);
    CompruebaVertices(md);
    CompruebaCaras(md);

    std::ostringstream out(std::ios::binary);
    const std::int32_t a = EscribeBloquePrincipal(out);
    const std::int32_t b = EscribeBloqueEditor(out);
    const std::int32_t o = EscribeBloqueObjeto(out, "VELL");
    const std::int32_t mm = EscribeBloqueMalla(out);
    const std::int32_t v = EscribeVertices(out, m);
    const std::int32_t f = EscribeCaras(out, m);

    std::string datos = std::move(out).str();
    Parchea(datos, 2, a + b + o + mm + v + f);
    Parchea(datos, std::size_t(a) + 2, b + o + mm + v + f);
    Parchea(datos, std::size_t(a + b) + 2, o + mm + v + f);
    Parchea(datos, std::size_t(a + b + o) + 2, mm + v + f);
    EscribeSeguro(ruta, datos);
}
