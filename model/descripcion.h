// ---------------------------------------------------------------------------
// Descripcion: everything that says one shell (its model and values, rings,
// hand and generating curve), with no picture, mesh or file in it.
// ---------------------------------------------------------------------------
#pragma once

#include "mano.h"
#include "modelo.h"
#include "ornamento.h"
#include "pigmento.h"
#include "raup.h"
#include "tubo_crecimiento.h"

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The generating curve swept along the spiral.
enum class TipoSeccion { Elipse, Puntos, Fourier }; // "ellipse", "points", "fourier"

struct Seccion {
    TipoSeccion tipo = TipoSeccion::Elipse;
    // Puntos: the closed curve's (u, v) in ring radii, as given (CurvaDePuntos).
    std::vector<std::array<double, 2>> puntos;
    // Fourier: (a_k, b_k) of the polar radius, k from 1 (CurvaDeFourier).
    std::vector<std::array<double, 2>> armonicos;
    bool operator==(const Seccion&) const = default;
};

// The checked curve of s; none for the ellipse. Throws ErrorSeccion.
std::shared_ptr<const CurvaSeccion> CurvaDe(const Seccion& s);

// The seven values are stored as the model's single fields hold them;
// PasoAngular as the Rings/Rev. controls store it (360 / the count).
// Holds values only: CompruebaDescripcion (files/) checks them.
struct Descripcion {
    TipoModelo modelo = TipoModelo::Propio;
    float D = 0, W = 0, T = 0, S = 0, Revoluciones = 0, Resolucion = 0, PasoAngular = 0;
    Mano mano = Mano::Izquierda;
    Seccion seccion;
    Ornamento ornamento;
    std::optional<Patron> patron; // a plain shell without
    TuboDescrito tubo; // the tube model's own values; T is its torsion
    bool operator==(const Descripcion&) const = default;
};

// The values a front end sets one at a time, in the order of the parameter
// file's lines. Anillos is rings per revolution, stored as PasoAngular =
// 360 / n like the Rings/Rev. controls do.
enum class Campo { D, W, T, S, Revoluciones, Resolucion, Anillos };

// "D", "W", "T", "S", "revolutions", "resolution", "rings": as the value
// options, a sheet's axes and a sweep's columns name them.
std::string NombreDeCampo(Campo c);

// A numeric value of a description, by the name its file gives it.
struct CampoDescripcion {
    const char* nombre; // the .conch key: "D", "revolutions", ...
    float Descripcion::*campo;
    float Modelo::*modelo;
};

// In the order of the parameter file's lines; the last is the angle step,
// which the file may also give as "rings" per revolution.
inline constexpr std::array<CampoDescripcion, 7> CamposDescripcion{{
    {"D", &Descripcion::D, &Modelo::D},
    {"W", &Descripcion::W, &Modelo::W},
    {"T", &Descripcion::T, &Modelo::T},
    {"S", &Descripcion::S, &Modelo::S},
    {"revolutions", &Descripcion::Revoluciones, &Modelo::Revoluciones},
    {"resolution", &Descripcion::Resolucion, &Modelo::Resolucion},
    {"angle_step", &Descripcion::PasoAngular, &Modelo::PasoAngular},
}};

// The start-up shell: the values of ValoresIniciales, the native model, left
// hand, the ellipse.
const Descripcion& DescripcionInicial();

// The seven values, the hand and the curve of d into m; the ring counts
// follow at the next regeneration. Leaves the orientation, grids and view
// alone. Throws ErrorSeccion for a curve that CurvaDe refuses.
void PonDescripcion(Modelo& m, const Descripcion& d);

// m's seven values and hand in model t, with the ellipse (a curve is not
// given back as the points it came from).
Descripcion DescripcionDe(const Modelo& m, TipoModelo t);

// "left", "right"; and back, nothing for any other name.
const char* NombreDeMano(Mano m);
std::optional<Mano> ManoDeNombre(std::string_view nombre);

// "ellipse", "points", "fourier"; and back.
const char* NombreDeSeccion(TipoSeccion t);
std::optional<TipoSeccion> SeccionDeNombre(std::string_view nombre);
