// ---------------------------------------------------------------------------
// What emscripten's libc++ lacks of the C++20 library that the sources use:
// std::bit_cast, and the floating-point std::to_chars and std::from_chars with
// the output of GCC's; and the three-argument std::hypot as GCC's library
// computes it. Force-included into every page source.
// ---------------------------------------------------------------------------
#pragma once

#include <cerrno>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <system_error>
#include <type_traits>
#include <version>

#ifndef __cpp_lib_bit_cast
namespace std {
template <class A, class De>
requires(sizeof(A) == sizeof(De) && is_trivially_copyable_v<A> &&
         is_trivially_copyable_v<De>) constexpr A bit_cast(const De& de) noexcept {
    return __builtin_bit_cast(A, de);
}
} // namespace std
#endif

namespace conchaweb {

// The shortest decimal that reads back as v (v finite, above 0): its digits,
// no leading or trailing zero, and e, so that v is d.ddd x 10^e. Of the
// p-digit decimals, only the nearest one and its two neighbours can lie in
// v's rounding interval, and the nearest wins wherever it does.
template <class T> std::string Digitos(T v, int& e) {
    constexpr int maximo = sizeof(T) == 4 ? 9 : 17;
    for (int p = 1; p <= maximo; ++p) {
        char b[48];
        std::snprintf(b, sizeof b, "%.*e", p - 1, double(v));
        std::uint64_t mantisa = 0;
        for (const char* c = b; *c != 'e'; ++c)
            if (*c >= '0' && *c <= '9') mantisa = mantisa * 10 + std::uint64_t(*c - '0');
        const int exponente = std::atoi(std::strchr(b, 'e') + 1);
        const int q = exponente - (p - 1);
        for (const std::uint64_t m : {mantisa, mantisa - 1, mantisa + 1}) {
            std::snprintf(b, sizeof b, "%llue%d", static_cast<unsigned long long>(m), q);
            const T leido =
                sizeof(T) == 4 ? T(std::strtof(b, nullptr)) : T(std::strtod(b, nullptr));
            if (leido != v) continue;
            std::string d = std::to_string(m);
            e = q + int(d.size()) - 1;
            while (d.size() > 1 && d.back() == '0')
                d.pop_back();
            return d;
        }
    }
    e = 0;
    return "0"; // not reached: 9 or 17 digits always read back
}

inline std::string Fijo(const std::string& d, int e) {
    const int n = int(d.size());
    if (e < 0) return "0." + std::string(std::size_t(-e - 1), '0') + d;
    if (e >= n - 1) return d + std::string(std::size_t(e - n + 1), '0');
    return d.substr(0, std::size_t(e + 1)) + "." + d.substr(std::size_t(e + 1));
}

inline std::string Cientifico(const std::string& d, int e) {
    char x[16];
    std::snprintf(x, sizeof x, "e%c%02d", e < 0 ? '-' : '+', e < 0 ? -e : e);
    return d.substr(0, 1) + (d.size() > 1 ? "." + d.substr(1) : "") + x;
}

inline std::to_chars_result Copia(char* first, char* last, const std::string& s) {
    if (std::ptrdiff_t(s.size()) > last - first) return {last, std::errc::value_too_large};
    std::memcpy(first, s.data(), s.size());
    return {first + s.size(), std::errc()};
}

// Shortest round trip; without a format, the shorter of fixed and scientific,
// fixed on a tie.
template <class T> std::to_chars_result Corto(char* first, char* last, T v, int formato) {
    std::string s;
    if (std::isnan(v)) {
        s = std::signbit(v) ? "-nan" : "nan";
    } else if (std::isinf(v)) {
        s = v < 0 ? "-inf" : "inf";
    } else if (v == 0) {
        s = std::signbit(v) ? "-0" : "0";
        if (formato == int(std::chars_format::scientific)) s += "e+00";
    } else {
        int e = 0;
        const std::string d = Digitos(std::fabs(v), e);
        std::string f = Fijo(d, e);
        const std::string c = Cientifico(d, e);
        // A whole number beyond its shortest digits is written exactly, as the
        // nearest of the fixed texts of that length.
        if (e >= int(d.size())) {
            char b[400];
            std::snprintf(b, sizeof b, "%.0f", std::fabs(double(v)));
            f = b;
        }
        if (formato == int(std::chars_format::fixed))
            s = f;
        else if (formato == int(std::chars_format::scientific))
            s = c;
        else
            s = f.size() <= c.size() ? f : c;
        if (v < 0) s = "-" + s;
    }
    return Copia(first, last, s);
}

template <class T> std::from_chars_result Lee(const char* first, const char* last, T& valor) {
    if (first == last || *first == '+' || *first == ' ' || *first == '\t')
        return {first, std::errc::invalid_argument};
    const std::string copia(first, last);
    char* fin = nullptr;
    errno = 0;
    const T v =
        sizeof(T) == 4 ? T(std::strtof(copia.c_str(), &fin)) : T(std::strtod(copia.c_str(), &fin));
    if (fin == copia.c_str()) return {first, std::errc::invalid_argument};
    const char* ptr = first + (fin - copia.c_str());
    bool cifra = false; // a non-zero digit before the exponent
    for (const char* c = first; c < ptr && *c != 'e' && *c != 'E'; ++c)
        cifra = cifra || (*c >= '1' && *c <= '9');
    const bool infinito = std::isinf(v) && copia.find_first_of("iI") == std::string::npos;
    if (infinito || (v == 0 && cifra)) return {ptr, std::errc::result_out_of_range};
    valor = v;
    return {ptr, std::errc()};
}

} // namespace conchaweb

