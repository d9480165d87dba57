// ---------------------------------------------------------------------------
// Numbers as the text boxes show and read them, whatever the locale. None of
// these functions throws (std::bad_alloc for a string aside): every text and
// every single has an answer.
// ---------------------------------------------------------------------------
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

// At most 7 significant digits, no trailing zeros or point, "." as the decimal
// point, a 0 before it: 0.001, 0.5, 15, 10000, 12.41379. Exponent form only
// for magnitudes below 1e-4 or from 1e7 on.
std::string TextoDeNumero(float valor);

// Lenient reading: blanks skipped, then the longest leading decimal number
// (sign, digits with at most one ".", an exponent E or e with sign and
// digits); the rest is ignored. No number reads as 0. Beyond the double range
// gives an infinity of the number's sign; below it, a zero.
double LeeNumero(std::string_view texto);

// The length of the longest decimal number at the start of texto, as above
// (no blanks skipped); 0 if there is none.
std::size_t LargoNumero(std::string_view texto);

// Bytes from outside (a file, an argument) made safe to show in a message:
// printable UTF-8 as it is; every other byte, C0 controls, DEL, the C1
// controls and any byte of an invalid, overlong or surrogate sequence, as
// \xNN (upper-case hex); a format character (category Cf: the bidi controls
// U+202A..U+202E and U+2066..U+2069, the zero-width U+200B..U+200F, U+FEFF,
// ...) as \u{XXXX}. At most maximo characters are shown, an escape counting
// as its length, and "..." marks a text cut short; neither an escape nor a
// character is ever split.
std::string TextoVisible(std::string_view texto, std::size_t maximo = std::string_view::npos);
