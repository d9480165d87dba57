// ---------------------------------------------------------------------------
// ExportaMalla and its six chunk writers: the 3D Studio bytes, little-endian,
// built in memory and written through EscribeSeguro.
// ---------------------------------------------------------------------------
#include "exporta.h"

#include "ajusta.h"
#include "binario.h"
#include "escribe_seguro.h"
#include "numeros.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <ostream>
#include <sstream>

namespace {

constexpr std::uint16_t IdPrincipal = 0x4D4D, IdEditor = 0x3D3D, IdObjeto = 0x4000,
                        IdMalla = 0x4100, IdVertices = 0x4110, IdCaras = 0x4120;
constexpr std::uint32_t Provisional = 1;  // patched by ExportaMalla
constexpr std::uint16_t BanderasCara = 7; // the three edges visible

// A chunk's bytes, little-endian, gathered in a small buffer that goes to the
// stream each time it fills: no buffer of the chunk's size is allocated and
// cleared on every call, and the stream still sees few, large writes.
class Bytes {
  public:
    explicit Bytes(std::ostream& out) : out_(out) {}
    void U16(std::uint16_t v) { PonU16(Sitio(2), v); }
    void U32(std::uint32_t v) { PonU32(Sitio(4), v); }
    void Pon(char c) { *Sitio(1) = c; }
    // Room for the next n bytes (at most the buffer's size), to be filled at
    // once through the pointer: the position is kept in one place, not
    // reloaded after every byte stored.
    char* Sitio(std::size_t n) {
        if (n_ + n > sizeof b_) [[unlikely]]
            Descarga();
        char* p = b_ + n_;
        n_ += n;
        return p;
    }
    // Everything given so far, to the stream; the chunk's length in bytes.
    std::int32_t Vuelca() {
        Descarga();
        return static_cast<std::int32_t>(total_);
    }

  private:
    void Descarga() {
        out_.write(b_, static_cast<std::streamsize>(n_));
        if (!out_) throw ErrorArchivo("cannot write the file");
        total_ += n_;
        n_ = 0;
    }
    std::ostream& out_;
    char b_[16384];
    std::size_t n_ = 0, total_ = 0;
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

std::int32_t Cabecera(std::ostream& out, std::uint16_t id) {
    Bytes b(out);
    b.U16(id);
    b.U32(Provisional);
    return b.Vuelca();
}

void Parchea(std::string& datos, std::size_t donde, std::int32_t valor) {
    PonU32(datos.data() + donde, std::uint32_t(valor));
}

} // namespace

void CompruebaVertices3ds(long n) {
    if (n > MaxVertices3ds)
        throw ErrorArchivo("the mesh has " + std::to_string(n) + " vertices, more than the " +
                           std::to_string(MaxVertices3ds) + " a 3D Studio file can hold");
}

void CompruebaCaras3ds(long n) {
    if (n > MaxCaras3ds)
        throw ErrorArchivo("the mesh has " + std::to_string(n) + " faces, more than the " +
                           std::to_string(MaxCaras3ds) + " a 3D Studio file can hold");
}

void ParcheaEnvoltura(std::string& datos, std::int32_t a, std::int32_t e, std::int32_t o,
                      std::int32_t m, std::int32_t resto) {
    Parchea(datos, 2, a + e + o + m + resto);
    Parchea(datos, std::size_t(a) + 2, e + o + m + resto);
    Parchea(datos, std::size_t(a + e) + 2, o + m + resto);
    Parchea(datos, std::size_t(a + e + o) + 2, m + resto);
}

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
    Bytes b(out);
    b.U16(IdObjeto);
    b.U32(Provisional);
    for (const char c : nombre)
        b.Pon(c);
    b.Pon('\0');
    return b.Vuelca();
}

