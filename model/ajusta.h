// ---------------------------------------------------------------------------
// CalculaLimites and AjustaVista: the view-space bounding box and the fit of
// the mesh into the 5500 x 5500 twip square.
// ---------------------------------------------------------------------------
#pragma once

#include "modelo.h"

inline constexpr double LadoVista = 5500; // twips
// A box starts with its maxima at -InicioCaja and its minima at +InicioCaja,
// not at the first point: a mesh whose every x exceeds InicioCaja keeps
// MinX = InicioCaja.
inline constexpr double InicioCaja = 99999;

// Bounding box of VistaX/Y/Z over rings 0..floor(TotalAnillos) and points
// 0..floor(Resolucion), starting from -InicioCaja / InicioCaja. Writes MaxX..MinZ only.
// Throws ErrorIndice beyond ring 1500 or point 40.
void CalculaLimites(Modelo& m);

// CalculaLimites, then Escala, DesplX, DesplY: the larger of the x and y
// extents fills 5500 twips and both directions are centred. Zero extents give
// Escala 0. Precondition: GiraConcha has run on the current rings, as the box
// is that of VistaX/Y/Z. Throws ErrorIndice beyond ring 1500 or point 40 (the
// box and nothing else then changed), ErrorAritmetico for a non-finite result.
void AjustaVista(Modelo& m);

// The fit of AjustaVista from the box as it stands: Escala, DesplX, DesplY.
// Throws ErrorAritmetico for a non-finite result.
void AjustaEscala(Modelo& m);

// GiraConcha followed by CalculaLimites, the same values in one pass over the
// rings. Fails as GiraConcha would, the box then unchanged.
void GiraYCalculaLimites(Modelo& m);
