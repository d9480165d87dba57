// ---------------------------------------------------------------------------
// ErrorArchivo: a file that cannot be read, checked or written.
// ---------------------------------------------------------------------------
#pragma once

#include <stdexcept>
#include <string>

class ErrorArchivo : public std::runtime_error {
  public:
    // linea: 1..7 for a line of a parameter file, 0 for the file as a whole
    // (it cannot be opened, read or written), EnContenido for a fault in what a
    // .conch file says.
    explicit ErrorArchivo(const std::string& mensaje, int linea = 0)
        : std::runtime_error(mensaje), linea(linea) {}
    int linea;
    static constexpr int EnContenido = -1;
};

// "line 6: 50 is outside ..." without its "line 6: ", whichever way the
// message carries the line.
inline std::string SinLinea(const ErrorArchivo& e) {
    const std::string m = e.what();
    const std::string prefijo = "line " + std::to_string(e.linea) + ": ";
    return e.linea > 0 && m.starts_with(prefijo) ? m.substr(prefijo.size()) : m;
}
