// ---------------------------------------------------------------------------
// Reading and writing .conch files. nlohmann-json parses; the checks, the key
// paths in the messages and the number texts are ours, since the library
// accepts any key and writes doubles, not singles.
// ---------------------------------------------------------------------------
#include "archivo_concha.h"

#include "escribe_seguro.h"
#include "lee_archivo.h"
#include "numeros.h"
#include "seccion.h"
#include "texto.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <bit>
#include <cctype>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace {

using Json = nlohmann::json;

// Turns the JSON text of a shell description, or of a pattern alone, into checked structures, and
// writes descriptions back as text. A file is read up to a size limit and parsed while a tracker
// follows the key path; then its version and keys are checked, and its values pass the range
// checks into a Descripcion. The tube model branches off early, since its keys differ, and both
// ways meet again for hand, section, ornament and pattern. Content that is turned down ends in an
// ErrorArchivo that names the key where one is known. Numbers are written so that they read back
// unchanged.
constexpr std::size_t TopeArchivo = 1 << 20;

// The keys of a description, in the order the file writes them.
constexpr const char* Claves[] = {
    "conchwright", "model", "D",          "W",    "T",       "S",        "revolutions",
    "resolution",  "rings", "angle_step", "hand", "section", "ornament", "pattern",
    "E",           "C",     "length"};
// The tube model's own keys, and the keys of the logarithmic models it has not.
constexpr const char* ClavesTubo[] = {"E", "C", "length"};
// "rings" is not among these, since the tube model takes that key too, as a number of its own.
constexpr const char* ClavesEnrollado[] = {"D", "W", "revolutions", "angle_step"};
constexpr const char* ClavesSeccion[] = {"kind", "points", "fourier"};
// A key that PatronDe reads must stand here as well, or CompruebaClaves refuses it before it is
// read.
constexpr const char* ClavesPatron[] = {
    "system",  "edge",        "cells",       "rows",        "steps",      "production",
    "decay_a", "decay_b",     "diffusion_a", "diffusion_b", "saturation", "basal_a",
    "basal_b", "fluctuation", "gradient", "global",      "decay_c",     "start_a",    "start_b",
    "scale",   "ground",      "pigment",     "seed"};

// Never returns, and the callers lean on that: they dereference an optional or use a value right
// after the check that calls this. With an empty path the message stands alone.
[[noreturn]] void Falla(const std::string& camino, const std::string& mensaje) {
    throw ErrorArchivo(camino.empty() ? mensaje : camino + ": " + mensaje,
                       ErrorArchivo::EnContenido);
}

std::string Lista(const auto& nombres) {
    std::string t;
    for (const char* n : nombres)
        t += (t.empty() ? "" : ", ") + std::string(n);
    return t;
}

// Where the parser stands, so that a syntax error names the key it was reading.
class Camino {
  public:
    // Takes the parse events in order. A frame is pushed when an object or list opens and popped
    // when it closes, so marcos_ is the path from the root to the value being read. Returning true
    // keeps each value in the parsed result.
    bool Sigue(Json::parse_event_t evento, const Json& leido) {
        using E = Json::parse_event_t;
        switch (evento) {
        case E::object_start:
        case E::array_start:
            marcos_.push_back({evento == E::array_start, {}, 0, {}});
            break;
        case E::key: {
            Marco& m = marcos_.back();
            m.clave = leido.get<std::string>();
            // This has to be caught while parsing: the library keeps just one value for a repeated
            // key, so the finished object no longer shows it.
            if (std::find(m.claves.begin(), m.claves.end(), m.clave) != m.claves.end())
                Falla(Texto(), "given twice");
            m.claves.push_back(m.clave);
            break;
        }
        case E::object_end:
        case E::array_end:
            marcos_.pop_back();
            // A closed object or list is itself a finished element of the list around it. In
            // "points": [[0, 1], [2, x]] the end of the first pair moves the outer index from 0 to
            // 1, so the bad x is reported at points[1][1].
            [[fallthrough]];
        case E::value:
            if (!marcos_.empty() && marcos_.back().lista) ++marcos_.back().indice;
            break;
        }
        return true;
    }

    // Joins the frames from the outside in. An object whose first key is still unread adds
    // nothing, and a key stays in its frame after its value is read, so a missing comma is
    // reported at the key before it.
    std::string Texto() const {
        std::string t;
        for (const Marco& m : marcos_) {
            if (m.lista) {
                t += '[';
                t += std::to_string(m.indice);
                t += ']';
            } else if (!m.clave.empty()) {
                if (!t.empty()) t += '.';
                t += m.clave;
            }
        }
        return TextoVisible(t, 80);
    }

  private:
    // An object uses clave, the key last read, and claves, the keys met so far; a list uses
    // indice, the place from 0 of the element being read.
    struct Marco {
        bool lista;
        std::string clave;
        std::size_t indice;
        std::vector<std::string> claves;
    };
    std::vector<Marco> marcos_;
};

