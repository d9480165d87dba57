// ---------------------------------------------------------------------------
// The CSV reader: records and their lines from hand-written tables, the
// faults it names, and a table read from a file and from a pipe.
// ---------------------------------------------------------------------------
#include "ayuda_archivos.h"
#include "csv.h"

#include <gtest/gtest.h>

#include <cstdio>

namespace {

using Campos = std::vector<std::string>;

// One table text and the records it should give. The cases are compared as printed text, through
// Muestra, so a failed case shows both lists of records.
struct CasoCsv {
    const char* nombre;
    // A std::string and not a C string, because the UTF-16 cases hold NUL bytes. Those are built
    // with an explicit length, without which the text would end at its first NUL.
    std::string texto;
    std::vector<RegistroCsv> filas;
};

std::string Muestra(const std::vector<RegistroCsv>& filas) {
    std::string t;
    for (const RegistroCsv& f : filas) {
        t += std::to_string(f.linea) + ":";
        for (const std::string& c : f.campos)
            t += " [" + c + "]";
        t += "\n";
    }
    return t;
}

} // namespace

TEST(Csv, ReadsRecordsFieldsAndTheirStartingLines) {
    const std::string bom = "\xEF\xBB\xBF";
    const CasoCsv casos[] = {
        {"LF", "a,b\n1,2\n", {{1, {"a", "b"}}, {2, {"1", "2"}}}},
        {"CR LF", "a,b\r\n1,2\r\n", {{1, {"a", "b"}}, {2, {"1", "2"}}}},
        {"no end on the last line", "a,b\r\n1,2", {{1, {"a", "b"}}, {2, {"1", "2"}}}},
        {"byte-order mark", bom + "name\r\nx\r\n", {{1, {"name"}}, {2, {"x"}}}},
        {"mark only at the start", "a\n" + bom + "b\n", {{1, {"a"}}, {2, {bom + "b"}}}},
        {"empty fields", ",a,,\n", {{1, {"", "a", "", ""}}}},
        {"blanks kept", " a , b \n", {{1, {" a ", " b "}}}},
        {"quoted comma and quotes", "\"a,b\",\"say \"\"hi\"\"\"\n", {{1, {"a,b", "say \"hi\""}}}},
        {"quoted line ends kept, lines counted",
         "\"x\r\ny\",\"p\nq\"\nnext,1\n",
         {{1, {"x\r\ny", "p\nq"}}, {4, {"next", "1"}}}},
        {"quoted empty field is a record", "\"\"\nb\n", {{1, {""}}, {2, {"b"}}}},
        {"empty lines skipped, counted", "a\n\n\r\nb\n", {{1, {"a"}}, {4, {"b"}}}},
        {"empty text", "", {}},
        {"only the mark", bom, {}},
        {"quoted last field without end", "a,\"b\"", {{1, {"a", "b"}}}},
        // U+00E9 is C3 A9 in UTF-8; U+1F41A is the pair D83D DC1A, F0 9F 90 9A.
        {"UTF-16 little-endian",
         std::string("\xFF\xFE"
                     "a\0,\0\xE9\0\r\0\n\0\x3D\xD8\x1A\xDC",
                     16),
         {{1, {"a", "\xC3\xA9"}}, {2, {"\xF0\x9F\x90\x9A"}}}},
        {"UTF-16 big-endian",
         std::string("\xFE\xFF\0a\0\n\0\"\0,\0\"", 12),
         {{1, {"a"}}, {2, {","}}}},
        // A NUL second byte alone is no UTF-16: this one is a quoted cell.
        {"UTF-8 cell starting with NULs", std::string("\"\0\0\",b\n", 7),
         {{1, {std::string(2, '\0'), "b"}}}},
    };
    for (const CasoCsv& c : casos)
        EXPECT_EQ(Muestra(LeeCsv(c.texto)), Muestra(c.filas)) << c.nombre;
}

TEST(Csv, RefusesMalformedRecordsNamingTheLine) {
    struct Caso {
        const char* nombre;
        std::string texto;
        int linea;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"quote inside a plain field", "a,b\nx,y\"z\n", 2,
         "line 2: a quote inside a field that is not quoted"},
        {"text after a closing quote", "a\n\"b\"c,d\n", 2, "line 2: text after a closing quote"},
        {"blank after a closing quote", "\"b\" ,d\n", 1, "line 1: text after a closing quote"},
        {"quote never closes: its opening line", "a\n\"b,\nc\nd\n", 2,
         "line 2: a quoted field that never closes"},
        {"a lone CR", "a\rb\n", 1, "line 1: a carriage return without a line feed"},
        {"a CR at the very end", "a\nb\r", 2, "line 2: a carriage return without a line feed"},
        {"closing quote's fault on a later line", "\"a\nb\"x\n", 2,
         "line 2: text after a closing quote"},
        {"UTF-16: a lone high surrogate",
         std::string("\xFF\xFE"
                     "a\0\n\0\x3D\xD8"
                     "b\0",
                     10),
         2, "line 2: a lone high surrogate in UTF-16 text"},
        {"UTF-16: a lone low surrogate", std::string("\xFE\xFF\xDC\x1A", 4), 1,
         "line 1: a lone low surrogate in UTF-16 text"},
        {"UTF-16 without its mark", std::string("\0a\0,\0b", 6), 1,
         "line 1: UTF-16 text without a byte-order mark; save the table as UTF-8, or as UTF-16 "
         "with its mark"},
    };
    for (const Caso& c : casos) {
        try {
            LeeCsv(c.texto);
            // Reached only when LeeCsv returns. It does not end the test, so the remaining cases
            // still run.
            ADD_FAILURE() << c.nombre << ": no error";
        } catch (const ErrorArchivo& e) {
            EXPECT_EQ(e.linea, c.linea) << c.nombre;
            // Compares the characters; EXPECT_EQ on two C strings would compare their addresses.
            EXPECT_STREQ(e.what(), c.mensaje) << c.nombre;
        }
    }
}

TEST(Csv, LoadsAFileAndAPipeAndRefusesAFolder) {
    CarpetaTemporal carpeta;
    const std::string ruta = carpeta.Ruta("table.csv");
    EscribeArchivo(ruta, "name,W\r\n\"a b\",2\r\n");
    const std::string esperado = Muestra({{1, {"name", "W"}}, {2, {"a b", "2"}}});
    EXPECT_EQ(Muestra(CargaCsv(ruta)), esperado);

    // A table from a pipe, as `batch <(make-table)` hands it over.
    FILE* tubo = ::popen(("cat '" + ruta + "'").c_str(), "r");
    // Ends the test here if popen failed, since fileno below needs a valid stream.
    ASSERT_NE(tubo, nullptr);
    // The name leads to a descriptor of this very process, so tubo must stay open until CargaCsv
    // has returned.
    const std::string fd = "/dev/fd/" + std::to_string(::fileno(tubo));
    EXPECT_EQ(Muestra(CargaCsv(fd)), esperado);
    ::pclose(tubo);

    // On Linux a folder can be opened for reading and only the read fails, so checking the opening
    // alone would not be enough to refuse it.
    EXPECT_THROW(CargaCsv(carpeta.Ruta()), ErrorArchivo);
    EXPECT_THROW(CargaCsv(carpeta.Ruta("missing.csv")), ErrorArchivo);
}
