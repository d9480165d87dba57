// ---------------------------------------------------------------------------
// GiroTumbado: the hull by Qhull (reentrant, triangulated facets), its faces
// gathered by plane, the largest that holds the centre of volume above it.
// ---------------------------------------------------------------------------
#include "postura.h"

#include "malla.h"

extern "C" {
#include <libqhull_r/qhull_ra.h>
}

#include <cstdio>
#include <map>
#include <memory>
#include <tuple>

namespace {

struct Cara {
    double area = 0;
    bool sostiene = false; // g projects inside one of its triangles
    P3 normal{0, 0, 0};
};

// Whether the projection of g along n falls inside triangle a b c (edges included).
bool Dentro(P3 a, P3 b, P3 c, P3 n, P3 g) {
    const double s0 = Punto(n, Cruz(b - a, g - a)), s1 = Punto(n, Cruz(c - b, g - b)),
                 s2 = Punto(n, Cruz(a - c, g - c));
    return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
}

// Qhull's state, freed whatever happens.
struct Casco {
    qhT qh;
    std::FILE* silencio = std::fopen("/dev/null", "w");
    Casco() { QHULL_LIB_CHECK qh_zero(&qh, silencio); }
    ~Casco() {
        int largo = 0, total = 0;
        qh_freeqhull(&qh, !qh_ALL);
        qh_memfreeshort(&qh, &largo, &total);
        if (silencio) std::fclose(silencio);
    }
};

} // namespace

Giro GiroEntre(P3 n, P3 d) {
    const P3 v = Cruz(n, d);
    const double c = Punto(n, d);
    if (c < -1 + 1e-12) {
        // Opposite: half a turn about a unit axis a across n is 2 a a' - I.
        P3 a = Cruz(n, std::fabs(n.x) < 0.9 ? P3{1, 0, 0} : P3{0, 1, 0});
        a = (1 / Largo(a)) * a;
        return {2 * a.x * a.x - 1, 2 * a.x * a.y,     2 * a.x * a.z,
                2 * a.y * a.x,     2 * a.y * a.y - 1, 2 * a.y * a.z,
                2 * a.z * a.x,     2 * a.z * a.y,     2 * a.z * a.z - 1};
    }
    // Rodrigues: I + [v] + [v]^2 / (1 + c).
    const double k = 1 / (1 + c);
    return {1 - k * (v.y * v.y + v.z * v.z),
            -v.z + k * v.x * v.y,
            v.y + k * v.x * v.z,
            v.z + k * v.x * v.y,
            1 - k * (v.x * v.x + v.z * v.z),
            -v.x + k * v.y * v.z,
            -v.y + k * v.x * v.z,
            v.x + k * v.y * v.z,
            1 - k * (v.x * v.x + v.y * v.y)};
}

Giro GiroTumbado(const std::vector<P3>& q, P3 g, int arriba) {
    std::vector<coordT> puntos;
    puntos.reserve(3 * q.size());
    for (const P3& p : q)
        puntos.insert(puntos.end(), {p.x, p.y, p.z});
    Casco casco;
    qhT* qh = &casco.qh;
    char orden[] = "qhull Qt";
    if (q.size() < 4 || qh_new_qhull(qh, 3, int(q.size()), puntos.data(), False, orden, nullptr,
                                     casco.silencio) != 0)
        throw ErrorMalla("the shell is too flat for a convex hull to rest it on");

    // Triangulated facets of one merged facet keep its plane: gathered by it.
    std::map<std::tuple<double, double, double, double>, Cara> caras;
    facetT* facet;
    FORALLfacets {
        P3 v[3];
        int k = 0;
        vertexT *vertex, **vertexp;
        FOREACHvertex_(facet->vertices) {
            if (k < 3) v[k] = {vertex->point[0], vertex->point[1], vertex->point[2]};
            ++k;
        }
        if (k != 3) continue;
        const P3 n{facet->normal[0], facet->normal[1], facet->normal[2]};
        Cara& c = caras[{n.x, n.y, n.z, facet->offset}];
        c.normal = n;
        c.area += Largo(Cruz(v[1] - v[0], v[2] - v[0])) / 2;
        c.sostiene = c.sostiene || Dentro(v[0], v[1], v[2], n, g);
    }
    const Cara* mejor = nullptr;
    for (const auto& [plano, c] : caras)
        if (c.sostiene && (!mejor || c.area > mejor->area)) mejor = &c;
    if (!mejor) throw ErrorMalla("the shell has no face of its hull to stand on");
    P3 abajo{0, 0, 0};
    (arriba == 0 ? abajo.x : arriba == 1 ? abajo.y : abajo.z) = -1;
    return GiroEntre(mejor->normal, abajo);
}
