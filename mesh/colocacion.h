// ---------------------------------------------------------------------------
// Colocacion: where a model point goes in the output, its axes mapped, turned
// by the pose, scaled and placed on the ground, and rounded to float.
// ---------------------------------------------------------------------------
#pragma once

#include "geometria.h"
#include "malla.h"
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
