// ---------------------------------------------------------------------------
// LeeArchivo: the bytes of a small input file, read with the guards that every
// reader of a user's file needs (a FIFO, a folder, a file without end).
// ---------------------------------------------------------------------------
#pragma once

#include "error_archivo.h"

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

// Reads ruta from its start until basta(what was read) says enough, the file
// ends, or more than tope bytes are in (the caller tells a file that is too
// long by its size). A FIFO without a writer reads as an empty file.
// Throws ErrorArchivo (linea 0) for a file that cannot be opened or read, or a
// folder.
std::string LeeArchivo(const std::string& ruta, std::size_t tope,
                       const std::function<bool(std::string_view)>& basta);
