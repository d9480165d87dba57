// ---------------------------------------------------------------------------
// ErrorArchivo: a file that cannot be read, checked or written.
// ---------------------------------------------------------------------------
#pragma once

#include <stdexcept>
#include <string>

class ErrorArchivo : public std::runtime_error {
  public:
    // linea: 1..7 for a line of a parameter file, 0 for the file as a whole.
    explicit ErrorArchivo(const std::string& mensaje, int linea = 0)
        : std::runtime_error(mensaje), linea(linea) {}
    int linea;
};
