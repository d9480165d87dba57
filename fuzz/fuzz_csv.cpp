// ---------------------------------------------------------------------------
// Fuzz target: bytes as a CSV table. What reads is written again, every field
// quoted, and must read back as the same records.
// ---------------------------------------------------------------------------
#include "csv.h"

#include <cstdint>
#include <cstdlib>
#include <string>

namespace {

// Written with a UTF-8 byte-order mark, which says the encoding outright:
// cells may start with the NULs that would make bare text look like UTF-16.
std::string Escribe(const std::vector<RegistroCsv>& filas) {
    std::string t = "\xEF\xBB\xBF";
    for (const RegistroCsv& f : filas) {
        for (std::size_t k = 0; k < f.campos.size(); ++k) {
            t += k ? ",\"" : "\"";
            for (char c : f.campos[k])
                t += c == '"' ? std::string("\"\"") : std::string(1, c);
            t += '"';
        }
        t += "\r\n";
    }
    return t;
}

// One more than the line feeds: 1 for empty text, 2 for "a\n". It is the highest line that a
// record or an error may report.
int Lineas(std::string_view t) {
    int n = 1;
    for (char c : t)
        n += c == '\n';
    return n;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    const std::string_view texto(reinterpret_cast<const char*>(datos), largo);
    std::vector<RegistroCsv> filas;
    try {
        filas = LeeCsv(texto);
    } catch (const ErrorArchivo& e) {
        if (e.linea < 1 || e.linea > Lineas(texto)) std::abort();
        return 0;
    }
    int antes = 0;
    for (const RegistroCsv& f : filas) {
        if (f.linea <= antes || f.linea > Lineas(texto) || f.campos.empty()) std::abort();
        antes = f.linea;
    }
    // Outside the try on purpose: an ErrorArchivo for text written by Escribe goes uncaught and
    // ends the run.
    const std::vector<RegistroCsv> otra = LeeCsv(Escribe(filas));
    if (otra.size() != filas.size()) std::abort();
    for (std::size_t k = 0; k < filas.size(); ++k)
        if (otra[k].campos != filas[k].campos) std::abort();
    return 0;
}
