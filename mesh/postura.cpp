// ---------------------------------------------------------------------------
// GiroTumbado: the hull by Qhull (reentrant, triangulated facets) of what
// CribaInteriores leaves, its faces gathered by plane, each that holds the
// centre of volume above it tried as the print would stand on it.
// CribaInteriores: Akl-Toussaint on 13 axes.
// ---------------------------------------------------------------------------
#include "postura.h"

#include "base.h"
#include "informe.h"
#include "malla.h"
#include "numeros.h"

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

namespace {

// How a print stands on one face: its base pressed or not, what overhangs,
// how far its centre of mass is from tipping.
struct Ensayo {
    const Cara* cara = nullptr;
    bool base = false;
    double voladizo = 0; // of the whole surface
    double margen = 0;
    int Grado(double minimo) const { return base && margen >= minimo ? 0 : base ? 1 : 2; }
};

// The mesh and what does not change as it turns: its triangles wound
// outward, their normals (twice their area long), its surface, its centre.
struct Pieza {
    const std::vector<P3>& q;
    std::vector<std::uint32_t> ind;
    std::vector<P3> normales;
    std::vector<double> largos; // of the normals
    double area = 0, volumen = 0;
    P3 g;
};

double Eje(P3 p, std::size_t e) {
    return e == 0 ? p.x : e == 1 ? p.y : p.z;
}

// The volume of the tetrahedron from the origin to t's float positions
// raised by h along axis e, and its centre times that volume.
std::pair<double, P3> Tetraedro(const MallaTriangulos& m, const std::uint32_t* t, std::size_t e,
                                double h) {
    P3 p[3];
    for (int k = 0; k < 3; ++k) {
        const float* f = &m.Posiciones[3 * std::size_t(t[k])];
        p[k] = {f[0] + h * (e == 0), f[1] + h * (e == 1), f[2] + h * (e == 2)};
    }
    const double w = Punto(p[0], Cruz(p[1], p[2])) / 6;
    return {w, (w / 4) * (p[0] + p[1] + p[2])};
}

// The print on face c as the export would stand it: turned, scaled, on the
// ground, pressed onto its base. Only the faces near the ground change as it
// is pressed; the rest are reckoned from what the turn keeps.
Ensayo Ensaya(const Pieza& z, const Cara& c, const Exigencias& x, MallaTriangulos& m) {
    P3 abajo{0, 0, 0};
    (x.arriba == 0 ? abajo.x : x.arriba == 1 ? abajo.y : abajo.z) = -1;
    const Giro g = GiroEntre(c.normal, abajo);
    const std::vector<P3>& q = z.q;
    std::vector<P3> r(q.size());
    P3 lo{HUGE_VAL, HUGE_VAL, HUGE_VAL}, hi = -1 * lo;
    for (std::size_t i = 0; i < q.size(); ++i) {
        r[i] = Aplica(g, q[i]);
        lo = {std::min(lo.x, r[i].x), std::min(lo.y, r[i].y), std::min(lo.z, r[i].z)};
        hi = {std::max(hi.x, r[i].x), std::max(hi.y, r[i].y), std::max(hi.z, r[i].z)};
    }
    const double k =
        x.escala > 0 ? x.escala : x.tamano / std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
    m.Posiciones.resize(3 * q.size());
    m.Normales.assign(3 * q.size(), 0.0f);
    const std::size_t e = std::size_t(x.arriba);
    for (std::size_t i = 0; i < q.size(); ++i) {
        const P3 d = r[i] - lo;
        m.Posiciones[3 * i] = Sencillo(d.x * k);
        m.Posiciones[3 * i + 1] = Sencillo(d.y * k);
        m.Posiciones[3 * i + 2] = Sencillo(d.z * k);
    }
    const float alto = Sencillo(Eje(hi - lo, e) * k);
    // The faces that can meet the base: within the twentieth of the height
    // it may take (a sixteenth, to be sure).
    m.Indices.clear();
    std::vector<char> cerca(z.ind.size() / 3, 0);
    for (std::size_t t = 0; 3 * t + 2 < z.ind.size(); ++t) {
        const std::uint32_t* i = &z.ind[3 * t];
        if (std::min({m.Posiciones[3 * i[0] + e], m.Posiciones[3 * i[1] + e],
                      m.Posiciones[3 * i[2] + e]}) <= alto / 16)
            cerca[t] = 1, m.Indices.insert(m.Indices.end(), i, i + 3);
    }
    double v0 = 0;
    P3 c0{0, 0, 0};
    for (std::size_t t = 0; 3 * t < m.Indices.size(); ++t) {
        const auto [w, cw] = Tetraedro(m, &m.Indices[3 * t], e, 0);
        v0 += w, c0 = c0 + cw;
    }
    Ensayo p;
    p.cara = &c;
    p.base = !x.base;
    double h = 0; // how far pressing lowered the mesh
    if (x.base) {
        try {
            const double b = AlturaDeBase(m, x.arriba, x.alto, x.huella, x.arista, nullptr);
            AplanaBase(m, x.arriba, b, x.arista);
            h = b, p.base = true;
        } catch (const ErrorMalla&) {
            // Not a face to print on; still ranked, should no face be.
        }
    }
    if (!x.base || !p.base) {
        // The face's own vertices are on the ground, but for their rounding.
        for (std::size_t i = 0; i < q.size(); ++i)
            if (m.Posiciones[3 * i + e] < 1e-6f * alto) m.Posiciones[3 * i + e] = 0;
    }
    // What faces down more than 45 degrees, but on the ground.
    const P3 fila{g[3 * e], g[3 * e + 1], g[3 * e + 2]};
    double voladizo = 0;
    for (std::size_t t = 0; t < cerca.size(); ++t) {
        const P3 n = z.normales[t];
        if (cerca[t]) {
            const std::uint32_t* i = &z.ind[3 * t];
            P3 f[3];
            for (int j = 0; j < 3; ++j) {
                const float* o = &m.Posiciones[3 * std::size_t(i[j])];
                f[j] = {o[0], o[1], o[2]};
            }
            if (Eje(f[0], e) == 0 && Eje(f[1], e) == 0 && Eje(f[2], e) == 0) continue;
            const P3 u = (1 / (k * k)) * Cruz(f[1] - f[0], f[2] - f[0]); // in the model's units
            if (-Eje(u, e) > Largo(u) * std::sqrt(0.5)) voladizo += Largo(u);
        } else if (-Punto(fila, n) > z.largos[t] * std::sqrt(0.5)) {
            voladizo += z.largos[t];
        }
    }
    p.voladizo = voladizo / 2 / z.area;
    // The centre of mass, as turned, then less what pressing took (in the
    // mesh as pressed but not yet lowered, so the other faces are as they were).
    double v1 = 0;
    P3 c1{0, 0, 0};
    for (std::size_t t = 0; 3 * t < m.Indices.size(); ++t) {
        const auto [w, cw] = Tetraedro(m, &m.Indices[3 * t], e, h);
        v1 += w, c1 = c1 + cw;
    }
    const double V = z.volumen * k * k * k;
    const P3 G = (Aplica(g, z.g) - lo);
    const P3 centro = (1 / (V + v1 - v0)) * ((V * k) * G + c1 - c0);
    p.margen =
        MargenDeMasa(m, x.arriba, e == 2 ? centro.x : centro.z, e == 2 ? centro.y : centro.x);
    return p;
}

// Whether a stands better than b (GiroTumbado's order).
bool Mejor(const Ensayo& a, const Ensayo& b, double minimo) {
    const int ga = a.Grado(minimo), gb = b.Grado(minimo);
    if (ga != gb) return ga < gb;
    if (ga == 0 && std::fabs(a.voladizo - b.voladizo) > 1e-6) return a.voladizo < b.voladizo;
    if (std::fabs(a.margen - b.margen) > 1e-6 * std::max(1.0, std::fabs(b.margen)))
        return a.margen > b.margen;
    if (std::fabs(a.cara->area - b.cara->area) > 1e-9 * std::max(a.cara->area, b.cara->area))
        return a.cara->area > b.cara->area;
    const P3 n = a.cara->normal, o = b.cara->normal;
    return std::tie(n.x, n.y, n.z) < std::tie(o.x, o.y, o.z);
}

} // namespace

