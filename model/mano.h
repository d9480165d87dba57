// ---------------------------------------------------------------------------
// Mano: which way a shell coils, and the mirror that turns one hand into the
// other on the model grids.
// ---------------------------------------------------------------------------
#pragma once

struct Modelo;

// Seen from the apex, a left-handed (sinistral) shell turns anticlockwise
// (its rings run from +x towards +z, the apex on the -y side for T > 0): the
// way the generators have always coiled it. A right-handed (dextral) shell is
// its mirror image across the plane z = 0, which holds the axis, and turns
// clockwise.
enum class Mano { Izquierda, Derecha }; // "left", "right"

// For m.Sentido right, MallaZ negated over the rings and points that the
// generators wrote (rings 0..floor(TotalAnillos), points 0..floor(Resolucion),
// within the grids); nothing for left. A mirror only: a mesh built from the
// grids winds itself outward by its volume, and the views follow the grids.
void AplicaMano(Modelo& m);
