// ---------------------------------------------------------------------------
// Paths into a shell description: the description written as its .conch,
// the number set in the JSON, and the text read back with every check the
// file has, so that an axis can step any number the file holds.
// ---------------------------------------------------------------------------
#include "camino_concha.h"

#include "archivo_concha.h"
#include "texto.h"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

using Json = nlohmann::json;

// The first parts a path may have. EsCaminoDeConcha tests against this list alone, while Busca
// goes by the keys really present in the JSON.
constexpr const char* Raices[] = {
    "model",      "D",    "W",       "T",        "S",       "revolutions", "resolution", "rings",
    "angle_step", "hand", "section", "ornament", "pattern", "E",           "C",          "length"};
constexpr const char* EnterosPatron[] = {"cells", "rows", "steps", "seed"};

// Splits at the dots: "T.3.1" gives "T", "3", "1". An empty path still gives one empty part, so
// callers may read element 0 unchecked.
std::vector<std::string> Partes(const std::string& camino) {
    std::vector<std::string> p;
    std::size_t a = 0;
    for (;;) {
        const std::size_t b = camino.find('.', a);
        p.push_back(camino.substr(a, b - a));
        if (b == std::string::npos) return p;
        a = b + 1;
    }
}

// At most nine digits, so 999999999 is the largest index and std::stoul can neither overflow nor
// meet a character it can't read.
bool EsIndice(const std::string& t) {
    return !t.empty() && t.size() < 10 &&
           std::all_of(t.begin(), t.end(), [](char c) { return c >= '0' && c <= '9'; });
}

// Busca goes straight on after calling this, so it must never return.
[[noreturn]] void Falla(const std::string& camino, const std::string& mensaje) {
    throw ErrorArchivo(TextoVisible(camino, 80) + ": " + mensaje, ErrorArchivo::EnContenido);
}

std::string Claves(const Json& objeto) {
    std::string t;
    for (auto e = objeto.begin(); e != objeto.end(); ++e)
        t += (t.empty() ? "" : ", ") + e.key();
    return t;
}

// The item at camino, or a message that names where the path leaves d.
Json& Busca(Json& j, const std::string& camino) {
    // A pointer, since each step moves it one level down. The result refers into j, which must
    // outlive it; hecho keeps the part already walked for the messages.
    Json* v = &j;
    std::string hecho;
    for (const std::string& parte : Partes(camino)) {
        const std::string aqui = hecho.empty() ? parte : hecho + "." + parte;
        if (v->is_object()) {
            // Tested first because operator[] on a non-const object would insert a null under a
            // missing key instead of failing.
            if (!v->contains(parte))
                Falla(camino, hecho.empty()
                                  ? parte == "pattern" ? "this shell has no pattern to vary"
                                                       : "no value of this shell's description"
                                  : "no value of this shell's description; " + hecho + " holds " +
                                        Claves(*v));
            v = &(*v)[parte];
        } else if (v->is_array()) {
            // EsIndice has to come first, as std::stoul throws its own exception on text such as
            // "x". In a list of 3, "2" is the last place accepted.
            if (!EsIndice(parte) || std::stoul(parte) >= v->size())
                Falla(camino, hecho + " is a list of " + std::to_string(v->size()) +
                                  ", counted from 0, and " + TextoVisible(parte, 20) +
                                  " is no place in it");
            v = &(*v)[std::stoul(parte)];
        } else {
            Falla(camino, hecho + " is a single value, with nothing inside");
        }
        hecho = aqui;
    }
    return *v;
}

bool EsEntero(const std::vector<std::string>& p) {
    return p[0] == "pattern" && p.size() == 2 &&
           std::any_of(std::begin(EnterosPatron), std::end(EnterosPatron),
                       [&](const char* e) { return p[1] == e; });
}

// Asks for the full text, so that a smooth shell's ornament values can be found by a path too.
Json JsonDe(const Descripcion& d) {
    return Json::parse(TextoDeConcha(d, true));
}

} // namespace

// Looks only at the text before the first dot, so "D.x" passes here and is refused later by Busca.
bool EsCaminoDeConcha(std::string_view nombre) {
    const std::string_view raiz = nombre.substr(0, nombre.find('.'));
    return std::any_of(std::begin(Raices), std::end(Raices),
                       [&](const char* r) { return raiz == r; });
}

TipoCamino TipoDeCamino(const Descripcion& d, const std::string& camino) {
    // Refused by name because the version is a number in the JSON and would otherwise pass the
    // test below.
    if (Partes(camino)[0] == "conchwright")
        Falla(camino, "the file's version, no value of the shell");
    Json j = JsonDe(d);
    const Json& v = Busca(j, camino);
    if (!v.is_number() || v.is_boolean()) {
        const bool perfil = v.is_array() && !v.empty() && v[0].is_array();
        Falla(camino, std::string(v.is_string()   ? "a name"
                                  : v.is_object() ? "a group of values"
                                  : perfil        ? "a profile"
                                  : v.is_array()  ? "a list"
                                                  : "no number") +
                          ", not a number" +
                          (perfil ? "; its break point K is " + camino + ".K.0 (l) and " + camino +
                                        ".K.1 (the value)"
                                  : ""));
    }
    const std::vector<std::string> p = Partes(camino);
    // Must precede the "pattern" test below: "pattern.seed" is Entero, "pattern.diffusion_b"
    // Doble.
    if (EsEntero(p)) return TipoCamino::Entero;
    // Three parts mean one number of a break point: "T.2.1" is Doble, while a plain "T" is
    // Sencillo.
    const bool perfil = p.size() == 3 && (p[0] == "E" || p[0] == "C" || p[0] == "T");
    if (p[0] == "pattern" || p[0] == "section" || perfil) return TipoCamino::Doble;
    return TipoCamino::Sencillo;
}

Descripcion ConCaminos(const Descripcion& d, const std::vector<ValorCamino>& valores) {
    Json j = JsonDe(d);
    for (const ValorCamino& v : valores) {
        // Values are set in order, so the last one wins when a path is given twice.
        Json& destino = Busca(j, v.camino);
        // The cast drops the fraction, 12.7 becoming 12. The 1e18 bound keeps it within
        // std::int64_t, beyond which the conversion is undefined.
        if (EsEntero(Partes(v.camino)) && std::isfinite(v.valor) && std::fabs(v.valor) < 1e18)
            destino = std::int64_t(v.valor);
        else
            destino = v.valor;
    }
    // Checked once, after every value is set, so values that are valid only together can change in
    // one call.
    return LeeConcha(j.dump());
}
