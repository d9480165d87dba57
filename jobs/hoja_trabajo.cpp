// ---------------------------------------------------------------------------
// The sheet job: the cells checked, then drawn on a few threads, each with a
// model of its own, into a PNG or onto an SVG or PDF page.
// ---------------------------------------------------------------------------
#include "hoja_trabajo.h"

#include "camino_concha.h"
#include "codifica.h"
#include "errores_trabajo.h"
#include "hilos.h"
#include "hoja.h"
#include "numeros.h"
#include "patron_trabajo.h"
#include "pinta_hoja.h"
#include "texto.h"

#include <QPainter>

#include <algorithm>
#include <cmath>
#include <exception>
#include <memory>

namespace {

// "W 31.62278, T 4": the two values of a cell, as the value options type them.
std::string NombreCelda(const OpcionesHoja& o, double x, double y) {
    return o.columnas.nombre + " " + TextoDeNumero(EnSencillo(x)) + ", " + o.filas.nombre + " " +
           TextoDeNumero(EnSencillo(y));
}

// The cell's shell prepared in m; a failure names the cell's values.
void PreparaCelda(const OpcionesHoja& o, double x, double y, Modelo& m) {
    ::PreparaCelda(o.base,
                   {{o.columnas.campo, x, o.columnas.camino}, {o.filas.campo, y, o.filas.camino}},
                   o.giro, "cell " + NombreCelda(o, x, y), m);
}

// "D 0.001   S 1   revolutions 1   resolution 15   rings 18   orientation 0 0 0":
// what every cell shares.
std::string TituloHoja(const OpcionesHoja& o, const Modelo& m) {
    const float valores[] = {m.D, m.W, m.T, m.S, m.Revoluciones, m.Resolucion, m.AnillosPorVuelta};
    std::string t;
    for (std::size_t k = 0; k < std::size(valores); ++k) {
        const Campo campo = Campo(k);
        if ((o.columnas.camino.empty() && campo == o.columnas.campo) ||
            (o.filas.camino.empty() && campo == o.filas.campo))
            continue;
        t += (t.empty() ? "" : "   ") + NombreDeCampo(campo) + " " + TextoDeNumero(valores[k]);
    }
    if (o.vista) return t + "   view " + NombreVista(*o.vista);
    return t + "   orientation " + TextoDeNumero(m.GiroX) + " " + TextoDeNumero(m.GiroY) + " " +
           TextoDeNumero(m.GiroZ);
}

EjeHoja EjeDeHoja(const EjeHojaConchas& e) {
    EjeHoja h{e.nombre + (e.logaritmico ? " (log)" : ""), {}};
    for (double v : e.valores)
        h.valores.push_back(TextoValor(v));
    return h;
}

// A path axis's number found in the base, whole where the file's is.
void CompruebaCamino(const Descripcion& base, const EjeHojaConchas& e, const char* opcion) {
    if (e.camino.empty()) return;
    TipoCamino t;
    try {
        t = TipoDeCamino(base, e.camino);
    } catch (const ErrorArchivo& f) {
        throw ErrorEntrada(std::string(opcion) + " " + f.what());
    }
    if (t != TipoCamino::Entero) return;
    for (double v : e.valores)
        if (v != std::floor(v))
            throw ErrorEntrada(std::string(opcion) + " " + e.camino +
                               ": a whole number, and its axis gives " +
                               TextoDeNumero(EnSencillo(v)));
}

QByteArray Pinta(const OpcionesHoja& o, Modelo& m) {
    const std::vector<double>& xs = o.columnas.valores;
    const std::vector<double>& ys = o.filas.valores;
    CompruebaCamino(o.base, o.columnas, "--across");
    CompruebaCamino(o.base, o.filas, "--down");
    // Every cell checked before any is drawn: a bad one stops the sheet at once.
    for (double y : ys)
        for (double x : xs)
            PreparaCelda(o, x, y, m);
    // The title leaves out the two axes, so any cell gives it.
    PreparaCelda(o, xs.front(), ys.front(), m);
    const std::string titulo = TituloHoja(o, m);
    DisposicionHoja hoja = DisponHoja(EjeDeHoja(o.columnas), EjeDeHoja(o.filas), titulo, o.celda,
                                      AnchoTexto(titulo, LetraTitulo));
    hoja.colorRotulos = o.colorRotulos;

    // The wire style keeps a small margin inside each cell, off its border;
    // the shaded style centres the shell within its own margin.
    const int margen = std::max(2, o.celda / 40);
    const int lado = o.celda - 2 * margen;
    const auto celda = [&](std::size_t k, Modelo& c) {
        PreparaCelda(o, xs[k % xs.size()], ys[k / xs.size()], c);
        RegeneraEnVista(c, o.base.modelo, o.vista);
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
            if (o.base.patron) {
                // Each cell's pattern over its own rings: revolutions may be an axis.
                Descripcion d = o.base;
                d.Revoluciones = c.Revoluciones;
                s.colorea = ColoreaConPatron(d, c, TipoMalla::Superficie);
            }
            return ImagenQt(SombreaConcha(c, s, o.margen, o.vista, o.celda));
        }
        SuperficieImagen superficie(lado);
        Dibuja(c, superficie, o.dibujo);
        return superficie.Imagen().copy();
    };
    QColor fondo(Qt::black);
    if (o.estilo == Estilo::Sombreado)
        // Without a background the labels take a grey that reads on any page.
        fondo = o.sombreado.transparente ? QColor(255, 255, 255, 0)
                                         : QColor::fromRgb(QRgb(o.sombreado.fondo));
    const bool alfa = o.estilo == Estilo::Sombreado && o.sombreado.transparente;
    // The wire style's cells are drawn at their margin.
    const int desplazamiento = o.estilo == Estilo::Sombreado ? 0 : margen;
    // The marks over the cells and labels, each where its values fall.
    std::vector<PuntoMarca> puntos;
    const int nx = int(xs.size()), ny = int(ys.size());
    for (const MarcaHoja& k : o.marcas)
        puntos.push_back(PuntoDeMarca(hoja, nx, ny, LugarEnEje(xs, o.columnas.logaritmico, k.x),
                                      LugarEnEje(ys, o.filas.logaritmico, k.y)));
    const auto marca = [&](QPainter& p) {
        PintaMarcas(p, puntos, o.marcas, ColorRotulos(hoja, fondo));
    };
    if (o.formato == Formato::Png) {
        // Each cell painted into the sheet where it was drawn.
        QImage imagen = PintaHojaEnImagen(hoja, fondo, alfa, o.hilos, desplazamiento, imagenDe);
        if (!o.marcas.empty()) PintaEn(imagen, marca, "the sheet's marks could not be drawn");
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
    return CodificaFormato(o.formato, alfa, QSize(hoja.ancho, hoja.alto), o.ppp,
                           [&](QPainter& pintor) {
                               PintaHoja(pintor, hoja, fondo, [&](int k, QPainter& p) {
                                   const std::size_t i = std::size_t(k);
                                   if (!lineas) return p.drawImage(0, 0, imagenes[i]);
                                   p.translate(margen, margen);
                                   celda(i, m);
                                   PintaAlambre(p, m, o.dibujo, lado);
                               });
                               marca(pintor);
                           });
}

} // namespace

QByteArray PintaMorfoespacio(const OpcionesHoja& o, Modelo& m) {
    QByteArray bytes;
    TraduceErrores("", [&] { bytes = Pinta(o, m); });
    return bytes;
}
