// ---------------------------------------------------------------------------
// FechaFijada: the time a file says it was made, as SOURCE_DATE_EPOCH fixes
// it for reproducible builds, so that two runs give the same bytes.
// ---------------------------------------------------------------------------
#pragma once

#include <charconv>
#include <cstdlib>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

// SOURCE_DATE_EPOCH's seconds since 1970-01-01 UTC; nothing when it is not
// set or empty. Throws std::invalid_argument, naming it, when it is not a
// whole number of seconds from 0 to 253402300799 (the last second of 9999,
// which every date field can hold).
inline std::optional<std::time_t> FechaFijada() {
    const char* valor = std::getenv("SOURCE_DATE_EPOCH");
    if (!valor || !*valor) return std::nullopt;
    const std::string_view v(valor);
    long long segundos = -1;
    const auto r = std::from_chars(v.data(), v.data() + v.size(), segundos);
    if (r.ec != std::errc() || r.ptr != v.data() + v.size() || segundos < 0 ||
        segundos > 253402300799LL)
        throw std::invalid_argument("SOURCE_DATE_EPOCH must be a whole number of seconds since "
                                    "1970, from 0 to 253402300799");
    return std::time_t(segundos);
}
