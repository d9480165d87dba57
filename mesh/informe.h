// ---------------------------------------------------------------------------
// InformeDeImpresion: what a slicer will meet in a print's mesh: its first
// layer, what overhangs, how far the centre of mass is from tipping, its base
// and its volume.
// ---------------------------------------------------------------------------
#pragma once

#include "malla.h"

#include <string>

struct InformeDeImpresion {
    double primeraCapa = 0;   // the area of the faces that lie on the ground
    double voladizo = 0;      // the area of the faces that face down more than 45 degrees
    double parteVoladizo = 0; // voladizo over the whole surface's area
    double margen = 0; // the centre of mass's distance inside the hull of the ground's vertices
    double base = 0;   // the depth the base was cut at (MallaTriangulos::Base)
    double grosor = 0; // the thinnest wall (GrosorMenor)
    double volumen = 0;
};

// For a closed, outward mesh standing on the ground (its lowest height 0)
// along axis arriba (1 or 2); units those of the mesh. margen is negative
// when the centre of mass falls outside the footprint, and 0 with fewer than
// three vertices on the ground.
InformeDeImpresion InformaImpresion(const MallaTriangulos& malla, int arriba);

// How far the point (gu, gw) of the ground's plane lies inside the convex
// hull of the vertices at height 0 along axis arriba (1 or 2), the axes
// beside it (z, x) for 1 and (x, y) for 2; negative outside, 0 with fewer than
// three such vertices.
double MargenDeMasa(const MallaTriangulos& malla, int arriba, double gu, double gw);

// The thinnest part of a closed, outward mesh: the least distance from a
// face's centre along its inward normal to another face; 0 for a mesh of no
// faces, or whose rays meet nothing.
double GrosorMenor(const MallaTriangulos& malla);

// The report as a CSV header and row, "first_layer_area,overhang_area,
// overhang_share,mass_margin,base_depth,thinnest_wall,volume", each line ended; or, json,
// one JSON line of the same keys. Numbers with 10 significant digits.
std::string TextoDeInforme(const InformeDeImpresion& x, bool json);
