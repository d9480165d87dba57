// ---------------------------------------------------------------------------
// Little-endian numbers appended to a byte string, for the binary writers.
// ---------------------------------------------------------------------------
#pragma once

#include "error_archivo.h"

#include <bit>
#include <cstdint>
#include <ostream>
#include <string>

inline void PonU16(std::string& b, std::uint16_t v) {
    b.push_back(char(v & 0xFF));
    b.push_back(char(v >> 8));
}
inline void PonU32(std::string& b, std::uint32_t v) {
    const char c[4] = {char(v & 0xFF), char((v >> 8) & 0xFF), char((v >> 16) & 0xFF),
                       char(v >> 24)};
    b.append(c, 4);
}
inline void PonF32(std::string& b, float v) {
    PonU32(b, std::bit_cast<std::uint32_t>(v));
}

inline void Vuelca(std::ostream& out, const std::string& b) {
    out.write(b.data(), std::streamsize(b.size()));
    if (!out) throw ErrorArchivo("cannot write the file");
}
