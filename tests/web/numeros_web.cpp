// ---------------------------------------------------------------------------
// The number texts the program writes and reads, one line a value: built
// natively (GCC's library) and for the page (emscripten with compat_web.h),
// the two outputs must be the same bytes.
// ---------------------------------------------------------------------------
#include <bit>
#include <cfloat>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <string>
#include <vector>

namespace {

// Prints floats and doubles as std::to_chars writes them, then a list of texts as std::from_chars
// reads them, one line each on standard output. The values are fixed constants, powers of two and
// numbers from a generator with a fixed seed, so each run prints the same sequence and two builds
// can be compared line by line.
std::string Texto(std::to_chars_result r, char* b) {
    return r.ec == std::errc() ? std::string(b, r.ptr) : "error";
}

template <class T> void Escribe(T v) {
    // Room for the longest fixed form: DBL_MAX takes 309 digits, and 5e-324 takes 326 characters.
    char b[512];
    std::printf("%s", Texto(std::to_chars(b, b + sizeof b, v), b).c_str());
    std::printf(" %s",
                Texto(std::to_chars(b, b + sizeof b, v, std::chars_format::fixed), b).c_str());
    std::printf(
        " %s",
        Texto(std::to_chars(b, b + sizeof b, double(v), std::chars_format::general, 7), b).c_str());
    std::printf("\n");
}

template <class T> void Lee(const std::string& t) {
    // std::from_chars leaves v alone when it fails, so a printed -1 marks a text that gave no
    // value. "15x" prints 2 characters read, code 0 and 15.
    T v = -1;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    const int ec = r.ec == std::errc() ? 0 : r.ec == std::errc::result_out_of_range ? 1 : 2;
    char b[64];
    const auto e = std::to_chars(b, b + sizeof b, v);
    std::printf("%s %d %d %s\n", t.c_str(), int(r.ptr - t.data()), ec,
                std::string(b, e.ptr).c_str());
}

} // namespace

int main() {
    std::vector<float> fs = {0.f,        -0.f,   0.1f,         1.f / 3, 0.001f,     1.5f,
                             12.413793f, 1e-45f, FLT_MIN,      FLT_MAX, 16777216.f, 16777218.f,
                             1e10f,      3e38f,  9.999999e-5f, 1e7f};
    // From the smallest subnormal float, 2^-149, to the largest power of two. The spacing of
    // floats changes at powers of two, so both neighbours are tried as well.
    for (int k = -149; k <= 127; ++k) {
        const float p = std::ldexp(1.f, k);
        fs.insert(fs.end(), {p, std::nextafter(p, 0.f), std::nextafter(p, INFINITY)});
    }
    std::uint64_t x = 88172645463325252u; // xorshift: the same values on both sides
    const auto siguiente = [&] {
        x ^= x << 13, x ^= x >> 7, x ^= x << 17;
        return x;
    };
    // Random bits reach every range of exponents; infinities and NaNs are drawn again until the
    // list is full.
    while (fs.size() < 3000) {
        const float f = std::bit_cast<float>(std::uint32_t(siguiente()));
        if (std::isfinite(f)) fs.push_back(f);
    }
    for (float f : fs)
        Escribe(f);
    std::vector<double> ds = {0.1,     1.0 / 3, 1e-300, 5e-324,
                              DBL_MAX, 1e22,    1e23,   1152921504606846976.0};
    for (int k = -1074; k <= 1023; k += 7)
        ds.push_back(std::ldexp(1.0, k));
    while (ds.size() < 2000) {
        const double d = std::bit_cast<double>(siguiente());
        if (std::isfinite(d)) ds.push_back(d);
    }
    for (double d : ds)
        Escribe(d);
    for (const char* t :
         {"0", "1", "0.001", "12.413793", "1e-46", "1e-40", "1e39", "3.4028236e38", "-2.5", "1e400",
          "1e-400", "7.0064923e-46", "0.000", "123456789012345678901234567890", "1.17549435e-38",
          "2.4703282292062327e-324", "1.7976931348623159e308", "15x", ".5"}) {
        // Read as both types because the limits differ: 1e39 is out of range for a float but not
        // for a double.
        Lee<float>(t);
        Lee<double>(t);
    }
}
