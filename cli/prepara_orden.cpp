// ---------------------------------------------------------------------------
// The command line's shell: its file, its value options and its orientation
// read into a description and a Giro, checked with messages that name the
// file, the line or key, or the option as typed.
// ---------------------------------------------------------------------------
#include "ordenes.h"

#include "lee_seccion.h"
#include "numeros.h"
#include "prepara.h"

#include <algorithm>
#include <cmath>

namespace {

// The line of the parameter file that holds each field: the fields stand in
// the file's order.
int LineaDe(Campo c) {
    return int(c) + 1;
}

// A bad line's message already starts with "line N: ", a .conch's with its key.
std::string DeArchivo(const std::string& ruta, const ErrorArchivo& e) {
    // An empty path is the start-up shell, whose message starts "error: ", the prefix
    // PreparaNombrado later swaps for a name.
    return (ruta.empty() ? std::string("error") : CitaRuta(ruta)) + ": " + e.what();
}

// o.entrada read and checked, in the model the file gives.
Descripcion LeeEntrada(const Orden& o) {
    try {
        return CargaDescripcion(o.entrada);
    } catch (const ErrorArchivo& e) {
        if (e.linea == 0) throw ErrorArchivoEntrada(DeArchivo(o.entrada, e));
        throw ErrorEntrada(DeArchivo(o.entrada, e));
    }
}

// The file's pattern, or --pattern's preset or file, then --pattern-seed.
std::optional<Patron> PatronDeOrden(const Orden& o, std::optional<Patron> patron) {
    if (!o.patron.empty()) {
        // Preset names are tried first, so a preset wins over a file of the same name.
        if (const auto p = PatronDeNombre(o.patron)) {
            patron = *p;
        } else if (o.patron.find_first_of("./") == std::string::npos) {
            std::string nombres;
            for (const char* n : NombresPatron)
                nombres += (nombres.empty() ? "" : ", ") + std::string(n);
            throw ErrorEntrada("--pattern " + CitaRuta(o.patron) +
                               " is no pattern; the patterns "
                               "are " +
                               nombres + ", or a FILE.json");
        } else {
            try {
                patron = CargaPatron(o.patron);
            } catch (const ErrorArchivo& e) {
                const std::string mensaje = "--pattern " + CitaRuta(o.patron) + ": " + e.what();
                if (e.linea == 0) throw ErrorArchivoEntrada(mensaje);
                throw ErrorEntrada(mensaje);
            }
        }
    }
    // Done after the pattern is chosen, so that the seed lands on the file's, the preset's or the
    // loaded one alike.
    if (o.semillaPatron) {
        if (!patron) throw ErrorEntrada("--pattern-seed: the shell has no pattern to seed");
        patron->semilla = *o.semillaPatron;
    }
    return patron;
}

// --section's file, its faults named by the file and line.
Seccion LeeSeccionDeOrden(const std::string& ruta) {
    try {
        return CargaSeccion(ruta);
    } catch (const ErrorArchivo& e) {
        if (e.linea == 0) throw ErrorArchivoEntrada(DeArchivo(ruta, e));
        throw ErrorEntrada(DeArchivo(ruta, e));
    }
}

// The tube model's own options into d, and the value options it has not
// refused; then its profiles and its ring count checked.
void PonTubo(const Orden& o, Descripcion& d) {
    if (o.modelo != TipoModelo::Tubo) {
        // Another model passes only when no tube option was given; otherwise the first one is
        // reported and d stays untouched.
        if (o.tubo.empty()) return;
        const AjusteTubo& a = o.tubo.front();
        throw ErrorEntrada(a.texto + ": " +
                           (a.perfil.empty()
                                ? std::string("a value of the tube model only")
                                : std::string("a profile for the ") + NombreDeModelo(o.modelo) +
                                      " model, which has none") +
                           "; give --model tube");
    }
    TuboDescrito& t = d.tubo;
    for (const Ajuste& a : o.ajustes) {
        if (a.campo == Campo::D || a.campo == Campo::W || a.campo == Campo::Revoluciones)
            throw ErrorEntrada(a.texto +
                               ": not a value of the tube model, which grows by --length");
        // Index 2 is T's profile, as in constantes below. A plain value for T drops the profile,
        // while the value itself already reached d through the parameters.
        if (a.campo == Campo::T) t.perfiles[2].clear();
        if (a.campo != Campo::Anillos) continue;
        if (const std::string e = FueraDeRangoTubo("rings", a.valor); !e.empty())
            throw ErrorEntrada(a.texto + ": " + e);
        // The tube keeps its own ring count, and the angular step goes back to the start-up
        // shell's whenever one is given.
        t.anillos = EnSencillo(a.valor);
        d.PasoAngular = DescripcionInicial().PasoAngular;
    }
    // Indexed by the same k as NombresPerfil and t.perfiles, so the three orders must agree. E and
    // C live in the tube, T in the description itself.
    float* constantes[] = {&t.E, &t.C, &d.T};
    for (const AjusteTubo& a : o.tubo) {
        // A key that is not found gives k one past the last name, so "length" must leave the loop
        // before k is used as an index.
        const auto k =
            std::size_t(std::find(std::begin(NombresPerfil), std::end(NombresPerfil), a.clave) -
                        std::begin(NombresPerfil));
        if (!a.perfil.empty()) {
            const std::string e = TextoPerfilMalo({a.perfil}, a.clave.c_str());
            // The text's own prefix, up to its first ": ", is cut off and the option as typed
            // takes its place.
            if (!e.empty()) throw ErrorEntrada(a.texto + ": " + e.substr(e.find(": ") + 2));
            t.perfiles[k] = a.perfil;
            continue;
        }
        if (const std::string e = FueraDeRangoTubo(a.clave, a.valor); !e.empty())
            throw ErrorEntrada(a.texto + ": " + e);
        if (a.clave == "length") {
            t.longitud = EnSencillo(a.valor);
            continue;
        }
        *constantes[k] = EnSencillo(a.valor);
        // A constant clears the profile of its key and a profile replaces the one before, so the
        // last option given for a key decides.
        t.perfiles[k].clear();
    }
    // Checked once every option is in, because the limit depends on the tube together with T, S
    // and the resolution.
    if (const std::string e = TextoTuboMalo(t, d.T, d.S, d.Resolucion); !e.empty())
        throw ErrorCapacidad("error: " + e);
}

} // namespace

