// ---------------------------------------------------------------------------
// sweep: the measures of every shell of a grid, on the CPUs the process may
// use, in grid order, kept row by row in OUT.part so that an interrupted
// sweep can be resumed.
// ---------------------------------------------------------------------------
#include "ordenes.h"

#include "archivo_parcial.h"
#include "avance.h"
#include "barrido_reanuda.h"
#include "barrido_rejilla.h"
#include "cola_filas.h"
#include "escribe_seguro.h"
#include "hilos.h"
#include "texto.h"

#include <ostream>
#include <thread>
#include <unistd.h>

namespace {

unsigned Hilos(const Orden& o) {
    if (o.hilos > 0) return unsigned(o.hilos);
    return unsigned(HilosDisponibles());
}

// The shard's rows from desde on, each handed to escribe in grid order.
void MideFilas(const Orden& o, const Rejilla& r, std::size_t desde, const EscribeFila& escribe) {
    MideEnOrden(
        desde, r.hasta, Hilos(o), [&](std::size_t i, Modelo& m) { return FilaDeCelda(o, r, i, m); },
        escribe);
}

// The rows from desde on into salida, with the progress line on a terminal.
void MideEnArchivo(const Orden& o, const Rejilla& r, std::size_t desde, ArchivoParcial& salida,
                   std::ostream& err) {
    Avance avance(err, r.hasta - desde, ::isatty(STDERR_FILENO) == 1);
    MideFilas(o, r, desde, [&](const std::string& fila) {
        salida.Escribe(fila);
        avance.Cuenta();
    });
    avance.Termina();
}

// The parameter file read once, not at every shell. Precondition: it passed
// ParametrosDeOrden.
Orden ConBase(const Orden& o) {
    Orden c = o;
    if (!o.entrada.empty() && !o.base) c.base = CargaDescripcion(o.entrada);
    return c;
}

// OUT.part carried on (or begun) and, once whole, OUT itself without the
// record that opens the part file.
void BarreEnArchivo(const Orden& o, const Rejilla& r, std::ostream& err) {
    const std::string ruta = o.salida + ".part";
    const std::string registro = RegistroDeBarrido(o);
    const std::string cabecera = o.cabecera ? Cabecera(r) : "";
    ArchivoParcial parcial(ruta, o.reanuda);
    const FilasGuardadas hechas =
        o.reanuda ? FilasHechas(parcial.Lee(), registro, cabecera, r, ruta) : FilasGuardadas{};
    parcial.Recorta(hechas.largo);
    if (hechas.largo == 0) parcial.Escribe(registro + cabecera);
    MideEnArchivo(o, r, r.desde + hechas.filas, parcial, err);
    // The whole file through the safe-write path, so OUT.csv is never partial.
    const std::string datos = parcial.Lee();
    try {
        EscribeSeguro(o.salida, std::string_view(datos).substr(registro.size()));
    } catch (const ErrorArchivo& e) {
        throw ErrorEntrada(o.salida + ": " + SinLinea(e));
    }
    parcial.Borra();
}

} // namespace

std::string TextoDeBarrido(const Orden& o) {
    const Rejilla r = RejillaDe(o);
    CompruebaCeldas(o, r);
    std::string texto = o.cabecera ? Cabecera(r) : "";
    MideFilas(o, r, r.desde, [&](const std::string& fila) { texto += fila; });
    return texto;
}

int EjecutaBarrido(const Orden& orden, std::ostream& err) {
    try {
        ParametrosDeOrden(orden);
        const Orden o = ConBase(orden);
        const Rejilla r = RejillaDe(o);
        CompruebaCeldas(o, r);
        if (o.salida != "-") {
            BarreEnArchivo(o, r, err);
            return 0;
        }
        ArchivoParcial salida("-", false);
        if (o.cabecera) salida.Escribe(Cabecera(r));
        MideEnArchivo(o, r, r.desde, salida, err);
        return 0;
    } catch (const ErrorEntrada& e) {
        InformaError(err, e);
        return 1;
    }
}
