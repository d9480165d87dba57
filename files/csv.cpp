// ---------------------------------------------------------------------------
// The CSV reader: one pass over the bytes, one state for inside or outside
// a quoted field.
// ---------------------------------------------------------------------------
#include "csv.h"

#include "lee_archivo.h"

#include <algorithm>

namespace {

// Turns comma-separated text into records that own their strings. CargaCsv hands a file's bytes to
// LeeCsv, which first converts marked UTF-16 to UTF-8, so LectorCsv can work byte by byte. Lee
// calls LeeFila until the text runs out, and a field's first byte sends it to LeeCitado or
// LeeLlano. These share one position and one line counter. A fault throws, so no partial table
// comes back.
std::string Linea(int n) {
    return "line " + std::to_string(n) + ": ";
}

class LectorCsv {
  public:
    explicit LectorCsv(std::string_view t) : t_(t) {
        if (t_.starts_with("\xEF\xBB\xBF")) i_ = 3;
    }

    // The records are moved out, so a reader serves for one call. A line end closing the text adds
    // no record, since the loop tests the position before each row.
    std::vector<RegistroCsv> Lee() {
        while (i_ < t_.size())
            LeeFila();
        return std::move(filas_);
    }

  private:
    bool Fin() const { return i_ >= t_.size(); }

    // After a CR outside quotes only LF may come.
    void LeeFinDeLinea() {
        // Needs the position on a CR or LF: LeeFila has already ruled out the end of the text and
        // a comma.
        if (t_[i_] == '\r') {
            if (i_ + 1 >= t_.size() || t_[i_ + 1] != '\n')
                throw ErrorArchivo(Linea(linea_) + "a carriage return without a line feed", linea_);
            ++i_;
        }
        ++i_; // the LF
        ++linea_;
    }

    bool EsFinDeCampo() const { return Fin() || t_[i_] == ',' || t_[i_] == '\n' || t_[i_] == '\r'; }

    void LeeFila() {
        // The line is taken before the fields, since a quoted one may hold line feeds that move
        // linea_ on.
        RegistroCsv fila{linea_, {}};
        for (;;) {
            // This runs at the end of the text too: after the comma of "a," it adds an empty
            // second field.
            fila.campos.push_back(!Fin() && t_[i_] == '"' ? LeeCitado() : LeeLlano());
            if (Fin()) break;
            if (t_[i_] == ',') {
                ++i_;
                continue;
            }
            LeeFinDeLinea();
            break;
        }
        // A line holding just a pair of quotes is a record with one empty field; citado_ tells it
        // from a blank line.
        const bool vacia = fila.campos.size() == 1 && fila.campos[0].empty() && !citado_;
        if (!vacia) filas_.push_back(std::move(fila));
    }

    std::string LeeLlano() {
        citado_ = false;
        const std::size_t desde = i_;
        while (!EsFinDeCampo()) {
            if (t_[i_] == '"')
                throw ErrorArchivo(Linea(linea_) + "a quote inside a field that is not quoted",
                                   linea_);
            ++i_;
        }
        return std::string(t_.substr(desde, i_ - desde));
    }

    std::string LeeCitado() {
        citado_ = true;
        const int inicio = linea_;
        std::string campo;
        ++i_; // the opening quote
        for (;;) {
            if (Fin())
                throw ErrorArchivo(Linea(inicio) + "a quoted field that never closes", inicio);
            const char c = t_[i_++];
            if (c == '"') {
                // In "a""b" the doubled quote adds one quote and reading goes on, giving a"b; a
                // lone one closes the field.
                if (!Fin() && t_[i_] == '"') {
                    campo += '"';
                    ++i_;
                    continue;
                }
                if (!EsFinDeCampo())
                    throw ErrorArchivo(Linea(linea_) + "text after a closing quote", linea_);
                return campo;
            }
            // Line feeds inside quotes count too, so later records and messages keep their true
            // line.
            if (c == '\n') ++linea_;
            campo += c;
        }
    }

