// ---------------------------------------------------------------------------
// The parameter file: exact bytes, round trips, the accepted and refused
// lines, the load check against the controls' ranges, and failed saves.
// ---------------------------------------------------------------------------
#include "ayuda_archivos.h"
#include "parametros.h"

#include <gtest/gtest.h>

#include <bit>
#include <clocale>
#include <cmath>
#include <cstring>
#include <limits>
#include <locale>
#include <memory>
#include <sstream>
#include <stdexcept>
#include <streambuf>
#include <sys/stat.h>

namespace {

// Checks the text form of seven floats at three levels: streams through Texto and Lee, ranges
// through CompruebaParametros, and real files through GuardaParametros and CargaParametros. The
// tables of cases run under SCOPED_TRACE, so a failure names its case. Refusals come back from
// Falla as an ErrorArchivo, whose linea is 1 to 7 for a bad line and 0 when the file or device as
// a whole fails. TextoInicial and Iniciales hold the same start-up values as text and as numbers,
// so they have to change together.
const std::string TextoInicial = "0.001\r\n1\r\n0\r\n1\r\n1\r\n15\r\n20\r\n";
constexpr Parametros Iniciales{0.001f, 1, 0, 1, 1, 15, 20};

// Comparing bit patterns tells -0.0 from 0.0, which == on floats treats as equal.
std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}

// The checks are EXPECT, not ASSERT, so one run reports all the fields that differ.
void EsperaIguales(const Parametros& a, const Parametros& b) {
    EXPECT_EQ(Bits(a.D), Bits(b.D));
    EXPECT_EQ(Bits(a.W), Bits(b.W));
    EXPECT_EQ(Bits(a.T), Bits(b.T));
    EXPECT_EQ(Bits(a.S), Bits(b.S));
    EXPECT_EQ(Bits(a.Revoluciones), Bits(b.Revoluciones));
    EXPECT_EQ(Bits(a.Resolucion), Bits(b.Resolucion));
    EXPECT_EQ(Bits(a.PasoAngular), Bits(b.PasoAngular));
}

std::string Texto(const Parametros& p) {
    std::ostringstream out;
    EscribeParametros(out, p);
    return out.str();
}

// Parses without a range check: values far outside the controls' ranges, such as the largest float
// in all seven fields, still come through. An ErrorArchivo passes on to the caller.
Parametros Lee(const std::string& texto) {
    std::istringstream in(texto);
    return LeeParametros(in);
}

} // namespace

TEST(ArchivoParametros, StartUpModelWritesSevenCrLfLinesAndLoadsBackExactly) {
    auto m = std::make_unique<Modelo>();
    ValoresIniciales(*m);
    EXPECT_EQ(Texto(ParametrosDe(*m)), TextoInicial);

    CarpetaTemporal carpeta;
    const std::string ruta = carpeta.Ruta("shell.vel");
    GuardaParametros(ruta, ParametrosDe(*m));
    // The file has to hold the same bytes as the stream, so a save that translated or added line
    // ends would fail here.
    EXPECT_EQ(LeeArchivo(ruta), TextoInicial);
    const Parametros leidos = CargaParametros(ruta);
    // The bit pattern of the single nearest to 0.001. It pins the value itself, independently of
    // the literal in Iniciales.
    EXPECT_EQ(Bits(leidos.D), 0x3A83126Fu);
    EsperaIguales(leidos, Iniciales);
}

TEST(ArchivoParametros, EveryFloatReadsBackBitForBitFromPlainDecimals) {
    // Values whose shortest text is long or needs many digits.
    const float casos[] = {
        float(360.0 / 29),                        // 12.413793563842773
        std::nextafter(0.1f, 1.0f),               // next to a short decimal
        std::numeric_limits<float>::max(),        // 39 digits before the point
        std::numeric_limits<float>::denorm_min(), // 45 digits after it
        -0.0f,
        0.12f,
        10000.0f,
    };
    for (const float v : casos) {
        // The same value goes into all seven fields, so it is tried on every line of the file, not
        // just the first.
        const Parametros p{v, v, v, v, v, v, v};
        const std::string t = Texto(p);
        // The trace shows the first written line, that is the number up to its CR, since all seven
        // lines are alike.
        SCOPED_TRACE(t.substr(0, t.find('\r')));
        // The largest float has to appear with its 39 digits written out, not as 3.4e+38, and no
        // comma may stand for the point.
        EXPECT_EQ(t.find_first_of("eE,"), std::string::npos);
        EsperaIguales(Lee(t), p);
    }
}

