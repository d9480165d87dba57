// ---------------------------------------------------------------------------
// The commands of conchwright-cli. Every failure becomes one ErrorEntrada line
// that names its source; nothing is written before all checks have passed.
// ---------------------------------------------------------------------------
#include "ordenes.h"
#include "informe.h"

#include "codifica.h"
#include "controles.h"
#include "dibuja.h"
#include "escribe_seguro.h"
#include "exporta.h"
#include "genera.h"
#include "hilos.h"
#include "informe.h"
#include "lector.h"
#include "mallas.h"
#include "medidas.h"
#include "medidas_orden.h"
#include "numeros.h"
#include "pinta_hoja.h"
#include "regenera.h"
#include "retrato.h"
#include "sombreado.h"
#include "superficie_imagen.h"
#include "texto.h"

#include <QGuiApplication>
#include <QPainter>

#include <algorithm>
#include <cassert>
#include <exception>
#include <iostream>
#include <memory>
#include <new>
#include <ostream>
#include <stdexcept>

namespace {

// The line of the parameter file that holds each field: the fields stand in
// the file's order.
int LineaDe(Campo c) {
    return int(c) + 1;
}

// A bad line's message already starts with "line N: ".
std::string DeArchivo(const std::string& ruta, const ErrorArchivo& e) {
    return (ruta.empty() ? std::string("error") : CitaRuta(ruta)) + ": " + e.what();
}

constexpr float Modelo::*Angulos[] = {&Modelo::GiroX, &Modelo::GiroY, &Modelo::GiroZ};

void CompruebaAngulos(const Orientacion& g) {
    for (std::size_t k = 0; k < g.grados.size(); ++k)
        CompruebaAngulo(k, g.grados[k], g.texto);
}

// How render draws o's picture.
OpcionesRetrato RetratoDeOrden(const Orden& o) {
    OpcionesRetrato r{o.estilo, o.formato, o.lado, o.dibujo, o.sombreado, o.margen, o.vista};
    r.sombreado.hilos = o.hilos;
    return r;
}

// "W 31.62278, T 4": the two values of a cell, as the value options type them.
std::string NombreCelda(const Orden& o, double x, double y) {
    return o.columnas->nombre + " " + TextoDeNumero(EnSencillo(x)) + ", " + o.filas->nombre + " " +
           TextoDeNumero(EnSencillo(y));
}

// The command with the cell's two values set last, as if typed after the rest.
Orden OrdenDeCelda(const Orden& o, double x, double y) {
    Orden c = o;
    const std::string nombre = "cell " + NombreCelda(o, x, y);
    c.ajustes.push_back({o.columnas->campo, x, nombre});
    c.ajustes.push_back({o.filas->campo, y, nombre});
    return c;
}

// PreparaModelo for one cell; a failure names the cell's values.
void PreparaCelda(const Orden& o, double x, double y, Modelo& m) {
    const Orden c = OrdenDeCelda(o, x, y);
    PreparaNombrado(c, c.ajustes.back().texto, m);
}

// "D 0.001   S 1   revolutions 1   resolution 15   rings 18   orientation 0 0 0":
// what every cell shares.
std::string TituloHoja(const Orden& o, const Modelo& m) {
    const float valores[] = {m.D, m.W, m.T, m.S, m.Revoluciones, m.Resolucion, m.AnillosPorVuelta};
    std::string t;
    for (std::size_t k = 0; k < std::size(valores); ++k) {
        const Campo campo = Campo(k);
        if (campo == o.columnas->campo || campo == o.filas->campo) continue;
        t += (t.empty() ? "" : "   ") + NombreDeCampo(campo) + " " + TextoDeNumero(valores[k]);
    }
    if (o.vista) return t + "   view " + NombreVista(*o.vista);
    return t + "   orientation " + TextoDeNumero(m.GiroX) + " " + TextoDeNumero(m.GiroY) + " " +
           TextoDeNumero(m.GiroZ);
}

EjeHoja EjeDeHoja(const EjeOrden& e, const std::vector<double>& valores) {
    EjeHoja h{e.nombre + (e.logaritmico ? " (log)" : ""), {}};
    for (double v : valores)
        h.valores.push_back(TextoValor(v));
    return h;
}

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

void CompruebaAngulo(std::size_t eje, double grados, const std::string& texto) {
    const ControlParametro& c = ControlDe(Angulos[eje]);
    // Compared as the single the field holds, as the text boxes compare.
    const float v = EnSencillo(grados);
    if (!(v >= c.Minimo() && v <= c.Maximo()))
        throw ErrorEntrada(texto + ": " + TextoDeNumero(v) + " is outside the orientation range " +
                           TextoRango(c));
}

Parametros ParametrosDeOrden(const Orden& o) {
    Parametros p{};
    if (o.base) {
        p = *o.base;
    } else if (o.entrada.empty()) {
        // Once: a sweep asks for them at every shell, and a model is megabytes.
        static const Parametros inicial = [] {
            auto m = std::make_unique<Modelo>();
            ValoresIniciales(*m);
            return ParametrosDe(*m);
        }();
        p = inicial;
    } else {
        try {
            p = CargaParametros(o.entrada);
        } catch (const ErrorArchivo& e) {
            if (e.linea == 0) throw ErrorArchivoEntrada(DeArchivo(o.entrada, e));
            throw ErrorEntrada(DeArchivo(o.entrada, e));
        }
    }
    for (const Ajuste& a : o.ajustes)
        PonValorLinea(p, std::size_t(a.campo), a.valor);
    try {
        CompruebaParametros(p, o.modelo);
    } catch (const ErrorArchivo& e) {
        // The file passed its own check, so the fault is the last option that set that line.
        const auto a = std::find_if(o.ajustes.rbegin(), o.ajustes.rend(),
                                    [&](const Ajuste& a) { return LineaDe(a.campo) == e.linea; });
        if (a == o.ajustes.rend()) throw ErrorEntrada(DeArchivo(o.entrada, e));
        throw ErrorEntrada(a->texto + ": " + SinLinea(e));
    }
    return p;
}

void PreparaModelo(const Orden& o, Modelo& m) {
    ValoresIniciales(m);
    PonParametros(m, ParametrosDeOrden(o));
    if (o.orientacion) {
        CompruebaAngulos(*o.orientacion);
        for (std::size_t k = 0; k < o.orientacion->grados.size(); ++k)
            m.*Angulos[k] = EnSencillo(o.orientacion->grados[k]);
    }
    try {
        CalculaAnillos(m);
    } catch (const ErrorConcha& e) {
        throw ErrorEntrada(std::string("error: ") + e.what());
    }
    if (!CabeEnMalla(m)) throw ErrorCapacidad("error: " + TextoExcesoAnillos(m));
}

void PreparaNombrado(const Orden& o, const std::string& nombre, Modelo& m) {
    try {
        PreparaModelo(o, m);
    } catch (const ErrorEntrada& e) {
        std::string mensaje = e.what();
        if (mensaje.starts_with(nombre + ": ")) throw;
        if (mensaje.starts_with("error: ")) mensaje.erase(0, 7);
        throw ErrorEntrada(nombre + ": " + mensaje);
    }
}

QByteArray PintaConcha(Modelo& m, const Orden& o) {
    assert(QGuiApplication::instance());
    RegeneraEnVista(m, o.modelo, o.vista);
    return PintaRetrato(m, RetratoDeOrden(o));
}

QByteArray PintaHojaDeOrden(const Orden& o, Modelo& m) {
    const EjeOrden& ex = *o.columnas;
    const EjeOrden& ey = *o.filas;
    const std::vector<double> xs = ValoresEje(ex.desde, ex.hasta, ex.n, ex.logaritmico);
    const std::vector<double> ys = ValoresEje(ey.desde, ey.hasta, ey.n, ey.logaritmico);
    // The file, the value options and the orientation as typed: their faults
    // are no cell's. The ring limit is left to the cells, whose axes may set
    // the counts it weighs.
    ParametrosDeOrden(o);
    if (o.orientacion) CompruebaAngulos(*o.orientacion);
    // Every cell checked before any is drawn: a bad one stops the sheet at once.
    for (double y : ys)
        for (double x : xs)
            PreparaCelda(o, x, y, m);
    // The title leaves out the two axes, so any cell gives it.
    PreparaCelda(o, xs.front(), ys.front(), m);
    const std::string titulo = TituloHoja(o, m);
    const DisposicionHoja hoja = DisponHoja(EjeDeHoja(ex, xs), EjeDeHoja(ey, ys), titulo, o.celda,
                                            AnchoTexto(titulo, LetraTitulo));

    // The wire style keeps a small margin inside each cell, off its border;
    // the shaded style centres the shell within its own margin.
    const int margen = std::max(2, o.celda / 40);
    const int lado = o.celda - 2 * margen;
    const auto celda = [&](std::size_t k, Modelo& c) {
        PreparaCelda(o, xs[k % xs.size()], ys[k / xs.size()], c);
        RegeneraEnVista(c, o.modelo, o.vista);
    };
    // A model a thread, kept from cell to cell (the caller's thread takes m):
    // a model is megabytes, which the system would map and unmap for each.
    const int hilos = HilosDe(o.hilos, int(hoja.celdas.size()) + 1);
    std::vector<std::unique_ptr<Modelo>> propios(std::size_t(std::max(0, hilos - 1)));
    const auto modeloDe = [&](int hilo) -> Modelo& {
        if (hilo == 0) return m;
        std::unique_ptr<Modelo>& c = propios[std::size_t(hilo - 1)];
        if (!c) c = std::make_unique<Modelo>();
        return *c;
    };
    // A cell's picture: its shell drawn apart, on any thread.
    const auto imagenDe = [&](int k, int hilo) {
        Modelo& c = modeloDe(hilo);
        celda(std::size_t(k), c);
        if (o.estilo == Estilo::Sombreado) {
            OpcionesSombreado s = o.sombreado;
            s.hilos = 1; // the cells share the cores
            return ImagenQt(SombreaConcha(c, s, o.margen, o.vista, o.celda));
        }
        SuperficieImagen superficie(lado);
        Dibuja(c, superficie, o.dibujo);
        return superficie.Imagen().copy();
    };
    QColor fondo(Qt::black);
    if (o.estilo == Estilo::Sombreado)
        // Without a background the labels are dark, as for a white page.
        fondo = o.sombreado.transparente ? QColor(255, 255, 255, 0)
                                         : QColor::fromRgb(QRgb(o.sombreado.fondo));
    const bool alfa = o.estilo == Estilo::Sombreado && o.sombreado.transparente;
    // The wire style's cells are drawn at their margin.
    const int desplazamiento = o.estilo == Estilo::Sombreado ? 0 : margen;
    if (o.formato == Formato::Png) {
        // Each cell painted into the sheet where it was drawn.
        const QImage imagen =
            PintaHojaEnImagen(hoja, fondo, alfa, o.hilos, [&](int k, int hilo, QPainter& p) {
                p.drawImage(desplazamiento, desplazamiento, imagenDe(k, hilo));
            });
        return CodificaPng(imagen, o.hilos);
    }
    // On an SVG or PDF page the wire style stays lines; the shaded cells'
    // pictures are drawn apart first, in parallel.
    const bool lineas = o.estilo == Estilo::Alambre;
    std::vector<QImage> imagenes(hoja.celdas.size());
    if (!lineas) {
        std::vector<std::exception_ptr> errores(hoja.celdas.size());
        EnParaleloPorHilo(o.hilos, int(hoja.celdas.size()), [&](int k, int hilo) {
            try {
                imagenes[std::size_t(k)] = imagenDe(k, hilo);
            } catch (...) {
                errores[std::size_t(k)] = std::current_exception();
            }
        });
        // The first failing cell in the sheet's order, whichever thread met it first.
        for (const std::exception_ptr& e : errores)
            if (e) std::rethrow_exception(e);
    }
    return CodificaFormato(o.formato, alfa, QSize(hoja.ancho, hoja.alto), [&](QPainter& pintor) {
        PintaHoja(pintor, hoja, fondo, [&](int k, QPainter& p) {
            const std::size_t i = std::size_t(k);
            if (!lineas) return p.drawImage(0, 0, imagenes[i]);
            p.translate(margen, margen);
            celda(i, m);
            PintaAlambre(p, m, o.dibujo, lado);
        });
    });
}

void TraduceErrores(const std::string& salida, const std::function<void()>& hace) {
    try {
        hace();
    } catch (const ErrorArchivo& e) {
        throw ErrorArchivoEntrada(CitaRuta(salida) + ": " + SinLinea(e));
    } catch (const ErrorConcha& e) {
        throw ErrorEntrada(std::string("error: ") + e.what());
    } catch (const ErrorDibujo& e) {
        throw ErrorEntrada(std::string("error: ") + e.what());
    }
}

void EscribeOrden(const Orden& o, Modelo& m) {
    const std::string ruta = RutaDeSalida(o);
    TraduceErrores(o.salida, [&] {
        switch (*o.comando) {
        case Comando::Pinta: {
            const QByteArray bytes = PintaConcha(m, o);
            EscribeSeguro(ruta, std::string_view(bytes.constData(), bytes.size()));
            break;
        }
        case Comando::Hoja: {
            const QByteArray bytes = PintaHojaDeOrden(o, m);
            EscribeSeguro(ruta, std::string_view(bytes.constData(), bytes.size()));
            break;
        }
        case Comando::Exporta: {
            RegeneraConcha(m, o.modelo);
            OpcionesExporta e = o.exporta;
            e.Ecuaciones = o.modelo; // the greatest length follows the model's equations
            ExportaFormato(m, ruta, o.malla, e);
            if (o.informe) EscribeInforme(m, o, e);
            break;
        }
        case Comando::Guarda:
            GuardaParametros(ruta, ParametrosDe(m));
            break;
        case Comando::Mide:
            EscribeMedidas(TextoDeMedidas(m, o), o.salida);
            break;
        case Comando::Lote:
        case Comando::Barrido:
            throw std::logic_error("EscribeOrden: batch and sweep write many files");
        }
    });
}

std::string MensajeDe(const std::exception& e) {
    // A name or a value as typed may hold bytes a terminal would act on. A
    // message with no file to name stands "error" in its place.
    std::string mensaje = e.what();
    if (mensaje.starts_with("error: ")) mensaje.erase(0, 7);
    return TextoVisible(mensaje);
}

void InformaError(std::ostream& err, const ErrorEntrada& e) {
    err << "conchwright-cli: " << MensajeDe(e) << '\n';
}

int EjecutaOrden(const Orden& o, std::ostream& err) {
    assert(o.comando && !o.ayuda && !o.version);
    try {
        if (*o.comando == Comando::Lote) return EjecutaLote(o, err);
        if (*o.comando == Comando::Barrido) return EjecutaBarrido(o, err);
        auto m = std::make_unique<Modelo>();
        if (*o.comando != Comando::Hoja) PreparaModelo(o, *m);
        EscribeOrden(o, *m);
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