void CompruebaAngulo(std::size_t eje, double grados, const std::string& texto) {
    if (const auto e = FueraDeGiro(eje, grados)) throw ErrorEntrada(texto + ": " + *e);
}

Descripcion DescripcionDeOrden(const Orden& o) {
    // Once CargaEntrada has filled o.base the file is not read again. Without it, each call with a
    // path reads the file anew.
    Descripcion d = o.base ? *o.base : o.entrada.empty() ? DescripcionInicial() : LeeEntrada(o);
    d.modelo = o.modelo;
    Parametros p = ParametrosDe(d);
    for (const Ajuste& a : o.ajustes)
        PonValorLinea(p, std::size_t(a.campo), a.valor);
    try {
        // The error carries only a line number, which LineaDe ties back to an option. The search
        // runs from the end, so of two options for one field the later is named.
        CompruebaParametros(p, o.modelo);
    } catch (const ErrorArchivo& e) {
        // The file passed its own check, so the fault is the last option that set that line.
        const auto a = std::find_if(o.ajustes.rbegin(), o.ajustes.rend(),
                                    [&](const Ajuste& a) { return LineaDe(a.campo) == e.linea; });
        if (a != o.ajustes.rend()) throw ErrorEntrada(a->texto + ": " + SinLinea(e));
        // Or --model, which the file's values do not fit.
        if (!EsConcha(o.entrada)) throw ErrorEntrada(DeArchivo(o.entrada, e));
        // A .conch has keys rather than lines, so the line number is turned into its key and "line
        // N" is dropped from the message.
        throw ErrorEntrada(CitaRuta(o.entrada) + ": " + ClaveDeLinea(e.linea) + ": " + SinLinea(e));
    }
    // The seven parameters hold none of what follows. It is set aside here because d is rebuilt
    // from p below, which would lose it.
    const Mano mano = d.mano;
    const Seccion seccion = d.seccion;
    const TuboDescrito tubo = d.tubo;
    Ornamento ornamento = d.ornamento;
    const std::optional<Patron> patron = PatronDeOrden(o, d.patron);
    const auto Pon = [](const std::optional<std::array<float, 2>>& dado, float& cuenta,
                        float& altura) {
        if (!dado) return;
        cuenta = (*dado)[0];
        // NaN stands for a height not given: {12, NaN} sets the count to 12 and leaves the height
        // the shell had.
        if (!std::isnan((*dado)[1])) altura = (*dado)[1];
    };
    Pon(o.costillas, ornamento.costillas.cuenta, ornamento.costillas.altura);
    Pon(o.cordones, ornamento.cordones.cuenta, ornamento.cordones.altura);
    d = DescripcionDe(p, o.modelo);
    d.mano = o.mano.value_or(mano);
    d.seccion = o.seccion.empty() ? seccion : LeeSeccionDeOrden(o.seccion);
    d.ornamento = ornamento;
    d.patron = patron;
    d.tubo = tubo;
    // Needs the tube put back and T, S and the resolution already in d, so it comes after the
    // rebuild.
    PonTubo(o, d);
    if (o.caminos.empty()) return d;
    try {
        // Paths go last, over the finished description, so they override the file and the other
        // options.
        return ConCaminos(d, o.caminos);
    } catch (const ErrorArchivo& e) {
        throw ErrorEntrada(std::string("error: ") + e.what());
    }
}

