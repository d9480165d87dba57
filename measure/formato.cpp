// ---------------------------------------------------------------------------
// The measures as text: one CSV row or one JSON line, the same everywhere.
// ---------------------------------------------------------------------------
#include "medidas.h"

#include <charconv>
#include <cmath>

namespace {

// The empty text marks a missing value: FilaCsv leaves the field empty and LineaJson turns it into
// null.
std::string TextoDeValor(double v) {
    if (!std::isfinite(v)) return "";
    if (v == 0) return "0"; // never "-0"
    char buf[40];
    // %g-style: 10 significant digits, trailing zeros dropped; to_chars never
    // looks at the locale.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 10);
    // to_chars writes no terminating zero, so r.ptr marks the end of the text.
    return std::string(buf, r.ptr);
}

// The index of "coiling" in ColumnasMedidas, the one column that holds a word; it must move if the
// columns do.
constexpr std::size_t ColumnaEnrollamiento = 7;

} // namespace

std::array<std::string, 21> TextosDeMedidas(const Medidas& x) {
    // Values pair with ColumnasMedidas by position alone, so both lists must keep the same order.
    // The 0 only holds the place of coiling and is never formatted.
    const std::array<double, 21> v{
        x.tube_volume,    x.volume,        x.wall_volume,    x.area,
        x.area_to_volume, x.whorl_gap,     x.whorl_overlap,  0,
        x.umbilicus,      x.aperture_area, x.aperture_width, x.aperture_height,
        x.height,         x.diameter,      x.centroid_x,     x.centroid_y,
        x.centroid_z,     x.raup_W,        x.raup_D,         x.raup_T,
        x.raup_S};
    std::array<std::string, 21> t;
    for (std::size_t i = 0; i < v.size(); ++i)
        t[i] = i == ColumnaEnrollamiento ? TextoDeEnrollamiento(x.coiling) : TextoDeValor(v[i]);
    return t;
}

std::string CabeceraCsv() {
    std::string s;
    for (const char* c : ColumnasMedidas) {
        if (!s.empty()) s += ',';
        s += c;
    }
    return s;
}

std::string FilaCsv(const Medidas& x) {
    std::string s;
    const auto t = TextosDeMedidas(x);
    for (std::size_t i = 0; i < t.size(); ++i) {
        // The index decides the comma, not s.empty() as in CabeceraCsv: a first value may be
        // empty, and its comma must still be written. No field needs quoting, since neither
        // numbers nor the coiling words contain commas.
        if (i) s += ',';
        s += t[i];
    }
    return s;
}

std::string LineaJson(const Medidas& x) {
    std::string s = "{";
    const auto t = TextosDeMedidas(x);
    for (std::size_t i = 0; i < t.size(); ++i) {
        if (i) s += ',';
        s += '"';
        s += ColumnasMedidas[i];
        s += "\":";
        if (i == ColumnaEnrollamiento) {
            s += '"';
            s += t[i];
            s += '"';
        } else {
            // JSON has no NaN or infinity, and a bare empty value would break the line.
            s += t[i].empty() ? "null" : t[i];
        }
    }
    s += '}';
    return s;
}
