// ---------------------------------------------------------------------------
// EmpaquetaZip: a plain ZIP archive (no ZIP64 record), built in memory by
// libzip, each entry deflated and dated.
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

// Deflate level: 1, the fastest, costs a quarter more bytes than the default
// 6 on a mesh's XML (2.05 MB against 1.64 MB for the largest shell's 10 MB)
// and takes about a third of the time.
inline constexpr int NivelZip = 1;

// The archive's bytes: entries in order, deflated at nivel (1..9), each
// modified at fecha. Each entry must be under 4 GiB and there must be fewer
// than 65535 of them, so that no ZIP64 record is needed. Throws ErrorArchivo
// when libzip fails, std::bad_alloc when it runs out of memory.
std::string EmpaquetaZip(const std::vector<EntradaZip>& entradas, int nivel, std::time_t fecha);