Parametros ParametrosDeOrden(const Orden& o) {
    return ParametrosDe(DescripcionDeOrden(o));
}

void CargaEntrada(Orden& o) {
    // With o.base set a second call does nothing, and batch leaves here without reading a file.
    if (o.base || o.entrada.empty() || o.comando == Comando::Lote) return;
    o.base = LeeEntrada(o);
    // Without --model the file's model has to be copied, since DescripcionDeOrden overwrites the
    // description's model with o.modelo.
    if (!o.modeloDado) o.modelo = o.base->modelo;
}

Giro GiroDeOrden(const Orden& o) {
    Giro g{0, 0, 0};
    if (!o.orientacion) return g;
    for (std::size_t k = 0; k < g.size(); ++k) {
        // The angle is checked before it is narrowed to single; k is the axis, 0 for X. Without an
        // orientation all three angles stay 0.
        CompruebaAngulo(k, o.orientacion->grados[k], o.orientacion->texto);
        g[k] = EnSencillo(o.orientacion->grados[k]);
    }
    return g;
}

void PreparaModelo(const Orden& o, Modelo& m) {
    // Both arguments are built before the call, so a bad option or angle throws while m is still
    // as it was.
    PreparaConcha(DescripcionDeOrden(o), GiroDeOrden(o), m);
}

void PreparaNombrado(const Orden& o, const std::string& nombre, Modelo& m) {
    try {
        PreparaModelo(o, m);
    } catch (const ErrorEntrada& e) {
        std::string mensaje = e.what();
        // A bare throw keeps the exception's own type; the lines below make a plain ErrorEntrada
        // instead.
        if (mensaje.starts_with(nombre + ": ")) throw;
        // Seven is the length of "error: ", so "error: X" for the shell a.vel becomes "a.vel: X".
        if (mensaje.starts_with("error: ")) mensaje.erase(0, 7);
        throw ErrorEntrada(nombre + ": " + mensaje);
    }
}
