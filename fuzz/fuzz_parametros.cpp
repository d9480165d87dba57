// ---------------------------------------------------------------------------
// Fuzz target: bytes as a parameter file, through the reader and the check,
// then written and read again.
// ---------------------------------------------------------------------------
#include "parametros.h"

#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <sstream>
#include <string>

namespace {

bool MismosBits(const Parametros& a, const Parametros& b) {
    return std::memcmp(&a, &b, sizeof a) == 0;
}

bool Comprueba(const Parametros& p) {
    try {
        CompruebaParametros(p);
        return true;
    } catch (const ErrorArchivo&) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    std::istringstream in(std::string(reinterpret_cast<const char*>(datos), largo));
    Parametros p{};
    try {
        p = LeeParametros(in);
    } catch (const ErrorArchivo& e) {
        if (e.linea < 0 || e.linea > 7) std::abort();
        return 0;
    }
    const bool bueno = Comprueba(p);

    // Whatever was read is finite, so it can be written, and it reads back as
    // the very same bits, which the check judges the same way.
    std::ostringstream out;
    EscribeParametros(out, p);
    std::istringstream otra(out.str());
    const Parametros q = LeeParametros(otra);
    if (!MismosBits(p, q)) std::abort();
    if (Comprueba(q) != bueno) std::abort();
    return 0;
}
