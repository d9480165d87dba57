// ---------------------------------------------------------------------------
// The shells that the mesh tests build and export.
// ---------------------------------------------------------------------------
#pragma once

struct Concha {
    const char* nombre;
    float D, W, T, S, Revoluciones, Resolucion, PasoAngular;
};

// The start-up torus, a whelk-like spire, a shell whose first rings shrink
// below float precision (a million-fold growth a turn), and the largest mesh
// the grids hold, 1501 rings of 41 points.
const Concha Conchas[] = {
    {"torus", 0.001f, 1, 0, 1, 1, 15, 20},
    {"whelk", 0, 3, 3, 1.5f, 6, 16, 12},
    {"collapsing", 0.1f, 1e4f, 1, 1, 8, 12, 20},
    {"largest", 0.001f, 3, 2, 1, 10, 40, float(360.0 / 150)},
};
