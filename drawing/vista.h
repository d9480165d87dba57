// ---------------------------------------------------------------------------
// The standard views of a shell, worked out from the shell itself: its
// coiling axis (the model's y axis), the apex (ring 0) and the last ring.
// Plain C++, for any caller: a picture, a live view, a script.
// ---------------------------------------------------------------------------
#pragma once

#include "modelo.h"

#include <array>
#include <optional>
#include <string>

enum class VistaConcha { Apertural, Abapertural, Apical, Umbilical, Lateral };

// "apertural", "abapertural", "apical", "umbilical", "lateral".
const char* NombreVista(VistaConcha v);
std::optional<VistaConcha> VistaDeNombre(const std::string& nombre);

// A turn as the rows of its matrix: the view's x (right), y (down) and z
// (away from the viewer) in model coordinates.
using GiroMatriz = std::array<std::array<double, 3>, 3>;

// The turn of view v:
//   apical and umbilical look along the axis, from the apex side and from
//   the other side, the last ring at the bottom;
//   apertural turns the shell about its axis, apex up, until the last
//   ring's opening faces the viewer, its plane (the plane that fits the
//   last ring best) parallel to the picture; when that plane leans on the
//   axis, its normal is laid level first, so that the axis stays upright;
//   abapertural looks from the other side;
//   lateral shows the opening in profile, the last ring nearest.
// The apex side is where ring 0's centre lies along the axis, compared with
// the last ring's (+y when they are level); the opening faces the way the
// ring centres advance at the end.
// Reads MallaX/Y/Z of ring 0 and ring floor(TotalAnillos), points
// 0..max(1, floor(Resolucion)) - 1, as GeneraConcha left them.
// Throws ErrorIndice beyond ring 1500 or point 40.
GiroMatriz GiroDeVista(const Modelo& m, VistaConcha v);

// GiroX, GiroY and GiroZ in degrees, each in [0, 360), whose turn (as
// GiraConcha makes it, degrees times 6.283184 / 360) is g.
// Precondition: g is a rotation.
std::array<double, 3> AngulosDeGiro(const GiroMatriz& g);
