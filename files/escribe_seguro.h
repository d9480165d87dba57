// ---------------------------------------------------------------------------
// EscribeSeguro: writes a whole file so that a failure never costs an earlier one.
// ---------------------------------------------------------------------------
#pragma once

#include "error_archivo.h"

#include <string>
#include <string_view>

// Writes datos to ruta. A missing or regular-file target is written through a
// temporary file in the same folder that is renamed over it once complete
// (a new file gets 0666 & ~umask, a replaced one keeps its mode). Any other
// existing target (a device, a FIFO) is written directly, never replaced.
// Throws ErrorArchivo; no temporary file is then left behind and an earlier
// regular file at ruta is intact.
void EscribeSeguro(const std::string& ruta, std::string_view datos);
