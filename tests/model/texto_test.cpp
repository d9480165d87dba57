// ---------------------------------------------------------------------------
// Numbers to text and text to numbers, as the text boxes use them.
// ---------------------------------------------------------------------------
#include "texto.h"

#include <gtest/gtest.h>

#include <clocale>
#include <limits>
#include <string>

namespace {

// Checks how numbers become text, how text becomes numbers and how arbitrary bytes are made
// visible. Most tests walk a table whose rows hold an input and the exact result expected, and a
// failure prints the row's text or name. The locale test changes a setting of the whole process
// and puts it back.
TEST(TextoDeNumero, SevenSignificantDigits) {
    struct Caso {
        // The values are singles before they become text: 360.0 / 29 is held as 12.4137936 and
        // comes out with seven digits as 12.41379. The same rounding turns 28.999998 into
        // 29.00000, whose zeros and point are dropped.
        float valor;
        const char* texto;
    } casos[] = {{0.001f, "0.001"},  {0.5f, "0.5"},    {15, "15"},
                 {1.5f, "1.5"},      {10000, "10000"}, {float(360.0 / 29), "12.41379"},
                 {28.999998f, "29"}, {0, "0"},         {-0.0f, "0"},
                 {0.12f, "0.12"},    {360, "360"},     {-5, "-5"}};
    for (const auto& c : casos)
        EXPECT_EQ(TextoDeNumero(c.valor), c.texto) << c.texto;
}

// The longest start of the text that forms a number counts, and without one the result is 0. "3e+"
// gives 3 because an exponent without digits is not taken. Overflow gives a signed infinity and
// underflow 0, not an error.
TEST(LeeNumero, LenientReading) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Caso {
        const char* texto;
        double valor;
    } casos[] = {{"12abc", 12},  {"abc", 0},       {"  7", 7},     {"1E-03", 0.001}, {"-5", -5},
                 {"1e400", inf}, {"-1e400", -inf}, {"1e-400", 0},  {".5", 0.5},      {"5.", 5},
                 {"0.50", 0.5},  {"", 0},          {"1.2.3", 1.2}, {"3e", 3},        {"3e+", 3},
                 {"+4", 4},      {"-", 0},         {".", 0},       {"2,5", 2},       {"7 8", 7}};
    for (const auto& c : casos)
        EXPECT_EQ(LeeNumero(c.texto), c.valor) << '"' << c.texto << '"';
}

TEST(LeeNumero, IgnoresTheLocale) {
    const char* antes = std::setlocale(LC_NUMERIC, nullptr);
    // Copied at once: a later setlocale call may overwrite the text behind the pointer.
    const std::string guardado = antes ? antes : "C";
    // locales-all, which scripts/install-deps.sh installs, brings it.
    ASSERT_NE(std::setlocale(LC_NUMERIC, "de_DE.UTF-8"), nullptr) << "no de_DE.UTF-8 locale";
    // The decimal separator of this locale is a comma, so a reader that obeyed it would stop at
    // the point and return 0.
    EXPECT_EQ(LeeNumero("0.5"), 0.5);
    EXPECT_EQ(TextoDeNumero(1.5f), "1.5");
    // EXPECT does not leave the test, so this runs even after a mismatch and the comma does not
    // reach later tests.
    std::setlocale(LC_NUMERIC, guardado.c_str());
}

} // namespace

