// ---------------------------------------------------------------------------
// Every large job under address-space limits, as batch schedulers set them:
// it ends with its file (status 0), or with one line and status 1; never a
// crash, an abort or a wait for ever.
// ---------------------------------------------------------------------------
#include "lote_prueba.h"

#include <gtest/gtest.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

using Args = std::vector<std::string>;

// AddressSanitizer reserves terabytes and cannot run under a limit.
#ifndef __SANITIZE_ADDRESS__
TEST(LimiteMemoria, EveryLargeJobEndsWithItsFileOrOneLine) {
    const Args rejilla = {"--across", "W", "2", "4", "12", "--down", "T", "0", "2", "12"};
    const auto Une = [](Args a, const Args& b) {
        a.insert(a.end(), b.begin(), b.end());
        return a;
    };
    const struct {
        const char* nombre;
        Args args;
        const char* salida; // a file, or a folder with a trailing /
    } casos[] = {
        {"shaded PNG", {"render", "--style", "shaded", "--size", "4096"}, "p.png"},
        {"wire PNG", {"render", "--size", "2048"}, "p.png"},
        {"shaded SVG", {"render", "--style", "shaded", "--size", "1024"}, "p.svg"},
        {"wire SVG", {"render"}, "p.svg"},
        {"shaded PDF", {"render", "--style", "shaded", "--size", "1024"}, "p.pdf"},
        {"wire PDF", {"render"}, "p.pdf"},
        {"shaded sheet", Une({"sheet", "--style", "shaded"}, rejilla), "h.png"},
        {"transparent sheet", Une({"sheet", "--style", "shaded", "--background", "none"}, rejilla),
         "h.png"},
        {"wire sheet", Une({"sheet"}, rejilla), "h.png"},
        {"shaded PDF sheet", Une({"sheet", "--style", "shaded"}, rejilla), "h.pdf"},
        {"3MF", {"export", "--solid", "--resolution", "40", "--rings", "60"}, "e.3mf"},
        {"sweep",
         {"sweep", "--vary", "W", "1", "100", "8", "--vary", "D", "0", "0.5", "8"},
         "s.csv"},
        {"batch",
         {"batch", "tabla.csv", "--render", "png", "--export", "3mf", "--measure"},
         "lote/"},
    };
    CarpetaLote c;
    c.Escribe("tabla.csv", "name,W,T\nsnail,2,1\nwhelk,3,2\n");
    for (const auto& k : casos) {
        int enteros = 0;
        for (const int mib : {96, 128, 160, 192, 256, 320, 384, 512, 768, 1024, 1536}) {
            std::filesystem::remove_all(c.Ruta("lote"));
            std::filesystem::remove(c.Ruta(k.salida));
            const Resultado r = c.CorreConLimite(mib, Une(k.args, {"-o", k.salida}), 120);
            const std::string donde = std::string(k.nombre) + " at " + std::to_string(mib) + " MiB";
            if (r.codigo == 0) {
                EXPECT_EQ(r.error, "") << donde;
                EXPECT_TRUE(c.Existe(k.salida)) << donde;
                ++enteros;
                continue;
            }
            EXPECT_EQ(r.codigo, 1) << donde << ": " << r.error;
            EXPECT_TRUE(r.error.starts_with("conchwright-cli: ") &&
                        r.error.find('\n') + 1 == r.error.size())
                << donde << ": " << r.error;
        }
        // The largest limit is more than any of them needs.
        EXPECT_GT(enteros, 0) << k.nombre;
    }
}

// Where one thread finishes a job, the default's many finish it too: their
// stacks must not take the room the picture needs. (Each reserved 8 MiB.)
TEST(LimiteMemoria, ManyThreadsFinishWhereOneDoes) {
    CarpetaLote c;
    const Resultado uno = c.CorreConLimite(
        256, {"render", "--style", "shaded", "--size", "4096", "--jobs", "1", "-o", "uno.png"},
        120);
    ASSERT_EQ(uno.codigo, 0) << uno.error;
    const Resultado todos = c.CorreConLimite(
        256, {"render", "--style", "shaded", "--size", "4096", "--jobs", "16", "-o", "todos.png"},
        120);
    EXPECT_EQ(todos.codigo, 0) << todos.error;
    EXPECT_EQ(c.Lee("uno.png"), c.Lee("todos.png"));
}

// The most memory the program held, in KiB, run with these arguments in the
// folder (its status must be 0).
long MemoriaMaxima(const CarpetaLote& c, const Args& args) {
    const pid_t hijo = c.Lanza(args);
    int estado = 0;
    rusage uso{};
    if (::wait4(hijo, &estado, 0, &uso) != hijo || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0)
        return -1;
    return uso.ru_maxrss;
}

// More threads than the process has CPUs would each hold a band's samples
// while they take turns on the CPUs: --jobs 1024 runs on as many as the
// default does, and holds no more.
TEST(LimiteMemoria, AThousandJobsHoldNoMoreThanTheDefault) {
    CarpetaLote c;
    const Args pinta = {"render", "--style", "shaded", "--size", "4096", "-o", "p.png"};
    const long normal = MemoriaMaxima(c, pinta);
    const long mil = MemoriaMaxima(
        c, {"render", "--style", "shaded", "--size", "4096", "--jobs", "1024", "-o", "p.png"});
    ASSERT_GT(normal, 0);
    ASSERT_GT(mil, 0);
    EXPECT_LT(double(mil), 1.1 * double(normal)) << mil << " KiB against " << normal << " KiB";
}
#endif

} // namespace
