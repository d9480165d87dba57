// ---------------------------------------------------------------------------
// The grid of a sweep: cell numbers to axis values, names and rows.
// ---------------------------------------------------------------------------
#include "barrido_rejilla.h"

#include "hoja.h"
#include "medidas_orden.h"
#include "numeros.h"
#include "ordenes.h"
#include "patron_trabajo.h"
#include "texto.h"

#include <charconv>
#include <cmath>
#include <memory>

namespace {

// The command with the cell's values set last, and its name for messages:
// "cell W 2, D 0.5".
Orden OrdenDeCelda(const Orden& o, const Rejilla& r, std::size_t i, std::string& nombre) {
    const std::vector<double> v = ValoresDeCelda(r, i);
    nombre = "cell ";
    for (std::size_t k = 0; k < v.size(); ++k)
        nombre += (k ? ", " : "") + r.ejes[k]->nombre + " " + TextoDeNumero(EnSencillo(v[k]));
    Orden c = o;
    for (std::size_t k = 0; k < v.size(); ++k) {
        if (r.ejes[k]->camino.empty())
            c.ajustes.push_back({r.ejes[k]->campo, v[k], nombre});
        else
            c.caminos.push_back({r.ejes[k]->camino, v[k]});
    }
    return c;
}

// The cell at each corner of the grid, in grid order: every axis at its first
// or its last value. Each field's range is an interval and the ring limit
// grows with both counts, so a grid whose corners pass holds no value that
// fails on its own.
std::vector<std::size_t> Esquinas(const Rejilla& r) {
    std::vector<std::size_t> celdas{0};
    for (const std::vector<double>& v : r.valores) {
        std::vector<std::size_t> siguen;
        for (std::size_t c : celdas) {
            siguen.push_back(c * v.size());
            if (v.size() > 1) siguen.push_back(c * v.size() + v.size() - 1);
        }
        celdas = std::move(siguen);
    }
    return celdas;
}

// How path e's values are held in base, each whole where the path's number is.
TipoCamino TipoDeEje(const Descripcion& base, const EjeOrden& e,
                     const std::vector<double>& valores) {
    TipoCamino t;
    try {
        t = TipoDeCamino(base, e.camino);
    } catch (const ErrorArchivo& f) {
        throw ErrorEntrada("--vary " + std::string(f.what()));
    }
    if (t == TipoCamino::Entero)
        for (double v : valores)
            if (v != std::floor(v))
                throw ErrorEntrada("--vary " + e.camino + ": a whole number, and its axis gives " +
                                   TextoDoble(v));
    return t;
}

} // namespace

Rejilla RejillaDe(const Orden& o) {
    Rejilla r;
    const Descripcion base = DescripcionDeOrden(o);
    r.patron = base.patron.has_value();
    for (const EjeOrden& e : o.ejes) {
        r.ejes.push_back(&e);
        r.valores.push_back(ValoresEje(e.desde, e.hasta, e.n, e.logaritmico));
        r.tipos.push_back(e.camino.empty() ? TipoCamino::Sencillo
                                           : TipoDeEje(base, e, r.valores.back()));
        r.total *= std::size_t(e.n);
    }
    r.desde = r.total * std::size_t(o.parte - 1) / std::size_t(o.partes);
    r.hasta = r.total * std::size_t(o.parte) / std::size_t(o.partes);
    return r;
}

std::vector<double> ValoresDeCelda(const Rejilla& r, std::size_t i) {
    std::vector<double> v(r.ejes.size());
    for (std::size_t k = r.ejes.size(); k-- > 0;) {
        v[k] = r.valores[k][i % r.valores[k].size()];
        i /= r.valores[k].size();
    }
    return v;
}

std::string TextoExacto(double v) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, EnSencillo(v));
    return std::string(buf, res.ptr);
}

std::string TextoDoble(double v) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, res.ptr);
}

std::string Cabecera(const Rejilla& r) {
    std::string t;
    for (const EjeOrden* e : r.ejes)
        t += e->nombre + ",";
    return t + CabeceraDeMedidas() + (r.patron ? "," + CabeceraCsvPatron() : "") + "\n";
}

std::string InicioDeFila(const Rejilla& r, std::size_t i) {
    std::string t;
    const std::vector<double> v = ValoresDeCelda(r, i);
    for (std::size_t k = 0; k < v.size(); ++k)
        t += (r.tipos[k] == TipoCamino::Sencillo ? TextoExacto(v[k]) : TextoDoble(v[k])) + ",";
    return t;
}

std::string FilaDeCelda(const Orden& o, const Rejilla& r, std::size_t i, Modelo& m) {
    std::string nombre;
    const Orden c = OrdenDeCelda(o, r, i, nombre);
    PreparaNombrado(c, nombre, m);
    try {
        std::string fila = InicioDeFila(r, i) + FilaDeMedidas(c, m);
        if (r.patron) fila += "," + FilaCsvPatron(MideDescripcionPatron(DescripcionDeOrden(c)));
        return fila + "\n";
    } catch (const ErrorEntrada& e) {
        std::string mensaje = e.what();
        if (mensaje.starts_with("error: ")) mensaje.erase(0, 7);
        throw ErrorEntrada(nombre + ": " + mensaje);
    }
}

void CompruebaCeldas(const Orden& o, const Rejilla& r) {
    auto m = std::make_unique<Modelo>();
    std::string nombre;
    for (std::size_t i : Esquinas(r))
        PreparaNombrado(OrdenDeCelda(o, r, i, nombre), nombre, *m);
    for (std::size_t i = r.desde; i < r.hasta; ++i)
        PreparaNombrado(OrdenDeCelda(o, r, i, nombre), nombre, *m);
}
