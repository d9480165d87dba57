// ---------------------------------------------------------------------------
// The page's one object: the values checked as the command line checks them,
// the shell regenerated, its surface mesh, the downloads' bytes.
// ---------------------------------------------------------------------------
#include "archivo_concha.h"
#include "controles.h"
#include "descripcion.h"
#include "errores_trabajo.h"
#include "genera.h"
#include "malla.h"
#include "mallas.h"
#include "medida_trabajo.h"
#include "medidas.h"
#include "modelo.h"
#include "ornamento.h"
#include "parametros.h"
#include "patron_trabajo.h"
#include "prepara.h"
#include "raup.h"
#include "regenera.h"
#include "texto.h"
#include "vista.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>
#include <nlohmann/json.hpp>

#include <charconv>
#include <cmath>
#include <memory>
#include <sstream>
#include <utility>

using emscripten::val;
using Json = nlohmann::json;

namespace {

// Shortest text that reads back as the same single, for the fields.
std::string TextoCorto(float v) {
    char b[32];
    const auto r = std::to_chars(b, b + sizeof b, v);
    return std::string(b, r.ptr);
}

// The names of the seven values, in the order of the parameter file's lines.
// Runs hace; the one line a failure tells, as the command line words it less
// the output file it names, or empty.
template <class F> std::string Intenta(F&& hace) {
    try {
        hace();
    } catch (const ErrorArchivo& e) {
        return SinLinea(e);
    } catch (const ErrorConcha& e) {
        return e.what();
    } catch (const ErrorEntrada& e) {
        return MensajeDe(e);
    }
    return "";
}

constexpr const char* Nombres[] = {"D", "W", "T", "S", "Revolutions", "Resolution", "Rings/Rev."};

} // namespace

class ConchaWeb {
  public:
    // The start-up shell, not yet regenerated.
    ConchaWeb()
        : d_(DescripcionInicial()), m_(std::make_unique<Modelo>()),
          prueba_(std::make_unique<Modelo>()), trabajo_(std::make_unique<Modelo>()) {
        ValoresIniciales(*m_);
    }

    // The model's name ("native" or "raup") and the seven values as typed (D,
    // W, T, S, revolutions, resolution, rings per revolution), checked as the
    // command line checks them, over the rest of the current description (its
    // hand, section, ornament, pattern; none of it with sola, as a parameter
    // file gives a shell). On success the shell and its mesh are replaced; on
    // failure they stay, and Mensaje() and Campo() say why.
    bool Pon(const std::string& modelo, val textos, bool sola) {
        mensaje_.clear();
        campo_ = -1;
        const auto t = TipoModeloDeNombre(modelo);
        if (!t)
            return Falla(-1, "the model is native, raup or tube, not '" + TextoVisible(modelo, 20) +
                                 "'");
        // The growing tube's values are not these seven: PonConcha takes them.
        if (*t == TipoModelo::Tubo)
            return Falla(-1, "the tube model's values are E, C, T and its length, not these seven");
        Parametros p = ParametrosDe(DescripcionInicial());
        for (std::size_t k = 0; k < CamposArchivo.size(); ++k) {
            const std::string x = textos[k].as<std::string>();
            // The whole text must be the number, as on the command line.
            if (x.empty() || LargoNumero(x) != x.size())
                return Falla(int(k), std::string(Nombres[k]) + " needs a number, not '" +
                                         TextoVisible(x, 40) + "'");
            PonValorLinea(p, k, LeeNumero(x));
        }
        try {
            CompruebaParametros(p, *t);
        } catch (const ErrorArchivo& e) {
            return Falla(e.linea - 1, SinLinea(e));
        }
        Descripcion d = sola ? DescripcionInicial() : d_;
        if (d.modelo == TipoModelo::Tubo) d.tubo = TuboDescrito{};
        d.modelo = *t;
        d.D = p.D, d.W = p.W, d.T = p.T, d.S = p.S;
        d.Revoluciones = p.Revoluciones, d.Resolucion = p.Resolucion, d.PasoAngular = p.PasoAngular;
        return Aplica(d);
    }

    // A whole description, the text of a .conch, read and checked as the
    // command line reads the file; the shell replaced as Pon replaces it.
    bool PonConcha(const std::string& texto) {
        mensaje_.clear();
        campo_ = -1;
        try {
            return Aplica(LeeConcha(texto));
        } catch (const ErrorArchivo& e) {
            return Falla(-1, MensajeDe(e));
        }
    }

