// ---------------------------------------------------------------------------
// GiroTumbado: the hull by Qhull (reentrant, triangulated facets) of what
// CribaInteriores leaves, its faces gathered by plane, the largest that holds
// the centre of volume above it. CribaInteriores: Akl-Toussaint on 13 axes.
// ---------------------------------------------------------------------------
#include "postura.h"

#include "malla.h"

extern "C" {
#include <libqhull_r/qhull_ra.h>
}

#include <algorithm>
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
    std::vector<coordT> puntos; // Qhull's vertices point into it
    std::FILE* silencio = std::fopen("/dev/null", "w");
    Casco() { QHULL_LIB_CHECK qh_zero(&qh, silencio); }
    ~Casco() {
        int largo = 0, total = 0;
        qh_freeqhull(&qh, !qh_ALL);
        qh_memfreeshort(&qh, &largo, &total);
        if (silencio) std::fclose(silencio);
    }
};

// The hull of q's points by Qhull into casco; false when it cannot be formed.
bool FormaCasco(Casco& casco, const std::vector<P3>& q) {
    std::vector<coordT>& puntos = casco.puntos;
    puntos.reserve(3 * q.size());
    for (const P3& p : q)
        puntos.insert(puntos.end(), {p.x, p.y, p.z});
    char orden[] = "qhull Qt";
    return q.size() >= 4 && qh_new_qhull(&casco.qh, 3, int(q.size()), puntos.data(), False, orden,
                                         nullptr, casco.silencio) == 0;
}

// The 13 axes of a cube's faces, edges and corners (one of each opposite pair).
std::vector<P3> Ejes() {
    std::vector<P3> d;
    for (int a = -1; a <= 1; ++a)
        for (int b = -1; b <= 1; ++b)
            for (int c = -1; c <= 1; ++c)
                if (a > 0 || (a == 0 && (b > 0 || (b == 0 && c > 0))))
                    d.push_back({double(a), double(b), double(c)});
    return d;
}

// Points by coordinate, so that the passes over them run on whole registers.
struct Nube {
    std::vector<double> x, y, z;
    std::size_t Tamano() const { return x.size(); }
    P3 Punto(std::size_t i) const { return {x[i], y[i], z[i]}; }
};

// The indices of the points farthest both ways along each direction of d.
std::vector<std::size_t> Extremos(const Nube& q, const std::vector<P3>& d) {
    std::vector<std::size_t> e;
    std::vector<double> h(q.Tamano());
    for (const P3& u : d) {
        for (std::size_t i = 0; i < q.Tamano(); ++i)
            h[i] = u.x * q.x[i] + u.y * q.y[i] + u.z * q.z[i];
        const auto [lo, hi] = std::minmax_element(h.begin(), h.end());
        e.push_back(std::size_t(lo - h.begin()));
        e.push_back(std::size_t(hi - h.begin()));
    }
    std::sort(e.begin(), e.end());
    e.erase(std::unique(e.begin(), e.end()), e.end());
    return e;
}

// q less its points deeper than margen inside the hull of its extreme points
// along the directions d; false, q untouched, when that hull is not sound.
// What is left out is never farthest along a direction, so the extremes stay.
bool Criba(Nube& q, const std::vector<P3>& d, double margen) {
    std::vector<P3> e;
    for (std::size_t i : Extremos(q, d))
        e.push_back(q.Punto(i));
    Casco casco;
    qhT* qh = &casco.qh;
    // Its facets must be planes through its points, well within the margin.
    if (!FormaCasco(casco, e) ||
        !(qh->max_outside < margen / 1000 && -qh->min_vertex < margen / 1000))
        return false;
    // The height of each point above the planes of the facets, the greatest.
    std::vector<double> alto(q.Tamano(), -HUGE_VAL);
    facetT* facet;
    FORALLfacets {
        const double a = facet->normal[0], b = facet->normal[1], c = facet->normal[2],
                     o = facet->offset + margen;
        for (std::size_t i = 0; i < q.Tamano(); ++i)
            alto[i] = std::max(alto[i], a * q.x[i] + b * q.y[i] + c * q.z[i] + o);
    }
    std::size_t n = 0;
    for (std::size_t i = 0; i < q.Tamano(); ++i)
        if (!(alto[i] < 0)) q.x[n] = q.x[i], q.y[n] = q.y[i], q.z[n] = q.z[i], ++n;
    q.x.resize(n), q.y.resize(n), q.z.resize(n);
    return true;
}

} // namespace

std::vector<P3> CribaInteriores(const std::vector<P3>& q) {
    if (q.size() < 64) return q;
    Nube r;
    for (const P3& p : q)
        r.x.push_back(p.x), r.y.push_back(p.y), r.z.push_back(p.z);
    const auto Ancho = [](const std::vector<double>& v) {
        const auto [lo, hi] = std::minmax_element(v.begin(), v.end());
        return *hi - *lo;
    };
    // Far above the rounding of a point's distance to a plane, so that only
    // what is surely inside is left out.
    const double margen = 1e-7 * std::max({Ancho(r.x), Ancho(r.y), Ancho(r.z)});
    static const std::vector<P3> ejes = Ejes();
    if (!Criba(r, ejes, margen)) return q;
    std::vector<P3> quedan(r.Tamano());
    for (std::size_t i = 0; i < r.Tamano(); ++i)
        quedan[i] = r.Punto(i);
    return quedan;
}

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
    Casco casco;
    qhT* qh = &casco.qh;
    if (!FormaCasco(casco, CribaInteriores(q)))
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
