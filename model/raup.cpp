// ---------------------------------------------------------------------------
// Raup's model: its names, ranges and generator.
// ---------------------------------------------------------------------------
#include "raup.h"

#include "controles.h"
#include "genera.h"
#include "mano.h"
#include "numeros.h"
#include "ornamento.h"
#include "recorrido.h"
#include "seccion.h"
#include "texto.h"
#include "tubo_crecimiento.h"

#include <algorithm>
#include <cmath>
#include <numbers>

// Maps model names to and from their enum values, checks shell parameters against the chosen
// model's ranges, and fills the grids with Raup's curve. The checks share one lookup: a Raup shape
// value is held to its own table entry, anything else to its control. The generators don't call
// these checks, so a caller wanting a readable message runs them first.
std::optional<TipoModelo> TipoModeloDeNombre(std::string_view nombre) {
    if (nombre == "native") return TipoModelo::Propio;
    if (nombre == "raup") return TipoModelo::Raup;
    if (nombre == "tube") return TipoModelo::Tubo;
    return std::nullopt;
}

const char* NombreDeModelo(TipoModelo t) {
    return t == TipoModelo::Raup ? "raup" : t == TipoModelo::Tubo ? "tube" : "native";
}

namespace {

// Raup's own range of campo, or null where the control's range holds.
const RangoValor* RangoRaup(TipoModelo t, float Modelo::*campo) {
    // The tube model has no table here, so it falls through to the controls' ranges as the native
    // one does.
    if (t == TipoModelo::Raup)
        for (const RangoValor& r : RangosRaup)
            if (r.campo == campo) return &r;
    return nullptr;
}

std::string TextoDeDoble(double v) {
    return TextoDeNumero(EnSencillo(v));
}

} // namespace

RangoValor RangoDe(TipoModelo t, float Modelo::*campo) {
    if (const RangoValor* r = RangoRaup(t, campo)) return *r;
    const ControlParametro& c = ControlDe(campo);
    return {campo, c.Minimo(), c.Maximo(), c.nombre};
}

bool AdmiteValor(TipoModelo t, float Modelo::*campo, double v) {
    // The value is a stored single, and so are the ends it is held to.
    if (const RangoValor* r = RangoRaup(t, campo))
        return v >= EnSencillo(r->minimo) && v <= EnSencillo(r->maximo);
    // The value becomes a scroll position before the comparison, so one slightly past an end can
    // still round onto it and pass.
    const ControlParametro& c = ControlDe(campo);
    const double p = c.Posicion(v);
    return p >= c.minimo && p <= c.maximo;
}

std::optional<std::string> FueraDeRango(TipoModelo t, float Modelo::*campo, double v) {
    if (AdmiteValor(t, campo, v)) return std::nullopt;
    const RangoValor r = RangoDe(t, campo);
    return TextoDeDoble(v) + " is outside " + r.nombre + "'s range " + TextoDeDoble(r.minimo) +
           ".." + TextoDeDoble(r.maximo) + (RangoRaup(t, campo) ? " in Raup's model" : "");
}

// Stops at the first refusal, so the message names one field. A PasoAngular of 10 is tested as 36
// rings per revolution.
std::optional<std::string> ValorFueraDeRango(const Modelo& m, TipoModelo t) {
    for (float Modelo::*campo : {&Modelo::D, &Modelo::W, &Modelo::T, &Modelo::S,
                                 &Modelo::Revoluciones, &Modelo::Resolucion})
        if (auto e = FueraDeRango(t, campo, m.*campo)) return e;
    // The rings per revolution as the Rings/Rev. control reads the step.
    return FueraDeRango(t, &Modelo::AnillosPorVuelta, 360.0 / double(m.PasoAngular));
}

void GeneraConchaRaup(Modelo& m) {
    constexpr double pi = std::numbers::pi;
    const double pasoTheta = Doble(2 * pi / double(m.Resolucion));
    // Must precede the reads of AnillosPorVuelta and TotalAnillos below.
    CalculaAnillos(m);
    const double D = m.D, W = m.W, T = m.T, paso = m.PasoAngular;
    const double n = m.AnillosPorVuelta;
    // Centre distance in ring radii: D = 0.5 gives 3, so the section spans 2r to 4r from the axis,
    // a ratio of D.
    const double k = Doble((1 + D) / (1 - D));

    const int anillos = AnillosVisitados(m.TotalAnillos);
    const int puntos = PuntosVisitados(m.Resolucion);
    // Keeps the columns within bounds; an excess stays in puntos and throws only once ring 0 is
    // written.
    const int puntosEnMalla = std::min(puntos, Malla::Puntos);
    Columna cosTheta{}, sinTheta{};
    for (int j = 0; j < puntosEnMalla; ++j) {
        // With Resolucion 40 the step is 9 degrees: point 39 lands on 360 and point 40 repeats
        // point 0, closing the ring.
        cosTheta[j] = std::cos((j + 1) * pasoTheta);
        sinTheta[j] = std::sin((j + 1) * pasoTheta);
    }
    // Overwrites the ellipse's columns, so it has to come before adorno is built from them.
    if (m.Curva) ColumnasDeCurva(*m.Curva, m.Resolucion, puntosEnMalla, cosTheta, sinTheta);
    const Adornador adorno(m, cosTheta, sinTheta, puntosEnMalla);
    for (int i = 0; i < anillos; ++i) {
        // AnillosVisitados allows one ring too many, so an oversized shell fails here with the
        // earlier rings already written.
        if (i > MaxAnillo) [[unlikely]]
            throw ErrorIndice("subscript out of range");
        const double r = Doble(0.25 * std::pow(W, (i + 1) / n));
        const double c = Doble(r * k);
        const double h = Doble(T * c);
        const double psi = (i + 1) * paso * (pi / 180);
        adorno.Genera(m, i, puntosEnMalla, {r, h, c, std::cos(psi), -std::sin(psi)}, cosTheta,
                      sinTheta);
        if (puntos > Malla::Puntos) [[unlikely]]
            throw ErrorIndice("subscript out of range");
    }
}

void GeneraConchaDe(Modelo& m, TipoModelo t) {
    if (t == TipoModelo::Raup)
        GeneraConchaRaup(m);
    else if (t == TipoModelo::Tubo)
        GeneraConchaTubo(m);
    else
        GeneraConcha(m);
    // Runs after whichever generator was chosen; if that throws, the grids stay unmirrored.
    AplicaMano(m);
}