TEST(TextoVisible, EscapesEveryByteThatIsNotPrintableUtf8) {
    using namespace std::string_literals;
    const struct {
        const char* nombre;
        // std::string, because one input holds a NUL, which the s suffix keeps. Some literals are
        // split because \x takes every hex digit that follows it, and would swallow the "31" of
        // "31m".
        std::string texto, visible;
    } casos[] = {
        {"printable ASCII", "1.5 abc~", "1.5 abc~"},
        {"escape sequence", "\x1b[2J", "\\x1B[2J"},
        {"NUL, tab, CR, LF", "a\0\t\r\nb"s, "a\\x00\\x09\\x0D\\x0Ab"},
        {"DEL", "\x7f", "\\x7F"},
        {"C1 control NEL", "\xc2\x85", "\\xC2\\x85"},
        {"C1 CSI",
         "\xc2\x9b"
         "31m",
         "\\xC2\\x9B31m"},
        {"first printable after C1", "\xc2\xa0", "\xc2\xa0"},
        {"two- three- and four-byte letters", "\xc3\xa9\xe2\x82\xac\xf0\x9d\x84\x9e",
         "\xc3\xa9\xe2\x82\xac\xf0\x9d\x84\x9e"},
        {"lone continuation and 0xFF", "\x80\xff", "\\x80\\xFF"},
        {"overlong slash", "\xc0\xaf", "\\xC0\\xAF"},
        {"overlong three bytes", "\xe0\x80\x80", "\\xE0\\x80\\x80"},
        {"surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
        {"beyond U+10FFFF", "\xf4\x90\x80\x80", "\\xF4\\x90\\x80\\x80"},
        {"cut short", "\xe2\x82", "\\xE2\\x82"},
        {"lead byte then ASCII",
         "\xe2"
         "ab",
         "\\xE2ab"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TextoVisible(c.texto), c.visible) << c.nombre;
}

// The format characters, written out as UTF-8 bytes by hand: U+202E is
// E2 80 AE, U+FEFF is EF BB BF, U+E0001 is F3 A0 80 81.
TEST(TextoVisible, ShowsFormatCharactersAsTheirCodePoints) {
    // Here the escape names the whole character instead of its bytes, with at least four hex
    // digits: U+00AD is padded with zeros, U+E0001 takes five.
    const struct {
        const char* nombre;
        std::string texto, visible;
    } casos[] = {
        {"right-to-left override", "a\xe2\x80\xae" "b", "a\\u{202E}b"},
        {"zero-width space and joiner", "\xe2\x80\x8b\xe2\x80\x8d", "\\u{200B}\\u{200D}"},
        {"right-to-left mark, last of its run", "\xe2\x80\x8f", "\\u{200F}"},
        {"left-to-right embedding, first of its run", "\xe2\x80\xaa", "\\u{202A}"},
        {"isolates", "\xe2\x81\xa6\xe2\x81\xa9", "\\u{2066}\\u{2069}"},
        {"byte order mark", "\xef\xbb\xbfshell.vel", "\\u{FEFF}shell.vel"},
        {"soft hyphen", "\xc2\xad", "\\u{00AD}"},
        {"language tag, beyond four digits", "\xf3\xa0\x80\x81", "\\u{E0001}"},
        // Their neighbours are ordinary characters.
        {"hyphen after the marks", "\xe2\x80\x90", "\xe2\x80\x90"},
        {"pop directional isolate's neighbour", "\xe2\x81\xaa", "\\u{206A}"},
        {"left double quotation mark", "\xe2\x80\x9c", "\xe2\x80\x9c"},
        {"narrow no-break space", "\xe2\x80\xaf", "\xe2\x80\xaf"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TextoVisible(c.texto), c.visible) << c.nombre;
    // An escape of eight counts as eight.
    EXPECT_EQ(TextoVisible(std::string(32, 'a') + "\xe2\x80\xae", 40),
              std::string(32, 'a') + "\\u{202E}");
    // 33 + 8 is 41, one over the limit, so the whole escape goes. The three dots are added on top
    // of the limit.
    EXPECT_EQ(TextoVisible(std::string(33, 'a') + "\xe2\x80\xae", 40), std::string(33, 'a') + "...");
}

TEST(TextoVisible, CutsAtACharacterNeverInsideOne) {
    const std::string a39(39, 'a'), a40(40, 'a');
    // The limit counts the characters shown, not the bytes read: 39 letters and one two-byte
    // letter are 41 bytes but 40 characters. A control byte's escape counts as four, so it fits
    // after 36 letters but not after 39.
    const struct {
        const char* nombre;
        std::string texto, visible;
    } casos[] = {
        {"exactly forty", a40, a40},
        {"forty-one", a40 + "b", a40 + "..."},
        {"an escape that does not fit", a39 + "\x1b", a39 + "..."},
        {"an escape that fits", std::string(36, 'a') + "\x1b", std::string(36, 'a') + "\\x1B"},
        {"a letter counts as one", a39 + "\xc3\xa9", a39 + "\xc3\xa9"},
        {"ten escapes fill it", std::string(11, '\x01'),
         "\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01\\x01..."},
    };
    for (const auto& c : casos)
        EXPECT_EQ(TextoVisible(c.texto, 40), c.visible) << c.nombre;
}