    // The current description with the keys of cambios set: a JSON object
    // from JSON pointers ("/ornament/ribs/count") to the values, null to leave
    // the key out. Edited here, not in the page's script, whose numbers would
    // lose a zero's sign. Tried as PonConcha.
    bool Edita(const std::string& cambios) {
        Json j = Json::parse(TextoDeConcha(d_));
        try {
            const Json c = Json::parse(cambios);
            for (const auto& [clave, valor] : c.items()) {
                const Json::json_pointer p(clave);
                if (!valor.is_null())
                    j[p] = valor;
                else if (j.contains(p.parent_pointer()) && j[p.parent_pointer()].is_object())
                    j[p.parent_pointer()].erase(p.back());
            }
        } catch (const Json::exception& e) {
            return Falla(-1, e.what()); // the page's own mistake, said rather than thrown
        }
        return PonConcha(j.dump());
    }

    // A part of the current description as JSON ("/section"), "null" for none.
    std::string Parte(const std::string& puntero) const {
        const Json j = Json::parse(TextoDeConcha(d_));
        const Json::json_pointer p(puntero);
        return j.contains(p) ? j[p].dump() : "null";
    }

    // The current description as one line, for the link.
    std::string ConchCorta() const { return Json::parse(TextoDeConcha(d_)).dump(); }

    // The current description as `save` writes it to a .conch, and its model's name.
    std::string Conch() const { return TextoDeConcha(d_); }
    std::string NombreModelo() const { return NombreDeModelo(d_.modelo); }

    // Whether the current shell is the seven values and nothing more, which a
    // parameter file and the link's seven keys hold whole.
    bool Sencilla() const {
        return d_.modelo != TipoModelo::Tubo && d_ == DescripcionDe(ParametrosDe(d_), d_.modelo);
    }

    // The seven values of the current shell as the fields show them, rings
    // per revolution from its angle step (as TextosDeVel gives them).
    val Textos() const { return TextosDe(ParametrosDe(d_)); }

    std::string Mensaje() const { return mensaje_; }
    int Campo() const { return campo_; }

    // The surface mesh of the OBJ export, standing up along y, with the
    // pattern's colours as the OBJ writes them (three bytes a vertex, or
    // none): views into the module's memory, valid until the next change.
    val Posiciones() const { return Vista(malla_.Posiciones); }
    val Normales() const { return Vista(malla_.Normales); }
    val Indices() const { return Vista(malla_.Indices); }
    val Colores() const { return Vista(malla_.Colores); }

    // The file the command line's export writes for extension ext ("stl",
    // "obj", "ply", "3ds"), kind 0 surface, 1 solid, 2 wall, with the wall's
    // fraction and the size in millimetres (0: none), standing upright. A view,
    // valid until the next call; empty on failure, with Mensaje().
    val Exporta(const std::string& ext, int tipo, double grosor, double tamano) {
        mensaje_.clear();
        bytes_.clear();
        const auto f = FormatoDe("x." + ext);
        if (!f) {
            mensaje_ = "no mesh format " + TextoVisible(ext, 20);
            return Vista(bytes_);
        }
        OpcionesExporta o;
        o.Tipo = tipo == 1   ? TipoMalla::Solido
                 : tipo == 2 ? TipoMalla::Pared
                             : TipoMalla::Superficie;
        o.Grosor = grosor;
        o.Tamano = tamano;
        o.Ecuaciones = d_.modelo; // the greatest length follows the model's equations
        // Upright always: resting a print on a face needs Qhull, which the page lacks.
        o.Pose = Postura::Erguida;
        o.Nombre = "shell"; // as the page names the download
        mensaje_ = Intenta([&] {
            // In the command line's order: the pattern's colours follow the
            // prepared rings, before the ornament's detail refines them.
            PreparaConcha(d_, {0, 0, 0}, *trabajo_);
            if (d_.patron) o.Colorea = ColoreaConPatron(d_, *trabajo_, o.Tipo);
            // The .3ds keeps its grid, as it always has.
            if (*f != FormatoMalla::Tds) AplicaDetalle(*trabajo_);
            RegeneraConcha(*trabajo_, d_.modelo);
            bytes_ = BytesDeFormato(*trabajo_, f.value(), o);
        });
        if (!mensaje_.empty()) bytes_.clear();
        return Vista(bytes_);
    }

