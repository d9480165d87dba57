// ---------------------------------------------------------------------------
// Reading, checking and writing the seven-line parameter file. Numbers go
// through std::to_chars / std::from_chars, which never look at the locale.
// ---------------------------------------------------------------------------
#include "parametros.h"

#include "controles.h"
#include "escribe_seguro.h"
#include "lee_archivo.h"
#include "numeros.h"
#include "texto.h"

#include <algorithm>
#include <array>
#include <cassert>
#include <charconv>
#include <cmath>
#include <istream>
#include <memory>
#include <ostream>
#include <sstream>
#include <system_error>

namespace {

constexpr int Lineas = int(CamposArchivo.size());
// A number with generous blanks fits many times over; anything longer is not
// a parameter file, and the limit keeps a reader of /dev/zero from running on.
constexpr std::size_t LargoMaximoLinea = 4096;

std::string Linea(int n) {
    return "line " + std::to_string(n) + ": ";
}

std::array<float, Lineas> Valores(const Parametros& p) {
    std::array<float, Lineas> v{};
    for (std::size_t k = 0; k < v.size(); ++k)
        v[k] = p.*CamposArchivo[k].parametro;
    return v;
}

// The text of a line for a message: short, and with no byte that a terminal
// could take for a control sequence.
std::string Muestra(std::string_view t) {
    return "\"" + TextoVisible(t, 40) + "\"";
}

// Reads up to and including the next LF. False when nothing was left to read.
bool LeeLinea(std::istream& in, std::string& linea, int n) {
    linea.clear();
    bool algo = false;
    for (;;) {
        const auto c = in.get();
        if (c == std::char_traits<char>::eof()) {
            if (in.bad()) throw ErrorArchivo("cannot read the file");
            if (!algo) return false;
            break;
        }
        algo = true;
        if (c == '\n') break;
        // One character past the limit may yet be the CR of a CR LF.
        if (linea.size() > LargoMaximoLinea)
            throw ErrorArchivo(Linea(n) + "too long to hold one number", n);
        linea += static_cast<char>(c);
    }
    // The limit counts the line's characters, not its end.
    if (linea.size() - (!linea.empty() && linea.back() == '\r') > LargoMaximoLinea)
        throw ErrorArchivo(Linea(n) + "too long to hold one number", n);
    return true;
}

std::string Falta(int n) {
    if (n == 1) return "missing, the file is empty";
    return "missing, the file ends after " + std::to_string(n - 1) + (n == 2 ? " line" : " lines");
}

bool EsBlanco(char c) {
    return c == ' ' || c == '\t';
}

float NumeroDeLinea(std::string_view t, int n) {
    if (!t.empty() && t.back() == '\r') t.remove_suffix(1);
    while (!t.empty() && EsBlanco(t.front()))
        t.remove_prefix(1);
    while (!t.empty() && EsBlanco(t.back()))
        t.remove_suffix(1);
    if (t.empty()) throw ErrorArchivo(Linea(n) + "no number, the line is empty", n);
    const std::size_t largo = LargoNumero(t);
    if (largo == 0) throw ErrorArchivo(Linea(n) + "no number in " + Muestra(t), n);
    if (largo < t.size())
        throw ErrorArchivo(
            Linea(n) + "unexpected text after the number: " + Muestra(t.substr(largo)), n);

    std::string_view numero = t;
    if (numero.front() == '+') numero.remove_prefix(1); // from_chars takes no plus sign
    float valor = 0;
    const auto res = std::from_chars(numero.data(), numero.data() + numero.size(), valor);
    if (res.ec == std::errc::result_out_of_range) {
        // Too small for a single rounds to a zero of its sign; too large is refused.
        const double d = LeeNumero(t);
        if (!(std::fabs(d) < 1))
            throw ErrorArchivo(Linea(n) + Muestra(t) + " is beyond the range of a single", n);
        valor = static_cast<float>(d);
    } else if (res.ec != std::errc() || res.ptr != numero.data() + numero.size()) {
        throw ErrorArchivo(Linea(n) + "no number in " + Muestra(t), n);
    }
    return valor;
}

void CompruebaControl(int n, float valor, const ControlParametro& c) {
    const double posicion = c.Posicion(valor);
    if (posicion >= c.minimo && posicion <= c.maximo) return; // false for a NaN too
    throw ErrorArchivo(Linea(n) + TextoDeNumero(valor) + " is outside " + c.nombre + "'s range " +
                           TextoRango(c),
                       n);
}

// The angle step has no control of its own: the Rings/Rev. one shows it.
void CompruebaPaso(float paso, float revoluciones) {
    const ControlParametro& c = ControlDe(&Modelo::AnillosPorVuelta);
    const std::string rango = std::string(", outside ") + c.nombre + "'s range " + TextoRango(c);
    const std::string inicio = Linea(Lineas) + "angle step " + TextoDeNumero(paso) + " gives ";
    // By the time the ring counts are formed, the Revolutions scroll bar may
    // have replaced Revoluciones by its position, or left it as read: both must fit.
    for (const float rev : {revoluciones, float(Redondea(revoluciones))}) {
        const float total = paso == 0 ? INFINITY : EnSencillo(double(rev) * 360 / double(paso));
        const float porVuelta = EnSencillo(double(total) / double(rev));
        if (!std::isfinite(porVuelta))
            throw ErrorArchivo(inicio + "no finite number of rings per revolution" + rango, Lineas);
        const double posicion = c.Posicion(porVuelta);
        if (posicion < c.minimo || posicion > c.maximo)
            throw ErrorArchivo(inicio + TextoDeNumero(porVuelta) + " rings per revolution" + rango,
                               Lineas);
    }
}

std::string TextoParametros(const Parametros& p) {
    std::string texto;
    int n = 0;
    for (const float v : Valores(p)) {
        ++n;
        if (!std::isfinite(v))
            throw ErrorArchivo(Linea(n) + TextoDeNumero(v) + " cannot be written as a number", n);
        char buf[64];
        // Fixed notation with the fewest digits that read back as the same single.
        const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
        if (res.ec != std::errc()) throw ErrorArchivo(Linea(n) + "the number does not fit", n);
        texto.append(buf, res.ptr);
        texto += "\r\n";
    }
    return texto;
}

} // namespace