Giro GiroTumbado(const std::vector<P3>& q, const std::vector<std::uint32_t>& ind, P3 g,
                 const Exigencias& x) {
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
    // What the turn keeps, once: the faces wound outward and their normals.
    Pieza z{q, ind, {}, {}, 0, 0, g};
    for (std::size_t t = 0; t + 2 < ind.size(); t += 3)
        z.volumen += Punto(q[ind[t]] - g, Cruz(q[ind[t + 1]] - g, q[ind[t + 2]] - g)) / 6;
    if (z.volumen < 0) {
        z.volumen = -z.volumen;
        for (std::size_t t = 0; t + 2 < ind.size(); t += 3)
            std::swap(z.ind[t + 1], z.ind[t + 2]);
    }
    for (std::size_t t = 0; t + 2 < ind.size(); t += 3) {
        const P3 a = q[z.ind[t]];
        z.normales.push_back(Cruz(q[z.ind[t + 1]] - a, q[z.ind[t + 2]] - a));
        z.largos.push_back(Largo(z.normales.back()));
        z.area += z.largos.back() / 2;
    }
    MallaTriangulos m;
    Ensayo mejor;
    for (const auto& [plano, c] : caras) {
        if (!c.sostiene) continue;
        const Ensayo p = Ensaya(z, c, x, m);
        if (!mejor.cara || Mejor(p, mejor, x.margen)) mejor = p;
    }
    if (!mejor.cara) throw ErrorMalla("the shell has no face of its hull to stand on");
    P3 abajo{0, 0, 0};
    (x.arriba == 0 ? abajo.x : x.arriba == 1 ? abajo.y : abajo.z) = -1;
    return GiroEntre(mejor.cara->normal, abajo);
}
