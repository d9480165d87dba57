// ---------------------------------------------------------------------------
// The mesh jobs.
// ---------------------------------------------------------------------------
#include "malla_trabajo.h"

#include "errores_trabajo.h"
#include "ornamento.h"
#include "regenera.h"

#include <memory>

// Carries a shell to its mesh, either written to a file or kept in memory as triangles. Both
// routes take the same steps in the same order: detail, regeneration, then the mesh, with the
// equations in the options overridden by the model in use. A change to one route has to be made in
// the other, or the triangles in memory stop matching the exported file.
void ExportaModelo(Modelo& m, TipoModelo t, const std::string& ruta, FormatoMalla f,
                   const OpcionesExporta& e) {
    OpcionesExporta en = e;
    en.Ecuaciones = t; // the greatest length follows the model's equations
    TraduceErrores(ruta, [&] {
        // The .3ds keeps its grid, as it always has.
        if (f != FormatoMalla::Tds) AplicaDetalle(m, e.Detalle);
        RegeneraConcha(m, t);
        ExportaFormato(m, ruta, f, en);
    });
}

void ExportaConcha(const Descripcion& d, const Giro& giro, const std::string& ruta, FormatoMalla f,
                   const OpcionesExporta& e) {
    auto m = std::make_unique<Modelo>();
    // Outside TraduceErrores, here and in ExportaConcha: preparing the shell reports its own
    // ErrorEntrada.
    PreparaConcha(d, giro, *m);
    ExportaModelo(*m, d.modelo, ruta, f, e);
}

void MallaDeConcha(const Descripcion& d, const Giro& giro, FormatoMalla f, const OpcionesExporta& e,
                   MallaTriangulos& malla) {
    auto m = std::make_unique<Modelo>();
    PreparaConcha(d, giro, *m);
    OpcionesExporta en = e;
    en.Ecuaciones = d.modelo;
    // No file is written on this route, so there is no name to pass.
    TraduceErrores("", [&] {
        if (f != FormatoMalla::Tds) AplicaDetalle(*m, e.Detalle);
        RegeneraConcha(*m, d.modelo);
        ConstruyeMallaDe(*m, f, en, malla);
    });
}
