// ---------------------------------------------------------------------------
// The commands of conchwright-cli: each a job over the command line's values,
// its file written only once everything before succeeded. Every failure
// becomes one ErrorEntrada line that names its source.
// ---------------------------------------------------------------------------
#include "ordenes.h"
#include "informe.h"
#include "rasteriza.h"

#include "escribe_seguro.h"
#include "malla_trabajo.h"
#include "mallas.h"
#include "medidas.h"
#include "medidas_orden.h"
#include "patron_trabajo.h"
#include "retrato_trabajo.h"
#include "texto.h"

#include <cassert>
#include <iostream>
#include <memory>
#include <new>
#include <ostream>
#include <stdexcept>

namespace {

// The measures of m, one CSV row under its header or one JSON line.
std::string TextoDeMedidas(const Modelo& m, const Orden& o) {
    const Medidas x = MedidasDeOrden(o, m);
    return o.json ? LineaJson(x) + "\n" : CabeceraCsv() + "\n" + FilaCsv(x) + "\n";
}

// On standard output as a plain write, so that rows from many runs can be
// appended to one file; a named file through the safe write.
void EscribeMedidas(const std::string& texto, const std::string& salida) {
    if (salida != "-") return EscribeSeguro(salida, texto);
    std::cout << texto << std::flush;
    if (!std::cout) throw ErrorEntrada("error: cannot write to standard output");
}

// The print's report on standard output, from its mesh in millimetres, z up.
void EscribeInforme(Modelo& m, const Orden& o, const OpcionesExporta& e) {
    if (o.salida == "-")
        throw ErrorEntrada("error: --report prints on standard output, which -o - holds");
    MallaTriangulos malla;
    ConstruyeMallaDe(m, FormatoMalla::Stl, e, malla);
    EscribeMedidas(TextoDeInforme(InformaImpresion(malla, 2), o.json), "-");
}

// "-o -" is standard output, written in place like any pipe or terminal.
std::string RutaDeSalida(const Orden& o) {
    return o.salida == "-" ? "/dev/stdout" : o.salida;
}

} // namespace

std::string PintaPatronDeOrden(const Orden& o) {
    const Descripcion d = DescripcionDeOrden(o);
    if (!d.patron)
        throw ErrorEntrada("pattern needs a shell with a pattern: give --pattern NAME or "
                           "FILE.json, or a .conch that holds one");
    const Concentraciones c = PatronDeConcha(d);
    const int ancho = o.lado, alto = o.altoPatron > 0 ? o.altoPatron : c.anillos;
    if (alto > LadoRasterMaximo)
        throw ErrorEntrada("pattern: " + std::to_string(alto) +
                           " rings are more rows than a "
                           "picture holds: give --size WxH");
    return PintaPatronPlano(c, *d.patron, ancho, alto, o.hilos);
}

OpcionesRetrato RetratoDeOrden(const Orden& o) {
    OpcionesRetrato r{o.estilo, o.formato, o.lado, o.dibujo, o.sombreado, o.margen, o.vista};
    r.sombreado.hilos = o.hilos;
    r.ppp = o.ppp;
    r.detalle = o.detalle;
    return r;
}

void EscribeOrden(const Orden& o, Modelo& m) {
    const std::string ruta = RutaDeSalida(o);
    TraduceErrores(o.salida, [&] {
        switch (*o.comando) {
        case Comando::Pinta: {
            OpcionesRetrato r = RetratoDeOrden(o);
            const Descripcion d = DescripcionDeOrden(o);
            if (d.patron && o.estilo == Estilo::Sombreado)
                r.sombreado.colorea = ColoreaConPatron(d, m, TipoMalla::Superficie);
            const QByteArray bytes = PintaModelo(m, o.modelo, r);
            EscribeSeguro(ruta, std::string_view(bytes.constData(), bytes.size()));
            break;
        }
        case Comando::Hoja: {
            const QByteArray bytes = PintaHojaDeOrden(o, m);
            EscribeSeguro(ruta, std::string_view(bytes.constData(), bytes.size()));
            break;
        }
        case Comando::Exporta: {
            OpcionesExporta e = o.exporta;
            const Descripcion d = DescripcionDeOrden(o);
            if (d.patron) e.Colorea = ColoreaConPatron(d, m, e.Tipo);
            ExportaModelo(m, o.modelo, ruta, o.malla, e);
            e.Ecuaciones = o.modelo; // the greatest length follows the model's equations
            if (o.informe) EscribeInforme(m, o, e);
            break;
        }
        case Comando::Guarda:
            GuardaDescripcion(ruta, DescripcionDeOrden(o));
            break;
        case Comando::Mide:
            EscribeMedidas(TextoDeMedidas(m, o), o.salida);
            break;
        case Comando::Patron: {
            const std::string bytes = PintaPatronDeOrden(o);
            EscribeSeguro(ruta, bytes);
            break;
        }
        case Comando::Lote:
        case Comando::Barrido:
            throw std::logic_error("EscribeOrden: batch and sweep write many files");
        }
    });
}

void InformaError(std::ostream& err, const ErrorEntrada& e) {
    err << "conchwright-cli: " << MensajeDe(e) << '\n';
}

int EjecutaOrden(const Orden& o, std::ostream& err) {
    assert(o.comando && !o.ayuda && !o.version);
    try {
        if (*o.comando == Comando::Lote) return EjecutaLote(o, err);
        Orden cargada = o;
        CargaEntrada(cargada);
        if (*o.comando == Comando::Barrido) return EjecutaBarrido(cargada, err);
        auto m = std::make_unique<Modelo>();
        if (*o.comando != Comando::Hoja) PreparaModelo(cargada, *m);
        EscribeOrden(cargada, *m);
        return 0;
    } catch (const ErrorEntrada& e) {
        InformaError(err, e);
        return 1;
    } catch (const std::bad_alloc&) {
        return InformaSinMemoria(err);
    } catch (const std::length_error&) {
        // A container asked for more than it can ever hold: memory, too.
        return InformaSinMemoria(err);
    } catch (const std::exception& e) {
        // A library's own failure, which none of the checks above foresaw.
        err << "conchwright-cli: " << TextoVisible(e.what()) << '\n';
        return 1;
    }
}

int InformaSinMemoria(std::ostream& err) {
    // Literal text only: there may be no memory left for building a message.
    err << "conchwright-cli: out of memory\n";
    return 1;
}
