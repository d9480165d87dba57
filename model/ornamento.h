// ---------------------------------------------------------------------------
// Ornamento: ribs, cords, nodules, varices and a flaring lip, each a small set
// of numbers, drawn by pushing every point of a ring along the section's
// normal, so that the rings and the meshes stitched from them stay closed.
// ---------------------------------------------------------------------------
#pragma once

#include "genera.h"
#include "modelo.h"

#include <array>
#include <cstddef>

enum class Perfil { Redondo, Agudo }; // "round", "sharp"

// Heights are fractions of the ring radius; widths fractions of the spacing
// between neighbours (0 < width <= 1). A count or height of 0 leaves it out.
struct Costillas { // axial ribs, across the growth direction
    float cuenta = 0, altura = 0.05f, anchura = 0.5f;
    Perfil perfil = Perfil::Redondo;
    float inclinacion = 0; // lean: rib spacings the rib moves by, round the section
    bool operator==(const Costillas&) const = default;
};
struct Cordones { // spiral cords, along the growth direction
    float cuenta = 0, altura = 0.03f, anchura = 0.5f;
    bool operator==(const Cordones&) const = default;
};
struct Nodulos { // where ribs meet cords: the product of the two profiles
    float altura = 0;
    bool operator==(const Nodulos&) const = default;
};
struct Varices {                                 // a thickened lip left behind every `cada` degrees
    float cada = 0, altura = 0.15f, anchura = 8; // anchura in degrees
    bool operator==(const Varices&) const = default;
};
struct Labio { // the aperture's lip flaring out over its last `anchura` degrees
    float altura = 0, anchura = 40;
    bool operator==(const Labio&) const = default;
};

struct Ornamento {
    Costillas costillas;
    Cordones cordones;
    Nodulos nodulos;
    Varices varices;
    Labio labio;
    bool operator==(const Ornamento&) const = default;
    bool Vacio() const;
};

// What a ring's ornament needs of its section, formed once a regeneration:
// each point's place round the section (its arc fraction from the outer edge)
// and the section's outward unit normal there, in the plane of the ring with
// S applied.
struct BaseOrnamento {
    Columna fraccion{}, normalU{}, normalV{};
    Columna normalVS{}; // normalV / S: what v moves by a unit push (0 for S 0)
    Columna cordon{};   // the cords' profile at each point, the same on every ring
    Columna desvio{};   // how far a leaning rib is moved at each point, in rib spacings
};

// From ornament o, the columns of the section's u and v (n points, entries
// past n unused) and S. The normal of a point is taken across its two
// neighbours.
BaseOrnamento BaseDe(const Ornamento& o, const Columna& u, const Columna& v, int n,
                     float resolucion, double S);

// Ring i's columns with the ornament: u + d nU and v + d nV / S, with d the
// sum of the ornament's profiles at ring i's turn (i + 1) / anillosPorVuelta
// revolutions and each point's place, ultimo the last ring. Needs n <= 41.
void ColumnasOrnamentadas(const Ornamento& o, const BaseOrnamento& b, int i, int ultimo,
                          double anillosPorVuelta, int n, const Columna& u, const Columna& v,
                          Columna& uo, Columna& vo);

// The push of ornament o, in ring radii, at `vueltas` revolutions of psi and
// the arc fraction f round the section, the aperture at `vueltasFin`: what
// ColumnasOrnamentadas adds along a point's normal, at any place.
double Relieve(const Ornamento& o, double vueltas, double vueltasFin, double f);

// Where the ribs do not lean, Relieve is a + b PerfilCordon(o, f): a the
// varices', lip's and ribs' push at `vueltas`, b the cords' height with the
// nodules' there. PerfilCordon: the cords' profile at arc fraction f.
std::array<double, 2> RelieveDeAnillo(const Ornamento& o, double vueltas, double vueltasFin);
double PerfilCordon(const Ornamento& o, double f);

// GeneraAnillo for each ring of a regeneration, through the ornament of
// m.Adorno when there is one (its base formed once, from the columns as
// they stand when it is made).
class Adornador {
  public:
    Adornador(const Modelo& m, const Columna& u, const Columna& v, int n);
    bool Adornada() const { return adorno_ != nullptr; }
    void Genera(Modelo& m, int i, int n, const Anillo& a, const Columna& u,
                const Columna& v) const {
        if (!adorno_) return GeneraAnillo(m, i, n, a, u, v);
        GeneraOrnamentado(m, i, n, a, u, v);
    }

  private:
    void GeneraOrnamentado(Modelo& m, int i, int n, const Anillo& a, const Columna& u,
                           const Columna& v) const;
    const Ornamento* adorno_;
    BaseOrnamento base_;
    int ultimo_ = 0;
};

// The rings per revolution and points per ring that ornament o needs to be
// seen: 8 rings a rib, 6 rings a varix's width, 4 points a cord.
double AnillosQuePide(const Ornamento& o);
double PuntosQuePide(const Ornamento& o);

// For a shell with ornament (m.Adorno), finer rings and points where it asks
// for them, times `detalle` (0: none, the grid as given): PasoAngular as the
// Rings/Rev. controls store 360 / n, at most 1500 rings in all and 360 a
// revolution; a whole Resolucion of at most 40. The ring counts follow;
// nothing else changes. Nothing for a smooth shell.
void AplicaDetalle(Modelo& m, double detalle = 1);
