// ---------------------------------------------------------------------------
// sheet: the command line's axes and picture options translated into the
// sheet job's, after the checks that are the command line's own.
// ---------------------------------------------------------------------------
#include "ordenes.h"

#include "hoja.h"
#include "hoja_trabajo.h"

namespace {

EjeHojaConchas EjeDeOrden(const EjeOrden& e) {
    return {e.campo, e.nombre, e.camino, ValoresEje(e.desde, e.hasta, e.n, e.logaritmico),
            e.logaritmico};
}

} // namespace

OpcionesHoja HojaDeOrden(const Orden& o) {
    OpcionesHoja h;
    // The file, the value options and the orientation as typed: their faults
    // are no cell's. The ring limit is left to the cells, whose axes may set
    // the counts it weighs.
    h.base = DescripcionDeOrden(o);
    h.giro = GiroDeOrden(o);
    h.vista = o.vista;
    h.columnas = EjeDeOrden(*o.columnas);
    h.filas = EjeDeOrden(*o.filas);
    h.celda = o.celda;
    h.estilo = o.estilo;
    h.formato = o.formato;
    h.dibujo = o.dibujo;
    h.sombreado = o.sombreado;
    h.margen = o.margen;
    h.hilos = o.hilos;
    h.ppp = o.ppp;
    h.colorRotulos = o.colorRotulos;
    if (!o.marcas.empty()) h.marcas = LeeMarcas(o.marcas, h.columnas.nombre, h.filas.nombre);
    return h;
}

QByteArray PintaHojaDeOrden(const Orden& o, Modelo& m) {
    return PintaMorfoespacio(HojaDeOrden(o), m);
}