    std::string_view t_;
    std::size_t i_ = 0;
    int linea_ = 1;
    bool citado_ = false; // whether the last field read was quoted
    std::vector<RegistroCsv> filas_;
};

// UTF-16 text (after its byte-order mark) as UTF-8, grande for big-endian.
// Throws ErrorArchivo with the line of a lone surrogate or a cut last unit.
std::string DeUtf16(std::string_view t, bool grande) {
    std::string u;
    u.reserve(t.size());
    int linea = 1;
    const auto unidad = [&](std::size_t k) {
        const auto a = static_cast<unsigned char>(t[k]), b = static_cast<unsigned char>(t[k + 1]);
        return grande ? char32_t(a << 8 | b) : char32_t(b << 8 | a);
    };
    const auto falla = [&](const char* que) {
        throw ErrorArchivo(Linea(linea) + que + " in UTF-16 text", linea);
    };
    for (std::size_t k = 0; k < t.size(); k += 2) {
        // This check must come before unidad, which also reads the byte at k + 1.
        if (k + 1 >= t.size()) falla("half a character at the end");
        char32_t c = unidad(k);
        if (c >= 0xDC00 && c < 0xE000) falla("a lone low surrogate");
        if (c >= 0xD800 && c < 0xDC00) {
            // Zero stands for a missing second unit and fails the test below, so a high surrogate
            // at the end counts as lone.
            const char32_t baja = k + 3 < t.size() ? unidad(k + 2) : 0;
            if (!(baja >= 0xDC00 && baja < 0xE000)) falla("a lone high surrogate");
            // D83D DE00 gives 0x10000 + 0xF400 + 0x200 = 0x1F600, written below as F0 9F 98 80.
            c = 0x10000 + ((c - 0xD800) << 10) + (baja - 0xDC00);
            k += 2;
        }
        if (c == '\n') ++linea;
        if (c < 0x80) {
            u += char(c);
        } else if (c < 0x800) {
            u += char(0xC0 | c >> 6);
            u += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            u += char(0xE0 | c >> 12);
            u += char(0x80 | (c >> 6 & 0x3F));
            u += char(0x80 | (c & 0x3F));
        } else {
            u += char(0xF0 | c >> 18);
            u += char(0x80 | (c >> 12 & 0x3F));
            u += char(0x80 | (c >> 6 & 0x3F));
            u += char(0x80 | (c & 0x3F));
        }
    }
    return u;
}

// Text whose first bytes have a NUL in every other place and none between,
// the way UTF-16 spells ASCII; a UTF-8 table may hold NULs in its cells.
bool PareceUtf16(std::string_view t) {
    if (t.size() < 2 || (t[0] == '\0') == (t[1] == '\0')) return false;
    // The NUL's place in each pair is 0 for big-endian ASCII and 1 for little-endian. At most
    // eight pairs are checked, and an odd last byte is ignored.
    const std::size_t nulo = t[0] == '\0' ? 0 : 1;
    for (std::size_t k = 0; k + 1 < std::min<std::size_t>(t.size(), 16); k += 2)
        if (t[k + nulo] != '\0' || t[k + 1 - nulo] == '\0') return false;
    return true;
}

} // namespace

std::vector<RegistroCsv> LeeCsv(std::string_view texto) {
    // Spreadsheets save "Unicode text" as UTF-16 with its byte-order mark.
    if (texto.starts_with("\xFF\xFE") || texto.starts_with("\xFE\xFF"))
        return LectorCsv(DeUtf16(texto.substr(2), texto[0] == '\xFE')).Lee();
    if (PareceUtf16(texto))
        throw ErrorArchivo(Linea(1) + "UTF-16 text without a byte-order mark; save the table as "
                                      "UTF-8, or as UTF-16 with its mark",
                           1);
    return LectorCsv(texto).Lee();
}

std::vector<RegistroCsv> CargaCsv(const std::string& ruta) {
    const std::string datos =
        LeeArchivo(ruta, TamanoMaximoCsv, [](std::string_view) { return false; });
    // A file of exactly the limit passes.
    if (datos.size() > TamanoMaximoCsv)
        throw ErrorArchivo("the file is larger than " + std::to_string(TamanoMaximoCsv >> 20) +
                           " MiB");
    return LeeCsv(datos);
}
