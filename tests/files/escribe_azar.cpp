// ---------------------------------------------------------------------------
// Writes the random print shells (conchas_azar.h) as azarNN.vel into a folder,
// for the tests that run the command line and a slicer on them.
// escribe_azar FOLDER
// ---------------------------------------------------------------------------
#include "conchas_azar.h"

#include <cstdio>
#include <exception>

int main(int argc, char** argv) {
    if (argc != 2) return std::fprintf(stderr, "usage: escribe_azar FOLDER\n"), 2;
    try {
        const std::vector<ValoresVel> conchas = ConchasAzar();
        for (std::size_t i = 0; i < conchas.size(); ++i) {
            char nombre[32];
            std::snprintf(nombre, sizeof nombre, "/azar%02zu.vel", i);
            EscribeVel(argv[1] + std::string(nombre), conchas[i]);
        }
    } catch (const std::exception& e) {
        return std::fprintf(stderr, "%s\n", e.what()), 1;
    }
    return 0;
}
