// ---------------------------------------------------------------------------
// What the page does not carry: the 3MF writer needs libzip, the PNG encoder
// zlib, which have no WebAssembly build here.
// ---------------------------------------------------------------------------
#include "error_dibujo.h"
#include "mallas.h"
#include "png.h"

void Escribe3mf(std::ostream&, const MallaTriangulos&, const Objeto&) {
    throw ErrorArchivo("the page writes no 3MF file");
}

// The flat pattern's picture: the page shows the pattern on the shell only.
std::string CodificaPngRapido(const ImagenRgba&, int) {
    throw ErrorDibujo("the page draws no PNG");
}
