// ---------------------------------------------------------------------------
// QuitaCarasNulas: a mesh without its triangles of zero area, which STL
// readers drop on their own, so that every format counts the same faces.
// ---------------------------------------------------------------------------
#include "malla.h"

void QuitaCarasNulas(MallaTriangulos& malla) {
    std::size_t n = 0;
    for (std::size_t t = 0; t < malla.Triangulos(); ++t) {
        if (CaraNula(malla, t)) continue;
        for (std::size_t k = 0; k < 3; ++k)
            malla.Indices[3 * n + k] = malla.Indices[3 * t + k];
        ++n;
    }
    malla.Indices.resize(3 * n);
}