TEST(ArchivoParametros, CommaDecimalLocaleStillReadsAndWritesAPeriod) {
    // locales-all, which scripts/install-deps.sh installs, brings it.
    ASSERT_TRUE(std::setlocale(LC_ALL, "de_DE.UTF-8")) << "de_DE.UTF-8 is not installed";
    // Streams built from here on take this global locale, including those inside Texto and Lee.
    // The C locale set above covers functions of the C library.
    const std::locale previa = std::locale::global(std::locale("de_DE.UTF-8"));
    // Restores both locales in its destructor, so they are put back even when an ASSERT below
    // returns early. Otherwise the comma would leak into later tests of the same process.
    struct Restaura {
        std::locale previa;
        ~Restaura() {
            std::locale::global(previa);
            std::setlocale(LC_ALL, "C");
        }
    } restaura{previa};
    // Proves that the comma is in force; without this the checks below could pass in a locale that
    // never put them to the test.
    ASSERT_STREQ(std::localeconv()->decimal_point, ",");

    EXPECT_EQ(Texto(Iniciales), TextoInicial);
    // A parser that followed the locale would stop at the period and read 0, with ".5" left over.
    const Parametros p = Lee("0.5\r\n1\r\n0\r\n1\r\n1\r\n15\r\n20\r\n");
    EXPECT_EQ(p.D, 0.5f);

    CarpetaTemporal carpeta;
    const std::string ruta = carpeta.Ruta("komma.vel");
    // The values follow the order of the fields, which is also the order of the lines: D, W, T, S,
    // Revoluciones, Resolucion, PasoAngular.
    GuardaParametros(ruta, {0.5f, 2.5f, 0.1f, 1.25f, 3, 20, 12.5f});
    EXPECT_EQ(LeeArchivo(ruta), "0.5\r\n2.5\r\n0.1\r\n1.25\r\n3\r\n20\r\n12.5\r\n");
    EsperaIguales(CargaParametros(ruta), {0.5f, 2.5f, 0.1f, 1.25f, 3, 20, 12.5f});
}

// One spelling of a number, without its line end, and the single it has to give.
struct FormaAceptada {
    const char* nombre;
    const char* linea;
    float valor;
};

TEST(ArchivoParametros, AcceptsEachFormOfANumber) {
    const FormaAceptada casos[] = {
        {"plain", "0.5", 0.5f},
        {"blanks around", "  0.5 \t", 0.5f},
        {"no leading zero", ".5", 0.5f},
        {"minus, no leading zero", "-.5", -0.5f},
        {"whole number", "7", 7.0f},
        {"exponent with sign", "1E-03", 0.001f},
        {"exponent with plus", "2.5E+01", 25.0f},
        {"lower-case exponent", "1e3", 1000.0f},
        {"plus sign", "+3", 3.0f},
        // Half-way between 1 and the next float in double precision but just
        // above it in decimal: read through a double, it would round down to 1.
        {"nearest float, not via double", "1.00000005960464477550", 1.00000011920928955f},
        {"too small for a single", "1e-50", 0.0f},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Parametros p = Lee(std::string(c.linea) + "\r\n1\r\n0\r\n1\r\n1\r\n15\r\n20\r\n");
        // The bit comparison demands the nearest single exactly; a neighbouring float would fail.
        EXPECT_EQ(Bits(p.D), Bits(c.valor));
    }
    // A number too small for a single becomes zero but keeps its sign. An equality check could not
    // see this, as -0.0 == 0.0.
    EXPECT_TRUE(std::signbit(Lee("-1e-50\n1\n0\n1\n1\n15\n20\n").D));
}

