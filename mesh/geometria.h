// ---------------------------------------------------------------------------
// Points in double for the mesh builders: the arithmetic, the model grids read
// as points and a ring's centre.
// ---------------------------------------------------------------------------
#pragma once

#include "modelo.h"

#include <cmath>

struct P3 {
    double x, y, z;
};
inline P3 operator-(P3 a, P3 b) {
    return {a.x - b.x, a.y - b.y, a.z - b.z};
}
inline P3 operator+(P3 a, P3 b) {
    return {a.x + b.x, a.y + b.y, a.z + b.z};
}
inline P3 operator*(double k, P3 a) {
    return {k * a.x, k * a.y, k * a.z};
}
inline P3 Cruz(P3 a, P3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
}
inline double Punto(P3 a, P3 b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}
inline double Largo(P3 a) {
    return std::sqrt(Punto(a, a));
}

// Point j of ring i of the unturned grids. Needs both within the grids.
inline P3 Leido(const Modelo& m, int i, int j) {
    return {m.MallaX(i, j), m.MallaY(i, j), m.MallaZ(i, j)};
}

// The mean of ring i's first n points (n >= 1); where GeneraConcha put the
// ring's centre when the n points make a whole turn.
inline P3 Centro(const Modelo& m, int i, int n) {
    P3 c{0, 0, 0};
    for (int j = 0; j < n; ++j)
        c = c + Leido(m, i, j);
    return (1.0 / n) * c;
}
