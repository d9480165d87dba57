// ---------------------------------------------------------------------------
// The picture job.
// ---------------------------------------------------------------------------
#include "retrato_trabajo.h"

#include "errores_trabajo.h"
#include "ornamento.h"

#include <QGuiApplication>

#include <cassert>
#include <memory>

// Draws a shell to encoded picture bytes. PintaConcha prepares a model of its own and hands it to
// PintaModelo, which sets the detail, regenerates the geometry in the view and then paints it.
QByteArray PintaModelo(Modelo& m, TipoModelo t, const OpcionesRetrato& r) {
    assert(QGuiApplication::instance());
    QByteArray bytes;
    TraduceErrores("", [&] {
        AplicaDetalle(m, r.detalle);
        RegeneraEnVista(m, t, r.vista);
        bytes = PintaRetrato(m, r);
    });
    return bytes;
}

QByteArray PintaConcha(const Descripcion& d, const Giro& giro, const OpcionesRetrato& r) {
    // The model lives on the heap and ends with this call.
    auto m = std::make_unique<Modelo>();
    PreparaConcha(d, giro, *m);
    return PintaModelo(*m, d.modelo, r);
}
