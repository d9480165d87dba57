// ---------------------------------------------------------------------------
// Separa: a set of float positions, or a grid of cells one distance wide, of
// the vertices placed so far.
// ---------------------------------------------------------------------------
#include "separa.h"

#include "geometria.h"
#include "numeros.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <cmath>
#include <cstring>
#include <limits>
#include <unordered_map>

namespace {

// A hash of three numbers, for the sets of points and cells below.
struct Mezcla {
    template <class T> std::size_t operator()(const std::array<T, 3>& a) const {
        std::size_t h = 0;
        for (const T v : a)
            h = h * 1000003u ^ std::hash<T>{}(v);
        return h;
    }
};

using Celda = std::array<long long, 3>;

// The axis of n's largest component, and which way along it.
int EjeMayor(const float* n) {
    int e = 0;
    for (int k = 1; k < 3; ++k)
        if (std::fabs(n[k]) > std::fabs(n[e])) e = k;
    return e;
}

// The float positions of the vertices placed so far: an open-addressed table
// of their indices, as many slots as twice the vertices at least (a node-based
// set allocates once a vertex). Positions compare as floats, so that -0 is 0.
class Vistos {
  public:
    explicit Vistos(const MallaTriangulos& malla) : malla_(malla) {
        std::size_t n = 16;
        while (n < 2 * malla.Vertices())
            n *= 2;
        huecos_.assign(n, 0);
    }
    // Vertex v's position, unless an earlier vertex has it already: false then.
    bool Pon(std::uint32_t v) {
        const float* p = &malla_.Posiciones[3 * std::size_t(v)];
        const std::size_t mascara = huecos_.size() - 1;
        for (std::size_t k = Clave(p) & mascara;; k = (k + 1) & mascara) {
            const std::uint32_t h = huecos_[k];
            if (h == 0) {
                huecos_[k] = v + 1;
                return true;
            }
            const float* q = &malla_.Posiciones[3 * std::size_t(h - 1)];
            if (q[0] == p[0] && q[1] == p[1] && q[2] == p[2]) return false;
        }
    }

  private:
    static std::size_t Clave(const float* p) {
        std::uint64_t h = 0;
        for (int k = 0; k < 3; ++k) {
            const float c = p[k] == 0 ? 0.0f : p[k]; // -0 and 0 alike
            std::uint32_t b;
            std::memcpy(&b, &c, 4);
            h = (h ^ b) * 0x9E3779B97F4A7C15u;
        }
        return std::size_t(h ^ (h >> 29));
    }
    const MallaTriangulos& malla_;
    std::vector<std::uint32_t> huecos_;
};

void SeparaEnFloat(MallaTriangulos& malla) {
    Vistos vistos(malla);
    for (std::size_t v = 0; v < malla.Vertices(); ++v) {
        float* p = &malla.Posiciones[3 * v];
        const float* n = &malla.Normales[3 * v];
        const int e = EjeMayor(n);
        const float hacia = n[e] < 0 ? -std::numeric_limits<float>::infinity()
                                     : std::numeric_limits<float>::infinity();
        while (!vistos.Pon(std::uint32_t(v)))
            p[e] = std::nextafter(p[e], hacia);
    }
}

// The nearest free place, d at a time in one of the 26 directions of a
// cube's faces, edges and corners, those nearest the normal first. Where
// whorls meet at the coiling axis many vertices crowd one spot, and a walk
// along one line would take some of them far.
template <class F> void Aparta(float* p, const float* n, double d, const F& libre) {
    std::array<P3, 26> sentidos;
    std::size_t k = 0;
    for (int x = -1; x <= 1; ++x)
        for (int y = -1; y <= 1; ++y)
            for (int z = -1; z <= 1; ++z)
                if (x || y || z) {
                    const P3 s{double(x), double(y), double(z)};
                    sentidos[k++] = (1 / Largo(s)) * s;
                }
    const P3 normal{n[0], n[1], n[2]};
    std::stable_sort(sentidos.begin(), sentidos.end(),
                     [&](P3 a, P3 b) { return Punto(a, normal) > Punto(b, normal); });
    const P3 antes{p[0], p[1], p[2]};
    for (int paso = 1;; ++paso)
        for (const P3& s : sentidos) {
            const P3 q = antes + (paso * d) * s;
            const std::array<float, 3> f{Sencillo(q.x), Sencillo(q.y), Sencillo(q.z)};
            if (libre(f.data())) {
                std::copy(f.begin(), f.end(), p);
                return;
            }
        }
}

void SeparaPorDistancia(MallaTriangulos& malla, double d) {
    const auto CeldaDe = [d](const float* p) {
        Celda c;
        for (int k = 0; k < 3; ++k) {
            const double q = std::floor(double(p[k]) / d);
            assert(std::fabs(q) < 0x1p52);
            c[std::size_t(k)] = static_cast<long long>(q);
        }
        return c;
    };
    // Edges built exactly d long may come out a rounding shorter in float.
    const double casi = d * (1 - 0x1p-12);
    std::unordered_map<Celda, std::vector<std::uint32_t>, Mezcla> ocupadas;
    ocupadas.reserve(malla.Vertices());
    const auto Libre = [&](const float* p) {
        const Celda c = CeldaDe(p);
        for (long long dx = -1; dx <= 1; ++dx)
            for (long long dy = -1; dy <= 1; ++dy)
                for (long long dz = -1; dz <= 1; ++dz) {
                    const auto it = ocupadas.find({c[0] + dx, c[1] + dy, c[2] + dz});
                    if (it == ocupadas.end()) continue;
                    for (const std::uint32_t w : it->second) {
                        const float* q = &malla.Posiciones[3 * std::size_t(w)];
                        if (std::hypot(double(p[0]) - q[0], double(p[1]) - q[1],
                                       double(p[2]) - q[2]) < casi)
                            return false;
                    }
                }
        return true;
    };
    for (std::size_t v = 0; v < malla.Vertices(); ++v) {
        float* p = &malla.Posiciones[3 * v];
        if (!Libre(p)) Aparta(p, &malla.Normales[3 * v], d, Libre);
        ocupadas[CeldaDe(p)].push_back(std::uint32_t(v));
    }
}
} // namespace

void Separa(MallaTriangulos& malla, double distancia) {
    assert(distancia >= 0 && malla.Normales.size() == malla.Posiciones.size());
    if (distancia > 0)
        SeparaPorDistancia(malla, distancia);
    else
        SeparaEnFloat(malla);
}
