// ---------------------------------------------------------------------------
// Fuzz target: bytes as the arguments of conchwright-cli (split at each NUL),
// through the reader and the command's preparation; nothing is written.
// ---------------------------------------------------------------------------
#include "argumentos.h"
#include "ordenes.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    std::vector<std::string> args(1);
    for (std::size_t k = 0; k < largo; ++k) {
        if (datos[k] == 0)
            args.emplace_back();
        else
            args.back() += char(datos[k]);
    }
    Orden o;
    try {
        o = LeeOrden(args);
    } catch (const ErrorUso&) {
        return 0;
    }
    if (o.version || o.ayuda) return 0;
    if (!o.comando) std::abort(); // a command is always there otherwise
    // A file name is read in the examples folder only: the rest of the file
    // system is not ours to open.
    if (o.entrada.find('/') != std::string::npos) o.entrada.clear();
    if (!o.entrada.empty()) o.entrada = CARPETA_EJEMPLOS "/" + o.entrada;
    auto m = std::make_unique<Modelo>();
    try {
        PreparaModelo(o, *m);
    } catch (const ErrorEntrada&) {
        return 0;
    }
    // Prepared means within the guard that every regeneration passes first.
    if (!CabeEnMalla(*m)) std::abort();
    return 0;
}
