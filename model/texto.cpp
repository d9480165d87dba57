// ---------------------------------------------------------------------------
// TextoDeNumero and LeeNumero. std::to_chars and std::from_chars never look at
// the locale, which is why they are used here.
// ---------------------------------------------------------------------------
#include "texto.h"

#include <cctype>
#include <charconv>
#include <clocale>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>
#include <system_error>

std::string TextoDeNumero(float valor) {
    char buf[64];
    // %g-style: 7 significant digits, trailing zeros dropped.
    const auto res =
        std::to_chars(buf, buf + sizeof buf, double(valor), std::chars_format::general, 7);
    std::string s(buf, res.ptr);
    if (s == "-0") s = "0";
    return s;
}

static bool EsDigito(char c) {
    return c >= '0' && c <= '9';
}

std::size_t LargoNumero(std::string_view t) {
    std::size_t i = 0;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) ++i;
    std::size_t digitos = 0;
    while (i < t.size() && EsDigito(t[i]))
        ++i, ++digitos;
    if (i < t.size() && t[i] == '.') {
        ++i;
        while (i < t.size() && EsDigito(t[i]))
            ++i, ++digitos;
    }
    if (digitos == 0) return 0;
    std::size_t fin = i;
    if (i < t.size() && (t[i] == 'E' || t[i] == 'e')) {
        std::size_t k = i + 1;
        if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
        if (k < t.size() && EsDigito(t[k])) {
            while (k < t.size() && EsDigito(t[k]))
                ++k;
            fin = k;
        }
    }
    return fin;
}

double LeeNumero(std::string_view t) {
    std::size_t i = 0;
    while (i < t.size() && (t[i] == ' ' || t[i] == '\t'))
        ++i;
    t.remove_prefix(i);
    const std::size_t largo = LargoNumero(t);
    if (largo == 0) return 0;
    std::string_view num = t.substr(0, largo);
    const bool negativo = num.front() == '-';
    if (num.front() == '+' || num.front() == '-') num.remove_prefix(1);

    double valor = 0;
    const auto res = std::from_chars(num.data(), num.data() + num.size(), valor);
    if (res.ec == std::errc::result_out_of_range) {
        // Too large or too small for a double. The C-locale strtod tells the
        // two apart by the number's real size (HUGE_VAL or a zero).
        static const locale_t c = ::newlocale(LC_ALL_MASK, "C", locale_t(0));
        const std::string copia(num);
        valor = std::fabs(::strtod_l(copia.c_str(), nullptr, c));
    }
    return negativo ? -valor : valor;
}

namespace {

// The length of the printable UTF-8 character at the start of t, or 0.
std::size_t CaracterVisible(std::string_view t) {
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(t[k]); };
    const unsigned c = b(0);
    if (c >= 0x20 && c < 0x7F) return 1;
    std::size_t n = 0;
    unsigned bajo = 0x80, alto = 0xBF; // the allowed range of the second byte
    if (c >= 0xC2 && c <= 0xDF) {
        n = 2;
        if (c == 0xC2) bajo = 0xA0; // U+0080..U+009F are the C1 controls
    } else if (c >= 0xE0 && c <= 0xEF) {
        n = 3;
        if (c == 0xE0) bajo = 0xA0; // overlong
        if (c == 0xED) alto = 0x9F; // surrogates
    } else if (c >= 0xF0 && c <= 0xF4) {
        n = 4;
        if (c == 0xF0) bajo = 0x90; // overlong
        if (c == 0xF4) alto = 0x8F; // beyond U+10FFFF
    } else {
        return 0;
    }
    if (t.size() < n || b(1) < bajo || b(1) > alto) return 0;
    for (std::size_t k = 2; k < n; ++k)
        if (b(k) < 0x80 || b(k) > 0xBF) return 0;
    return n;
}

// The code point of the valid n-byte UTF-8 character at the start of t.
char32_t CodigoDe(std::string_view t, std::size_t n) {
    const auto b = [&](std::size_t k) { return char32_t(static_cast<unsigned char>(t[k])); };
    if (n == 1) return b(0);
    char32_t c = b(0) & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k)
        c = (c << 6) | (b(k) & 0x3F);
    return c;
}

// The format characters (general category Cf): invisible, yet they reorder
// (U+202E) or hide (U+200B) what a message shows around them.
bool EsDeFormato(char32_t c) {
    static constexpr char32_t Rangos[][2] = {
        {0x00AD, 0x00AD},   {0x0600, 0x0605},   {0x061C, 0x061C},   {0x06DD, 0x06DD},
        {0x070F, 0x070F},   {0x0890, 0x0891},   {0x08E2, 0x08E2},   {0x180E, 0x180E},
        {0x200B, 0x200F},   {0x202A, 0x202E},   {0x2060, 0x2064},   {0x2066, 0x206F},
        {0xFEFF, 0xFEFF},   {0xFFF9, 0xFFFB},   {0x110BD, 0x110BD}, {0x110CD, 0x110CD},
        {0x13430, 0x1343F}, {0x1BCA0, 0x1BCA3}, {0x1D173, 0x1D17A}, {0xE0001, 0xE0001},
        {0xE0020, 0xE007F},
    };
    for (const auto& r : Rangos)
        if (c >= r[0] && c <= r[1]) return true;
    return false;
}

// "\u{202E}": upper-case hex, at least four digits.
std::string EscapeDe(char32_t c) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string cifras;
    for (; c || cifras.size() < 4; c >>= 4)
        cifras.insert(cifras.begin(), Hex[c & 15]);
    return "\\u{" + cifras + "}";
}

} // namespace

std::string TextoVisible(std::string_view texto, std::size_t maximo) {
    static constexpr char Hex[] = "0123456789ABCDEF";
    std::string s;
    std::size_t mostrados = 0;
    while (!texto.empty()) {
        const std::size_t n = CaracterVisible(texto);
        const std::string formato = n && EsDeFormato(CodigoDe(texto, n))
                                        ? EscapeDe(CodigoDe(texto, n))
                                        : std::string();
        const std::size_t ancho = !formato.empty() ? formato.size() : n ? 1 : 4;
        if (mostrados + ancho > maximo) return s + "...";
        mostrados += ancho;
        if (!formato.empty()) {
            s += formato;
            texto.remove_prefix(n);
        } else if (n) {
            s.append(texto.substr(0, n));
            texto.remove_prefix(n);
        } else {
            const auto c = static_cast<unsigned char>(texto.front());
            s += "\\x";
            s += Hex[c >> 4];
            s += Hex[c & 15];
            texto.remove_prefix(1);
        }
    }
    return s;
}
