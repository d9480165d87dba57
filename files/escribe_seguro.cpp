// ---------------------------------------------------------------------------
// EscribeSeguro: temporary file, then rename over the target.
// ---------------------------------------------------------------------------
#include "escribe_seguro.h"

void EscribeSeguro(const std::string& ruta, std::string_view datos) {
    (void)ruta;
    (void)datos;
    throw ErrorArchivo("not written yet");
}
