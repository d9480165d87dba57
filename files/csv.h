// ---------------------------------------------------------------------------
// A table in comma-separated values (RFC 4180): records of fields, with the
// line each record starts on, for messages.
// ---------------------------------------------------------------------------
#pragma once

#include "error_archivo.h"

#include <string>
#include <string_view>
#include <vector>

struct RegistroCsv {
    int linea; // the line the record starts on, from 1
    std::vector<std::string> campos;
};

// Reads texto as RFC 4180 records: fields split by commas, records ended by
// CR LF or LF (the last one may have no end). A field that starts with a
// double quote runs to the next lone quote, commas, line ends and "" (one
// quote) included, and a comma or the record's end must follow it. A UTF-8
// byte-order mark at the start is skipped, and text after a UTF-16 one (either
// byte order) is read as UTF-8; an empty line is no record. Fields are kept
// byte for byte: no blanks trimmed, no encoding checked.
// Throws ErrorArchivo with the line and "line N: ..." for a quote inside an
// unquoted field, text after a closing quote, a CR not followed by LF outside
// quotes, a quoted field that never closes (its opening line), a lone
// surrogate or a cut last unit in UTF-16, or text that starts as UTF-16 does
// (a NUL in one of its first two bytes) without a byte-order mark.
std::vector<RegistroCsv> LeeCsv(std::string_view texto);

// Reads the file at ruta (a pipe or /dev/fd/N too) and LeeCsv's it. Throws
// ErrorArchivo: LeeCsv's cases, or with linea 0 a file that cannot be opened
// or read, a folder, or one beyond TamanoMaximoCsv bytes.
std::vector<RegistroCsv> CargaCsv(const std::string& ruta);

// Far more than a table of shells needs; it keeps /dev/zero from filling memory.
inline constexpr std::size_t TamanoMaximoCsv = std::size_t(256) << 20;
