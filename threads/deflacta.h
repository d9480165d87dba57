// ---------------------------------------------------------------------------
// Raw deflate (RFC 1951) in pieces that join into one stream, as pigz does,
// so that pieces can be deflated on several threads. Plain C++ but for zlib.
// ---------------------------------------------------------------------------
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

// zlib's own tuning of a level (deflateTune's good_length, max_lazy,
// nice_length, max_chain), for data whose best trade a caller has measured.
struct AjusteDeflate {
    int bueno, perezoso, justo, cadena;
};

// Appends to salida the raw deflate of datos at nivel (1..9): ended on a byte
// boundary by an empty stored block, or, when ultimo, with the stream's final
// block. antes (at most the 32 KiB just before datos in the whole) is what
// datos may refer back to. Pieces so deflated in order, the last with ultimo,
// make one stream. ajuste, when given, tunes nivel. False when zlib fails;
// throws std::bad_alloc.
bool DeflactaTrozo(std::string_view datos, int nivel, bool ultimo, std::string_view antes,
                   std::string& salida, const std::optional<AjusteDeflate>& ajuste = {});

// The size of the pieces DeflactaEnParalelo cuts, whatever the threads.
inline constexpr std::size_t TrozoDeflate = 256 * 1024;

struct Deflactado {
    std::string bytes; // one raw deflate stream
    std::uint32_t crc; // the CRC-32 of the data
};

// datos deflated at nivel (1..9) in pieces of TrozoDeflate bytes, each with
// the 32 KiB before it to refer back to, on up to hilos threads (0: one per
// core): the same bytes for any number of threads. Nothing when zlib fails;
// throws std::bad_alloc.
std::optional<Deflactado> DeflactaEnParalelo(std::string_view datos, int nivel, int hilos = 0);
