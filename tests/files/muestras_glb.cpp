// ---------------------------------------------------------------------------
// Writes .glb samples into a folder for the glTF validator: three shells,
// each as surface, solid and wall, with and without a size.
// ---------------------------------------------------------------------------
#include "mallas.h"
#include "regenera.h"

#include <cstdio>
#include <exception>
#include <memory>
#include <string>

// Runs every combination of parameter set, mesh type and size, so a complete run exports 3 x 3 x 2
// = 18 files. Each pass starts from a new model, sets its shape fields, regenerates the shell and
// then exports it. An exception ends the whole run with status 1, and files already exported stay
// in the folder; a wrong argument count gives 2.
int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: muestras_glb FOLDER\n");
        return 2;
    }
    struct Concha {
        const char* nombre;
        float D, W, T, S, Rev, Res, Paso;
    } const conchas[] = {{"torus", 0.001f, 1, 0, 1, 1, 15, 20},
                         {"whelk", 0, 3, 3, 1.5f, 6, 16, 12},
                         {"largest", 0.001f, 3, 2, 1, 10, 40, float(360.0 / 150)}};
    const struct {
        const char* nombre;
        TipoMalla tipo;
    } tipos[] = {{"surface", TipoMalla::Superficie},
                 {"solid", TipoMalla::Solido},
                 {"wall", TipoMalla::Pared}};
    try {
        for (const Concha& c : conchas)
            for (const auto& t : tipos)
                for (const double tamano : {0.0, 60.0}) {
                    auto m = std::make_unique<Modelo>();
                    ValoresIniciales(*m);
                    // These overwrite start values, so they have to come after ValoresIniciales
                    // and before RegeneraConcha.
                    m->D = c.D, m->W = c.W, m->T = c.T, m->S = c.S, m->Revoluciones = c.Rev;
                    m->Resolucion = c.Res, m->PasoAngular = c.Paso, m->GiroX = 20;
                    RegeneraConcha(*m);
                    // Gives for example whelk-wall.glb for size 0 and whelk-wall-60mm.glb for 60.
                    const std::string ruta = std::string(argv[1]) + "/" + c.nombre + "-" +
                                             t.nombre + (tamano > 0 ? "-60mm" : "") + ".glb";
                    ExportaFormato(*m, ruta, FormatoMalla::Glb, {t.tipo, 0.1, tamano});
                }
    } catch (const std::exception& e) {
        std::fprintf(stderr, "muestras_glb: %s\n", e.what());
        return 1;
    }
    return 0;
}
