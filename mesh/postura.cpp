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

// Points by coordinate, so that the passes over them run on whole registers,
// and the box of each run of Paso consecutive ones (a ring's, in a mesh): the
// passes below look into a run only where its box could change their result.
struct Nube {
    static constexpr std::size_t Paso = 16;
    std::vector<double> x, y, z;
    std::vector<P3> lo, hi; // of each run
    double holgura = 0;     // far above the rounding of a sum of three products here
    std::size_t Tamano() const { return x.size(); }
    P3 Punto(std::size_t i) const { return {x[i], y[i], z[i]}; }
    void Cajas() {
        lo.clear(), hi.clear();
        double mayor = 0;
        for (std::size_t d = 0; d < Tamano(); d += Paso) {
            P3 a = Punto(d), b = a;
            for (std::size_t i = d; i < std::min(Tamano(), d + Paso); ++i) {
                a = {std::min(a.x, x[i]), std::min(a.y, y[i]), std::min(a.z, z[i])};
                b = {std::max(b.x, x[i]), std::max(b.y, y[i]), std::max(b.z, z[i])};
            }
            lo.push_back(a), hi.push_back(b);
            mayor = std::max({mayor, std::fabs(a.x), std::fabs(a.y), std::fabs(a.z), std::fabs(b.x),
                              std::fabs(b.y), std::fabs(b.z)});
        }
        holgura = 1e-12 * mayor;
    }
    // The most that a x + b y + c z can be over run k's box.
    double Cota(std::size_t k, double a, double b, double c) const {
        return std::max(a * lo[k].x, a * hi[k].x) + std::max(b * lo[k].y, b * hi[k].y) +
               std::max(c * lo[k].z, c * hi[k].z);
    }
};

// The indices of the points farthest both ways along each direction of d:
// the first of the lowest and the last of the highest, as minmax_element
// finds them over all the points; a run is looked into only where its box
// reaches as far as the first point of some run does.
std::vector<std::size_t> Extremos(const Nube& q, const std::vector<P3>& d) {
    std::vector<std::size_t> e;
    const std::size_t rachas = q.lo.size();
    const auto H = [&q](P3 u, std::size_t i) { return u.x * q.x[i] + u.y * q.y[i] + u.z * q.z[i]; };
    for (const P3& u : d) {
        double pisoAlto = -HUGE_VAL, techoBajo = HUGE_VAL;
        for (std::size_t k = 0; k < rachas; ++k) {
            const double h = H(u, k * Nube::Paso);
            pisoAlto = std::max(pisoAlto, h), techoBajo = std::min(techoBajo, h);
        }
        std::size_t lo = 0, hi = 0;
        double bajo = HUGE_VAL, alto = -HUGE_VAL;
        for (std::size_t k = 0; k < rachas; ++k) {
            const bool arriba = q.Cota(k, u.x, u.y, u.z) + q.holgura >= pisoAlto,
                       abajo = -q.Cota(k, -u.x, -u.y, -u.z) - q.holgura <= techoBajo;
            if (!arriba && !abajo) continue;
            for (std::size_t i = k * Nube::Paso; i < std::min(q.Tamano(), (k + 1) * Nube::Paso);
                 ++i) {
                const double h = H(u, i);
                if (h < bajo) bajo = h, lo = i;
                if (!(h < alto)) alto = h, hi = i;
            }
        }
        e.push_back(lo);
        e.push_back(hi);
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
    struct Plano {
        double a, b, c, o;
    };
    std::vector<Plano> planos;
    facetT* facet;
    FORALLfacets {
        planos.push_back(
            {facet->normal[0], facet->normal[1], facet->normal[2], facet->offset + margen});
    }
    // A point stays when it is on or above some plane. A plane that a run's
    // box stays below cannot keep any of its points: the sum over the box's
    // corner, rounded in the same order, is never below a point's.
    std::vector<const Plano*> cerca;
    std::size_t n = 0;
    for (std::size_t k = 0; k < q.lo.size(); ++k) {
        cerca.clear();
        for (const Plano& p : planos)
            if (!(q.Cota(k, p.a, p.b, p.c) + p.o + q.holgura + 1e-12 * std::fabs(p.o) < 0))
                cerca.push_back(&p);
        for (std::size_t i = k * Nube::Paso;
             i < std::min(q.Tamano(), (k + 1) * Nube::Paso) && !cerca.empty(); ++i) {
            bool queda = false;
            for (const Plano* p : cerca)
                queda = queda || p->a * q.x[i] + p->b * q.y[i] + p->c * q.z[i] + p->o >= 0;
            if (queda) q.x[n] = q.x[i], q.y[n] = q.y[i], q.z[n] = q.z[i], ++n;
        }
    }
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
    r.Cajas();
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