// A whole file whose first seven lines mean the start-up values, whatever its line ends or later
// lines.
struct ArchivoAceptado {
    const char* nombre;
    const char* texto;
};

TEST(ArchivoParametros, AcceptsLfLineEndsAMissingLastLineEndAndIgnoresLaterLines) {
    const ArchivoAceptado casos[] = {
        {"LF only", "0.001\n1\n0\n1\n1\n15\n20\n"},
        {"mixed line ends", "0.001\r\n1\n0\r\n1\n1\r\n15\n20\r\n"},
        {"no line end after the seventh", "0.001\r\n1\r\n0\r\n1\r\n1\r\n15\r\n20"},
        {"an eighth line", "0.001\r\n1\r\n0\r\n1\r\n1\r\n15\r\n20\r\nnot a number\r\n"},
        {"many more lines", "0.001\n1\n0\n1\n1\n15\n20\n\n\nabc\n1 2 3\n"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        // One expected result serves all cases: reading stops after the seventh line, so "not a
        // number" on the eighth is neither parsed nor refused.
        EsperaIguales(Lee(c.texto), Iniciales);
    }
}

struct ArchivoRechazado {
    const char* nombre;
    // A std::string rather than a const char*, because one case holds a NUL byte, at which a C
    // string would end.
    std::string texto;
    int linea;
    const char* mensaje; // the whole message, or nullptr for "line N: ..." only
};

TEST(ArchivoParametros, RefusesAFileAndNamesTheLine) {
    const std::string seis = "0.001\r\n1\r\n0\r\n1\r\n1\r\n15\r\n";
    const ArchivoRechazado casos[] = {
        {"six lines", seis, 7, "line 7: missing, the file ends after 6 lines"},
        {"empty file", "", 1, "line 1: missing, the file is empty"},
        {"empty line", "0.001\r\n1\r\n\r\n1\r\n1\r\n15\r\n20\r\n", 3, nullptr},
        {"blank line", "0.001\r\n1\r\n0\r\n \t \r\n1\r\n15\r\n20\r\n", 4, nullptr},
        {"text", "0.001\r\nabc\r\n0\r\n1\r\n1\r\n15\r\n20\r\n", 2, nullptr},
        {"two numbers", "0.001\r\n1\r\n0\r\n1 2\r\n1\r\n15\r\n20\r\n", 4, nullptr},
        {"decimal comma", "0,5\r\n1\r\n0\r\n1\r\n1\r\n15\r\n20\r\n", 1, nullptr},
        {"exponent without digits", seis + "2E\r\n", 7, nullptr},
        {"two signs", "--1\r\n1\r\n0\r\n1\r\n1\r\n15\r\n20\r\n", 1, nullptr},
        {"hexadecimal", seis + "0x14\r\n", 7, nullptr},
        {"infinity", "0.001\r\n1\r\n0\r\n1\r\ninf\r\n15\r\n20\r\n", 5, nullptr},
        {"not a number", "0.001\r\n1\r\n0\r\n1\r\n1\r\nnan\r\n20\r\n", 6, nullptr},
        {"beyond a single", "0.001\r\n1\r\n0\r\n1\r\n1e39\r\n15\r\n20\r\n", 5,
         "line 5: \"1e39\" is beyond the range of a single"},
        {"a NUL byte", std::string("0.001\r\n1\0\r\n0\r\n1\r\n1\r\n15\r\n20\r\n", 25), 2, nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const ErrorArchivo e = Falla([&] { Lee(c.texto); });
        EXPECT_EQ(e.linea, c.linea);
        // The prefix is checked in every case, so the number in the text has to agree with the
        // linea field.
        const std::string inicio = "line " + std::to_string(c.linea) + ": ";
        EXPECT_EQ(std::string(e.what()).substr(0, inicio.size()), inicio) << e.what();
        if (c.mensaje) {
            EXPECT_STREQ(e.what(), c.mensaje);
        }
    }
}

// A crafted file must not reach the terminal of whoever reads the message.
TEST(ArchivoParametros, MessagesShowOddBytesEscapedAndQuoteShortly) {
    const std::string resto = "1\r\n0\r\n1\r\n1\r\n15\r\n20\r\n";
    // Quotes are cut after forty characters as shown, not as read: an ESC byte takes the four
    // characters \x1B, so ten of them fill the forty and the other ten become "...". Valid UTF-8
    // passes unescaped, but C2 9B, a C1 control, does not. Its literal is split before "31m"
    // because a hexadecimal escape would otherwise swallow the 3 and the 1.
    const struct {
        const char* nombre;
        std::string texto;
        int linea;
        std::string mensaje;
    } casos[] = {
        {"ESC after the number", "1\x1b[2J\x1b]0;owned\x07\r\n" + resto, 1,
         "line 1: unexpected text after the number: \"\\x1B[2J\\x1B]0;owned\\x07\""},
        {"NUL", std::string("\0\0\r\n", 4) + resto, 1, "line 1: no number in \"\\x00\\x00\""},
        {"invalid UTF-8 and a C1 control",
         "\x80\xff\xc2\x9b"
         "31m\r\n" +
             resto,
         1, "line 1: no number in \"\\x80\\xFF\\xC2\\x9B31m\""},
        {"valid UTF-8 stays", "1\xc3\xa9\r\n" + resto, 1,
         "line 1: unexpected text after the number: \"\xc3\xa9\""},
        {"a long text cut at forty", "x" + std::string(100, 'y') + "\r\n" + resto, 1,
         "line 1: no number in \"x" + std::string(39, 'y') + "...\""},
        {"escapes count in the forty", std::string(20, '\x1b') + "\r\n" + resto, 1,
         "line 1: no number in \"\\x1B\\x1B\\x1B\\x1B\\x1B\\x1B\\x1B\\x1B\\x1B\\x1B...\""},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const ErrorArchivo e = Falla([&] { Lee(c.texto); });
        EXPECT_EQ(e.linea, c.linea);
        // One side is a std::string, so this compares the text and not two pointers.
        EXPECT_EQ(e.what(), c.mensaje);
    }
}

// 4096 characters on a line, whichever end it has; the end itself is not counted.
TEST(ArchivoParametros, TheLineLimitCountsTheCharactersNotTheLineEnd) {
    // Builds a line of exactly largo characters: blanks, then a 1. Blanks before a number are
    // accepted, so only the length can get the line refused. largo has to be at least 1, or largo
    // - 1 wraps round.
    const auto linea = [](std::size_t largo) { return std::string(largo - 1, ' ') + "1"; };
    const std::string resto = "1\r\n0\r\n1\r\n1\r\n15\r\n20\r\n";
    // Sixteen characters are the first five lines of resto: four of 3 characters and "15\r\n" with
    // 4. With the 0.001 in front that makes six lines, and the long line becomes the seventh and
    // last.
    const std::string seis = "0.001\r\n" + resto.substr(0, 16);
    // Only one CR belongs to the line end, before an LF or at the end of the file. With two CRs
    // the first counts as a character, so 4096 becomes 4097 and is refused.
    const struct {
        const char* nombre;
        std::string texto;
        bool aceptado;
    } casos[] = {
        {"4096 and LF", linea(4096) + "\n" + resto, true},
        {"4096 and CR LF", linea(4096) + "\r\n" + resto, true},
        {"4096 and CR at the end of the file", seis + linea(4096) + "\r", true},
        {"4096 at the end of the file", seis + linea(4096), true},
        {"4097 and LF", linea(4097) + "\n" + resto, false},
        {"4097 and CR LF", linea(4097) + "\r\n" + resto, false},
        {"4097 at the end of the file", seis + linea(4097), false},
        {"4096 and two CRs", linea(4096) + "\r\r\n" + resto, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.aceptado) {
            EXPECT_NO_THROW(Lee(c.texto));
        } else {
            const ErrorArchivo e = Falla([&] { Lee(c.texto); });
            // Looks for the reason too, so that a refusal for some other cause does not pass as
            // the length limit.
            EXPECT_NE(std::string(e.what()).find("too long"), std::string::npos) << e.what();
        }
    }
}

// Holds numbers instead of text, so the check can be given values that the reader itself would
// refuse, such as NaN.
struct Comprobacion {
    const char* nombre;
    Parametros p;
    int linea;                     // 0: accepted
    const char* mensaje = nullptr; // the whole message, where it is checked
};

TEST(ArchivoParametros, LoadCheckRefusesWhatAControlCouldNotShow) {
    // Positions are nearest(value x factor) with halves to even, the product
    // taken in double from the single.
    const Comprobacion casos[] = {
        {"start-up model", Iniciales, 0},
        {"D at its top", {1.5f, 1, 0, 1, 1, 15, 20}, 0},
        {"D a hair below 0 shows as 0", {-0.004f, 1, 0, 1, 1, 15, 20}, 0},
        {"D 1.6", {1.6f, 1, 0, 1, 1, 15, 20}, 1, "line 1: 1.6 is outside D's range 0..1.5"},
        {"W 0.5 rounds to 0", {0.001f, 0.5f, 0, 1, 1, 15, 20}, 2},
        {"W 10000.5 rounds to 10000", {0.001f, 10000.5f, 0, 1, 1, 15, 20}, 0},
        {"negative W", {0.001f, -3, 0, 1, 1, 15, 20}, 2},
        // 10.05 as a single is 10.0500002, so x 10 lies above 100.5.
        {"T 10.05 rounds to 101", {0.001f, 1, 10.05f, 1, 1, 15, 20}, 3},
        {"T 10.04", {0.001f, 1, 10.04f, 1, 1, 15, 20}, 0},
        {"S 2.005 rounds to 201", {0.001f, 1, 0, 2.005f, 1, 15, 20}, 4},
        {"Revolutions 0.5 rounds to 0", {0.001f, 1, 0, 1, 0.5f, 15, 20}, 5},
        {"Revolutions 10.5 rounds to 10", {0.001f, 1, 0, 1, 10.5f, 15, 20}, 0},
        {"Resolution 2.5 rounds to 2", {0.001f, 1, 0, 1, 1, 2.5f, 20}, 6},
        {"Resolution 40.5 rounds to 40", {0.001f, 1, 0, 1, 1, 40.5f, 20}, 0},
        {"Resolution 41.5 rounds to 42", {0.001f, 1, 0, 1, 1, 41.5f, 20}, 6},
        {"Resolution 50",
         {0.001f, 1, 0, 1, 1, 50, 20},
         6,
         "line 6: 50 is outside Resolution's range 3..40"},
        {"angle step 1: 360 rings", {0.001f, 1, 0, 1, 1, 15, 1}, 0},
        {"angle step 90: 4 rings", {0.001f, 1, 0, 1, 1, 15, 90}, 0},
        {"angle step 100: 3.6 rings show as 4", {0.001f, 1, 0, 1, 1, 15, 100}, 0},
        {"angle step 144: 2.5 rings show as 2", {0.001f, 1, 0, 1, 1, 15, 144}, 7},
        {"angle step 0.998: 360.7 rings", {0.001f, 1, 0, 1, 1, 15, 0.998f}, 7},
        {"angle step 0.998613: 360.5 rings show as 360", {0.001f, 1, 0, 1, 1, 15, 0.998613f}, 0},
        {"angle step 0.5",
         {0.001f, 1, 0, 1, 1, 15, 0.5f},
         7,
         "line 7: angle step 0.5 gives 720 rings per revolution, outside Rings/Rev.'s range "
         "4..360"},
        {"angle step 0", {0.001f, 1, 0, 1, 1, 15, 0}, 7},
        {"negative angle step", {0.001f, 1, 0, 1, 1, 15, -20}, 7},
        {"smallest angle step", {0.001f, 1, 0, 1, 1, 15, 1e-45f}, 7},
        {"over capacity is the guard's to report", {0.001f, 1, 0, 1, 10, 40, 1}, 0},
        {"first bad line wins", {2, 1, 0, 1, 1, 50, 0}, 1},
        {"not a number", {std::nanf(""), 1, 0, 1, 1, 15, 20}, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        if (c.linea == 0) {
            EXPECT_NO_THROW(CompruebaParametros(c.p));
        } else {
            const ErrorArchivo e = Falla([&] { CompruebaParametros(c.p); });
            EXPECT_EQ(e.linea, c.linea);
            if (c.mensaje) {
                EXPECT_STREQ(e.what(), c.mensaje);
            }
        }
    }
}

// CargaParametros both parses and checks ranges: a file of seven well-formed numbers is still
// refused when one lies outside its control's range.
TEST(ArchivoParametros, LoadingABadFileFailsWithTheLineOrTheReason) {
    CarpetaTemporal carpeta;
    const std::string ruta = carpeta.Ruta("bad.vel");

    EscribeArchivo(ruta, "0.001\r\n1\r\n0\r\n1\r\n1\r\n50\r\n20\r\n");
    // what() points into the temporary returned by Falla, which lives until the end of this
    // statement. Keeping the pointer for later would leave it dangling.
    EXPECT_STREQ(Falla([&] { CargaParametros(ruta); }).what(),
                 "line 6: 50 is outside Resolution's range 3..40");
    EscribeArchivo(ruta, "0.001\r\n1\r\n0\r\n1\r\n1\r\n15\r\n0\r\n");
    EXPECT_EQ(Falla([&] { CargaParametros(ruta); }).linea, 7);
    EscribeArchivo(ruta, "0.001\r\n1\r\n0\r\n1\r\n1\r\n15\r\n");
    EXPECT_EQ(Falla([&] { CargaParametros(ruta); }).linea, 7);

    const ErrorArchivo falta = Falla([&] { CargaParametros(carpeta.Ruta("none.vel")); });
    EXPECT_EQ(falta.linea, 0);
    EXPECT_NE(std::string(falta.what()).find("No such file"), std::string::npos) << falta.what();
    EXPECT_EQ(Falla([&] { CargaParametros(carpeta.Ruta("")); }).linea, 0); // a folder
    // Endless input without a line end must end the load, not run forever.
    EXPECT_EQ(Falla([] { CargaParametros("/dev/zero"); }).linea, 1);

    // The same path loads once its content is good, so the refusals above leave nothing behind
    // that blocks it.
    EscribeArchivo(ruta, TextoInicial);
    EsperaIguales(CargaParametros(ruta), Iniciales);
}

TEST(ArchivoParametros, AFailedSaveKeepsTheEarlierFileAndLeavesNoTemporaryFile) {
    CarpetaTemporal carpeta;
    const std::string ruta = carpeta.Ruta("shell.vel");
    // Differs from the start-up text, so the check below can tell a kept file from one that was
    // overwritten.
    const std::string anterior = "0.5\r\n2\r\n0\r\n1\r\n1\r\n20\r\n10\r\n";
    EscribeArchivo(ruta, anterior);
    {
        // Room for the earlier file's size but not for the new one.
        LimiteTamano limite(10);
        EXPECT_EQ(Falla([&] { GuardaParametros(ruta, Iniciales); }).linea, 0);
    }
    // Both halves matter: the earlier bytes are intact, and shell.vel is the only name in the
    // folder, so no half-written file stays beside it.
    EXPECT_EQ(LeeArchivo(ruta), anterior);
    EXPECT_EQ(carpeta.Nombres(), std::set<std::string>{"shell.vel"});

    const std::string sinCarpeta = carpeta.Ruta("missing/shell.vel");
    Falla([&] { GuardaParametros(sinCarpeta, Iniciales); });
    // A save does not create the folder it lacks; it fails and leaves the disk as it was.
    EXPECT_FALSE(std::filesystem::exists(carpeta.Ruta("missing")));
    Falla([&] { GuardaParametros(carpeta.Ruta(""), Iniciales); }); // the folder itself
    EXPECT_EQ(carpeta.Nombres(), std::set<std::string>{"shell.vel"});

    // Everything works again afterwards.
    GuardaParametros(ruta, Iniciales);
    EXPECT_EQ(LeeArchivo(ruta), TextoInicial);
    EsperaIguales(CargaParametros(ruta), Iniciales);
    // A successful save has to clean up as well: no second name may remain next to the finished
    // file.
    EXPECT_EQ(carpeta.Nombres(), std::set<std::string>{"shell.vel"});
}

TEST(ArchivoParametros, ANonFiniteValueIsRefusedAndTheEarlierFileKept) {
    CarpetaTemporal carpeta;
    const std::string ruta = carpeta.Ruta("shell.vel");
    EscribeArchivo(ruta, TextoInicial);
    const Parametros infinito{0.001f, 1, std::numeric_limits<float>::infinity(), 1, 1, 15, 20};
    const ErrorArchivo e = Falla([&] { GuardaParametros(ruta, infinito); });
    EXPECT_EQ(e.linea, 3);
    EXPECT_STREQ(e.what(), "line 3: inf cannot be written as a number");
    // The refusal has to come before the earlier file is touched, as a text with six good numbers
    // and one bad one could not be loaded again.
    EXPECT_EQ(LeeArchivo(ruta), TextoInicial);
    EXPECT_EQ(carpeta.Nombres(), std::set<std::string>{"shell.vel"});
}

namespace {

// Hands out `datos`, then fails as a read error on the disk would.
class LecturaRota : public std::streambuf {
  public:
    // Owns the text, since the read pointers set in underflow point into it and have to stay valid
    // while the stream reads.
    explicit LecturaRota(std::string datos) : datos_(std::move(datos)) {}

  protected:
    // Called whenever the read area is used up. The first call exposes the whole text at once; the
    // next one throws, which the input functions of std::istream catch and turn into badbit.
    // datos_ should not be empty, as its first character is returned straight away.
    int_type underflow() override {
        if (dado_) throw std::runtime_error("read error");
        dado_ = true;
        setg(datos_.data(), datos_.data(), datos_.data() + datos_.size());
        // The conversion keeps a byte 0xFF from being taken for the end-of-file value.
        return traits_type::to_int_type(*gptr());
    }

  private:
    std::string datos_;
    // Set once the text has been handed out; from then on underflow throws.
    bool dado_ = false;
};

// Takes no byte at all, as a full or vanished device.
class EscrituraRota : public std::streambuf {};

} // namespace

TEST(ArchivoParametros, AStreamThatFailsInTheMiddleFailsTheRead) {
    LecturaRota lectura("0.001\r\n1\r\n");
    std::istream in(&lectura);
    const ErrorArchivo e = Falla([&] { LeeParametros(in); });
    EXPECT_EQ(e.linea, 0) << "a failed read is no missing line 3";
    EXPECT_STREQ(e.what(), "cannot read the file");
}

TEST(ArchivoParametros, AStreamThatTakesNothingFailsTheWrite) {
    // It inherits std::streambuf's overflow, which returns end-of-file, and it has no write area,
    // so the very first character fails and the stream goes bad.
    EscrituraRota escritura;
    std::ostream out(&escritura);
    const ErrorArchivo e = Falla([&] { EscribeParametros(out, Iniciales); });
    EXPECT_EQ(e.linea, 0);
    EXPECT_STREQ(e.what(), "cannot write the file");
}

TEST(ArchivoParametros, SavingToAFullDeviceFailsAndLeavesTheDeviceAlone) {
    struct stat st {};
    // /dev/full opens normally but refuses each write for lack of space, so the failure comes
    // while writing and not on opening. The ASSERT makes sure that it really is the device.
    ASSERT_TRUE(::stat("/dev/full", &st) == 0 && S_ISCHR(st.st_mode)) << "no /dev/full";
    // The names in /dev before the save; the same set afterwards shows that no temporary file was
    // left there.
    const auto antes = Entradas("/dev");
    const ErrorArchivo e = Falla([] { GuardaParametros("/dev/full", Iniciales); });
    EXPECT_NE(std::string(e.what()).find("No space left"), std::string::npos) << e.what();
    // Asks again after the save: had a new file been moved over the path, it would now be a
    // regular file and no longer a character device.
    ASSERT_EQ(::stat("/dev/full", &st), 0);
    EXPECT_TRUE(S_ISCHR(st.st_mode));
    EXPECT_EQ(Entradas("/dev"), antes);
}