std::int32_t EscribeVertices(std::ostream& out, Modelo& m) {
    const Medidas md = MedidasDe(m);
    CompruebaVertices3ds(md.N);

    // The scale comes from the turned mesh, the coordinates from the unturned
    // one: the orientation changes the size of the export, never its direction.
    const float s = EscalaTresDs(m);

    const std::uint32_t largo = 8 + 12 * std::uint32_t(md.N);
    Bytes b(out);
    b.U16(IdVertices);
    b.U32(largo);
    b.U16(std::uint16_t(md.N));
    // MedidasDe has checked the rings and points against the grids.
    for (long i = 0; i <= md.R; ++i) {
        const int a = int(i);
        const double *X = m.MallaX.Anillo(a), *Y = m.MallaY.Anillo(a), *Z = m.MallaZ.Anillo(a);
        char* p = b.Sitio(std::size_t(12 * md.P)); // room for the ring, taken once
        for (long j = 0; j < md.P; ++j) {
            const float x = Sencillo(double(s) * X[j]);
            const float y = Sencillo(-double(s) * Z[j]);
            const float z = Sencillo(-double(s) * Y[j]);
            p = PonF32(PonF32(PonF32(p, x), y), z);
        }
    }
    return b.Vuelca();
}

std::int32_t EscribeCaras(std::ostream& out, const Modelo& m) {
    const Medidas md = MedidasDe(m);
    CompruebaCaras3ds(md.F);
    const long P = md.P, Q = P - 1, R = md.R;

    const std::uint32_t largo = 8 + 8 * std::uint32_t(md.F);
    Bytes b(out);
    b.U16(IdCaras);
    b.U32(largo);
    b.U16(std::uint16_t(md.F));
    const auto idx = [P](long i, long j) { return std::uint16_t(i * P + j); };
    // Each ring's faces go into room taken once for the ring.
    char* p = nullptr;
    const auto sitio = [&](long caras) { p = b.Sitio(std::size_t(8 * caras)); };
    const auto cara = [&p](std::uint16_t a, std::uint16_t bb, std::uint16_t c) {
        p = PonU16(PonU16(PonU16(p, a), bb), c);
        p = PonU16(p, BanderasCara);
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
        sitio(P);
        for (long j = 0; j < Q; ++j)
            adelante(0, j);
        cierraAdelante(0);
        for (long i = 1; i <= R - 1; ++i) {
            sitio(2 * P);
            for (long j = 0; j < Q; ++j) {
                adelante(i, j);
                atras(i, j);
            }
            cierraAdelante(i);
            cierraAtras(i);
        }
        sitio(P);
        for (long j = 0; j < Q; ++j)
            atras(R, j);
        cierraAtras(R);
    }
    return b.Vuelca();
}

std::string BytesDeMalla(Modelo& m) {
    // Every limit first, so that a refused mesh never touches the file.
    const Medidas md = MedidasDe(m);
    CompruebaVertices3ds(md.N);
    CompruebaCaras3ds(md.F);

    // The stream starts with room for every byte, so that it never grows (and
    // copies what it holds) while the chunks are written.
    std::string espacio;
    espacio.reserve(std::size_t(45 + 12 * md.N + 8 * md.F));
    std::ostringstream out(std::move(espacio), std::ios::binary);
    out.exceptions(std::ios::badbit); // a failed allocation stays std::bad_alloc
    const std::int32_t a = EscribeBloquePrincipal(out);
    const std::int32_t b = EscribeBloqueEditor(out);
    const std::int32_t o = EscribeBloqueObjeto(out, "VELL");
    const std::int32_t mm = EscribeBloqueMalla(out);
    const std::int32_t v = EscribeVertices(out, m);
    const std::int32_t f = EscribeCaras(out, m);

    std::string datos = std::move(out).str();
    ParcheaEnvoltura(datos, a, b, o, mm, v + f);
    return datos;
}

void ExportaMalla(Modelo& m, const std::string& ruta) {
    EscribeSeguro(ruta, BytesDeMalla(m));
}
