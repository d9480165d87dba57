// ---------------------------------------------------------------------------
// A described shell regenerated on a model of its own, for the tests of
// descriptions that the plain seven values cannot hold.
// ---------------------------------------------------------------------------
#pragma once

#include "descripcion.h"
#include "mallas.h"
#include "ornamento.h"
#include "regenera.h"

#include <memory>
#include <string>

// d from the start-up values, regenerated. Throws what RegeneraConcha throws.
inline std::unique_ptr<Modelo> Concha(const Descripcion& d) {
    auto m = std::make_unique<Modelo>();
    ValoresIniciales(*m);
    PonDescripcion(*m, d);
    RegeneraConcha(*m, d.modelo);
    return m;
}

// d's solid (or, with pared, its wall) at tamano mm as an STL at ruta, sampled
// at the detail its ornament asks for, as the command line exports it.
inline void ExportaImpresion(const Descripcion& d, bool pared, const std::string& ruta,
                             double tamano = 60) {
    auto m = std::make_unique<Modelo>();
    ValoresIniciales(*m);
    PonDescripcion(*m, d);
    AplicaDetalle(*m);
    RegeneraConcha(*m, d.modelo);
    OpcionesExporta o;
    o.Tipo = pared ? TipoMalla::Pared : TipoMalla::Solido;
    o.Tamano = tamano;
    o.Ecuaciones = d.modelo; // the greatest length by the shell's own model
    ExportaFormato(*m, ruta, FormatoMalla::Stl, o);
}
