// ---------------------------------------------------------------------------
// The parameter controls as data: the field each scroll bar and text box sets,
// the scroll range and step, the start position and the name in messages.
// The window, the parameter file's check and the command line all read it.
// ---------------------------------------------------------------------------
#pragma once

#include "modelo.h"
#include "numeros.h"

#include <array>
#include <cstddef>
#include <stdexcept>
#include <string>

struct ControlParametro {
    float Modelo::*campo;
    double factor;      // the scroll position p stands for the value p / factor
    int minimo, maximo; // scroll positions
    int paso;           // scroll positions per click
    int inicio;         // the position before the model fills the control
    const char* nombre; // as its label reads

    // The range in values, as the text boxes clamp to it.
    constexpr float Minimo() const { return float(minimo / factor); }
    constexpr float Maximo() const { return float(maximo / factor); }
    // The scroll position that shows valor: nearest(valor x factor).
    double Posicion(double valor) const { return Redondea(valor * factor); }
};

// In the order of the window's text boxes, Text1..Text10.
inline constexpr std::array<ControlParametro, 10> ControlesParametros{{
    {&Modelo::GiroX, 1, 0, 360, 1, 0, "X"},
    {&Modelo::GiroY, 1, 0, 360, 1, 0, "Y"},
    {&Modelo::GiroZ, 1, 0, 360, 1, 0, "Z"},
    {&Modelo::D, 100, 0, 150, 1, 0, "D"},
    {&Modelo::W, 1, 1, 10000, 1, 1, "W"},
    {&Modelo::T, 10, 0, 100, 1, 0, "T"},
    {&Modelo::S, 100, 0, 200, 1, 1, "S"},
    {&Modelo::Revoluciones, 1, 1, 10, 1, 1, "Revolutions"},
    {&Modelo::Resolucion, 1, 3, 40, 1, 3, "Resolution"},
    {&Modelo::AnillosPorVuelta, 1, 4, 360, 1, 10, "Rings/Rev."},
}};

// The place of campo's control in ControlesParametros. A field without a
// control fails to compile where this is a constant, and throws
// std::logic_error elsewhere.
constexpr std::size_t IndiceControl(float Modelo::*campo) {
    for (std::size_t k = 0; k < ControlesParametros.size(); ++k)
        if (ControlesParametros[k].campo == campo) return k;
    throw std::logic_error("a field without a control");
}

constexpr const ControlParametro& ControlDe(float Modelo::*campo) {
    return ControlesParametros[IndiceControl(campo)];
}

// "0..1.5": the control's range in values, as the messages and the usage
// text show it. Never throws but std::bad_alloc.
std::string TextoRango(const ControlParametro& c);
