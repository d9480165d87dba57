// ---------------------------------------------------------------------------
// Tubo: the two models' equations in psi.
// ---------------------------------------------------------------------------
#include "tubo.h"

#include "genera.h"
#include "numeros.h"

#include <cmath>
#include <numbers>

namespace {
constexpr double RadioInicial = 0.25;
constexpr double HuecoInicial = double(0.001f); // the native gap constant, a single
} // namespace

Tubo::Tubo(const Modelo& m, TipoModelo t)
    : tipo_(t), S_(m.S), T_(m.T), D_(m.D), k_((1 + D_) / (1 - D_)) {
    const float total = TotalAnillosDe(m.Revoluciones, m.PasoAngular);
    const double porVuelta = AnillosPorVueltaDe(total, m.Revoluciones);
    // The native rings stand at the program's own degree, 6.283184 / 360.
    const double grado = t == TipoModelo::Raup ? std::numbers::pi / 180 : FactorGiro;
    paso_ = double(m.PasoAngular) * grado;
    // r = 0.25 W^((i + 1) / porVuelta) with i + 1 = psi / paso_.
    crece_ = std::log(double(m.W)) / (porVuelta * paso_);
    // The gap's angle is i steps of the gap factor: (psi / paso_ - 1) step.
    huecoPaso_ = double(m.PasoAngular) * FactorHueco / paso_;
    huecoCero_ = -double(m.PasoAngular) * FactorHueco;
    const double ultimo = total >= 0 ? std::floor(double(total)) : 0;
    psi0_ = paso_;
    psi1_ = (ultimo + 1) * paso_;
}

Seccion Tubo::En(double psi) const {
    Seccion s;
    s.r = RadioInicial * std::exp(crece_ * psi);
    s.dr = crece_ * s.r;
    if (tipo_ == TipoModelo::Raup) {
        s.c = k_ * s.r;
        s.dc = k_ * s.dr;
        s.h = T_ * s.c;
        s.dh = T_ * s.dc;
    } else {
        const double hueco = HuecoInicial * std::exp(D_ * (huecoCero_ + huecoPaso_ * psi));
        s.c = hueco + s.r;
        s.dc = D_ * huecoPaso_ * hueco + s.dr;
        s.h = T_ * s.r;
        s.dh = T_ * s.dr;
    }
    return s;
}
