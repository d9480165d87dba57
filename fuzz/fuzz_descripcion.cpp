// ---------------------------------------------------------------------------
// Fuzz target: bytes as a .conch file. Either one line of refusal, or a
// description that is written and read back to the same bits.
// ---------------------------------------------------------------------------
#include "archivo_concha.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    const std::string_view texto(reinterpret_cast<const char*>(datos), largo);
    Descripcion d;
    try {
        d = LeeConcha(texto);
    } catch (const ErrorArchivo& e) {
        if (std::string_view(e.what()).find('\n') != std::string_view::npos) std::abort();
        return 0;
    }
    const std::string escrito = TextoDeConcha(d);
    if (!(LeeConcha(escrito) == d) || TextoDeConcha(LeeConcha(escrito)) != escrito) std::abort();
    return 0;
}
