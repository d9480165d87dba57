// ---------------------------------------------------------------------------
// ConstruyeMalla: rings of the model grids stitched into triangles, capped or
// walled for printing, placed and mapped to the output's axes.
// ---------------------------------------------------------------------------
#include "malla.h"

#include "anillos.h"
#include "base.h"
#include "caras.h"
#include "colocacion.h"
#include "numeros.h"
#include "separa.h"

#include <algorithm>
#include <cassert>
#include <cmath>

namespace {

// The mesh in double model points before it is placed.
struct Borrador {
    std::vector<P3> p;
    std::vector<std::uint32_t> ind;
    std::vector<std::pair<std::uint32_t, std::uint32_t>> unidos; // vertices that share a normal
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

// The open surface, ring-major, in the 3D Studio face order: ring 0 forward,
// then each inner ring forward and back, then the last ring back; the closing
// pair of each ring (point Q to point 0) comes wound the other way there.
Borrador Superficie(const Modelo& m, int R, int P) {
    Borrador b;
    b.p.reserve(std::size_t(R + 1) * P);
    for (int i = 0; i <= R; ++i) {
        // Whole rings at a time; P is at most the grids' 41 points.
        const double *x = m.MallaX.Anillo(i), *y = m.MallaY.Anillo(i), *z = m.MallaZ.Anillo(i);
        for (int j = 0; j < P; ++j)
            b.p.push_back({x[j], y[j], z[j]});
    }
    Caras caras{b.ind};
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
        b.ind.reserve(6 * std::size_t(R) * P);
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
            b.unidos.push_back({id(i, 0), id(i, Q)});
    return b;
}

// The closed mesh over the kept rings: outer tube capped at the apex; a solid
// capped at the aperture too, a wall's inner tube capped where it begins and
// joined to the outer one by an annulus at the aperture.
Borrador Cerrada(const Modelo& m, const Anillos& a, int Q, bool pared) {
    Borrador b;
    const std::uint32_t uQ = std::uint32_t(Q), K = std::uint32_t(a.lista.size());
    // Room for the tubes, caps and annulus at once: no growth copies them.
    const std::size_t capas = pared ? 2 : 1;
    b.p.reserve(capas * (std::size_t(K) * uQ + 1) + 1);
    b.ind.reserve(capas * 6 * (std::size_t(K) + 1) * uQ);
    for (const int i : a.lista) {
        // Whole rings at a time; Q is below the grids' 41 points.
        const double *x = m.MallaX.Anillo(i), *y = m.MallaY.Anillo(i), *z = m.MallaZ.Anillo(i);
        for (int j = 0; j < Q; ++j)
            b.p.push_back({x[j], y[j], z[j]});
    }
    const std::uint32_t apice = K * uQ;
    b.p.push_back(Centro(m, a.lista.front(), Q));
    Caras caras{b.ind};
    for (std::uint32_t k = 0; k + 1 < K; ++k)
        caras.Tubo(k * uQ, (k + 1) * uQ, Q, false);
    caras.Tapa(apice, 0, Q, false);
    if (!pared) {
        b.p.push_back(Centro(m, a.lista.back(), Q));
        caras.Tapa(apice + 1, (K - 1) * uQ, Q, true);
        return b;
    }
    const std::uint32_t dentro = apice + 1, D = K - std::uint32_t(a.dentro);
    for (std::size_t k = a.dentro; k < K; ++k) {
        const P3 c = Centro(m, a.lista[k], Q);
        for (int j = 0; j < Q; ++j)
            b.p.push_back(Interior(Leido(m, a.lista[k], j), c, a.fraccion[k]));
    }
    b.p.push_back(Centro(m, a.lista[a.dentro], Q));
    for (std::uint32_t k = 0; k + 1 < D; ++k)
        caras.Tubo(dentro + k * uQ, dentro + (k + 1) * uQ, Q, true);
    caras.Tapa(dentro + D * uQ, dentro, Q, true);
    caras.Anillo((K - 1) * uQ, dentro + (D - 1) * uQ, Q);
    return b;
}

// The surface capped at its end rings, for a volume to count and weigh: the
// two centres and their fans appended to b, to be taken off with Descapa.
void Capa(Borrador& b, const Modelo& m, int R, int P) {
    Caras caras{b.ind};
    b.p.push_back(Centro(m, 0, P));
    b.p.push_back(Centro(m, R, P));
    caras.Tapa(std::uint32_t(b.p.size() - 2), 0, P, false);
    caras.Tapa(std::uint32_t(b.p.size() - 1), std::uint32_t(R) * std::uint32_t(P), P, true);
}
void Descapa(Borrador& b, int P) {
    b.p.resize(b.p.size() - 2);
    b.ind.resize(b.ind.size() - 6 * std::size_t(P));
}

void Normales(const Borrador& b, const Colocacion& col, std::vector<float>& salida) {
    std::vector<P3> suma(b.p.size(), P3{0, 0, 0});
    for (std::size_t t = 0; t + 2 < b.ind.size(); t += 3) {
        const P3 n = Cruz(b.p[b.ind[t + 1]] - b.p[b.ind[t]], b.p[b.ind[t + 2]] - b.p[b.ind[t]]);
        for (int k = 0; k < 3; ++k)
            suma[b.ind[t + k]] = suma[b.ind[t + k]] + n;
    }
    for (const auto& [u, v] : b.unidos)
        suma[u] = suma[v] = suma[u] + suma[v];
    P3 arriba{0, 0, 0};
    (ArribaDe(col.eje) == 1 ? arriba.y : arriba.z) = 1;
    salida.resize(3 * b.p.size());
    for (std::size_t v = 0; v < b.p.size(); ++v) {
        P3 n = col.Gira(suma[v]);
        const double l = Largo(n);
        n = l > 0 && std::isfinite(l) ? (1 / l) * n : arriba;
        salida[3 * v] = float(n.x);
        salida[3 * v + 1] = float(n.y);
        salida[3 * v + 2] = float(n.z);
    }
}

// Moves b's triangles into salida, with their normals unless told not to.
void Coloca(Borrador& b, const Colocacion& col, MallaTriangulos& salida, bool normales = true) {
    if (normales)
        Normales(b, col, salida.Normales);
    else
        salida.Normales.clear();
    salida.Posiciones.resize(3 * b.p.size());
    for (std::size_t k = 0; k < b.p.size(); ++k) {
        const auto f = col.Pon(b.p[k]);
        std::copy(f.begin(), f.end(), salida.Posiciones.begin() + std::ptrdiff_t(3 * k));
    }
    salida.Indices = std::move(b.ind);
}

// Back on the ground and centred after Separa moved a vertex past the box.
void Reasienta(MallaTriangulos& malla, int arriba) {
    std::array<float, 3> lo{malla.Posiciones[0], malla.Posiciones[1], malla.Posiciones[2]}, hi = lo;
    for (std::size_t k = 0; k < malla.Posiciones.size(); ++k) {
        lo[k % 3] = std::min(lo[k % 3], malla.Posiciones[k]);
        hi[k % 3] = std::max(hi[k % 3], malla.Posiciones[k]);
    }
    std::array<double, 3> d;
    for (int e = 0; e < 3; ++e)
        d[std::size_t(e)] = e == arriba ? lo[std::size_t(e)]
                                        : (double(lo[std::size_t(e)]) + hi[std::size_t(e)]) / 2;
    if (d == std::array<double, 3>{0, 0, 0}) return;
    for (std::size_t k = 0; k < malla.Posiciones.size(); ++k)
        malla.Posiciones[k] = Sencillo(double(malla.Posiciones[k]) - d[k % 3]);
}

void ConstruyeSuperficie(Modelo& m, const OpcionesMalla& o, int R, int P, MallaTriangulos& salida) {
    Borrador b = Superficie(m, R, P);
    // An open tube has no volume of its own: capped for the count only.
    Capa(b, m, R, P);
    const Colocacion col = ColocacionDe(m, o, b.p, b.ind);
    const double v = R >= 1 ? Volumen(b.p, b.ind) : 0;
    Descapa(b, P);
    if (v < 0) Invierte(b.ind);
    Coloca(b, col, salida, o.Normales);
    salida.PrimerAnillo = 0;
    salida.UltimoAnillo = R;
}

void CompruebaCerrada(const Modelo& m, const OpcionesMalla& o, int R, int P) {
    if (!(m.Resolucion == std::floor(m.Resolucion)))
        throw ErrorMalla("a solid or a wall needs a whole-number Resolution, so that each "
                         "ring closes on itself");
    if (P - 1 < 3) throw ErrorMalla("a solid or a wall needs at least 3 points a ring");
    if (R < 1) throw ErrorMalla("a solid or a wall needs at least 2 rings");
    if (o.Tipo == TipoMalla::Pared && !(o.Grosor > 0 && o.Grosor < 1))
        throw ErrorMalla("the wall thickness must be above 0 and below 1");
}

void ConstruyeCerrada(Modelo& m, const OpcionesMalla& o, int R, int P, MallaTriangulos& salida) {
    CompruebaCerrada(m, o, R, P);
    const int Q = P - 1;
    const double grosor = o.Tipo == TipoMalla::Pared ? o.Grosor : 0;
    const bool impresion = o.Tamano > 0 && o.DetalleMinimo > 0;
    Anillos a;
    for (int i = 0; i <= R; ++i)
        a.lista.push_back(i);
    a.fraccion.assign(a.lista.size(), grosor);
    // The placement depends on the rings kept and the rings kept on the
    // placement (its scale, its rounding): settle both together. The hull of
    // a flat pose is the costly part, so its turn, from the first mesh, is
    // kept while the rings settle, then found again if other rings are kept.
    const auto Elige = [&](const Colocacion& col) {
        return impresion ? AnillosDeImpresion(m, col, R, Q, grosor, o.DetalleMinimo)
                         : AnillosDistintos(m, col, R, Q, grosor);
    };
    Borrador b;
    Colocacion col;
    if (o.Pose == Postura::Tumbada) {
        // The rings as the shell stands upright are most often those of the
        // flat pose too: the hull is then formed once, of the mesh it rests.
        OpcionesMalla erguida = o;
        erguida.Pose = Postura::Erguida;
        b = Cerrada(m, a, Q, grosor > 0);
        try {
            a = Elige(ColocacionDe(m, erguida, b.p, b.ind));
        } catch (const ErrorMalla&) {
            // Upright placement may keep too few; the loop below decides.
        }
    }
    int vuelta = 0;
    for (;; ++vuelta) {
        b = Cerrada(m, a, Q, grosor > 0);
        col = ColocacionDe(m, o, b.p, b.ind, vuelta > 0 ? &col.giro : nullptr);
        if (vuelta == 4) break;
        const Anillos nuevos = Elige(col);
        if (nuevos == a) break;
        a = nuevos;
    }
    // Settled at once, the mesh is the one whose hull gave the turn.
    if (o.Pose == Postura::Tumbada && vuelta > 0) {
        col = ColocacionDe(m, o, b.p, b.ind);
        const Anillos nuevos = Elige(col);
        if (!(nuevos == a)) {
            a = nuevos;
            b = Cerrada(m, a, Q, grosor > 0);
            col = ColocacionDe(m, o, b.p, b.ind, &col.giro);
        }
    }
    const double v = Volumen(b.p, b.ind);
    if (!(std::isfinite(v) && v != 0)) throw ErrorMalla("the shell encloses no volume to print");
    if (v < 0) Invierte(b.ind);
    Coloca(b, col, salida);
    salida.PrimerAnillo = a.lista.front();
    salida.UltimoAnillo = a.lista.back();
    salida.AnillosExteriores = a.lista;
    salida.PuntosExteriores = Q;
    salida.UltimoDelModelo = R;
    Separa(salida, impresion ? o.DetalleMinimo / 8 : 0);
    if (impresion) Reasienta(salida, ArribaDe(o.Eje));
    for (std::size_t t = 0; t < salida.Triangulos(); ++t)
        if (CaraNula(salida, t))
            throw ErrorMalla("the shell has faces too small to tell apart at float precision");
    salida.Base = 0;
    // Only a flat solid rests on a base: upright is the way out when it
    // cannot, and a wall's cavity would be pressed with it.
    if (impresion && o.Pose == Postura::Tumbada && grosor == 0 && (o.Base > 0 || o.Huella > 0)) {
        const int arriba = ArribaDe(o.Eje);
        // Pressing may shorten an edge by the base; half the usual bound is kept.
        const double arista = o.DetalleMinimo / 16;
        salida.Base = AlturaDeBase(salida, arriba, o.Base, o.Huella, arista, "standing it upright");
        AplanaBase(salida, arriba, salida.Base, arista);
    }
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
    salida.PartesAnillo = salida.PartesPunto = 1;
    salida.AnillosExteriores.clear();
    salida.PuntosExteriores = salida.UltimoDelModelo = 0;
    if (o.Tipo == TipoMalla::Superficie)
        ConstruyeSuperficie(m, o, R, P, salida);
    else
        ConstruyeCerrada(m, o, R, P, salida);
}

std::array<float, 3> NormalCara(const MallaTriangulos& malla, std::size_t t) {
    assert(t < malla.Triangulos());
    const auto v = [&](int k) {
        const std::size_t i = 3 * std::size_t(malla.Indices[3 * t + k]);
        return P3{malla.Posiciones[i], malla.Posiciones[i + 1], malla.Posiciones[i + 2]};
    };
    const P3 n = Cruz(v(1) - v(0), v(2) - v(0));
    const double l = Largo(n);
    if (!(l > 0)) return {0, 0, 0};
    return {float(n.x / l), float(n.y / l), float(n.z / l)};
}
