// ---------------------------------------------------------------------------
// Speed of the mesh exports on the largest shell, 1501 rings of 41 points, in
// every format, each beside its floor: one safe write of a ready buffer of the
// same size as the file it writes; the 3MF export also beside zlib on its XML
// and beside the STL export.
// ---------------------------------------------------------------------------
#include "concha_mayor.h"
#include "escribe_seguro.h"
#include "mallas.h"
#include "paquete_zip.h"
#include "regenera.h"
#include "suelo.h"

#include <cstdio>
#include <filesystem>
#include <spawn.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>
#include <zlib.h>

namespace {

struct Caso {
    const char* nombre;
    FormatoMalla f;
    TipoMalla tipo;
    double meta; // the largest ratio to the floor we aim for
};
// The 3D Studio file holds at most 32767 vertices, so it has no case here.
const Caso Casos[] = {
    {"stl", FormatoMalla::Stl, TipoMalla::Superficie, 3},
    // A solid rests flat on the convex hull of its 60 000 points; here the
    // turn drops apex rings too small to tell apart, so the hull of the rings
    // kept is found again.
    {"stl_solid", FormatoMalla::Stl, TipoMalla::Solido, 6},
    {"obj", FormatoMalla::Obj, TipoMalla::Superficie, 3.5},
    {"ply", FormatoMalla::Ply, TipoMalla::Superficie, 3},
    {"glb", FormatoMalla::Glb, TipoMalla::Superficie, 3},
    // Shown only: a 3MF deflates 10 MB of XML into 2 MB, so its floors are
    // zlib on that XML and the STL export (RegistraSuelos3mf).
    {"3mf", FormatoMalla::Tmf, TipoMalla::Superficie, 0},
    {"3mf_wall", FormatoMalla::Tmf, TipoMalla::Pared, 0},
};

#ifdef CONCHA_CLI
// One run of the command line with these arguments; it must succeed.
void Corre(std::vector<std::string> args) {
    args.insert(args.begin(), CONCHA_CLI);
    std::vector<char*> argv;
    for (std::string& a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    int estado = 0;
    if (posix_spawn(&pid, CONCHA_CLI, nullptr, nullptr, argv.data(), environ) != 0 ||
        waitpid(pid, &estado, 0) != pid || !WIFEXITED(estado) || WEXITSTATUS(estado) != 0) {
        std::fprintf(stderr, "%s failed\n", CONCHA_CLI);
        std::exit(1);
    }
}
#endif

// The 3MF export's own floors: zlib's compress2 of the same model XML at the
// writer's level (the deflate it cannot avoid), and, as whole processes of
// the command line, the STL export of the same shell.
void RegistraSuelos3mf(Modelo& m, std::vector<Suelo>& suelos) {
    MallaTriangulos malla;
    ConstruyeMalla(m, OpcionesDeFormato(FormatoMalla::Tmf, {}), malla);
    QuitaCarasNulas(malla);
    static const std::string xml = Modelo3mf(malla, Objeto{}, 0);
    benchmark::RegisterBenchmark("BM_Compress2/3mf_xml",
                                 [](benchmark::State& st) {
                                     std::vector<Bytef> destino(compressBound(uLong(xml.size())));
                                     for (auto _ : st) {
                                         uLongf largo = uLongf(destino.size());
                                         compress2(destino.data(), &largo,
                                                   reinterpret_cast<const Bytef*>(xml.data()),
                                                   uLong(xml.size()), NivelZip);
                                         benchmark::DoNotOptimize(destino.data());
                                     }
                                 })
        ->Unit(benchmark::kMillisecond)
        ->UseRealTime();
    suelos.push_back({"BM_Exporta/3mf/real_time", "BM_Compress2/3mf_xml/real_time", 1.5});
#ifdef CONCHA_CLI
    // As a user runs them: whole processes of the command line.
    static const std::string vel = "/tmp/bench_mallas_" + std::to_string(::getpid()) + ".vel";
    Corre({"save", "-W", "3", "-T", "2", "--revolutions", "10", "--rings", "150", "--resolution",
           "40", "-o", vel});
    for (const char* ext : {"stl", "3mf"}) {
        const std::string nombre = std::string("BM_Proceso/") + ext;
        benchmark::RegisterBenchmark(
            nombre.c_str(),
            [ext](benchmark::State& st) {
                const std::string salida = vel + "." + ext;
                for (auto _ : st)
                    Corre({"export", vel, "--orientation", "30", "20", "10", "-o", salida});
                std::remove(salida.c_str());
            })
            ->Unit(benchmark::kMillisecond)
            ->UseRealTime();
    }
    suelos.push_back({"BM_Proceso/3mf/real_time", "BM_Proceso/stl/real_time", 2});
#endif
}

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
    RegistraSuelos3mf(*m, suelos);
    const int r = CorreConSuelos(argc, argv, suelos);
    for (const Caso& c : Casos) {
        std::remove(Ruta(c.nombre).c_str());
        std::remove((Ruta(c.nombre) + ".suelo").c_str());
    }
    return r;
}
