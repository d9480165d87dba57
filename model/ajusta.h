// ---------------------------------------------------------------------------
// CalculaLimites and AjustaVista: the view-space bounding box and the fit of
// the mesh into the 5500 x 5500 twip square.
// ---------------------------------------------------------------------------
#pragma once

#include "modelo.h"

inline constexpr double LadoVista = 5500; // twips

// Bounding box of VistaX/Y/Z over rings 0..floor(TotalAnillos) and points
// 0..floor(Resolucion), starting from -99999 / 99999. Writes MaxX..MinZ only.
// Throws ErrorIndice beyond ring 1500 or point 40.
void CalculaLimites(Modelo& m);

// CalculaLimites, then Escala, DesplX, DesplY: the larger of the x and y
// extents fills 5500 twips and both directions are centred. Zero extents give
// Escala 0. Throws ErrorAritmetico for a non-finite result.
void AjustaVista(Modelo& m);