    // The parameter file of the current shell, as File > Save writes it.
    std::string Vel() const {
        std::ostringstream out;
        EscribeParametros(out, ParametrosDe(d_));
        return std::move(out).str();
    }

    // The seven field texts of a parameter file, read and checked as File >
    // Load does; the rings per revolution from its angle step. Empty with
    // Mensaje() when the file is refused.
    val TextosDeVel(const std::string& texto) {
        mensaje_.clear();
        try {
            std::istringstream in(texto);
            const Parametros p = LeeParametros(in);
            CompruebaParametros(p);
            return TextosDe(p);
        } catch (const ErrorArchivo& e) {
            mensaje_ = e.what();
            return val::array();
        }
    }

    // The measures of the current shell as the command line's measure prints
    // them, in the order of ColumnasMedidas; without the union, the measures
    // that need it are empty. Empty with Mensaje() when the options are refused.
    val Mide(double precision, double grosor, double tamano, bool conUnion) {
        mensaje_.clear();
        OpcionesMedida o;
        o.Precision = precision;
        o.Pared = grosor;
        o.Tamano = tamano;
        o.Union = conUnion;
        val textos = val::array();
        mensaje_ = Intenta([&] {
            for (const std::string& t : TextosDeMedidas(MideDescripcion(d_, o, *trabajo_)))
                textos.call<void>("push", t);
        });
        return mensaje_.empty() ? textos : val::array();
    }

    // The ring counts of the current shell, as its mesh has them.
    double TotalAnillos() const { return m_->TotalAnillos; }
    int Vertices() const { return int(malla_.Vertices()); }

    // The turn of a named view ("apertural", ...) of the current shell as nine
    // numbers, the rows of the view's right, down and away axes, in the
    // mesh's axes (the model's turned so that -y is up); empty for another name.
    val GiroVista(const std::string& nombre) const {
        val r = val::array();
        const auto v = VistaDeNombre(nombre);
        if (!v) return r;
        for (const auto& fila : GiroDeVista(*m_, *v))
            for (const double x : {fila[0], -fila[1], -fila[2]})
                r.call<void>("push", x);
        return r;
    }

    // One regeneration of the current values, as the speed test times it.
    void Regenera() { RegeneraConcha(*m_, d_.modelo); }

  private:
    // d prepared, regenerated and meshed as the OBJ export does it; on
    // success it is the current shell.
    bool Aplica(const Descripcion& d) {
        const std::string error = Intenta([&] {
            PreparaConcha(d, {0, 0, 0}, *prueba_);
            OpcionesExporta e;
            if (d.patron) e.Colorea = ColoreaConPatron(d, *prueba_, TipoMalla::Superficie);
            AplicaDetalle(*prueba_);
            RegeneraConcha(*prueba_, d.modelo);
            // Every face kept, the zero-area ones too: the reduced mesh
            // weaves the rings as this one does.
            ConstruyeMalla(*prueba_, OpcionesDeFormato(FormatoMalla::Obj, e), mallaPrueba_);
            mallaPrueba_.Colores.clear();
            if (e.Colorea) e.Colorea(mallaPrueba_);
        });
        if (!error.empty()) return Falla(-1, error);
        std::swap(m_, prueba_);
        std::swap(malla_, mallaPrueba_);
        d_ = d;
        return true;
    }
    static val TextosDe(const Parametros& p) {
        val textos = val::array();
        for (std::size_t k = 0; k + 1 < CamposArchivo.size(); ++k)
            textos.call<void>("push", TextoCorto(p.*CamposArchivo[k].parametro));
        textos.call<void>("push", TextoCorto(EnSencillo(360.0 / double(p.PasoAngular))));
        return textos;
    }
    bool Falla(int campo, std::string mensaje) {
        campo_ = campo;
        mensaje_ = std::move(mensaje);
        return false;
    }
    template <class T> static val Vista(const std::vector<T>& v) {
        return val(emscripten::typed_memory_view(v.size(), v.data()));
    }
    static val Vista(const std::string& s) {
        return val(emscripten::typed_memory_view(s.size(),
                                                 reinterpret_cast<const unsigned char*>(s.data())));
    }

    Descripcion d_;
    std::unique_ptr<Modelo> m_, prueba_, trabajo_; // the shown, the tried, the exported
    MallaTriangulos malla_, mallaPrueba_;
    std::string bytes_, mensaje_;
    int campo_ = -1;
};

