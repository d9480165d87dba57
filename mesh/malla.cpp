// ---------------------------------------------------------------------------
// ConstruyeMalla: rings of the model grids stitched into triangles, capped or
// walled for printing, placed and mapped to the output's axes.
// ---------------------------------------------------------------------------
#include "malla.h"

#include "ajusta.h"
#include "numeros.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <unordered_map>
#include <unordered_set>

namespace {

struct P3 {
    double x, y, z;
};
P3 operator-(P3 a, P3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
P3 operator+(P3 a, P3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
P3 operator*(double k, P3 a) {
    return {k * a.x, k * a.y, k * a.z};
}
P3 Cruz(P3 a, P3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
double Punto(P3 a, P3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

P3 Leido(const Modelo& m, int i, int j) {
    return {m.MallaX(i, j), m.MallaY(i, j), m.MallaZ(i, j)};
}

// The mean of a ring's first n points.
P3 Centro(const Modelo& m, int i, int n) {
    P3 c{0, 0, 0};
    for (int j = 0; j < n; ++j)
        c = c + Leido(m, i, j);
    return (1.0 / n) * c;
}

// Where a model point goes in the output: scaled (the 3D Studio way, or to a
// size on the ground) and rounded to float, then the axes mapped.
struct Colocacion {
    bool tresDs = true;
    float s = 1;                          // the 3D Studio scale
    double k = 1, cx = 0, y0 = 0, cz = 0; // to a size
    bool zArriba = false;

    std::array<float, 3> Pon(P3 p) const {
        float x, y, z;
        if (tresDs) {
            // Rounded as the 3D Studio writer rounds, so the numbers are the same.
            x = Sencillo(double(s) * p.x);
            y = Sencillo(double(s) * p.y);
            z = Sencillo(double(s) * p.z);
        } else {
            x = Sencillo((p.x - cx) * k);
            y = Sencillo((p.y - y0) * k);
            z = Sencillo((p.z - cz) * k);
        }
        if (zArriba) return {x, -z, y};
        return {x, y, z};
    }
    P3 Dirige(P3 n) const { return zArriba ? P3{n.x, -n.z, n.y} : n; }
};

Colocacion ColocacionDe(Modelo& m, const OpcionesMalla& o, int a, int b, int n) {
    Colocacion c;
    c.zArriba = o.Eje == EjeArriba::Z;
    if (!(o.Tamano > 0)) {
        // The scale comes from the turned mesh, as in the 3D Studio file.
        CalculaLimites(m);
        const double dX = Doble(m.MaxX - m.MinX), dY = Doble(m.MaxY - m.MinY),
                     dZ = Doble(m.MaxZ - m.MinZ);
        double E = dY > dX ? dY : dX;
        if (dZ >= E) E = dZ;
        c.s = Sencillo(50 / Doble(E + 0.01));
        return c;
    }
    P3 lo = Leido(m, a, 0), hi = lo;
    for (int i = a; i <= b; ++i)
        for (int j = 0; j < n; ++j) {
            const P3 p = Leido(m, i, j);
            lo = {std::min(lo.x, p.x), std::min(lo.y, p.y), std::min(lo.z, p.z)};
            hi = {std::max(hi.x, p.x), std::max(hi.y, p.y), std::max(hi.z, p.z)};
        }
    const double E = std::max({hi.x - lo.x, hi.y - lo.y, hi.z - lo.z});
    c.tresDs = false;
    c.k = E > 0 ? Doble(o.Tamano / E) : 1;
    c.cx = (lo.x + hi.x) / 2;
    c.cz = (lo.z + hi.z) / 2;
    c.y0 = lo.y;
    return c;
}

double Distancia(const std::array<float, 3>& a, const std::array<float, 3>& b) {
    return std::hypot(double(a[0]) - b[0], double(a[1]) - b[1], double(a[2]) - b[2]);
}

// Whether a ring's points (and its inner ring's, for a wall) stay apart once
// placed in float: neighbours at least 2^-18 of the largest coordinate apart,
// far above the rounding, so that no triangle on the ring folds flat.
bool Distingue(const Modelo& m, const Colocacion& col, int i, int Q, double grosor,
               double pasoMinimo) {
    const P3 c = Centro(m, i, Q);
    std::array<std::array<float, 3>, 2 * (MaxPunto + 1)> p;
    const int capas = grosor > 0 ? 2 : 1;
    double mayor = 0x1p-100; // below this, floats are too sparse to trust
    for (int j = 0; j < Q; ++j) {
        const P3 fuera = Leido(m, i, j);
        p[j] = col.Pon(fuera);
        if (capas == 2) p[Q + j] = col.Pon(c + (1 - grosor) * (fuera - c));
    }
    for (int k = 0; k < capas * Q; ++k)
        for (const float v : p[k])
            mayor = std::max(mayor, double(std::fabs(v)));
    const double umbral = std::max(mayor * 0x1p-18, 64 * pasoMinimo);
    for (int j = 0; j < Q; ++j) {
        const int jn = (j + 1) % Q;
        if (!(Distancia(p[j], p[jn]) >= umbral)) return false;
        if (capas == 2 &&
            !(Distancia(p[Q + j], p[Q + jn]) >= umbral && Distancia(p[j], p[Q + j]) >= umbral))
            return false;
    }
    return true;
}

// The longest run of distinct rings in a..b (the first of equals).
std::pair<int, int> Distintos(const Modelo& m, const Colocacion& col, int a, int b, int Q,
                              double grosor, double pasoMinimo) {
    int mejorA = 0, mejorB = -1, inicio = -1;
    for (int i = a; i <= b + 1; ++i) {
        const bool bien = i <= b && Distingue(m, col, i, Q, grosor, pasoMinimo);
        if (bien && inicio < 0) inicio = i;
        if (!bien && inicio >= 0) {
            if (i - 1 - inicio > mejorB - mejorA) mejorA = inicio, mejorB = i - 1;
            inicio = -1;
        }
    }
    return {mejorA, mejorB};
}

// Triangles are gathered as the 3D Studio file winds its quadrilaterals:
// quad (i, j)-(i + 1, jn) as (i, jn) (i, j) (i + 1, jn) and
// (i + 1, jn) (i, j) (i + 1, j). Whether that faces out depends on the
// parameters (the sign of S, the turning direction), so the volume decides.
struct Caras {
    std::vector<std::uint32_t>& ind;
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        ind.push_back(a);
        ind.push_back(b);
        ind.push_back(c);
    }
    // Two rings of Q points starting at u and v, closed round (Q - 1 to 0).
    void Tubo(std::uint32_t u, std::uint32_t v, int Q, bool alReves) {
        for (int j = 0; j < Q; ++j) {
            const std::uint32_t jn = std::uint32_t((j + 1) % Q), jj = std::uint32_t(j);
            if (alReves) {
                Tri(u + jn, v + jn, u + jj);
                Tri(v + jn, v + jj, u + jj);
            } else {
                Tri(u + jn, u + jj, v + jn);
                Tri(v + jn, u + jj, v + jj);
            }
        }
    }
    // A fan from a centre to a ring; alReves for the far end.
    void Tapa(std::uint32_t centro, std::uint32_t u, int Q, bool alReves) {
        for (int j = 0; j < Q; ++j) {
            const std::uint32_t jn = u + std::uint32_t((j + 1) % Q), jj = u + std::uint32_t(j);
            if (alReves)
                Tri(centro, jn, jj);
            else
                Tri(centro, jj, jn);
        }
    }
    // The annulus from an outer ring u to an inner ring w; alReves for the far end.
    void Anillo(std::uint32_t u, std::uint32_t w, int Q, bool alReves) {
        for (int j = 0; j < Q; ++j) {
            const std::uint32_t jn = std::uint32_t((j + 1) % Q), jj = std::uint32_t(j);
            if (alReves) {
                Tri(w + jj, u + jn, u + jj);
                Tri(w + jj, w + jn, u + jn);
            } else {
                Tri(w + jj, u + jj, u + jn);
                Tri(w + jj, u + jn, w + jn);
            }
        }
    }
};

double Volumen(const std::vector<P3>& p, const std::vector<std::uint32_t>& ind) {
    if (p.empty()) return 0;
    const P3 o = p[0]; // about a vertex, to keep the products small
    double v = 0;
    for (std::size_t t = 0; t + 2 < ind.size(); t += 3)
        v += Punto(p[ind[t]] - o, Cruz(p[ind[t + 1]] - o, p[ind[t + 2]] - o));
    return v / 6;
}

void Invierte(std::vector<std::uint32_t>& ind) {
    for (std::size_t t = 0; t + 2 < ind.size(); t += 3)
        std::swap(ind[t + 1], ind[t + 2]);
}

void Normales(const std::vector<P3>& p, const std::vector<std::uint32_t>& ind,
              const Colocacion& col,
              const std::vector<std::pair<std::uint32_t, std::uint32_t>>& unidos,
              std::vector<float>& salida) {
    std::vector<P3> suma(p.size(), P3{0, 0, 0});
    for (std::size_t t = 0; t + 2 < ind.size(); t += 3) {
        const P3 n = Cruz(p[ind[t + 1]] - p[ind[t]], p[ind[t + 2]] - p[ind[t]]);
        for (int k = 0; k < 3; ++k)
            suma[ind[t + k]] = suma[ind[t + k]] + n;
    }
    for (const auto& [a, b] : unidos)
        suma[a] = suma[b] = suma[a] + suma[b];
    salida.resize(3 * p.size());
    for (std::size_t v = 0; v < p.size(); ++v) {
        P3 n = col.Dirige(suma[v]);
        const double l = std::sqrt(Punto(n, n));
        n = l > 0 && std::isfinite(l) ? (1 / l) * n : col.Dirige(P3{0, 1, 0});
        salida[3 * v] = float(n.x);
        salida[3 * v + 1] = float(n.y);
        salida[3 * v + 2] = float(n.z);
    }
}

// Whorls that touch (a tube reaching the coiling axis) can round distinct
// vertices onto one point of the output, and a reader that joins by position
// would then see four faces on an edge or a face of no area. Each later one
// is moved along its normal's largest component until it stands alone: a
// float step at a time, or, for an output of fixed decimals, four of its
// steps (four float steps where those are wider) at a time until no earlier
// vertex lies within four steps.
// A hash of three numbers, for the sets of points and cells below.
struct Mezcla {
    template <class T> std::size_t operator()(const std::array<T, 3>& a) const {
        std::size_t h = 0;
        for (const T v : a)
            h = h * 1000003u ^ std::hash<T>{}(v);
        return h;
    }
};

void Separa(MallaTriangulos& malla, double paso) {
    std::unordered_set<std::array<float, 3>, Mezcla> vistos;
    vistos.reserve(malla.Vertices());
    const double celda = 4 * paso;
    const auto Celda = [celda](const float* p) {
        return std::array<long long, 3>{(long long)std::floor(p[0] / celda),
                                        (long long)std::floor(p[1] / celda),
                                        (long long)std::floor(p[2] / celda)};
    };
    std::unordered_map<std::array<long long, 3>, std::vector<std::uint32_t>, Mezcla> ocupadas;
    if (paso > 0) ocupadas.reserve(malla.Vertices());
    const auto Libre = [&](const float* p) {
        const auto c = Celda(p);
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy)
                for (long long dz = -1; dz <= 1; ++dz) {
                    const auto it = ocupadas.find({c[0] + dx, c[1] + dy, c[2] + dz});
                    if (it == ocupadas.end()) continue;
                    for (const std::uint32_t w : it->second) {
                        const float* q = &malla.Posiciones[3 * std::size_t(w)];
                        if (std::fabs(double(p[0]) - q[0]) < celda &&
                            std::fabs(double(p[1]) - q[1]) < celda &&
                            std::fabs(double(p[2]) - q[2]) < celda)
                            return false;
                    }
                }
        return true;
    };
    for (std::size_t v = 0; v < malla.Vertices(); ++v) {
        float* p = &malla.Posiciones[3 * v];
        const float* n = &malla.Normales[3 * v];
        int e = 0;
        for (int k = 1; k < 3; ++k)
            if (std::fabs(n[k]) > std::fabs(n[e])) e = k;
        const float hacia = n[e] < 0 ? -std::numeric_limits<float>::infinity()
                                     : std::numeric_limits<float>::infinity();
        if (paso > 0) {
            while (!Libre(p)) {
                // On a large print four decimal steps are less than a float
                // step, and the writer keeps fewer digits than a float has:
                // move by four float steps at least.
                float mas = p[e];
                for (int k = 0; k < 4; ++k)
                    mas = std::nextafter(mas, hacia);
                const float decimales = Sencillo(double(p[e]) + (n[e] < 0 ? -celda : celda));
                p[e] = std::fabs(double(decimales) - p[e]) > std::fabs(double(mas) - p[e])
                           ? decimales
                           : mas;
            }
            ocupadas[Celda(p)].push_back(std::uint32_t(v));
        } else {
            while (!vistos.insert({p[0], p[1], p[2]}).second)
                p[e] = std::nextafter(p[e], hacia);
        }
    }
}

bool AreaNula(const MallaTriangulos& malla, std::size_t t) {
    const auto v = [&](int k) {
        const std::size_t i = 3 * std::size_t(malla.Indices[3 * t + k]);
        return P3{malla.Posiciones[i], malla.Posiciones[i + 1], malla.Posiciones[i + 2]};
    };
    const P3 n = Cruz(v(1) - v(0), v(2) - v(0));
    return n.x == 0 && n.y == 0 && n.z == 0;
}

} // namespace

void ConstruyeMalla(Modelo& m, const OpcionesMalla& o, MallaTriangulos& salida) {
    if (!(m.TotalAnillos >= 0)) throw ErrorMalla("the mesh has no rings");
    if (m.TotalAnillos >= MaxAnillo + 1)
        throw ErrorMalla("the mesh has more rings than the 1501 the grids hold");
    if (m.Resolucion >= MaxPunto + 1)
        throw ErrorMalla("the mesh has more points per ring than the 41 the grids hold");
    const int R = int(std::floor(m.TotalAnillos));
    const int P = m.Resolucion >= 1 ? int(std::floor(m.Resolucion)) + 1 : 1;
    const bool cerrado = o.Tipo != TipoMalla::Superficie;
    const double grosor = o.Tipo == TipoMalla::Pared ? o.Grosor : 0;

    std::vector<P3> p;
    salida.Indices.clear();
    Caras caras{salida.Indices};
    std::vector<std::pair<std::uint32_t, std::uint32_t>> unidos;
    Colocacion col;
    int a = 0, b = R;

    if (!cerrado) {
        col = ColocacionDe(m, o, 0, R, P);
        p.reserve(std::size_t(R + 1) * P);
        for (int i = 0; i <= R; ++i)
            for (int j = 0; j < P; ++j)
                p.push_back(Leido(m, i, j));
        // The 3D Studio face order: ring 0 forward, then each inner ring
        // forward and back, then the last ring back; the closing pair of each
        // ring (point Q to point 0) comes wound the other way there.
        const std::uint32_t uP = std::uint32_t(P), Q = uP - 1;
        const auto id = [uP](int i, std::uint32_t j) { return std::uint32_t(i) * uP + j; };
        const auto adelante = [&](int i, std::uint32_t j) {
            caras.Tri(id(i, j + 1), id(i, j), id(i + 1, j + 1));
        };
        const auto atras = [&](int i, std::uint32_t j) {
            caras.Tri(id(i, j + 1), id(i - 1, j), id(i, j));
        };
        const auto cierraAdelante = [&](int i) { caras.Tri(id(i, Q), id(i + 1, 0), id(i, 0)); };
        const auto cierraAtras = [&](int i) { caras.Tri(id(i, Q), id(i, 0), id(i - 1, Q)); };
        if (R >= 1) {
            salida.Indices.reserve(6 * std::size_t(R) * P);
            for (std::uint32_t j = 0; j < Q; ++j)
                adelante(0, j);
            cierraAdelante(0);
            for (int i = 1; i <= R - 1; ++i) {
                for (std::uint32_t j = 0; j < Q; ++j) {
                    adelante(i, j);
                    atras(i, j);
                }
                cierraAdelante(i);
                cierraAtras(i);
            }
            for (std::uint32_t j = 0; j < Q; ++j)
                atras(R, j);
            cierraAtras(R);
        }
        if (m.Resolucion == std::floor(m.Resolucion) && P > 1)
            for (int i = 0; i <= R; ++i)
                unidos.push_back({id(i, 0), id(i, Q)});
    } else {
        if (!(m.Resolucion == std::floor(m.Resolucion)))
            throw ErrorMalla("a solid or a wall needs a whole-number Resolution, so that each "
                             "ring closes on itself");
        if (P - 1 < 3) throw ErrorMalla("a solid or a wall needs at least 3 points a ring");
        if (R < 1) throw ErrorMalla("a solid or a wall needs at least 2 rings");
        if (o.Tipo == TipoMalla::Pared && !(o.Grosor > 0 && o.Grosor < 1))
            throw ErrorMalla("the wall thickness must be above 0 and below 1");
        const int Q = P - 1;
        // The placement with --size depends on the rings kept and the rings
        // kept on the rounding of the placement: settle both together.
        for (int vuelta = 0; vuelta < 4; ++vuelta) {
            col = ColocacionDe(m, o, a, b, Q);
            const auto [na, nb] = Distintos(m, col, a, b, Q, grosor, o.PasoMinimo);
            if (nb - na < 1)
                throw ErrorMalla("too few rings are large enough to tell apart for a solid or "
                                 "a wall");
            if (na == a && nb == b) break;
            a = na, b = nb;
        }
        const int K = b - a + 1;
        const std::uint32_t uQ = std::uint32_t(Q), uK = std::uint32_t(K);
        p.reserve(std::size_t(K) * Q * (grosor > 0 ? 2 : 1) + 2);
        for (int i = a; i <= b; ++i)
            for (int j = 0; j < Q; ++j)
                p.push_back(Leido(m, i, j));
        salida.Indices.reserve(std::size_t(K) * Q * 12);
        for (std::uint32_t k = 0; k + 1 < uK; ++k)
            caras.Tubo(k * uQ, (k + 1) * uQ, Q, false);
        if (grosor == 0) {
            p.push_back(Centro(m, a, Q));
            p.push_back(Centro(m, b, Q));
            caras.Tapa(uK * uQ, 0, Q, false);
            caras.Tapa(uK * uQ + 1, (uK - 1) * uQ, Q, true);
        } else {
            for (int i = a; i <= b; ++i) {
                const P3 c = Centro(m, i, Q);
                for (int j = 0; j < Q; ++j)
                    p.push_back(c + (1 - grosor) * (Leido(m, i, j) - c));
            }
            const std::uint32_t dentro = uK * uQ;
            for (std::uint32_t k = 0; k + 1 < uK; ++k)
                caras.Tubo(dentro + k * uQ, dentro + (k + 1) * uQ, Q, true);
            caras.Anillo(0, dentro, Q, false);
            caras.Anillo((uK - 1) * uQ, dentro + (uK - 1) * uQ, Q, true);
        }
    }

    double v;
    if (cerrado) {
        v = Volumen(p, salida.Indices);
    } else {
        // An open tube has no volume of its own: capped for the count only.
        const std::size_t n = salida.Indices.size();
        p.push_back(Centro(m, 0, P));
        p.push_back(Centro(m, R, P));
        caras.Tapa(std::uint32_t(p.size() - 2), 0, P, false);
        caras.Tapa(std::uint32_t(p.size() - 1), std::uint32_t(R) * std::uint32_t(P), P, true);
        v = R >= 1 ? Volumen(p, salida.Indices) : 0;
        p.resize(p.size() - 2);
        salida.Indices.resize(n);
    }
    if (cerrado && !(std::isfinite(v) && v != 0))
        throw ErrorMalla("the shell encloses no volume to print");
    if (v < 0) Invierte(salida.Indices);

    Normales(p, salida.Indices, col, unidos, salida.Normales);
    salida.Posiciones.resize(3 * p.size());
    for (std::size_t k = 0; k < p.size(); ++k) {
        const auto f = col.Pon(p[k]);
        std::copy(f.begin(), f.end(), salida.Posiciones.begin() + std::ptrdiff_t(3 * k));
    }
    salida.PrimerAnillo = a;
    salida.UltimoAnillo = b;
    if (cerrado) {
        Separa(salida, o.PasoMinimo);
        for (std::size_t t = 0; t < salida.Triangulos(); ++t)
            if (AreaNula(salida, t))
                throw ErrorMalla("the shell has faces too small to tell apart at float precision");
    }
}

std::array<float, 3> NormalCara(const MallaTriangulos& malla, std::size_t t) {
    const auto v = [&](int k) {
        const std::size_t i = 3 * std::size_t(malla.Indices[3 * t + k]);
        return P3{malla.Posiciones[i], malla.Posiciones[i + 1], malla.Posiciones[i + 2]};
    };
    const P3 n = Cruz(v(1) - v(0), v(2) - v(0));
    const double l = std::sqrt(Punto(n, n));
    if (!(l > 0)) return {0, 0, 0};
    return {float(n.x / l), float(n.y / l), float(n.z / l)};
}