// The word of texto around byte en (a position the parser gives, from 1).
std::string PalabraEn(std::string_view texto, std::size_t en) {
    const auto letra = [](char c) { return std::isalpha(static_cast<unsigned char>(c)) != 0; };
    // Position 0 and positions past the end are brought within the text, so an empty text gives an
    // empty word.
    std::size_t i = std::min(en > 0 ? en - 1 : 0, texto.size());
    // The parser can stop inside a word, as at the first a of nan, where its attempt at null
    // fails; walking back finds the start. A sign is no letter, so -Infinity gives "infinity".
    while (i > 0 && letra(texto[i - 1]))
        --i;
    std::size_t j = i;
    while (j < texto.size() && letra(texto[j]))
        ++j;
    std::string p(texto.substr(i, j - i));
    std::transform(p.begin(), p.end(), p.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return p;
}

// "line 3, column 8: ..." out of the library's words, NaN and infinities named.
std::string TextoDeSintaxis(const Json::exception& e, std::string_view texto) {
    const std::string t = e.what();
    std::string lugar;
    const std::size_t en = t.find(" at line ");
    if (en != std::string::npos) {
        const std::size_t fin = t.find(':', en);
        lugar = t.substr(en + 4, fin - en - 4) + ": ";
    }
    // Only parse_error carries a byte position, so only then can the offending word be looked up
    // in the text.
    if (const auto* p = dynamic_cast<const Json::parse_error*>(&e)) {
        const std::string palabra = PalabraEn(texto, p->byte);
        if (palabra == "nan" || palabra == "inf" || palabra == "infinity")
            return lugar + "NaN and infinities are no JSON numbers, and no value of a shell";
    }
    // A number such as 1e999 is well-formed JSON, and the library reports it as an out_of_range
    // exception with this id rather than as a parse error.
    if (e.id == 406) return lugar + "a number beyond the range of a double";
    if (t.find("unexpected end of input") != std::string::npos)
        return lugar + "the JSON text ends too soon";
    // The first ": " after the bracketed exception name ends the part that gives the place; what
    // follows is the detail. When there is none, the library's whole text is quoted.
    const std::size_t detalle = t.find(": ", t.find("] "));
    return lugar + "not JSON: " +
           TextoVisible(t.substr(detalle == std::string::npos ? 0 : detalle + 2), 120);
}

// Whatever is none of the five types tested is a number, since parsed JSON text yields no other
// kind.
const char* TipoDe(const Json& v) {
    if (v.is_string()) return "a string";
    if (v.is_boolean()) return "true or false";
    if (v.is_null()) return "null";
    if (v.is_object()) return "an object";
    if (v.is_array()) return "a list";
    return "a number";
}

// The callers check first that objeto is an object, as key() throws on a list. nlohmann::json
// keeps its keys sorted, so of several unknown keys the first in that order is the one named.
void CompruebaClaves(const Json& objeto, const std::string& camino, const auto& claves) {
    for (auto e = objeto.begin(); e != objeto.end(); ++e) {
        const std::string& clave = e.key();
        if (std::none_of(std::begin(claves), std::end(claves),
                         [&](const char* c) { return clave == c; }))
            Falla((camino.empty() ? "" : camino + ".") + TextoVisible(clave, 80),
                  "unknown key; the keys are " + Lista(claves));
    }
}

// Whole numbers pass too and become doubles. The value is finite, because the parser has already
// refused numbers that overflow a double.
double Numero(const Json& v, const std::string& camino) {
    if (!v.is_number() || v.is_boolean()) Falla(camino, std::string("a number, not ") + TipoDe(v));
    return v.get<double>();
}

std::string Cadena(const Json& v, const std::string& camino) {
    if (!v.is_string()) Falla(camino, std::string("a string, not ") + TipoDe(v));
    return v.get<std::string>();
}

std::string Cita(const std::string& t) {
    // Appended, not summed: GCC 12 warns of a false overlap in "..." + string.
    std::string c(1, '"');
    c += TextoVisible(t, 40);
    c += '"';
    return c;
}

// A list of [x, y] pairs of finite numbers.
std::vector<std::array<double, 2>> Pares(const Json& v, const std::string& camino) {
    // An empty list passes and comes back empty; how many pairs are needed is not decided here.
    if (!v.is_array()) Falla(camino, std::string("a list of [x, y] pairs, not ") + TipoDe(v));
    std::vector<std::array<double, 2>> pares;
    for (std::size_t k = 0; k < v.size(); ++k) {
        // Indices count from 0: the y of the third pair of a section is reported as
        // section.points[2][1].
        const std::string aqui = camino + "[" + std::to_string(k) + "]";
        const Json& par = v[k];
        if (!par.is_array() || par.size() != 2)
            Falla(aqui, std::string("a pair [x, y], not ") + TipoDe(par));
        pares.push_back({Numero(par[0], aqui + "[0]"), Numero(par[1], aqui + "[1]")});
    }
    return pares;
}

// Only "kind" is required of every section. The checks go from the outside in, object, keys, kind,
// list, so that the first message names the outermost thing that is wrong.
Seccion SeccionDe(const Json& v) {
    if (!v.is_object()) Falla("section", std::string("an object, not ") + TipoDe(v));
    CompruebaClaves(v, "section", ClavesSeccion);
    if (!v.contains("kind")) Falla("section.kind", "missing: the section names its kind");
    const std::string nombre = Cadena(v["kind"], "section.kind");
    const auto t = SeccionDeNombre(nombre);
    if (!t)
        Falla("section.kind",
              Cita(nombre) + " is no kind of section; the kinds are ellipse, points, fourier");
    Seccion s;
    s.tipo = *t;
    // Each kind takes its own list and no other.
    const char* lista = *t == TipoSeccion::Puntos    ? "points"
                        : *t == TipoSeccion::Fourier ? "fourier"
                                                     : nullptr;
    // For an ellipse lista is null, so either list is refused; for the other two kinds only the
    // foreign one is.
    for (const char* otra : {"points", "fourier"})
        if (v.contains(otra) && (!lista || std::string(otra) != lista))
            Falla(std::string("section.") + otra,
                  std::string("not a key of a section of kind ") + NombreDeSeccion(*t));
    if (!lista) return s;
    const std::string camino = std::string("section.") + lista;
    if (!v.contains(lista)) Falla(camino, "missing: a section of this kind gives its list");
    (*t == TipoSeccion::Puntos ? s.puntos : s.armonicos) = Pares(v[lista], camino);
    // CurvaDe runs here for its checks alone and its result is dropped. Its ErrorSeccion gains the
    // key path: an indice from 0 up names the pair, a negative one leaves the list as a whole.
    try {
        CurvaDe(s);
    } catch (const ErrorSeccion& e) {
        Falla(e.indice >= 0 ? camino + "[" + std::to_string(e.indice) + "]" : camino, e.what());
    }
    return s;
}

// The shortest text that reads back as the same double.
std::string TextoDoble(double v) {
    if (v == 0 && std::signbit(v)) return "-0.0";
    char buf[64];
    // The shortest form of a double takes at most 24 characters, so 64 are enough and the error
    // code of to_chars is not looked at.
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string TextoNumero(float v, const char* clave);

// The ornament's numbers, as the file names them, with their ranges.
struct ClaveNumero {
    const char* parte;
    const char* clave;
    // Gives the address of the number inside the ornament passed in, so that one table serves both
    // OrnamentoDe, which writes through it, and TextoDeOrnamento, which reads.
    float* (*campo)(Ornamento&);
    // Both ends belong to the range.
    double minimo, maximo;
};

// A lambda without captures converts to the function pointer campo and can stand in a constexpr
// table. CAMPO(costillas, cuenta) returns &o.costillas.cuenta.
#define CAMPO(p, c) [](Ornamento& o) { return &o.p.c; }
constexpr ClaveNumero NumerosOrnamento[] = {
    {"ribs", "count", CAMPO(costillas, cuenta), 0, 1000},
    {"ribs", "height", CAMPO(costillas, altura), -1, 1},
    {"ribs", "width", CAMPO(costillas, anchura), 0.01, 1},
    {"ribs", "lean", CAMPO(costillas, inclinacion), -100, 100},
    {"cords", "count", CAMPO(cordones, cuenta), 0, 100},
    {"cords", "height", CAMPO(cordones, altura), -1, 1},
    {"cords", "width", CAMPO(cordones, anchura), 0.01, 1},
    {"nodules", "height", CAMPO(nodulos, altura), -1, 1},
    {"varices", "every", CAMPO(varices, cada), 0, 3600},
    {"varices", "height", CAMPO(varices, altura), -1, 1},
    {"varices", "width", CAMPO(varices, anchura), 0.1, 360},
    {"lip", "height", CAMPO(labio, altura), -1, 1},
    {"lip", "width", CAMPO(labio, anchura), 0.1, 3600},
};
#undef CAMPO
// Sets the order in which the parts are read and written. A part of NumerosOrnamento that is not
// listed here would be refused on reading and left out on writing.
constexpr const char* PartesOrnamento[] = {"ribs", "cords", "nodules", "varices", "lip"};

// The keys come from the number table, so a new row there is accepted at once. "profile" is added
// by hand because it holds a word, not a number. The pointers are to string literals and outlive
// the vector.
std::vector<const char*> ClavesDeParte(const std::string& parte) {
    std::vector<const char*> claves;
    for (const ClaveNumero& c : NumerosOrnamento)
        if (parte == c.parte) claves.push_back(c.clave);
    if (parte == "ribs") claves.push_back("profile");
    return claves;
}

// Parts and keys that are absent keep the values of a default Ornamento, so an empty object gives
// the same as no ornament at all.
Ornamento OrnamentoDe(const Json& v) {
    if (!v.is_object()) Falla("ornament", std::string("an object, not ") + TipoDe(v));
    CompruebaClaves(v, "ornament", PartesOrnamento);
    Ornamento o;
    for (const char* parte : PartesOrnamento) {
        if (!v.contains(parte)) continue;
        const std::string camino = std::string("ornament.") + parte;
        const Json& p = v[parte];
        if (!p.is_object()) Falla(camino, std::string("an object, not ") + TipoDe(p));
        CompruebaClaves(p, camino, ClavesDeParte(parte));
        for (const ClaveNumero& c : NumerosOrnamento) {
            if (parte != std::string(c.parte) || !p.contains(c.clave)) continue;
            const std::string aqui = camino + "." + c.clave;
            const double x = Numero(p[c.clave], aqui);
            const float f = EnSencillo(x);
            // The limits are made singles like the value. As a single, 0.01 is about 0.0099999998,
            // so against the double 0.01 the limit itself would be refused.
            if (!(f >= EnSencillo(c.minimo) && f <= EnSencillo(c.maximo)))
                Falla(aqui, TextoDeNumero(f) + " is outside its range " +
                                TextoDeNumero(EnSencillo(c.minimo)) + ".." +
                                TextoDeNumero(EnSencillo(c.maximo)));
            *c.campo(o) = f;
        }
        if (std::string(parte) == "ribs" && p.contains("profile")) {
            const std::string perfil = Cadena(p["profile"], camino + ".profile");
            if (perfil != "round" && perfil != "sharp")
                Falla(camino + ".profile", Cita(perfil) + " is neither round nor sharp");
            o.costillas.perfil = perfil == "sharp" ? Perfil::Agudo : Perfil::Redondo;
        }
    }
    return o;
}

// Every number of each part, on a line of its own.
std::string TextoDeOrnamento(const Ornamento& o) {
    // campo takes an Ornamento that is not const, so the numbers are read through a copy.
    Ornamento copia = o;
    std::string t = "{";
    for (const char* parte : PartesOrnamento) {
        std::string linea;
        for (const ClaveNumero& c : NumerosOrnamento)
            if (parte == std::string(c.parte))
                linea += (linea.empty() ? "" : ", ") + std::string("\"") + c.clave +
                         "\": " + TextoNumero(*c.campo(copia), c.clave);
        if (std::string(parte) == "ribs")
            linea += std::string(", \"profile\": \"") +
                     (o.costillas.perfil == Perfil::Agudo ? "sharp" : "round") + "\"";
        // t is longer than its opening brace once a part has been written, which tells whether a
        // comma is due.
        t += std::string(t.size() > 1 ? ",\n" : "\n") + "    \"" + parte + "\": {" + linea + "}";
    }
    return t + "\n  }";
}

// Writes only the list of the section's own kind, since SeccionDe refuses the other one; an
// ellipse gets neither.
std::string TextoDeSeccion(const Seccion& s) {
    std::string t = "{\"kind\": \"" + std::string(NombreDeSeccion(s.tipo)) + "\"";
    if (s.tipo == TipoSeccion::Elipse) return t + "}";
    const bool puntos = s.tipo == TipoSeccion::Puntos;
    t += puntos ? ", \"points\": [" : ", \"fourier\": [";
    const auto& pares = puntos ? s.puntos : s.armonicos;
    for (std::size_t k = 0; k < pares.size(); ++k)
        t += (k ? ", [" : "[") + TextoDoble(pares[k][0]) + ", " + TextoDoble(pares[k][1]) + "]";
    return t + "]}";
}

void CompruebaVersion(const Json& objeto) {
    if (!objeto.contains("conchwright"))
        Falla("conchwright", "missing: a shell description starts with \"conchwright\": 1");
    const Json& v = objeto["conchwright"];
    // The library holds 1.0 as a floating-point number, so it is refused although its value is
    // whole.
    if (!v.is_number_integer())
        Falla("conchwright", std::string("the version is a whole number, not ") + TipoDe(v));
    if (v.get<std::int64_t>() != VersionConcha)
        Falla("conchwright", "version " + v.dump() + "; this program reads version " +
                                 std::to_string(VersionConcha));
}

// The shortest text that reads back, through a double, as the same single.
std::string TextoNumero(float v, const char* clave) {
    if (!std::isfinite(v)) Falla(clave, TextoDeNumero(v) + " cannot be written as a number");
    // "-0" would read back as the whole number 0.
    if (v == 0 && std::signbit(v)) return "-0.0";
    char buf[64];
    auto r = std::to_chars(buf, buf + sizeof buf, v);
    const std::string t(buf, r.ptr);
    // Takes the reader's route, text to double to single, because the shortest text for a single
    // only promises to come back when read straight into a single. Comparing bits rather than
    // values keeps the sign of a zero.
    if (std::bit_cast<std::uint32_t>(float(std::strtod(t.c_str(), nullptr))) ==
        std::bit_cast<std::uint32_t>(v))
        return t;
    // A text that a double rounds onto a midpoint of two singles: the double's
    // own digits then, which always come back.
    r = std::to_chars(buf, buf + sizeof buf, double(v));
    return std::string(buf, r.ptr);
}

// Index 6 is the one LeeConcha passes for "rings", so the text goes through the same conversion it
// will meet on reading, and the step must come out bit for bit the same.
bool DaPaso(const std::string& anillos, float paso) {
    Parametros p{};
    PonValorLinea(p, 6, std::strtod(anillos.c_str(), nullptr));
    return std::bit_cast<std::uint32_t>(p.PasoAngular) == std::bit_cast<std::uint32_t>(paso);
}

// "rings" when a count of rings gives the angle step back exactly, as the
// Rings/Rev. controls store it: the whole count first (29 rings give a step
// whose own count, as a single, is 28.999998).
std::optional<std::string> TextoAnillos(float paso) {
    // A step of 0 has no ring count, as 360 would be divided by zero.
    if (!std::isfinite(paso) || paso == 0) return std::nullopt;
    const float anillos = EnSencillo(360.0 / double(paso));
    // A step as small as 1e-40 would need 3.6e42 rings, more than a single can hold, and so has no
    // text as rings.
    if (!std::isfinite(anillos)) return std::nullopt;
    for (const float n : {std::nearbyint(anillos), anillos}) {
        const std::string t = TextoNumero(n, "rings");
        if (DaPaso(t, paso)) return t;
    }
    // Neither count gives the step back exactly; TextoDeConcha then writes "angle_step" itself.
    return std::nullopt;
}

// A double as the shortest text that reads back as the same double.
std::string TextoDoble(double v, const std::string& clave) {
    // Unlike the form with one argument, this one refuses NaN and infinities, which JSON cannot
    // hold, and names the key at fault.
    if (!std::isfinite(v)) Falla(clave, TextoDeNumero(v) + " cannot be written as a number");
    if (v == 0 && std::signbit(v)) return "-0.0";
    char buf[64];
    const auto r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

std::string TextoColor(const std::array<std::uint8_t, 3>& c) {
    // The # and six digits with the closing zero fill the eight characters exactly.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02x%02x%02x", c[0], c[1], c[2]);
    return buf;
}

std::array<std::uint8_t, 3> ColorDe(const Json& v, const std::string& camino) {
    const std::string t = Cadena(v, camino);
    const auto hex = [](char c) { return std::isxdigit(static_cast<unsigned char>(c)) != 0; };
    if (t.size() != 7 || t[0] != '#' || !std::all_of(t.begin() + 1, t.end(), hex))
        Falla(camino, Cita(t) + " is no colour; a colour is written #rrggbb");
    std::array<std::uint8_t, 3> c{};
    // Channel k starts at character 1 + 2k: "#0a80ff" gives 0a, 80 and ff, that is 10, 128 and
    // 255.
    for (int k = 0; k < 3; ++k)
        c[std::size_t(k)] =
            std::uint8_t(std::strtoul(t.substr(std::size_t(1 + 2 * k), 2).c_str(), nullptr, 16));
    return c;
}

std::int64_t Entero(const Json& v, const std::string& camino) {
    // Only numbers the library stores as integers pass: 5.0 is refused, and the message then shows
    // the number as written out by dump.
    if (!v.is_number_integer())
        Falla(camino, "a whole number, not " + (v.is_number() ? v.dump() : std::string(TipoDe(v))));
    // Whole numbers from 0 are stored unsigned, and one above 9223372036854775807 would come out
    // of the signed get as a negative number.
    if (v.is_number_unsigned() && v.get<std::uint64_t>() > std::uint64_t(INT64_MAX))
        Falla(camino, v.dump() + " is beyond the range of this value");
    return v.get<std::int64_t>();
}

// raiz: the path of the object, "pattern" in a description, "" in a file of its own.
Patron PatronDe(const Json& v, const std::string& raiz) {
    const std::string pre = raiz.empty() ? "" : raiz + ".";
    if (!v.is_object()) Falla(raiz, std::string("an object, not ") + TipoDe(v));
    CompruebaClaves(v, raiz, ClavesPatron);
    // Keys that are absent keep the defaults of Patron, so an empty object is a pattern made of
    // defaults.
    Patron p;
    if (v.contains("system")) {
        const std::string nombre = Cadena(v["system"], pre + "system");
        const auto s = SistemaDeNombre(nombre);
        if (!s)
            Falla(pre + "system",
                  Cita(nombre) + " is no system; the systems are saturation, depletion, global");
        p.sistema = *s;
    }
    if (v.contains("edge")) {
        const std::string nombre = Cadena(v["edge"], pre + "edge");
        const auto b = BordeDeNombre(nombre);
        if (!b) Falla(pre + "edge", Cita(nombre) + " is neither periodic nor sealed");
        p.borde = *b;
    }
    const auto entero = [&](const char* clave, int& destino) {
        if (!v.contains(clave)) return;
        const std::int64_t n = Entero(v[clave], pre + clave);
        // Clamped, not cast: 4294967297 cast to a 32-bit int would wrap to a harmless-looking 1,
        // while clamped it stays at 2147483647 for FallaDePatron to judge.
        destino = int(std::clamp<std::int64_t>(n, INT32_MIN, INT32_MAX));
    };
    entero("cells", p.celdas);
    entero("rows", p.filas);
    entero("steps", p.iteraciones);
    for (const CampoPatron& c : CamposPatron)
        if (v.contains(c.nombre)) p.*c.campo = Numero(v[c.nombre], pre + c.nombre);
    if (v.contains("ground")) p.fondo = ColorDe(v["ground"], pre + "ground");
    if (v.contains("pigment")) p.pigmento = ColorDe(v["pigment"], pre + "pigment");
    if (v.contains("seed")) {
        const Json& s = v["seed"];
        // Does not go through Entero, because a seed may use the full unsigned 64-bit range. Only
        // the sign of integers stored as signed needs testing.
        if (!s.is_number_integer() || (!s.is_number_unsigned() && s.get<std::int64_t>() < 0))
            Falla(pre + "seed", std::string("a whole number from 0, not ") +
                                    (s.is_number_integer() ? s.dump() : TipoDe(s)));
        p.semilla = s.get<std::uint64_t>();
    }
    // Runs last, when all the fields are set, defaults included. An empty text means the pattern
    // holds; otherwise it has the form "key: words", and the split at the colon makes the key part
    // of the path, as in pattern.cells, and skips the colon and the space before the words.
    const std::string falla = FallaDePatron(p);
    if (!falla.empty())
        Falla(pre + falla.substr(0, falla.find(':')), falla.substr(falla.find(':') + 2));
    return p;
}

// Writes each key that PatronDe reads, defaults included, so a saved pattern does not change if
// the defaults do. The text starts indented and ends without a newline, to fit between the comma
// and the closing brace that TextoDeConcha adds.
std::string TextoPatron(const Patron& p) {
    std::string t = "  \"pattern\": {\n";
    t += "    \"system\": \"" + std::string(NombreDeSistema(p.sistema)) + "\",\n";
    t += "    \"edge\": \"" + std::string(NombreDeBorde(p.borde)) + "\",\n";
    t += "    \"cells\": " + std::to_string(p.celdas) + ",\n";
    t += "    \"rows\": " + std::to_string(p.filas) + ",\n";
    t += "    \"steps\": " + std::to_string(p.iteraciones) + ",\n";
    for (const CampoPatron& c : CamposPatron)
        t += std::string("    \"") + c.nombre +
             "\": " + TextoDoble(p.*c.campo, std::string("pattern.") + c.nombre) + ",\n";
    t += "    \"ground\": \"" + TextoColor(p.fondo) + "\",\n";
    t += "    \"pigment\": \"" + TextoColor(p.pigmento) + "\",\n";
    t += "    \"seed\": " + std::to_string(p.semilla) + "\n  }";
    return t;
}

// The end of the way for both kinds of model; an absent key leaves what d holds. It must run after
// DescripcionDe, which starts from DescripcionInicial and would drop what is set here.
void LeeResto(const Json& j, Descripcion& d) {
    if (j.contains("hand")) {
        const std::string nombre = Cadena(j["hand"], "hand");
        const auto m = ManoDeNombre(nombre);
        if (!m) Falla("hand", Cita(nombre) + " is neither left nor right");
        d.mano = *m;
    }
    if (j.contains("section")) d.seccion = SeccionDe(j["section"]);
    if (j.contains("ornament")) d.ornamento = OrnamentoDe(j["ornament"]);
    if (j.contains("pattern")) d.patron = PatronDe(j["pattern"], "pattern");
}

// A tube's value: a number, or for E, C and T a profile of [l, value] pairs.
float ValorTubo(const Json& j, const char* clave, std::vector<std::array<double, 2>>* perfil) {
    // The callers make sure the key is there, since operator[] on a const json does not handle a
    // missing one.
    const Json& v = j[clave];
    // "length" and "rings" come with a null perfil, so a list given for them goes on to Numero and
    // is refused as no number.
    if (perfil && v.is_array()) {
        *perfil = Pares(v, clave);
        PerfilValor p{*perfil};
        // The text begins with the key and ": ", which are cut off because Falla puts the key in
        // front itself.
        if (const std::string e = TextoPerfilMalo(p, clave); !e.empty())
            Falla(clave, e.substr(e.find(": ") + 2));
        // The profile's first value also stands as the constant.
        return float(perfil->front()[1]);
    }
    const float f = EnSencillo(Numero(v, clave));
    if (const std::string e = FueraDeRangoTubo(clave, f); !e.empty()) Falla(clave, e);
    return f;
}

// S and resolution go through the same checks as in the other models, while E, C, T, length and
// rings have the tube's own ranges in ValorTubo.
Descripcion LeeConchaTubo(const Json& j, Descripcion d) {
    for (const char* clave : ClavesEnrollado)
        if (j.contains(clave)) Falla(clave, "not a key of the tube model, which grows by length");
    // Starts from the values d came with, so the check below sees only S and the resolution from
    // the file; T is read further down, as it may be a profile.
    Parametros p = ParametrosDe(d);
    if (j.contains("S")) PonValorLinea(p, 3, Numero(j["S"], "S"));
    if (j.contains("resolution")) PonValorLinea(p, 5, Numero(j["resolution"], "resolution"));
    try {
        CompruebaParametros(p, d.modelo);
    } catch (const ErrorArchivo& e) {
        // The check reports a line from 1 to 7, which means nothing in a JSON file, so it is
        // turned into the key.
        Falla(ClaveDeLinea(e.linea), SinLinea(e));
    }
    // Has to come before the tube's values are set: it builds a new description, in which tubo is
    // back at its initial state.
    d = DescripcionDe(p, d.modelo);
    TuboDescrito& t = d.tubo;
    // Paired by index with NombresPerfil and t.perfiles, so the orders must agree; T is the one
    // that lives outside tubo. TextoDeConchaTubo lists the same three.
    float* constantes[] = {&t.E, &t.C, &d.T};
    for (int k = 0; k < 3; ++k)
        if (j.contains(NombresPerfil[k]))
            *constantes[k] = ValorTubo(j, NombresPerfil[k], &t.perfiles[k]);
    if (j.contains("length")) t.longitud = ValorTubo(j, "length", nullptr);
    if (j.contains("rings")) t.anillos = ValorTubo(j, "rings", nullptr);
    LeeResto(j, d);
    return d;
}

std::string TextoPerfil(const std::vector<std::array<double, 2>>& p) {
    std::string t = "[";
    for (std::size_t k = 0; k < p.size(); ++k)
        t += (k ? ", [" : "[") + TextoDoble(p[k][0]) + ", " + TextoDoble(p[k][1]) + "]";
    return t + "]";
}

// Leaves the object open after "resolution": TextoDeConcha goes on with the hand, section,
// ornament and pattern and closes it.
std::string TextoDeConchaTubo(const Descripcion& d) {
    std::string t = "{\n  \"conchwright\": " + std::to_string(VersionConcha) + ",\n";
    t += "  \"model\": \"tube\",\n";
    const float constantes[] = {d.tubo.E, d.tubo.C, d.T};
    for (int k = 0; k < 3; ++k) {
        const auto& perfil = d.tubo.perfiles[k];
        // A profile takes the place of its constant. Nothing is lost by that, as reading the
        // profile sets the constant again from its first value.
        t += std::string("  \"") + NombresPerfil[k] + "\": " +
             (perfil.empty() ? TextoNumero(constantes[k], NombresPerfil[k]) : TextoPerfil(perfil)) +
             ",\n";
    }
    t += "  \"S\": " + TextoNumero(d.S, "S") + ",\n";
    t += "  \"length\": " + TextoNumero(d.tubo.longitud, "length") + ",\n";
    // Automatic spacing is the key left out.
    if (d.tubo.anillos != 0) t += "  \"rings\": " + TextoNumero(d.tubo.anillos, "rings") + ",\n";
    t += "  \"resolution\": " + TextoNumero(d.Resolucion, "resolution") + ",\n";
    return t;
}

} // namespace

// The values are matched by position with the members of Parametros. All seven are plain numbers,
// so a swapped pair would compile without a word.
Parametros ParametrosDe(const Descripcion& d) {
    return {d.D, d.W, d.T, d.S, d.Revoluciones, d.Resolucion, d.PasoAngular};
}

// Only the seven values and the model come from the arguments. Hand, section, ornament, pattern
// and tube are those of DescripcionInicial, so a caller sets its own afterwards.
Descripcion DescripcionDe(const Parametros& p, TipoModelo t) {
    Descripcion d = DescripcionInicial();
    d.modelo = t;
    d.D = p.D, d.W = p.W, d.T = p.T, d.S = p.S;
    d.Revoluciones = p.Revoluciones, d.Resolucion = p.Resolucion, d.PasoAngular = p.PasoAngular;
    return d;
}

// Covers the seven values only; the section, ornament and pattern are not looked at.
void CompruebaDescripcion(const Descripcion& d) {
    CompruebaParametros(ParametrosDe(d), d.modelo);
}

// Lines count from 1. Numbers outside 1 to 7 are clamped, so the table is never read beyond those
// fields: 0 gives the first, 9 the seventh.
const char* ClaveDeLinea(int linea, bool pasoComoAnillos) {
    if (linea == 7 && pasoComoAnillos) return "rings";
    return CamposDescripcion[std::size_t(std::clamp(linea, 1, 7) - 1)].nombre;
}

std::string TextoDeConcha(const Descripcion& d, bool entero) {
    std::string t = "{\n  \"conchwright\": " + std::to_string(VersionConcha) + ",\n";
    t += "  \"model\": \"" + std::string(NombreDeModelo(d.modelo)) + "\",\n";
    // For a tube this replaces the opening lines just built, and the loop below is left at its
    // first turn.
    if (d.modelo == TipoModelo::Tubo) t = TextoDeConchaTubo(d);
    for (const CampoDescripcion& c : CamposDescripcion) {
        if (d.modelo == TipoModelo::Tubo) break;
        // A step that some ring count gives back exactly goes out as "rings", any other under its
        // own key. Only one of the two is written, since LeeConcha refuses them together.
        if (c.campo == &Descripcion::PasoAngular) {
            if (const auto anillos = TextoAnillos(d.PasoAngular)) {
                t += "  \"rings\": " + *anillos + ",\n";
                continue;
            }
        }
        t += std::string("  \"") + c.nombre + "\": " + TextoNumero(d.*c.campo, c.nombre) + ",\n";
    }
    t += "  \"hand\": \"" + std::string(NombreDeMano(d.mano)) + "\",\n";
    t += "  \"section\": " + TextoDeSeccion(d.seccion);
    // A smooth shell's file stays as it was before there was ornament.
    if (entero || !(d.ornamento == Ornamento{}))
        t += ",\n  \"ornament\": " + TextoDeOrnamento(d.ornamento);
    if (d.patron) t += ",\n" + TextoPatron(*d.patron);
    return t + "\n}\n";
}

namespace {

Json Analiza(std::string_view texto) {
    // Stands outside the try so that the handler can still ask where the parser was when it gave
    // up.
    Camino camino;
    try {
        return Json::parse(texto,
                           [&](int, Json::parse_event_t e, Json& v) { return camino.Sigue(e, v); });
    } catch (const Json::exception& e) {
        Falla(camino.Texto(), TextoDeSintaxis(e, texto));
    }
}

} // namespace

// The text is the pattern object itself, without a version or a key around it, so messages name
// "cells" and not "pattern.cells".
Patron LeePatron(std::string_view texto) {
    return PatronDe(Analiza(texto), "");
}

Patron CargaPatron(const std::string& ruta) {
    const std::string datos = LeeArchivo(ruta, TopeArchivo, [](std::string_view) { return false; });
    // A file of exactly 1048576 bytes still passes; one byte more is refused before anything is
    // parsed.
    if (datos.size() > TopeArchivo) Falla("", "larger than 1 MiB, which no pattern is");
    return LeePatron(datos);
}

Descripcion LeeConcha(std::string_view texto) {
    const Json j = Analiza(texto);
    if (!j.is_object())
        Falla("", std::string("a shell description is a JSON object, not ") + TipoDe(j));
    // Comes before the key check, so that a file of another version is told so and not that one of
    // its keys is unknown.
    CompruebaVersion(j);
    CompruebaClaves(j, "", Claves);

    Descripcion d = DescripcionInicial();
    if (j.contains("model")) {
        const std::string nombre = Cadena(j["model"], "model");
        const auto t = TipoModeloDeNombre(nombre);
        if (!t) Falla("model", Cita(nombre) + " is not native, raup or tube");
        d.modelo = *t;
    }
    // Leaves before the checks below, which refuse the tube's keys and a profile for T.
    if (d.modelo == TipoModelo::Tubo) return LeeConchaTubo(j, d);
    for (const char* clave : ClavesTubo)
        if (j.contains(clave))
            Falla(clave, std::string("a key of the tube model only, not of the ") +
                             NombreDeModelo(d.modelo) + " model");
    // Numero would refuse the list as well, but only with "a number, not a list"; this message
    // says which model takes profiles.
    if (j.contains("T") && j["T"].is_array())
        Falla("T", std::string("a profile for the ") + NombreDeModelo(d.modelo) +
                       " model, which has none: only the tube model's E, C and T take profiles");
    if (j.contains("rings") && j.contains("angle_step"))
        Falla("angle_step", "given with rings, which sets it too: give one of them");
    Parametros p = ParametrosDe(d);
    for (std::size_t k = 0; k < CamposDescripcion.size(); ++k) {
        const char* clave = CamposDescripcion[k].nombre;
        // Place 6 is the angle step. "rings" is a count that PonValorLinea turns into the step, 36
        // rings into 10, while "angle_step" is stored as it stands.
        if (k == 6 && j.contains("rings")) {
            PonValorLinea(p, k, Numero(j["rings"], "rings"));
        } else if (j.contains(clave)) {
            // The angle step itself, not a count of rings.
            const double v = Numero(j[clave], clave);
            k == 6 ? void(p.PasoAngular = EnSencillo(v)) : PonValorLinea(p, k, v);
        }
    }
    try {
        CompruebaParametros(p, d.modelo);
    } catch (const ErrorArchivo& e) {
        // A fault in the seventh value is blamed on "rings" unless the file gave "angle_step".
        Falla(ClaveDeLinea(e.linea, !j.contains("angle_step")), SinLinea(e));
    }
    d = DescripcionDe(p, d.modelo);
    LeeResto(j, d);
    return d;
}

Descripcion CargaConcha(const std::string& ruta) {
    const std::string datos = LeeArchivo(ruta, TopeArchivo, [](std::string_view) { return false; });
    if (datos.size() > TopeArchivo) Falla("", "larger than 1 MiB, which no shell description is");
    return LeeConcha(datos);
}

void GuardaConcha(const std::string& ruta, const Descripcion& d) {
    // The whole text is built before EscribeSeguro is called, so a value that cannot be written
    // throws before the file is touched.
    EscribeSeguro(ruta, TextoDeConcha(d));
}

bool EsConcha(const std::string& ruta) {
    const std::size_t barra = ruta.find_last_of('/');
    // Cut at the last slash, so that a folder whose name ends in .conch does not count.
    std::string nombre = ruta.substr(barra == std::string::npos ? 0 : barra + 1);
    std::transform(nombre.begin(), nombre.end(), nombre.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    // The ending alone, six characters, is no name: ".conch" gives false, "a.CONCH" true, as the
    // name is in lower case by now.
    return nombre.size() > 6 && nombre.ends_with(".conch");
}

// Any name without the .conch ending is read as a file of the seven values, which belong to the
// native model; the rest of the description is the initial one.
Descripcion CargaDescripcion(const std::string& ruta) {
    if (EsConcha(ruta)) return CargaConcha(ruta);
    return DescripcionDe(CargaParametros(ruta), TipoModelo::Propio);
}

void GuardaDescripcion(const std::string& ruta, const Descripcion& d) {
    if (EsConcha(ruta)) return GuardaConcha(ruta, d);
    // Gathers everything the seven values cannot hold, so that one message names it all: a raup
    // shell with a right hand gives "model raup, hand right". The throw comes before anything is
    // written.
    std::string perdido;
    if (d.modelo != TipoModelo::Propio) perdido = std::string("model ") + NombreDeModelo(d.modelo);
    if (d.mano != Mano::Izquierda)
        perdido += (perdido.empty() ? "" : ", ") + std::string("hand ") + NombreDeMano(d.mano);
    if (!(d.seccion == Seccion{}))
        perdido += (perdido.empty() ? "" : ", ") + std::string("section ") +
                   NombreDeSeccion(d.seccion.tipo);
    if (!(d.ornamento == Ornamento{}))
        perdido += (perdido.empty() ? "" : ", ") + std::string("ornament");
    if (d.patron) perdido += (perdido.empty() ? "" : ", ") + std::string("the pattern");
    if (!perdido.empty())
        throw ErrorArchivo(
            "a .vel file holds only the native model's seven values: it would lose " + perdido +
                "; save a .conch",
            ErrorArchivo::EnContenido);
    GuardaParametros(ruta, ParametrosDe(d));
}