namespace std {

inline to_chars_result to_chars(char* first, char* last, float v) {
    return conchaweb::Corto(first, last, v, 0);
}
inline to_chars_result to_chars(char* first, char* last, double v) {
    return conchaweb::Corto(first, last, v, 0);
}
inline to_chars_result to_chars(char* first, char* last, float v, chars_format f) {
    return conchaweb::Corto(first, last, v, int(f));
}
inline to_chars_result to_chars(char* first, char* last, double v, chars_format f) {
    return conchaweb::Corto(first, last, v, int(f));
}
// As printf's %.Ne, %.Nf or %.Ng.
inline to_chars_result to_chars(char* first, char* last, double v, chars_format f, int precision) {
    const char* forma = f == chars_format::fixed        ? "%.*f"
                        : f == chars_format::scientific ? "%.*e"
                                                        : "%.*g";
    char b[512];
    const int n = std::snprintf(b, sizeof b, forma, precision, v);
    if (n < 0 || n >= int(sizeof b)) return {last, errc::value_too_large};
    return conchaweb::Copia(first, last, std::string(b, std::size_t(n)));
}
inline to_chars_result to_chars(char* first, char* last, float v, chars_format f, int precision) {
    return to_chars(first, last, double(v), f, precision);
}
inline from_chars_result from_chars(const char* first, const char* last, float& valor,
                                    chars_format = chars_format::general) {
    return conchaweb::Lee(first, last, valor);
}
inline from_chars_result from_chars(const char* first, const char* last, double& valor,
                                    chars_format = chars_format::general) {
    return conchaweb::Lee(first, last, valor);
}

} // namespace std

// libc++'s std::hypot(x, y, z) is sqrt(x^2 + y^2 + z^2); GCC's scales by the
// largest first, which the native meshes' last bits follow. The name is
// taken over for every source after this header; the two-argument forms stay
// the C library's (see mate_web.cpp).
namespace std {
inline double conchaweb_hypot(double x, double y) {
    return std::hypot(x, y);
}
inline float conchaweb_hypot(float x, float y) {
    return std::hypot(x, y);
}
inline long double conchaweb_hypot(long double x, long double y) {
    return std::hypot(x, y);
}
inline double conchaweb_hypot(double x, double y, double z) {
    x = std::fabs(x), y = std::fabs(y), z = std::fabs(z);
    const double a = x < y ? (y < z ? z : y) : (x < z ? z : x);
    if (a == 0) return 0;
    return a * std::sqrt((x / a) * (x / a) + (y / a) * (y / a) + (z / a) * (z / a));
}
} // namespace std
using std::conchaweb_hypot;
#define hypot conchaweb_hypot
