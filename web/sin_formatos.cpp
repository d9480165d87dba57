// ---------------------------------------------------------------------------
// The two writers the page does not carry: glTF and 3MF need tinygltf and
// libzip, which have no WebAssembly build here. The page offers neither.
// ---------------------------------------------------------------------------
#include "mallas.h"

void EscribeGlb(std::ostream&, const MallaTriangulos&, const Objeto&) {
    throw ErrorArchivo("the page writes no glTF file");
}

void Escribe3mf(std::ostream&, const MallaTriangulos&, const Objeto&) {
    throw ErrorArchivo("the page writes no 3MF file");
}
