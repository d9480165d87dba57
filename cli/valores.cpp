// ---------------------------------------------------------------------------
// The value options' names: looked up as typed, and as sheet axes.
// ---------------------------------------------------------------------------
#include "valores.h"

#include "texto.h"

const OpcionValor* OpcionValorDe(std::string_view nombre) {
    // The match is exact, dashes and case included. The pointer refers to the table's own entry,
    // so the caller must not free it.
    for (const OpcionValor& ov : OpcionesValor)
        if (nombre == ov.nombre) return &ov;
    return nullptr;
}

std::string_view SinGuiones(std::string_view n) {
    // Removes all leading dashes, so "-D" gives "D" and "--rings" gives "rings". The result views
    // the caller's characters and must not outlive them.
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

void PonNombreDeEje(const std::string& opcion, const std::string& nombre, EjeOrden& e) {
    e.nombre = nombre;
    for (const OpcionValor& ov : OpcionesValor)
        if (SinGuiones(ov.nombre) == nombre) {
            e.campo = ov.campo;
            return;
        }
    // Value options are tried first, so they win over a path spelled alike. If the name is no path
    // either, this call finds no match and throws the usage error, so the next line is not
    // reached.
    if (!EsCaminoDeConcha(nombre)) CampoDeNombre(opcion, nombre);
    e.camino = nombre;
}

bool MismoEje(const EjeOrden& a, const EjeOrden& b) {
    // A path and a value option never count as the same axis.
    if (a.camino.empty() != b.camino.empty()) return false;
    return a.camino.empty() ? a.campo == b.campo : a.camino == b.camino;
}

bool EsDeEje(const EjeOrden& e, const std::string& nombre) {
    if (!e.camino.empty()) return e.camino == nombre;
    for (const OpcionValor& ov : OpcionesValor)
        if (SinGuiones(ov.nombre) == nombre) return ov.campo == e.campo;
    return false;
}
