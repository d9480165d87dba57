// ---------------------------------------------------------------------------
// A described shell regenerated on a model of its own, for the tests of
// descriptions that the plain seven values cannot hold.
// ---------------------------------------------------------------------------
#pragma once

#include "descripcion.h"
#include "regenera.h"

#include <memory>

// d from the start-up values, regenerated. Throws what RegeneraConcha throws.
inline std::unique_ptr<Modelo> Concha(const Descripcion& d) {
    auto m = std::make_unique<Modelo>();
    ValoresIniciales(*m);
    PonDescripcion(*m, d);
    RegeneraConcha(*m, d.modelo);
    return m;
}
