// ---------------------------------------------------------------------------
// Columnas and Valor: the command line's text read back into NumPy columns.
// ---------------------------------------------------------------------------
#include "columnas.h"

#include "texto.h"

#include <pybind11/numpy.h>

#include <cmath>
#include <vector>

namespace columnas {

namespace {

// True only if the number fills the whole text: LargoNumero skips no blanks and stops at the first
// stray character, so " 5", "1e" (length 1 of 2) and "nan" are words.
bool EsNumero(const std::string& t) {
    return !t.empty() && LargoNumero(t) == t.size();
}

// One field more than there are commas: "a,,b" gives "a", "" and "b", and "a," ends with an empty
// field. Quotes have no special meaning.
std::vector<std::string> Campos(const std::string& linea) {
    std::vector<std::string> c;
    std::size_t desde = 0;
    for (;;) {
        const std::size_t coma = linea.find(',', desde);
        // On the last field coma is npos; the difference is then huge and substr stops at the end
        // of the line.
        c.push_back(linea.substr(desde, coma - desde));
        if (coma == std::string::npos) return c;
        desde = coma + 1;
    }
}

// A single word makes the whole column str, where empty fields stay "" instead of turning into
// NaN.
py::object Columna(const std::vector<std::string>& campos) {
    bool numeros = true;
    for (const std::string& t : campos)
        numeros = numeros && (t.empty() || EsNumero(t));
    if (!numeros) {
        py::list palabras;
        for (const std::string& t : campos)
            palabras.append(t);
        return py::module_::import("numpy").attr("array")(palabras);
    }
    py::array_t<double> a(py::ssize_t(campos.size()));
    double* p = a.mutable_data();
    for (const std::string& t : campos)
        *p++ = t.empty() ? std::nan("") : LeeNumero(t);
    return a;
}

} // namespace

py::object Valor(const std::string& texto) {
    if (texto.empty()) return py::float_(std::nan(""));
    if (EsNumero(texto)) return py::float_(LeeNumero(texto));
    return py::str(texto);
}

py::dict Columnas(const std::string& csv) {
    std::vector<std::vector<std::string>> filas;
    std::size_t desde = 0;
    while (desde < csv.size()) {
        // A closing newline adds no row, since desde then equals the size and the loop ends.
        const std::size_t fin = csv.find('\n', desde);
        filas.push_back(Campos(csv.substr(desde, fin - desde)));
        desde = fin == std::string::npos ? csv.size() : fin + 1;
    }
    py::dict d;
    if (filas.empty()) return d;
    for (std::size_t k = 0; k < filas[0].size(); ++k) {
        std::vector<std::string> campos;
        // Starts at 1 because row 0 is the header. Short rows are padded with empty fields, and
        // fields beyond the header's width are dropped.
        for (std::size_t i = 1; i < filas.size(); ++i)
            campos.push_back(k < filas[i].size() ? filas[i][k] : std::string());
        d[py::str(filas[0][k])] = Columna(campos);
    }
    return d;
}

} // namespace columnas
