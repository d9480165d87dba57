// ---------------------------------------------------------------------------
// Colocacion: where a model point goes in the output, its axes mapped, turned
// by the pose, scaled and placed on the ground, and rounded to float.
// ---------------------------------------------------------------------------
#pragma once

#include "geometria.h"
#include "malla.h"
#include "numeros.h"
#include "postura.h"

#include <array>
#include <cstdint>
#include <vector>

struct Colocacion {
    EjeArriba eje = EjeArriba::Modelo;
    bool tresDs = true; // the 3D Studio numbers: float(s * p), then mapped
    float s = 1;
    Giro giro = GiroNulo; // in the output's axes
    double k = 1;         // else the scale, after the turn and about c
    P3 c{0, 0, 0};

    // The model point p (or direction) in the output's axes, turned, in double.
    P3 Gira(P3 p) const;
    std::array<float, 3> Pon(P3 p) const;
};

// The output's axes of a model point; a rotation that only permutes and negates.
P3 Mapea(EjeArriba eje, P3 p);
// The output's vertical axis: 1 (y) for Modelo and Y, 2 (z) for Z.
int ArribaDe(EjeArriba eje);

// Inline: every vertex of a mesh is placed several times over while its rings
// are chosen.
inline P3 Mapea(EjeArriba eje, P3 p) {
    switch (eje) {
    case EjeArriba::Z:
        return {p.x, p.z, -p.y};
    case EjeArriba::Y:
        return {p.x, -p.y, -p.z};
    case EjeArriba::Modelo:
        break;
    }
    return p;
}

inline int ArribaDe(EjeArriba eje) {
    return eje == EjeArriba::Z ? 2 : 1;
}

inline P3 Colocacion::Gira(P3 p) const {
    return Aplica(giro, Mapea(eje, p));
}

inline std::array<float, 3> Colocacion::Pon(P3 p) const {
    if (tresDs) {
        // Rounded as the 3D Studio writer rounds, so the numbers are the same.
        const P3 q{Sencillo(double(s) * p.x), Sencillo(double(s) * p.y), Sencillo(double(s) * p.z)};
        const P3 r = Mapea(eje, q); // exact: only signs and order change
        return {float(r.x), float(r.y), float(r.z)};
    }
    const P3 q = Gira(p);
    return {Sencillo((q.x - c.x) * k), Sencillo((q.y - c.y) * k), Sencillo((q.z - c.z) * k)};
}

// The placement of the mesh p (the model points of its vertices) with the
// triangles ind, closed (or capped for the count), as o says. Calls
// EscalaTresDs without Tamano. Needs p not empty; throws ErrorMalla from the
// pose and ErrorAritmetico for a non-finite scale.
// A flat pose's turn is giro when given (as a Colocacion's giro was found).
Colocacion ColocacionDe(Modelo& m, const OpcionesMalla& o, const std::vector<P3>& p,
                        const std::vector<std::uint32_t>& ind, const Giro* giro = nullptr);

// The centre of volume of the closed mesh (p, ind); the mean of p when it
// holds no volume. Needs p not empty.
P3 CentroDeVolumen(const std::vector<P3>& p, const std::vector<std::uint32_t>& ind);
