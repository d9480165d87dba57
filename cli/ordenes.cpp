// ---------------------------------------------------------------------------
// The commands of conchwright-cli. Every failure becomes one ErrorEntrada line
// that names its source; nothing is written before all checks have passed.
// ---------------------------------------------------------------------------
#include "ordenes.h"

#include "codifica.h"
#include "controles.h"
#include "dibuja.h"
#include "escribe_seguro.h"
#include "exporta.h"
#include "genera.h"
#include "numeros.h"
#include "regenera.h"
#include "superficie_imagen.h"
#include "texto.h"

#include <QPainter>

#include <algorithm>
#include <memory>
#include <ostream>

namespace {

// The line of the parameter file that holds each field: the fields stand in
// the file's order.
int LineaDe(Campo c) {
    return int(c) + 1;
}

void Pon(Parametros& p, const Ajuste& a) {
    float v = EnSencillo(a.valor); // too large for a single: an infinity the check refuses
    // The Rings/Rev. controls' rule, roundings included: the count is kept
    // as a single first, then 360 / it; 29 gives 12.413793563842773.
    if (a.campo == Campo::Anillos) v = EnSencillo(360.0 / double(v));
    p.*CamposArchivo[std::size_t(a.campo)].parametro = v;
}

// "line 6: 50 is outside ..." without its "line 6: ", whichever way the
// message carries the line.
std::string SinLinea(const ErrorArchivo& e) {
    const std::string m = e.what();
    const std::string prefijo = "line " + std::to_string(e.linea) + ": ";
    return e.linea > 0 && m.starts_with(prefijo) ? m.substr(prefijo.size()) : m;
}

// A bad line's message already starts with "line N: ".
std::string DeArchivo(const std::string& ruta, const ErrorArchivo& e) {
    return (ruta.empty() ? std::string("error") : ruta) + ": " + e.what();
}

constexpr float Modelo::*Angulos[] = {&Modelo::GiroX, &Modelo::GiroY, &Modelo::GiroZ};

void CompruebaAngulos(const Orientacion& g) {
    for (std::size_t k = 0; k < g.grados.size(); ++k) {
        const ControlParametro& c = ControlDe(Angulos[k]);
        // Compared as the single the field holds, as the text boxes compare.
        const float v = EnSencillo(g.grados[k]);
        if (!(v >= c.Minimo() && v <= c.Maximo()))
            throw ErrorEntrada(g.texto + ": " + TextoDeNumero(v) +
                               " is outside the orientation range " + TextoRango(c));
    }
}

QByteArray Png(const Modelo& m, const OpcionesDibujo& opciones, int lado) {
    SuperficieImagen superficie(lado);
    Dibuja(m, superficie, opciones);
    return CodificaPng(superficie.Imagen());
}

QByteArray Svg(const Modelo& m, const OpcionesDibujo& opciones, int lado) {
    return CodificaSvg(QSize(lado, lado), [&](QPainter& pintor) {
        SuperficiePintor superficie(pintor, lado / LadoTwips, lado);
        Dibuja(m, superficie, opciones);
        superficie.Termina();
    });
}

} // namespace

Parametros ParametrosDeOrden(const Orden& o) {
    Parametros p{};
    if (o.entrada.empty()) {
        auto inicial = std::make_unique<Modelo>();
        ValoresIniciales(*inicial);
        p = ParametrosDe(*inicial);
    } else {
        try {
            p = CargaParametros(o.entrada);
        } catch (const ErrorArchivo& e) {
            throw ErrorEntrada(DeArchivo(o.entrada, e));
        }
    }
    for (const Ajuste& a : o.ajustes)
        Pon(p, a);
    try {
        CompruebaParametros(p);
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
    if (!CabeEnMalla(m)) {
        const float anillos = EnSencillo(double(m.Revoluciones) * double(m.AnillosPorVuelta));
        throw ErrorEntrada("error: " + TextoDeNumero(m.Revoluciones) + " revolutions × " +
                           TextoDeNumero(m.AnillosPorVuelta) +
                           " rings per revolution = " + TextoDeNumero(anillos) +
                           " rings, more than the limit of " + std::to_string(MaxAnillo));
    }
}

QByteArray PintaConcha(Modelo& m, const OpcionesDibujo& opciones, int lado, Formato formato) {
    RegeneraConcha(m);
    return formato == Formato::Svg ? Svg(m, opciones, lado) : Png(m, opciones, lado);
}

int EjecutaOrden(const Orden& o, std::ostream& err) {
    try {
        auto m = std::make_unique<Modelo>();
        PreparaModelo(o, *m);
        try {
            switch (*o.comando) {
            case Comando::Pinta: {
                const QByteArray bytes = PintaConcha(*m, o.dibujo, o.lado, o.formato);
                EscribeSeguro(o.salida, std::string_view(bytes.constData(), bytes.size()));
                break;
            }
            case Comando::Exporta:
                RegeneraConcha(*m);
                ExportaMalla(*m, o.salida);
                break;
            case Comando::Guarda:
                GuardaParametros(o.salida, ParametrosDe(*m));
                break;
            }
        } catch (const ErrorArchivo& e) {
            throw ErrorEntrada(o.salida + ": " + SinLinea(e));
        } catch (const ErrorConcha& e) {
            throw ErrorEntrada(std::string("error: ") + e.what());
        } catch (const ErrorDibujo& e) {
            throw ErrorEntrada(std::string("error: ") + e.what());
        }
        return 0;
    } catch (const ErrorEntrada& e) {
        err << e.what() << '\n';
        return 1;
    }
}
