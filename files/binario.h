// ---------------------------------------------------------------------------
// Little-endian numbers appended to a byte string, for the binary writers.
// ---------------------------------------------------------------------------
#pragma once

#include "error_archivo.h"

#include <bit>
#include <cstdint>
#include <cstring>
#include <ostream>
#include <string>

// Little-endian at p: on such a machine a plain copy of the value, elsewhere
// its bytes turned round first. Each returns the byte after the value.
inline char* PonU16(char* p, std::uint16_t v) {
    if constexpr (std::endian::native != std::endian::little)
        v = std::uint16_t((v >> 8) | (v << 8));
    std::memcpy(p, &v, 2);
    return p + 2;
}
inline char* PonU32(char* p, std::uint32_t v) {
    if constexpr (std::endian::native != std::endian::little)
        v = (v >> 24) | ((v >> 8) & 0xFF00) | ((v << 8) & 0xFF0000) | (v << 24);
    std::memcpy(p, &v, 4);
    return p + 4;
}
inline char* PonF32(char* p, float v) {
    return PonU32(p, std::bit_cast<std::uint32_t>(v));
}

inline void PonU16(std::string& b, std::uint16_t v) {
    char c[2];
    PonU16(c, v);
    b.append(c, 2);
}
inline void PonU32(std::string& b, std::uint32_t v) {
    char c[4];
    PonU32(c, v);
    b.append(c, 4);
}
inline void PonF32(std::string& b, float v) {
    PonU32(b, std::bit_cast<std::uint32_t>(v));
}

inline void Vuelca(std::ostream& out, const std::string& b) {
    out.write(b.data(), std::streamsize(b.size()));
    if (!out) throw ErrorArchivo("cannot write the file");
}
