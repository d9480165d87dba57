// ---------------------------------------------------------------------------
// LeeArchivo under the readers of the parameter file and the CSV table: a
// FIFO that no one writes reads as empty at once, where a blocking open would
// wait for a writer for ever.
// ---------------------------------------------------------------------------
#include "ayuda_archivos.h"
#include "csv.h"
#include "parametros.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <functional>

namespace {

TEST(LeeArchivo, AFifoWithoutAWriterDoesNotHangAReader) {
    const struct {
        const char* nombre;
        std::function<void(const std::string&)> lee;
    } casos[] = {
        {"parameter file", [](const std::string& r) { CargaParametros(r); }},
        {"CSV table", [](const std::string& r) { CargaCsv(r); }},
    };
    for (const auto& c : casos) {
        CarpetaTemporal carpeta;
        const std::string fifo = carpeta.Ruta("table");
        ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
        const pid_t hijo = ::fork();
        ASSERT_GE(hijo, 0);
        if (hijo == 0) {
            try {
                c.lee(fifo);
            } catch (const ErrorArchivo&) {
                // An empty file is refused with its message: that is an answer too.
            }
            ::_exit(0);
        }
        int estado = 0;
        pid_t r = 0;
        for (int k = 0; k < 500 && r == 0; ++k) {
            r = ::waitpid(hijo, &estado, WNOHANG);
            if (r == 0) ::usleep(10000);
        }
        if (r == 0) {
            ::kill(hijo, SIGKILL);
            ::waitpid(hijo, &estado, 0);
        }
        EXPECT_NE(r, 0) << c.nombre << ": still waiting after 5 s";
        EXPECT_TRUE(r == 0 || (WIFEXITED(estado) && WEXITSTATUS(estado) == 0)) << c.nombre;
    }
}

} // namespace
