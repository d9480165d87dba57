// ---------------------------------------------------------------------------
// The light of the shaded pictures, in view space (x right, y down, z away
// from the viewer): a key light from the upper left, a weaker fill from the
// right and a sky/ground hemisphere in place of a flat ambient. Plain C++.
// ---------------------------------------------------------------------------
#pragma once

// Unit vectors towards each light. The key stands up, left and towards the
// viewer; the fill a little up, right and towards the viewer.
inline constexpr double LuzX = -0.4, LuzY = -0.5, LuzZ = -0.7681145747868608;
inline constexpr double RellenoX = 0.7, RellenoY = -0.2, RellenoZ = -0.6855654600401044;
inline constexpr double Clave = 0.6, Relleno = 0.25;
// The hemisphere: what a normal pointing straight up (-y) gets, and straight
// down. The ground share is the floor of the outer side's light, so that no
// part of it that faces the viewer falls below about a fifth of its colour.
inline constexpr double Cielo = 0.38, Tierra = 0.22;
inline constexpr double Interior = 0.6; // the inner side takes this share of the light

// The lights' sum (up to about 1.07) is shown as it is up to Rodilla, then
// rolled off to reach 1 at Tope, which no normal's sum reaches.
inline constexpr double Rodilla = 0.85, Tope = 1.15;

// The sum of the lights l, as shown: l up to Rodilla, then
// l - (l - Rodilla)^2 / (2 (Tope - Rodilla)), which leaves it with the same
// slope and comes to 1 with none at Tope; 1 beyond. So a highlight keeps its
// shape instead of a flat patch of the full colour. Never throws.
inline double Tono(double l) {
    if (!(l > Rodilla)) return l;
    if (!(l < Tope)) return 1;
    return l - (l - Rodilla) * (l - Rodilla) * (1 / (2 * (Tope - Rodilla)));
}

// The share of the colour shown by a surface whose unit normal (nx, ny, nz)
// is turned towards the viewer's side of it: Tono of Clave * max(0, n . key)
// + Relleno * max(0, n . fill) + Tierra + (Cielo - Tierra) * (1 - ny) / 2,
// below 1. Never throws.
double LuzVista(double nx, double ny, double nz);

// The share for the outward unit normal of the shell's surface: the outer
// side when it faces the viewer (nz < 0), else the inner side, whose normal
// is -n and whose light is Interior times as much.
double Luz(double nx, double ny, double nz);
