// ---------------------------------------------------------------------------
// Caras: triangles stitched between rings, fanned to a centre or joined across
// a wall, appended to an index list.
// ---------------------------------------------------------------------------
#pragma once

#include <cstdint>
#include <vector>

// Triangles are gathered as the 3D Studio file winds its quadrilaterals:
// quad (i, j)-(i + 1, jn) as (i, jn) (i, j) (i + 1, jn) and
// (i + 1, jn) (i, j) (i + 1, j). Whether that faces out depends on the
// parameters (the sign of S, the turning direction), so the volume decides.
// Each ring is Q vertices from its first index, closed round (Q - 1 to 0).
struct Caras {
    std::vector<std::uint32_t>& ind;
    void Tri(std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        ind.insert(ind.end(), {a, b, c});
    }
    // The tube from ring u to ring v; alReves for the inner side of a wall.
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
    // A fan from a centre to ring u; alReves for the far end.
    void Tapa(std::uint32_t centro, std::uint32_t u, int Q, bool alReves) {
        for (int j = 0; j < Q; ++j) {
            const std::uint32_t jn = u + std::uint32_t((j + 1) % Q), jj = u + std::uint32_t(j);
            if (alReves)
                Tri(centro, jn, jj);
            else
                Tri(centro, jj, jn);
        }
    }
    // The annulus from an outer ring u to an inner ring w at the far end.
    void Anillo(std::uint32_t u, std::uint32_t w, int Q) {
        for (int j = 0; j < Q; ++j) {
            const std::uint32_t jn = std::uint32_t((j + 1) % Q), jj = std::uint32_t(j);
            Tri(w + jj, u + jn, u + jj);
            Tri(w + jj, w + jn, u + jn);
        }
    }
};
