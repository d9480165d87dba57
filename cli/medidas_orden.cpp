// ---------------------------------------------------------------------------
// FilaDeMedidas: MideConcha with a command's measure options, and the CSV
// text that the measure library gives every program.
// ---------------------------------------------------------------------------
#include "medidas_orden.h"

#include "errores.h"
#include "medidas.h"
#include "ordenes.h"

#include <stdexcept>

namespace {

OpcionesMedida OpcionesDe(const Orden& o) {
    OpcionesMedida m;
    if (o.exporta.Tipo == TipoMalla::Pared) m.Pared = o.exporta.Grosor;
    m.Tamano = o.exporta.Tamano;
    return m;
}

} // namespace

std::string CabeceraDeMedidas() {
    return CabeceraCsv();
}

std::string FilaDeMedidas(const Orden& o, const Modelo& m) {
    try {
        return FilaCsv(MideConcha(m, TipoModelo::Propio, OpcionesDe(o)));
    } catch (const ErrorConcha& e) {
        throw ErrorEntrada(std::string("error: ") + e.what());
    }
}
