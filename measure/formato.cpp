// ---------------------------------------------------------------------------
// The measures as text: one CSV row or one JSON line, the same everywhere.
// ---------------------------------------------------------------------------
#include "medidas.h"

#include <charconv>
#include <cmath>

namespace {

// Writes a set of measures as one CSV row or one JSON object. TextosDeMedidas turns them into
// texts in the order of ColumnasMedidas, and FilaCsv and LineaJson only join these, so both forms
// show the same digits. An empty text stands for a value that is not finite; it stays blank in CSV
// and becomes null in JSON.
std::string TextoDeValor(double v) {
    if (!std::isfinite(v)) return "";
    if (v == 0) return "0"; // never "-0"
    // Room to spare, which matters as the result's error code is not looked at: the longest texts,
    // such as -1.234567891e-308, take 17 characters.
    char buf[40];
    // %g-style: 10 significant digits, trailing zeros dropped; to_chars never
    // looks at the locale.
    const auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::general, 10);
    return std::string(buf, r.ptr);
}

// The fewest digits that give the single back, laid out as TextoDeValor lays
// out a double (those digits are at most 9, so its 10 keep them).
std::string TextoDeSencillo(double v) {
    if (!std::isfinite(v)) return "";
    char buf[40];
    // The single nearest 0.1 gives "0.1" here; printed directly as a double with 10 digits it
    // would read 0.1000000015.
    const auto r = std::to_chars(buf, buf + sizeof buf, float(v));
    double corto = 0;
    std::from_chars(buf, r.ptr, corto);
    return TextoDeValor(corto);
}

// Positions from 0 in ColumnasMedidas. Moving a column means changing these and the array in
// TextosDeMedidas together; the zeros at 7 and 28 there only hold the place of texts.
constexpr std::size_t ColumnaEnrollamiento = 7;
constexpr std::size_t ColumnaRaupW = 17, ColumnaRaupS = 20, ColumnaMetodo = 28;

} // namespace

std::array<std::string, ColumnasMedidas.size()> TextosDeMedidas(const Medidas& x) {
    // clang-format off
    const std::array<double, ColumnasMedidas.size()> v{
        x.tube_volume,    x.volume,        x.wall_volume,    x.area,
        x.area_to_volume, x.whorl_gap,     x.whorl_overlap,  0,
        x.umbilicus,      x.aperture_area, x.aperture_width, x.aperture_height,
        x.height,         x.diameter,      x.centroid_x,     x.centroid_y,
        x.centroid_z,     x.raup_W,        x.raup_D,         x.raup_T,
        x.raup_S,         x.Dm,            x.H,              x.Wh,
        x.U,              x.U_Dm,          x.H_Dm,           x.Wh_Dm,
        0};
    // clang-format on
    std::array<std::string, ColumnasMedidas.size()> t;
    for (std::size_t i = 0; i < v.size(); ++i) {
        // raup_S is always written as a single; raup_W, raup_D and raup_T only when raupPropios is
        // set.
        const bool sencillo =
            i == ColumnaRaupS || (x.raupPropios && i >= ColumnaRaupW && i < ColumnaRaupS);
        // deMalla is asked first, so it wins if deSecciones is set too.
        t[i] = i == ColumnaMetodo          ? (x.deMalla ? "mesh" : x.deSecciones ? "sections" : "equations")
               : i == ColumnaEnrollamiento ? TextoDeEnrollamiento(x.coiling)
               : sencillo                  ? TextoDeSencillo(v[i])
                                           : TextoDeValor(v[i]);
    }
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

// No line end is added, here or in CabeceraCsv and LineaJson; the caller supplies it.
std::string FilaCsv(const Medidas& x) {
    std::string s;
    const auto t = TextosDeMedidas(x);
    for (std::size_t i = 0; i < t.size(); ++i) {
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
        // Only these two columns hold words and need quotes. Nothing is escaped, so their texts
        // must contain no quote or backslash.
        if ((i == ColumnaEnrollamiento || i == ColumnaMetodo) && !t[i].empty()) {
            s += '"';
            s += t[i];
            s += '"';
        } else {
            s += t[i].empty() ? "null" : t[i];
        }
    }
    s += '}';
    return s;
}
