// ---------------------------------------------------------------------------
// The growing tube: a shell told by how fast its tube widens (E), bends (C)
// and twists (T) per unit of its own radius grown along, l.
// ---------------------------------------------------------------------------
#pragma once

#include "modelo.h"

#include <array>
#include <string>
#include <vector>

// A point and an orthonormal frame of the centreline, in model space.
struct MarcoTubo {
    std::array<double, 3> X, t, n, b;
    double r; // the tube's radius there
};

// The constant values of a growing tube, l in units of the tube's radius.
struct ValoresTubo {
    double E = 0, C = 0, T = 0;  // expansion, curvature and torsion per unit of l
    double S = 1;                // the section's height over its width
    double longitud = 10;        // the range of l
    double anillosPorUnidad = 0; // rings per unit of l; 0 for automatic
    int resolucion = 15;         // points on a ring, as Resolucion
};

// The start of every tube unless told otherwise: at the origin, growing
// along +z, bending towards -x about an axis along y (as Raup's shells coil),
// radius 0.25.
MarcoTubo MarcoInicialTubo();

// The frame after growing by h from f with constant E, C, T: the frame turns
// about the Darboux vector T t + C b by sqrt(C^2 + T^2) h, exactly; the
// position is the integral of r t along that turning (Gauss-Legendre on
// sub-steps short enough that it is exact to rounding).
MarcoTubo AvanzaTubo(const MarcoTubo& f, double E, double C, double T, double h);

// The rings the tube's length and spacing give: ceil(L x rings per unit),
// the automatic spacing 36 rings a full turn of the frame, at least 2 per unit.
int AnillosDeTubo(const ValoresTubo& v);

// Nothing when v fits the grids; else "a length of 40 × 50 rings per unit =
// 2000 rings, more than the limit of 1500", or the value that is not finite.
std::string TextoTuboNoCabe(const ValoresTubo& v);

// Writes TotalAnillos (the ring count), Resolucion, and MallaX/Y/Z for rings
// 0..N at l = i L / N and points 0..Resolucion: point j at
// theta = (j + 1) 2 pi / Resolucion is X + r (-cos theta n - S sin theta b),
// so the first point faces -n and the section lies normal to the path.
// Throws ErrorAritmetico for a tube that TextoTuboNoCabe refuses, before any
// grid element is written.
void GeneraTubo(Modelo& m, const ValoresTubo& v, const MarcoTubo& inicio = MarcoInicialTubo());

// Raup's circular-section shell and the constant tube of the same centreline.
// With a = ln W / 2 pi, k = (1 + D) / (1 - D), q = sqrt(1 + a^2 (1 + T^2)):
// l = k q psi, E = a / (k q), C = sqrt(1 + a^2) / (k q^2), T = -a T / (k q^2)
// (Raup's shells turn left-handed about +y, so their torsion is negative).
// Back, with w = sqrt(C^2 + T^2): a = E / w, W = exp(2 pi a),
// k = C / (w^2 sqrt(1 + a^2)), D = (k - 1) / (k + 1), Raup's T = -T sqrt(1 + a^2) / (a C).
struct TuboConstante {
    double E, C, T;
};
struct RaupCircular {
    double W, D, T;
};
TuboConstante TuboDeRaup(const RaupCircular& r);
// Needs C > 0 and E != 0 (a tube of E = 0 has no logarithmic counterpart).
RaupCircular RaupDeTubo(const TuboConstante& t);
// The centreline's frame of Raup's shell at placement angle psi (radians),
// where its ring has radius 0.25 W^(psi / 2 pi); and the l per radian, k q.
MarcoTubo MarcoDeRaup(const RaupCircular& r, double psi);
double LongitudPorRadianRaup(const RaupCircular& r);

// A value over l: break points (l, value) with l strictly increasing, linear
// between them and held past both ends; a single point is a constant.
struct PerfilValor {
    std::vector<std::array<double, 2>> puntos;
    double En(double l) const;
};
struct PerfilesTubo {
    PerfilValor E, C, T;
};

// Nothing for a good profile; else "C's profile: l must increase, 8 after 8"
// or "C's profile: nan is not a number" (nombre is the value's name).
std::string TextoPerfilMalo(const PerfilValor& p, const char* nombre);

// GeneraTubo with E, C, T from their profiles (v's own three unread). Where
// all three are constant over a ring's step it is the constant tube's step;
// elsewhere fourth-order Magnus steps of the frame, short enough for a
// relative accuracy of precision, broken at every break point. Throws
// ErrorAritmetico for a bad profile or a tube TextoTuboNoCabe refuses, before
// writing; the automatic spacing follows the largest curvature and torsion.
void GeneraTuboPerfilado(Modelo& m, const ValoresTubo& v, const PerfilesTubo& p, double precision,
                         const MarcoTubo& inicio = MarcoInicialTubo());

// A described tube's own values, beside the shell's T (its torsion here), S
// and Resolucion. A profile, when it has points, stands for its constant.
struct TuboDescrito {
    float E = 0, C = 0;
    float longitud = 10;
    float anillos = 0;                                          // per unit of l; 0 for automatic
    std::array<std::vector<std::array<double, 2>>, 3> perfiles; // E, C, T
    bool operator==(const TuboDescrito&) const = default;
};

// Nothing when v, as a single, is within the range of the tube's value
// clave ("E", "C", "T" -100..100; "length" 0.001..1000000; "rings" 0..1000000);
// else "200 is outside its range -100..100".
std::string FueraDeRangoTubo(const std::string& clave, double v);

// The names of the three values that take profiles, in perfiles' order.
inline constexpr const char* NombresPerfil[] = {"E", "C", "T"};

// The relative accuracy a described tube's profiles are integrated to.
inline constexpr double PrecisionTubo = 1e-6;

// Nothing when tube t, with torsion T, section height S and resolucion, has
// good profiles and fits the grids; else TextoPerfilMalo's or
// TextoTuboNoCabe's words. TextoConchaTuboMala: the same for m.Tubo with m's
// T, S and Resolucion (precondition: m.Tubo).
std::string TextoTuboMalo(const TuboDescrito& t, double T, double S, double resolucion);
std::string TextoConchaTuboMala(const Modelo& m);

// For a tube with ornament (m.Adorno), finer rings and points where it asks
// for them (times detalle), its whorl 2 pi of l: m.Tubo's rings per unit of l and
// m.Resolucion, within the grids. Nothing for a smooth tube or one that
// TextoConchaTuboMala refuses.
void AplicaDetalleTubo(Modelo& m, double detalle = 1);

// GeneraTubo, or GeneraTuboPerfilado to `precision` when a profile is given,
// for m.Tubo.
// Throws ErrorAritmetico for a model without m.Tubo or one that
// TextoConchaTuboMala refuses.
void GeneraConchaTubo(Modelo& m, double precision = PrecisionTubo);
