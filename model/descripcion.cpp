// ---------------------------------------------------------------------------
// The shell description's start-up value, names and passage into a Modelo.
// ---------------------------------------------------------------------------
#include "descripcion.h"

#include "seccion.h"

#include <memory>

// Moves a shell between its value-only description and the working model, and maps its enums to
// file words and back. One table of paired member pointers drives the copying in both directions,
// so the two cannot drift apart. The start-up description is read back from a temporary model,
// built on the first call and shared afterwards.
const Descripcion& DescripcionInicial() {
    // Once: a model is megabytes, and the values are ValoresIniciales' own.
    static const Descripcion inicial = [] {
        auto m = std::make_unique<Modelo>();
        ValoresIniciales(*m);
        return DescripcionDe(*m, TipoModelo::Propio);
    }();
    return inicial;
}

void PonDescripcion(Modelo& m, const Descripcion& d) {
    for (const CampoDescripcion& c : CamposDescripcion)
        m.*c.modelo = d.*c.campo;
    m.Sentido = d.mano;
    // The values and the hand are already written here, so a refused curve leaves m with those new
    // and its earlier curve, ornament and tube.
    m.Curva = CurvaDe(d.seccion);
    m.Adorno = d.ornamento.Vacio() ? nullptr : std::make_shared<const Ornamento>(d.ornamento);
    m.Tubo = d.modelo == TipoModelo::Tubo ? std::make_shared<const TuboDescrito>(d.tubo) : nullptr;
}

std::shared_ptr<const CurvaSeccion> CurvaDe(const Seccion& s) {
    switch (s.tipo) {
    case TipoSeccion::Puntos:
        return std::make_shared<const CurvaSeccion>(CurvaDePuntos(s.puntos));
    case TipoSeccion::Fourier:
        return std::make_shared<const CurvaSeccion>(CurvaDeFourier(s.armonicos));
    default:
        // Null is how Modelo marks the ellipse.
        return nullptr;
    }
}

// An ornament or pattern is not carried back either: those members keep their defaults.
Descripcion DescripcionDe(const Modelo& m, TipoModelo t) {
    Descripcion d;
    d.modelo = t;
    for (const CampoDescripcion& c : CamposDescripcion)
        d.*c.campo = m.*c.modelo;
    d.mano = m.Sentido;
    if (t == TipoModelo::Tubo && m.Tubo) d.tubo = *m.Tubo;
    return d;
}

std::string NombreDeCampo(Campo c) {
    // Anillos shares index 6 with the angle step, so the table would answer "angle_step"; the
    // other enumerators must keep the table's order.
    if (c == Campo::Anillos) return "rings";
    return CamposDescripcion[std::size_t(c)].nombre;
}

const char* NombreDeMano(Mano m) {
    return m == Mano::Derecha ? "right" : "left";
}

std::optional<Mano> ManoDeNombre(std::string_view nombre) {
    if (nombre == "left") return Mano::Izquierda;
    if (nombre == "right") return Mano::Derecha;
    return std::nullopt;
}

const char* NombreDeSeccion(TipoSeccion t) {
    switch (t) {
    case TipoSeccion::Puntos:
        return "points";
    case TipoSeccion::Fourier:
        return "fourier";
    default:
        return "ellipse";
    }
}

std::optional<TipoSeccion> SeccionDeNombre(std::string_view nombre) {
    if (nombre == "ellipse") return TipoSeccion::Elipse;
    if (nombre == "points") return TipoSeccion::Puntos;
    if (nombre == "fourier") return TipoSeccion::Fourier;
    return std::nullopt;
}
