// ---------------------------------------------------------------------------
// The value options' names: looked up as typed, and as sheet axes.
// ---------------------------------------------------------------------------
#include "valores.h"

#include "texto.h"

const OpcionValor* OpcionValorDe(std::string_view nombre) {
    for (const OpcionValor& ov : OpcionesValor)
        if (nombre == ov.nombre) return &ov;
    return nullptr;
}

std::string_view SinGuiones(std::string_view n) {
    while (n.starts_with('-'))
        n.remove_prefix(1);
    return n;
}

std::string NombresEje() {
    std::string t;
    for (const OpcionValor& ov : OpcionesValor) {
        if (!t.empty()) t += ' ';
        t += SinGuiones(ov.nombre);
    }
    return t;
}

Campo CampoDeNombre(const std::string& opcion, const std::string& nombre) {
    for (const OpcionValor& ov : OpcionesValor)
        if (SinGuiones(ov.nombre) == nombre) return ov.campo;
    throw ErrorUso(opcion + " NAME is one of " + NombresEje() + ", not '" +
                   TextoVisible(nombre, 40) + "'");
}