Parametros ParametrosDe(const Modelo& m) {
    Parametros p{};
    for (const CampoArchivo& c : CamposArchivo)
        p.*c.parametro = m.*c.modelo;
    return p;
}

void PonValorLinea(Parametros& p, std::size_t k, double valor) {
    assert(k < CamposArchivo.size());
    float v = EnSencillo(valor);
    if (CamposArchivo[k].modelo == &Modelo::PasoAngular) v = EnSencillo(360.0 / double(v));
    p.*CamposArchivo[k].parametro = v;
}

void PonParametros(Modelo& m, const Parametros& p) {
    for (const CampoArchivo& c : CamposArchivo)
        m.*c.modelo = p.*c.parametro;
}

void EscribeParametros(std::ostream& out, const Parametros& p) {
    const std::string texto = TextoParametros(p);
    out.write(texto.data(), static_cast<std::streamsize>(texto.size()));
    if (!out) throw ErrorArchivo("cannot write the file");
}

Parametros LeeParametros(std::istream& in) {
    Parametros p{};
    std::string linea;
    for (int n = 1; n <= Lineas; ++n) {
        if (!LeeLinea(in, linea, n)) throw ErrorArchivo(Linea(n) + Falta(n), n);
        p.*CamposArchivo[n - 1].parametro = NumeroDeLinea(linea, n);
    }
    return p;
}

void CompruebaParametros(const Parametros& p) {
    // In the order of the lines, so the first bad line is the one named.
    for (int n = 1; n <= Lineas; ++n) {
        const CampoArchivo& c = CamposArchivo[n - 1];
        if (c.modelo == &Modelo::PasoAngular)
            CompruebaPaso(p.PasoAngular, p.Revoluciones);
        else
            CompruebaControl(n, p.*c.parametro, ControlDe(c.modelo));
    }
}

void CompruebaParametros(const Parametros& p, TipoModelo t) {
    if (t == TipoModelo::Propio) return CompruebaParametros(p);
    // Raup's shape values have ranges of their own; the other lines are
    // checked as a file's are, with the start-up shape standing in.
    // Made once: a sweep checks every shell, and a model is megabytes.
    static const Parametros inicial = [] {
        auto m = std::make_unique<Modelo>();
        ValoresIniciales(*m);
        return ParametrosDe(*m);
    }();
    Parametros resto = inicial;
    resto.Resolucion = p.Resolucion;
    if (t == TipoModelo::Tubo) {
        // The tube grows by its length, not by revolutions, and T is its
        // torsion, of either sign.
        resto.S = p.S;
        CompruebaParametros(resto);
        if (!std::isfinite(p.T))
            throw ErrorArchivo(Linea(3) + TextoDeNumero(p.T) + " is not a number", 3);
        return;
    }
    resto.Revoluciones = p.Revoluciones;
    resto.PasoAngular = p.PasoAngular;
    CompruebaParametros(resto);
    for (std::size_t k = 0; k < CamposArchivo.size(); ++k)
        for (const RangoValor& r : RangosRaup) {
            if (r.campo != CamposArchivo[k].modelo) continue;
            const int linea = int(k) + 1;
            if (const auto e = FueraDeRango(t, r.campo, p.*CamposArchivo[k].parametro))
                throw ErrorArchivo(Linea(linea) + *e, linea);
        }
}

Parametros CargaParametros(const std::string& ruta) {
    // Only the first seven lines matter, so reading stops once they are in.
    constexpr std::size_t Tope = Lineas * (LargoMaximoLinea + 2);
    std::istringstream in(LeeArchivo(ruta, Tope, [](std::string_view leido) {
        return std::count(leido.begin(), leido.end(), '\n') >= Lineas;
    }));
    const Parametros p = LeeParametros(in);
    CompruebaParametros(p);
    return p;
}

void GuardaParametros(const std::string& ruta, const Parametros& p) {
    EscribeSeguro(ruta, TextoParametros(p));
}
