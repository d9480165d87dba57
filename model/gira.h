// ---------------------------------------------------------------------------
// GiraConcha: the orientation transform from model space to view space.
// ---------------------------------------------------------------------------
#pragma once

#include "modelo.h"

struct Punto3 {
    double x, y, z;
};

// The cosines and sines of the three orientation angles, each angle turned
// into radians with 6.283184 / 360.
struct Giro {
    double cX, sX, cY, sY, cZ, sZ;
};

// Reads GiroX, GiroY, GiroZ only. Never throws: a non-finite angle gives NaN
// entries, which GiraPunto then refuses.
Giro GiroDe(const Modelo& m);

// Turns one model-space point: about z first, then y, then x. The mesh and the
// axis overlay both use this, so the axis stays fixed to the mesh.
// Throws ErrorAritmetico for a non-finite result.
Punto3 GiraPunto(const Giro& g, double X, double Y, double Z);

// Reads MallaX/Y/Z and the angles for rings 0..floor(TotalAnillos) and points
// 0..floor(Resolucion); writes only those entries of VistaX/Y/Z.
// Precondition: floor(TotalAnillos) <= 1500, floor(Resolucion) <= 40, else
// ErrorIndice. Throws ErrorAritmetico for a non-finite view coordinate (a
// non-finite model point or angle); the earlier entries are then written.
void GiraConcha(Modelo& m);

// GiraConcha's work on ring i, for a loop over AnillosVisitados rings that
// counted puntos = PuntosVisitados once: ErrorIndice beyond ring 1500 before
// anything is turned, and for puntos > 41 after the ring's 41 points are.
void GiraAnillo(Modelo& m, const Giro& g, int i, int puntos);
