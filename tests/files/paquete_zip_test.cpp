// ---------------------------------------------------------------------------
// EmpaquetaZip: the same bytes for any number of threads, the CRCs and sizes
// in the central directory zlib's own.
// ---------------------------------------------------------------------------
#include "paquete_zip.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <string>
#include <vector>

namespace {

// Lines that differ, more than three pieces of a deflate of them.
std::string Lineas(std::size_t n) {
    std::string s;
    for (std::size_t k = 0; s.size() < n; ++k)
        s += "<v i=\"" + std::to_string(k * 7919 % 10007) + "\"/>\n";
    s.resize(n);
    return s;
}

TEST(Deflacta, ZipPackageIsTheSameForAnyThreads) {
    const std::string grande = Lineas(800 * 1024 + 7), chico = "<a/>\n";
    const std::vector<EntradaZip> entradas = {{"a.xml", chico}, {"b/c.model", grande}};
    const std::string uno = EmpaquetaZip(entradas, NivelZip, 1700000000, 1);
    EXPECT_EQ(EmpaquetaZip(entradas, NivelZip, 1700000000, 7), uno);
    // The entries' CRCs and sizes as a reader sees them in the central directory.
    const auto U32 = [&](std::size_t i) {
        return std::uint32_t(std::uint8_t(uno[i])) | std::uint32_t(std::uint8_t(uno[i + 1])) << 8 |
               std::uint32_t(std::uint8_t(uno[i + 2])) << 16 |
               std::uint32_t(std::uint8_t(uno[i + 3])) << 24;
    };
    const std::size_t cd = uno.find("PK\x01\x02");
    ASSERT_NE(cd, std::string::npos);
    EXPECT_EQ(U32(cd + 16),
              crc32(0, reinterpret_cast<const Bytef*>(chico.data()), uInt(chico.size())));
    EXPECT_EQ(U32(cd + 24), chico.size());
}

} // namespace
