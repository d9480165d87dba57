// ---------------------------------------------------------------------------
// The flat pose the page does not carry: Qhull, its convex hull, has no
// WebAssembly build here. The page stands every shell upright.
// ---------------------------------------------------------------------------
#include "malla.h"
#include "postura.h"

Giro GiroTumbado(const std::vector<P3>&, const std::vector<std::uint32_t>&, P3, const Exigencias&) {
    throw ErrorMalla("the page cannot rest a shell on a face; export it upright");
}
