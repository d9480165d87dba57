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
