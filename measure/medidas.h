// ---------------------------------------------------------------------------
// MideConcha: the measures of a shell from its model's equations (the smooth
// tube between the first and the last ring, not the mesh), and their one
// text form, a CSV row or a JSON line, shared by every program that shows them.
// ---------------------------------------------------------------------------
#pragma once

#include "integra.h"
#include "modelo.h"
#include "raup.h"

#include <array>
#include <string>

struct OpcionesMedida {
    double Precision = 1e-6; // relative accuracy of the integrals, 1e-12..0.1
    double Pared =
        0.1; // wall_volume: the inner tube is each ring scaled by 1 - Pared, 0 < Pared < 1
    double Tamano = 0; // > 0: millimetres, the greatest length (LargoMayor) becomes Tamano
    bool Union = true; // false: skip the costly pass over the union (volume, wall_volume,
                       // area, area_to_volume, centroid_x/y/z are then NaN)
};

// "overlapping", "touching", "open"; Ninguno (an empty field) without a whorl
// one revolution before the aperture.
enum class Enrollamiento { Solapado, Tocando, Abierto, Ninguno };

// Lengths in model units, or in millimetres with Tamano; NaN where a measure
// does not exist (no whorl one revolution, or half a revolution, before the
// aperture; a pass not run). Without Tamano in the model's own axes (y along
// the coiling axis, the apex at the lowest y when T > 0); with it in those of
// a y-up export standing apex up (x, -y, -z, then placed).
struct Medidas {
    double tube_volume; // each section's area swept along its centre's path, overlaps counted again
    double volume;      // the union of the sections: what a solid print fills
    double wall_volume; // the union minus the union of the inner tube
    double area;        // the union's outer surface, the tube's end sections left open
    double area_to_volume;
    double whorl_gap; // signed least distance of the aperture from the whorl one revolution earlier
    double whorl_overlap; // fraction of the aperture section's area inside that earlier section
    Enrollamiento coiling;
    double umbilicus; // innermost distance of the last whorl from the axis
    double aperture_area, aperture_width, aperture_height;
    double height, diameter; // along the axis and across it
    double centroid_x, centroid_y, centroid_z;
    double raup_W, raup_D, raup_T, raup_S; // Raup's coordinates at the aperture
    // Along the diameter through the aperture, as the field measures ammonoids:
    // the shell's diameter, the aperture section's extent along it (H) and
    // along the axis (Wh), and the umbilicus between the last whorl's inner
    // edges at the aperture and half a turn back; then three ratios to Dm.
    double Dm, H, Wh, U, U_Dm, H_Dm, Wh_Dm;
    // raup_S always, and raup_W, raup_D, raup_T in Raup's model, are the
    // shell's own values, which were stored as singles.
    bool raupPropios = false;
    bool deMalla = false;     // some measure came from a mesh of the surface (MideMalla)
    bool deSecciones = false; // tube_volume from the ornamented sections' quadrature
};

// The columns in order, as the CSV header and the JSON keys name them.
// clang-format off
inline constexpr std::array<const char*, 29> ColumnasMedidas{
    "tube_volume",    "volume",          "wall_volume", "area",      "area_to_volume",
    "whorl_gap",      "whorl_overlap",   "coiling",     "umbilicus", "aperture_area",
    "aperture_width", "aperture_height", "height",      "diameter",  "centroid_x",
    "centroid_y",     "centroid_z",      "raup_W",      "raup_D",    "raup_T",
    "raup_S",         "Dm",              "H",           "Wh",        "U",
    "U/Dm",           "H/Dm",            "Wh/Dm",       "method"};
// clang-format on

// Measures the shell of D, W, T, S, Revoluciones, Resolucion and PasoAngular
// in model t; reads nothing else (so Resolucion and the grids do not matter)
// and writes nothing. The ring counts are formed as GeneraConcha forms them.
// With Tamano the coordinates are those of a y-up mesh export of that size
// (OBJ, glb): apex up, the box centred on the y axis, its lowest point at 0.
// Preconditions (std::invalid_argument otherwise): every value within its
// range in model t (ValorFueraDeRango), 1e-12 <= Precision <= 0.1,
// 0 < Pared < 1, Tamano >= 0. Throws ErrorAritmetico for a non-finite result,
// ErrorPrecision where an integral does not reach Precision.
// A shell with a generating curve or ornament is measured as MideSeccion and
// MideMalla say.
Medidas MideConcha(const Modelo& m, TipoModelo t, const OpcionesMedida& o = {});

// The growing tube's (m.Tubo with m's T, S and Resolucion): tube_volume by
// quadrature of its radius over l; its side's area where E is 0 throughout;
// the aperture, H and Wh at l = length; height (along y) and diameter (the
// greater extent along x or z) from its rings at their own spacing. The coiled models' measures (volume and its union's,
// whorls, umbilicus, centroid, raup_W/D/T, Dm, U and the ratios) are NaN.
// Throws std::invalid_argument for a tube TextoConchaTuboMala refuses.
Medidas MideTubo(const Modelo& m, const OpcionesMedida& o = {});
// A tube's greatest length, between two points of its rings, as --size takes it.
double LargoMayorTubo(const Modelo& m);

// "overlapping", "touching", "open", or "" for Ninguno.
const char* TextoDeEnrollamiento(Enrollamiento e);

// The values in the order of ColumnasMedidas as text: numbers with 10
// significant digits ("." whatever the locale, an exponent only for very large
// or small magnitudes), a value stored as a single with the fewest digits
// that give that single back (0.3, not 0.3000000119), an empty text for NaN
// or an infinity; method is "mesh" with deMalla, else "sections" with
// deSecciones, else "equations".
std::array<std::string, ColumnasMedidas.size()> TextosDeMedidas(const Medidas& x);

// "tube_volume,volume,...,Wh/Dm" with no line end.
std::string CabeceraCsv();
// The values, comma-separated, with no line end.
std::string FilaCsv(const Medidas& x);
// {"tube_volume":1.5,...,"coiling":"open",...}: a missing value is null; no line end.
std::string LineaJson(const Medidas& x);
