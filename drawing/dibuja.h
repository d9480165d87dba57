// ---------------------------------------------------------------------------
// Dibuja: the fitted view-space mesh, ring by ring, in one of the five mesh
// modes, with the spiral and axis overlays.
// ---------------------------------------------------------------------------
#pragma once

#include "modelo.h"
#include "superficie.h"

enum class ModoMalla { SinMalla, Vertices, Anillos, Cuadros, Triangulos };

// The circle of each vertex in the Vertexs mode, in twips.
inline constexpr float RadioVertice = 20;

struct OpcionesDibujo {
    ModoMalla modo = ModoMalla::Cuadros;
    bool espiral = false; // Check1, "Spiral"
    bool eje = false;     // Check2, "Axis"
};

// Clears the surface, then draws rings 0..floor(TotalAnillos), points
// 0..floor(Resolucion): each ring's mesh, then its spiral segment; the axis
// last. Reads VistaX/Y, Escala, DesplX/Y; the axis reads MallaX/Y and the
// angles. Preconditions: GeneraConcha, GiraConcha and AjustaVista have run;
// 0 <= floor(TotalAnillos) <= 1500 and 0 <= floor(Resolucion) <= 40 (neither
// a NaN), else ErrorIndice before the surface is touched.
void Dibuja(const Modelo& m, Superficie& s, const OpcionesDibujo& o);
