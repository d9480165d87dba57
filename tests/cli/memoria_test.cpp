// ---------------------------------------------------------------------------
// Running out of memory anywhere in a command: one line, exit 1, and the
// earlier file as it was, whichever allocation fails.
// ---------------------------------------------------------------------------
#include "argumentos.h"
#include "falla_memoria.h"
#include "files/ayuda_archivos.h"
#include "ordenes.h"

#include <gtest/gtest.h>

#include <sstream>

namespace {

// Every allocation of the command fails in turn, one per run, until a run
// needs no more than were tried. The .glb writer is not among the cases:
// tinygltf's JSON asserts (and aborts) on a failed allocation.
TEST(SinMemoria, EachFailedAllocationIsOneLineAndKeepsTheEarlierFile) {
    const struct {
        const char* nombre;
        std::vector<std::string> args; // before -o
        const char* salida;
    } casos[] = {
        {"3D Studio", {"export"}, "shell.3ds"},
        {"STL surface", {"export"}, "shell.stl"},
        {"STL solid", {"export", "--solid"}, "shell.stl"},
        {"walled OBJ", {"export", "--wall", "0.2"}, "shell.obj"},
        {"PLY", {"export"}, "shell.ply"},
        {"3MF", {"export", "--solid", "--size", "60"}, "shell.3mf"},
        {"parameter file", {"save", "-W", "3"}, "shell.vel"},
    };
    for (const auto& c : casos) {
        CarpetaTemporal carpeta;
        const std::string ruta = carpeta.Ruta(c.salida);
        std::vector<std::string> args = c.args;
        args.insert(args.end(), {"-o", ruta, "--revolutions", "2", "--resolution", "6"});
        const Orden o = LeeOrden(args);
        long fallos = 0;
        for (long k = 0;; ++k) {
            EscribeArchivo(ruta, "an earlier file");
            std::ostringstream err;
            err << std::string(64, ' ') << std::flush; // its buffer, before the failure
            err.str("");
            FallaAsignacion(k);
            const int r = EjecutaOrden(o, err);
            const bool fallida = AsignacionFallida();
            FallaAsignacion(-1);
            if (!fallida) {
                EXPECT_EQ(r, 0) << c.nombre << ": " << err.str();
                break;
            }
            ++fallos;
            const bool bien = r == 1 && err.str() == "conchwright-cli: out of memory\n" &&
                              LeeArchivo(ruta) == "an earlier file" &&
                              carpeta.Nombres() == std::set<std::string>{c.salida};
            if (!bien) {
                // One allocation's report is enough.
                ADD_FAILURE() << c.nombre << ", allocation " << k << ": status " << r << ", "
                              << err.str() << "file: " << LeeArchivo(ruta) << ", "
                              << carpeta.Nombres().size() << " entries";
                break;
            }
        }
        // The model's grids alone are a few allocations.
        EXPECT_GE(fallos, 3) << c.nombre;
    }
}

} // namespace
