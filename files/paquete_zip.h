// ---------------------------------------------------------------------------
// EmpaquetaZip: a plain ZIP archive (no ZIP64 record), built in memory by
// libzip, each entry deflated on a few threads and dated.
// ---------------------------------------------------------------------------
#pragma once

#include <ctime>
#include <string>
#include <string_view>
#include <vector>

struct EntradaZip {
    std::string nombre;     // UTF-8, '/' between folders
    std::string_view datos; // must outlive the call
};

// Deflate level: on the largest shell's 10 MB of XML, 4 gives 1.68 MB in
// half the time of the default 6 (1.64 MB); 1 would give 2.05 MB in 0.6 of
// the time of 4. Deflated on every core, the difference is a few ms.
inline constexpr int NivelZip = 4;

// The archive's bytes: entries in order, deflated at nivel (1..9) by
// DeflactaEnParalelo on up to hilos threads (0: one per core; the bytes are
// the same for any number), each modified at fecha. Each entry must be under
// 4 GiB and there must be fewer than 65535 of them, so that no ZIP64 record
// is needed. Throws ErrorArchivo when libzip or zlib fails, std::bad_alloc
// when either runs out of memory.
std::string EmpaquetaZip(const std::vector<EntradaZip>& entradas, int nivel, std::time_t fecha,
                         int hilos = 0);
