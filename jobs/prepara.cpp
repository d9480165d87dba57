// ---------------------------------------------------------------------------
// PreparaConcha and the orientation's range.
// ---------------------------------------------------------------------------
#include "prepara.h"

#include "archivo_concha.h"
#include "camino_concha.h"
#include "controles.h"
#include "errores.h"
#include "errores_trabajo.h"
#include "genera.h"
#include "numeros.h"
#include "texto.h"
#include "tubo_crecimiento.h"

namespace {

// Puts a shell description and three angles into a Modelo and works out its ring counts, checked
// against the limits, with no surface generated. PreparaCelda edits a copy of a base description,
// checks it and hands it to PreparaConcha, which loads the start-up values before the description
// so that the description wins. Failures leave as exceptions whose text begins with "error: " or,
// for a cell, with the cell's name.
constexpr float Modelo::*Angulos[] = {&Modelo::GiroX, &Modelo::GiroY, &Modelo::GiroZ};

} // namespace

std::optional<std::string> FueraDeGiro(std::size_t eje, double grados) {
    const ControlParametro& c = ControlDe(Angulos[eje]);
    // Compared as the single the field holds, as the text boxes compare.
    const float v = EnSencillo(grados);
    // A NaN fails both comparisons, so it is reported as outside the range.
    if (v >= c.Minimo() && v <= c.Maximo()) return std::nullopt;
    return TextoDeNumero(v) + " is outside the orientation range " + TextoRango(c);
}

void PreparaConcha(const Descripcion& d, const Giro& giro, Modelo& m) {
    ValoresIniciales(m);
    PonDescripcion(m, d);
    // giro's order must match that of Angulos: X, Y, Z.
    for (std::size_t k = 0; k < giro.size(); ++k)
        m.*Angulos[k] = giro[k];
    try {
        CalculaAnillos(m);
    } catch (const ErrorConcha& e) {
        throw ErrorEntrada(std::string("error: ") + e.what());
    }
    // A tube has its own check and returns here, so the ring limit below is not applied to it.
    if (d.modelo == TipoModelo::Tubo) {
        if (const std::string e = TextoConchaTuboMala(m); !e.empty())
            throw ErrorCapacidad("error: " + e);
        return;
    }
    if (!CabeEnMalla(m)) throw ErrorCapacidad("error: " + TextoExcesoAnillos(m));
}

Descripcion PreparaCelda(const Descripcion& base, const std::vector<ValorCampo>& valores,
                         const Giro& giro, const std::string& nombre, Modelo& m) {
    Descripcion d = base;
    std::vector<ValorCamino> caminos;
    for (const ValorCampo& v : valores) {
        if (v.camino.empty())
            PonCampo(d, v.campo, v.valor);
        else
            caminos.push_back({v.camino, v.valor});
    }
    try {
        // Paths go in together after the plain fields, whatever their order in valores.
        if (!caminos.empty()) d = ConCaminos(d, caminos);
        CompruebaDescripcion(d);
        PreparaConcha(d, giro, m);
    } catch (const ErrorArchivo& e) {
        throw ErrorEntrada(nombre + ": " + SinLinea(e));
    } catch (const ErrorEntrada& e) {
        std::string mensaje = e.what();
        // PreparaConcha's prefix is 7 characters long; without this a cell would read "NOMBRE:
        // error: ...".
        if (mensaje.starts_with("error: ")) mensaje.erase(0, 7);
        throw ErrorEntrada(nombre + ": " + mensaje);
    }
    return d;
}

void PonCampo(Descripcion& d, Campo c, double valor) {
    float v = EnSencillo(valor);
    // A count of 40 is stored as a step of 9 degrees.
    if (c == Campo::Anillos) v = EnSencillo(360.0 / double(v));
    d.*CamposDescripcion[std::size_t(c)].campo = v;
}
