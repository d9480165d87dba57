// ---------------------------------------------------------------------------
// Base: a print's flat base, the mesh cut level a little above its lowest
// point so that its first layer is a whole section, not a point.
// ---------------------------------------------------------------------------
#pragma once

#include "malla.h"

// The flat base that AplanaBase(malla, arriba, h, arista) would leave: the shadow on
// the plane of the faces wholly below height h along axis arriba (1 or 2), in
// the mesh's units squared, and whether one of them would fold over (faces
// up, or has no shadow) or an edge with a vertex below h would come out
// shorter than arista. Needs a closed, outward mesh.
struct Apoyo {
    double area = 0;
    bool pliega = false;
};
Apoyo ApoyoDeBase(const MallaTriangulos& malla, int arriba, double h, double arista);

// The height above the mesh's lowest point (0) at which the base is pressed:
// the least that gives a base (ApoyoDeBase) of huella, to a ten-thousandth of
// the height, or base when that is deeper and folds nothing. Throws ErrorMalla
// when it is more than a twentieth of the height, the message naming the way
// out (otraPostura, besides a larger size).
double AlturaDeBase(const MallaTriangulos& malla, int arriba, double base, double huella,
                    double arista, const char* otraPostura);

// Presses every vertex below height h onto the plane at h, then lowers the
// mesh by h, so that it stands on a flat base; the pressed vertices' normals
// point down. Needs a solid: a wall's cavity would be pressed with it.
// Throws ErrorMalla when a face would fold (ApoyoDeBase) or be left of no area.
void AplanaBase(MallaTriangulos& malla, int arriba, double h, double arista);
