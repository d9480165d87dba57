// ---------------------------------------------------------------------------
// The model as the window holds it after its controls set some values and
// "Draw shell" ran.
// ---------------------------------------------------------------------------
#pragma once

#include "modelo.h"
#include "regenera.h"

#include <functional>
#include <memory>

using Ajuste = std::function<void(Modelo&)>;

inline std::unique_ptr<Modelo> Concha(const Ajuste& ajuste) {
    auto m = std::make_unique<Modelo>();
    ValoresIniciales(*m);
    if (ajuste) ajuste(*m);
    RegeneraConcha(*m);
    return m;
}
