// ---------------------------------------------------------------------------
// The measure job.
// ---------------------------------------------------------------------------
#include "medida_trabajo.h"

#include "errores_trabajo.h"
#include "prepara.h"

#include <memory>
#include <stdexcept>

Medidas MideDescripcion(const Descripcion& d, const OpcionesMedida& o) {
    auto m = std::make_unique<Modelo>();
    return MideDescripcion(d, o, *m);
}

Medidas MideDescripcion(const Descripcion& d, const OpcionesMedida& o, Modelo& m) {
    PreparaConcha(d, {0, 0, 0}, m);
    Medidas x{};
    TraduceErrores("", [&] {
        try {
            x = MideConcha(m, d.modelo, o);
        } catch (const std::invalid_argument& e) {
            // A value the front end's checks let through, as the model words it.
            throw ErrorEntrada(std::string("error: ") + e.what());
        }
    });
    return x;
}
