// ---------------------------------------------------------------------------
// Test helpers for triangle meshes read from anywhere: edge use counts,
// signed volume and zero-area faces, computed from the positions alone.
// ---------------------------------------------------------------------------
#pragma once

#include <array>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

struct Revision {
    std::size_t aristas = 0;       // undirected edges
    std::size_t abiertas = 0;      // used by one face only
    std::size_t sobrecargadas = 0; // used by more than two faces
    std::size_t mismoSentido = 0;  // a directed edge used twice: faces wound against each other
    std::size_t nulas = 0;         // faces of zero area
    double volumen = 0;

    bool Cerrada() const { return abiertas == 0 && sobrecargadas == 0 && mismoSentido == 0; }
    std::string Texto() const {
        return "edges " + std::to_string(aristas) + ", open " + std::to_string(abiertas) +
               ", over two " + std::to_string(sobrecargadas) + ", same way " +
               std::to_string(mismoSentido) + ", zero area " + std::to_string(nulas) + ", volume " +
               std::to_string(volumen);
    }
};

// pos: x, y, z per vertex; ind: three per face. Vertices with equal positions
// must already be one (a reader's join does that).
inline Revision Revisa(const std::vector<float>& pos, const std::vector<std::uint32_t>& ind) {
    Revision r;
    std::map<std::pair<std::uint32_t, std::uint32_t>, int> dirigidas;
    const auto P = [&](std::uint32_t v) {
        return std::array<double, 3>{pos[3 * v], pos[3 * v + 1], pos[3 * v + 2]};
    };
    for (std::size_t t = 0; t + 2 < ind.size(); t += 3) {
        const std::uint32_t a = ind[t], b = ind[t + 1], c = ind[t + 2];
        ++dirigidas[{a, b}];
        ++dirigidas[{b, c}];
        ++dirigidas[{c, a}];
        const auto p = P(a), q = P(b), s = P(c);
        const std::array<double, 3> u{q[0] - p[0], q[1] - p[1], q[2] - p[2]},
            v{s[0] - p[0], s[1] - p[1], s[2] - p[2]};
        const std::array<double, 3> n{u[1] * v[2] - u[2] * v[1], u[2] * v[0] - u[0] * v[2],
                                      u[0] * v[1] - u[1] * v[0]};
        if (n[0] == 0 && n[1] == 0 && n[2] == 0) ++r.nulas;
        r.volumen += (p[0] * (q[1] * s[2] - q[2] * s[1]) + p[1] * (q[2] * s[0] - q[0] * s[2]) +
                      p[2] * (q[0] * s[1] - q[1] * s[0])) /
                     6;
    }
    for (const auto& [e, n] : dirigidas) {
        if (n > 1) r.mismoSentido += std::size_t(n - 1);
        const auto [a, b] = e;
        if (a > b && dirigidas.count({b, a})) continue; // counted from the other side
        const auto otra = dirigidas.find({b, a});
        const int uso = n + (otra == dirigidas.end() ? 0 : otra->second);
        ++r.aristas;
        if (uso == 1) ++r.abiertas;
        if (uso > 2) ++r.sobrecargadas;
    }
    return r;
}
