// ---------------------------------------------------------------------------
// TextoSeguro and TextoXml: '?' for what a line cannot hold, entities for markup.
// ---------------------------------------------------------------------------
#include "nombres.h"

namespace {

// The length of the valid UTF-8 sequence at s[i] (shortest form, no
// surrogates, at most U+10FFFF), or 0.
std::size_t LargoUtf8(std::string_view s, std::size_t i) {
    // Read as unsigned, or bytes from 0x80 up could turn negative and spoil the shifts and
    // comparisons below.
    const auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
    const unsigned c = b(i);
    std::size_t n = c < 0x80 ? 1 : (c >> 5) == 6 ? 2 : (c >> 4) == 14 ? 3 : (c >> 3) == 30 ? 4 : 0;
    if (n == 0 || i + n > s.size()) return 0;
    // The mask keeps the lead byte's payload bits: for 0xC3 0xA9, n is 2, 0xC3 & 0x1F is 3, and
    // the loop makes 3 << 6 | 0x29 = 0xE9.
    unsigned v = n == 1 ? c : c & (0x7F >> n);
    for (std::size_t k = 1; k < n; ++k) {
        if ((b(i + k) & 0xC0) != 0x80) return 0;
        v = v << 6 | (b(i + k) & 0x3F);
    }
    static constexpr unsigned menor[] = {0, 0, 0x80, 0x800, 0x10000};
    // menor[n] is the least value that needs n bytes: 0xC0 0xAF decodes to 0x2F, below 0x80, and
    // is refused. XML 1.0 excludes U+FFFE and U+FFFF.
    if (v < menor[n] || v > 0x10FFFF || (v >= 0xD800 && v <= 0xDFFF) || v == 0xFFFE || v == 0xFFFF)
        return 0;
    return n;
}

} // namespace

std::string TextoSeguro(std::string_view s) {
    std::string r;
    r.reserve(s.size());
    for (std::size_t i = 0; i < s.size();) {
        const std::size_t n = LargoUtf8(s, i);
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // Only one byte is skipped, so a valid character right after a broken sequence survives; a
        // sequence cut after two of its three bytes gives two marks.
        if (n == 0 || (n == 1 && (c < 0x20 || c == 0x7F))) {
            r += '?';
            ++i;
            continue;
        }
        r.append(s.substr(i, n));
        i += n;
    }
    return r;
}

std::string TextoXml(std::string_view s) {
    std::string r;
    // Going byte by byte cannot split a character, since every byte of a multibyte sequence is
    // 0x80 or more.
    for (const char c : TextoSeguro(s)) {
        switch (c) {
        case '&':
            r += "&amp;";
            break;
        case '<':
            r += "&lt;";
            break;
        case '>':
            r += "&gt;";
            break;
        case '"':
            r += "&quot;";
            break;
        case '\'':
            r += "&apos;";
            break;
        default:
            r += c;
        }
    }
    return r;
}
