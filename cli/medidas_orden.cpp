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
    m.Precision = o.precision;
    return m;
}

} // namespace

std::string CabeceraDeMedidas() {
    return CabeceraCsv();
}

Medidas MedidasDeOrden(const Orden& o, const Modelo& m) {
    try {
        return MideConcha(m, o.modelo, OpcionesDe(o));
    } catch (const ErrorConcha& e) {
        throw ErrorEntrada(std::string("error: ") + e.what());
    } catch (const std::invalid_argument& e) {
        // A value the command line's checks let through, as the model words it.
        throw ErrorEntrada(std::string("error: ") + e.what());
    }
}

std::string FilaDeMedidas(const Orden& o, const Modelo& m) {
    return FilaCsv(MedidasDeOrden(o, m));
}
