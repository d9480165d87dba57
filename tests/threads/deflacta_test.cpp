// ---------------------------------------------------------------------------
// DeflactaEnParalelo: the joined pieces inflate back by zlib to the data,
// with zlib's own CRC of the whole, the same bytes for any number of threads.
// ---------------------------------------------------------------------------
#include "deflacta.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>

namespace {

// Text that repeats at long and short range, as a mesh's XML does, with
// numbers that do not: matches cross the cuts between pieces.
std::string Texto(std::size_t n) {
    std::string s;
    s.reserve(n + 64);
    std::uint32_t x = 12345;
    while (s.size() < n) {
        x = x * 1664525u + 1013904223u;
        s += "     <vertex x=\"" + std::to_string(x % 9973) + "\" y=\"" +
             std::to_string((x >> 8) % 101) + "\"/>\n";
    }
    s.resize(n);
    return s;
}

// The raw stream inflated by zlib; "" with an error flag when it is not one
// whole stream ending exactly at its last byte.
std::string Infla(const std::string& b, bool& bien) {
    z_stream z{};
    bien = inflateInit2(&z, -15) == Z_OK;
    std::string s;
    z.next_in = reinterpret_cast<Bytef*>(const_cast<char*>(b.data()));
    z.avail_in = uInt(b.size());
    int r = Z_OK;
    char trozo[1 << 15];
    while (bien && r == Z_OK) {
        z.next_out = reinterpret_cast<Bytef*>(trozo);
        z.avail_out = sizeof trozo;
        r = inflate(&z, Z_NO_FLUSH);
        s.append(trozo, sizeof trozo - z.avail_out);
    }
    bien = bien && r == Z_STREAM_END && z.avail_in == 0;
    inflateEnd(&z);
    return s;
}

TEST(Deflacta, PiecesJoinIntoOneStreamThatInflatesBackForAnyThreads) {
    const struct {
        const char* nombre;
        std::size_t largo;
    } casos[] = {
        {"empty", 0},
        {"one byte", 1},
        {"a piece less one", TrozoDeflate - 1},
        {"a piece", TrozoDeflate},
        {"a piece and one", TrozoDeflate + 1},
        {"many pieces", 9 * TrozoDeflate + 4321},
    };
    for (const auto& c : casos) {
        const std::string datos = Texto(c.largo);
        const Deflactado uno = *DeflactaEnParalelo(datos, 1, 1);
        bool bien = false;
        EXPECT_EQ(Infla(uno.bytes, bien), datos) << c.nombre;
        EXPECT_TRUE(bien) << c.nombre;
        EXPECT_EQ(uno.crc,
                  crc32(0, reinterpret_cast<const Bytef*>(datos.data()), uInt(datos.size())))
            << c.nombre;
        for (int hilos : {2, 5, 16}) {
            const Deflactado otro = *DeflactaEnParalelo(datos, 1, hilos);
            EXPECT_TRUE(otro.bytes == uno.bytes && otro.crc == uno.crc) << c.nombre << hilos;
        }
    }
}

// Each piece refers back into the one before, so cutting costs next to
// nothing against zlib deflating the whole at once.
TEST(Deflacta, CuttingCostsLittleAgainstOneDeflate) {
    const std::string datos = Texto(8 * TrozoDeflate);
    for (int nivel : {1, 6}) {
        std::string entero(compressBound(uLong(datos.size())), '\0');
        uLongf largo = uLongf(entero.size());
        ASSERT_EQ(compress2(reinterpret_cast<Bytef*>(entero.data()), &largo,
                            reinterpret_cast<const Bytef*>(datos.data()), uLong(datos.size()),
                            nivel),
                  Z_OK);
        // compress2 adds a 2-byte header and a 4-byte Adler-32.
        EXPECT_LT(double(DeflactaEnParalelo(datos, nivel)->bytes.size()), 1.002 * double(largo - 6))
            << nivel;
    }
}

} // namespace
