// ---------------------------------------------------------------------------
// What the page does without: glTF, 3MF and the print pose need tinygltf,
// lib3mf and Qhull, which have no WebAssembly build here. The page offers
// none of the three.
// ---------------------------------------------------------------------------
#include "malla.h"
#include "mallas.h"
#include "postura.h"

void EscribeGlb(std::ostream&, const MallaTriangulos&) {
    throw ErrorArchivo("the page writes no glTF file");
}

void Escribe3mf(std::ostream&, const MallaTriangulos&) {
    throw ErrorArchivo("the page writes no 3MF file");
}

Giro GiroTumbado(const std::vector<P3>&, P3, int) {
    throw ErrorMalla("the page does not rest a shell on a face");
}