// The preset pattern nombre as a .conch's "pattern" holds it; "null" for
// another name.
std::string PatronPreset(const std::string& nombre) {
    const auto p = PatronDeNombre(nombre);
    if (!p) return "null";
    Descripcion d = DescripcionInicial();
    d.patron = *p;
    return Json::parse(TextoDeConcha(d))["pattern"].dump();
}

// The ranges of the seven values in a model ("native" or "raup"), for the
// sliders: name, minimum, maximum, and the step of the value's control. The
// angle step's control is Rings/Rev.
val Rangos(const std::string& modelo) {
    const TipoModelo t = TipoModeloDeNombre(modelo).value_or(TipoModelo::Propio);
    val r = val::array();
    for (const CampoArchivo& c : CamposArchivo) {
        const auto campo = c.modelo == &Modelo::PasoAngular ? &Modelo::AnillosPorVuelta : c.modelo;
        const ControlParametro& k = ControlDe(campo);
        const RangoValor rango = RangoDe(t, campo);
        val x = val::object();
        x.set("nombre", std::string(k.nombre));
        x.set("minimo", rango.minimo);
        x.set("maximo", rango.maximo);
        x.set("paso", double(k.paso) / k.factor);
        r.call<void>("push", x);
    }
    return r;
}

// A field's whole text as a number, read as the command line reads it; NaN
// when the text is not one number.
double Numero(const std::string& t) {
    if (t.empty() || LargoNumero(t) != t.size()) return std::nan("");
    return LeeNumero(t);
}

// The sizes a print may have, in millimetres, as the command line allows them.
val LimitesTamano() {
    val r = val::array();
    r.call<void>("push", TamanoMinimo);
    r.call<void>("push", TamanoMaximo);
    return r;
}

// The measures' names, as the CSV header has them.
val ColumnasDeMedidas() {
    val r = val::array();
    for (const char* c : ColumnasMedidas)
        r.call<void>("push", std::string(c));
    return r;
}

// The start-up ornament's counts and heights that the page edits, keyed as a
// .conch keys them.
std::string OrnamentoInicial() {
    const Ornamento o;
    return std::string("{\"ribs\": {\"count\": ") + TextoCorto(o.costillas.cuenta) +
           ", \"height\": " + TextoCorto(o.costillas.altura) +
           "}, \"cords\": {\"count\": " + TextoCorto(o.cordones.cuenta) +
           ", \"height\": " + TextoCorto(o.cordones.altura) + "}}";
}

EMSCRIPTEN_BINDINGS(conchwright) {
    emscripten::class_<ConchaWeb>("Concha")
        .constructor<>()
        .function("pon", &ConchaWeb::Pon)
        .function("mensaje", &ConchaWeb::Mensaje)
        .function("campo", &ConchaWeb::Campo)
        .function("posiciones", &ConchaWeb::Posiciones)
        .function("normales", &ConchaWeb::Normales)
        .function("indices", &ConchaWeb::Indices)
        .function("colores", &ConchaWeb::Colores)
        .function("ponConcha", &ConchaWeb::PonConcha)
        .function("conch", &ConchaWeb::Conch)
        .function("edita", &ConchaWeb::Edita)
        .function("parte", &ConchaWeb::Parte)
        .function("conchCorta", &ConchaWeb::ConchCorta)
        .function("modelo", &ConchaWeb::NombreModelo)
        .function("sencilla", &ConchaWeb::Sencilla)
        .function("textos", &ConchaWeb::Textos)
        .function("exporta", &ConchaWeb::Exporta)
        .function("vel", &ConchaWeb::Vel)
        .function("textosDeVel", &ConchaWeb::TextosDeVel)
        .function("mide", &ConchaWeb::Mide)
        .function("totalAnillos", &ConchaWeb::TotalAnillos)
        .function("vertices", &ConchaWeb::Vertices)
        .function("giroVista", &ConchaWeb::GiroVista)
        .function("regenera", &ConchaWeb::Regenera);
    emscripten::function("numero", &Numero);
    emscripten::function("patronPreset", &PatronPreset);
    emscripten::function("ornamentoInicial", &OrnamentoInicial);
    emscripten::function("limitesTamano", &LimitesTamano);
    emscripten::function("rangos", &Rangos);
    emscripten::function("columnasMedidas", &ColumnasDeMedidas);
}
