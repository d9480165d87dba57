// ---------------------------------------------------------------------------
// The shell the benchmarks measure: the start-up one, or the largest mesh
// (10 revolutions of 150 rings, 41 points a ring), turned.
// ---------------------------------------------------------------------------
#pragma once

#include "modelo.h"

#include <memory>

inline std::unique_ptr<Modelo> ConchaDePrueba(bool mayor) {
    auto m = std::make_unique<Modelo>();
    ValoresIniciales(*m);
    if (mayor) {
        m->W = 3;
        m->T = 2;
        m->Revoluciones = 10;
        m->PasoAngular = float(360.0 / 150);
        m->Resolucion = 40;
        m->GiroX = 30;
        m->GiroY = 20;
        m->GiroZ = 10;
    }
    return m;
}
