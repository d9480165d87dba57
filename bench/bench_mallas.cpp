// ---------------------------------------------------------------------------
// Speed of the mesh exports on the largest shell, 1501 rings of 41 points, in
// every format, each beside its floor: one safe write of a ready buffer of the
// same size as the file it writes.
// ---------------------------------------------------------------------------
#include "concha_mayor.h"
#include "escribe_seguro.h"
#include "mallas.h"
#include "regenera.h"
#include "suelo.h"

#include <cstdio>
#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

struct Caso {
    const char* nombre;
    FormatoMalla f;
    TipoMalla tipo;
    double meta; // the largest ratio to the floor we aim for
};
// The 3D Studio file holds at most 32767 vertices, so it has no case here.
// lib3mf's XML text and deflate take most of a 3MF export's time.
const Caso Casos[] = {
    {"stl", FormatoMalla::Stl, TipoMalla::Superficie, 3},
    {"stl_solid", FormatoMalla::Stl, TipoMalla::Solido, 4.5},
    {"obj", FormatoMalla::Obj, TipoMalla::Superficie, 3.5},
    {"ply", FormatoMalla::Ply, TipoMalla::Superficie, 3},
    {"glb", FormatoMalla::Glb, TipoMalla::Superficie, 3},
    {"3mf", FormatoMalla::Tmf, TipoMalla::Superficie, 60},
    {"3mf_wall", FormatoMalla::Tmf, TipoMalla::Pared, 75},
};

std::string Ruta(const char* nombre) {
    return "/tmp/bench_mallas_" + std::to_string(::getpid()) + "_" + nombre;
}

} // namespace

int main(int argc, char** argv) {
    auto m = ConchaDePrueba(true);
    RegeneraConcha(*m);
    std::vector<Suelo> suelos;
    for (const Caso& c : Casos) {
        const std::string ruta = Ruta(c.nombre);
        const OpcionesExporta o{c.tipo, 0.1, 0};
        // The floor writes as many bytes as the export does.
        ExportaFormato(*m, ruta, c.f, o);
        const std::string buffer(std::filesystem::file_size(ruta), 'x');
        const std::string medida = std::string("BM_Exporta/") + c.nombre,
                          suelo = std::string("BM_EscribeBuffer/") + c.nombre;
        benchmark::RegisterBenchmark(medida.c_str(),
                                     [&m, ruta, c, o](benchmark::State& st) {
                                         for (auto _ : st)
                                             ExportaFormato(*m, ruta, c.f, o);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        benchmark::RegisterBenchmark(suelo.c_str(),
                                     [ruta, buffer](benchmark::State& st) {
                                         for (auto _ : st)
                                             EscribeSeguro(ruta + ".suelo", buffer);
                                     })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
        suelos.push_back({medida + "/real_time", suelo + "/real_time", c.meta});
    }
    const int r = CorreConSuelos(argc, argv, suelos);
    for (const Caso& c : Casos) {
        std::remove(Ruta(c.nombre).c_str());
        std::remove((Ruta(c.nombre) + ".suelo").c_str());
    }
    return r;
}
