// ---------------------------------------------------------------------------
// DeflactaTrozo and DeflactaEnParalelo: zlib on each piece, the pieces handed
// out to threads by EnParalelo, their CRCs combined.
// ---------------------------------------------------------------------------
#include "deflacta.h"

#include "hilos.h"

#include <zlib.h>

#include <algorithm>
#include <cassert>
#include <new>
#include <vector>

namespace {

// A piece that zlib could not deflate: the other pieces stop.
struct FallaZlib {};

constexpr std::size_t Ventana = 32 * 1024; // how far deflate refers back

// Owns zlib's deflate state: abierto is set only once deflateInit2 has succeeded, so every later
// return, or a throw from growing salida, still reaches deflateEnd.
struct Flujo {
    z_stream z{};
    bool abierto = false;
    ~Flujo() {
        if (abierto) deflateEnd(&z);
    }
};

} // namespace

bool DeflactaTrozo(std::string_view datos, int nivel, bool ultimo, std::string_view antes,
                   std::string& salida, const std::optional<AjusteDeflate>& ajuste) {
    assert(nivel >= 1 && nivel <= 9 && antes.size() <= Ventana && datos.size() < 0xFFFFFFFFu);
    Flujo f;
    // Negative window bits mean raw deflate with a 32 KiB window: no header or trailer comes
    // between the joined pieces.
    const int inicio = deflateInit2(&f.z, nivel, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY);
    if (inicio == Z_MEM_ERROR) throw std::bad_alloc();
    if (inicio != Z_OK) return false;
    f.abierto = true;
    if (ajuste && deflateTune(&f.z, ajuste->bueno, ajuste->perezoso, ajuste->justo,
                              ajuste->cadena) != Z_OK)
        return false;
    // Must come before the first deflate call: it fills the window with antes and writes nothing
    // to salida.
    if (!antes.empty() &&
        deflateSetDictionary(&f.z, reinterpret_cast<const Bytef*>(antes.data()),
                             uInt(antes.size())) != Z_OK)
        return false;
    const std::size_t desde = salida.size();
    // The bound of one deflate call, and the empty stored block of a flush.
    salida.resize(desde + deflateBound(&f.z, uLong(datos.size())) + 16);
    f.z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(datos.data()));
    f.z.avail_in = uInt(datos.size());
    f.z.next_out = reinterpret_cast<Bytef*>(salida.data() + desde);
    f.z.avail_out = uInt(salida.size() - desde);
    // One call has to take the whole piece. After a sync flush, output space left over shows that
    // the flush is complete; a full buffer could leave bytes pending inside zlib.
    const int r = deflate(&f.z, ultimo ? Z_FINISH : Z_SYNC_FLUSH);
    const bool bien =
        ultimo ? r == Z_STREAM_END : r == Z_OK && f.z.avail_in == 0 && f.z.avail_out > 0;
    // Cuts the unused tail, on failure too, when salida may keep a partial piece.
    salida.resize(salida.size() - f.z.avail_out);
    return bien;
}

std::optional<Deflactado> DeflactaEnParalelo(std::string_view datos, int nivel, int hilos) {
    assert(nivel >= 1 && nivel <= 9);
    // Rounded up, and at least 1 so that empty data still gets a final block: 600 KiB gives 3
    // pieces, 0 bytes give 1.
    const std::size_t n = std::max<std::size_t>(1, (datos.size() + TrozoDeflate - 1) / TrozoDeflate);
    std::vector<std::string> trozos(n);
    std::vector<uLong> crcs(n);
    try {
        EnParalelo(hilos, int(n), [&](int i) {
            const std::size_t k = std::size_t(i);
            const std::size_t desde = k * TrozoDeflate, atras = std::min(desde, Ventana);
            const std::string_view trozo = datos.substr(desde, TrozoDeflate);
            // Each CRC starts from 0, independent of the other pieces, and each task writes only
            // its own slots k, so no lock is needed.
            crcs[k] = crc32_z(0, reinterpret_cast<const Bytef*>(trozo.data()), trozo.size());
            if (!DeflactaTrozo(trozo, nivel, k + 1 == n, datos.substr(desde - atras, atras),
                               trozos[k]))
                throw FallaZlib();
        });
    } catch (const FallaZlib&) {
        // EnParalelo rethrows the task's exception on this thread; std::bad_alloc is not caught
        // here and goes up.
        return std::nullopt;
    }
    Deflactado r{{}, 0};
    std::size_t total = 0;
    for (const std::string& t : trozos)
        total += t.size();
    r.bytes.reserve(total);
    uLong crc = 0;
    for (std::size_t k = 0; k < n; ++k) {
        r.bytes += trozos[k];
        // crc32_combine needs the length of the piece being added; the last may be short: of 600
        // KiB, 256, 256 and 88.
        const std::size_t largo = std::min(TrozoDeflate, datos.size() - k * TrozoDeflate);
        crc = crc32_combine(crc, crcs[k], z_off_t(largo));
    }
    r.crc = std::uint32_t(crc);
    return r;
}
