// ---------------------------------------------------------------------------
// The page's one object: the values checked as the command line checks them,
// the shell regenerated, its surface mesh, the downloads' bytes.
// ---------------------------------------------------------------------------
#include "controles.h"
#include "genera.h"
#include "malla.h"
#include "mallas.h"
#include "medidas.h"
#include "modelo.h"
#include "parametros.h"
#include "raup.h"
#include "regenera.h"
#include "texto.h"
#include "vista.h"

#include <emscripten/bind.h>
#include <emscripten/val.h>

#include <charconv>
#include <cmath>
#include <memory>
#include <sstream>
#include <utility>

using emscripten::val;

namespace {

// Shortest text that reads back as the same single, for the fields.
std::string TextoCorto(float v) {
    char b[32];
    const auto r = std::to_chars(b, b + sizeof b, v);
    return std::string(b, r.ptr);
}

// The names of the seven values, in the order of the parameter file's lines.
constexpr const char* Nombres[] = {"D", "W", "T", "S", "Revolutions", "Resolution", "Rings/Rev."};

} // namespace

class ConchaWeb {
  public:
    // The start-up values, not yet regenerated.
    ConchaWeb() : m_(std::make_unique<Modelo>()), prueba_(std::make_unique<Modelo>()) {
        ValoresIniciales(*m_);
    }

    // The model's name ("native" or "raup") and the seven values as typed (D,
    // W, T, S, revolutions, resolution, rings per revolution), checked as the
    // command line checks them. On success the shell and its mesh are
    // replaced; on failure they stay, and Mensaje() and Campo() say why.
    bool Pon(const std::string& modelo, val textos) {
        mensaje_.clear();
        campo_ = -1;
        const auto t = TipoModeloDeNombre(modelo);
        // The growing tube has values of its own, which the page does not give yet.
        if (!t || *t == TipoModelo::Tubo)
            return Falla(-1, "the model is native or raup, not '" + TextoVisible(modelo, 20) + "'");
        try {
            Parametros p = ParametrosIniciales();
            for (std::size_t k = 0; k < CamposArchivo.size(); ++k) {
                const std::string t = textos[k].as<std::string>();
                // The whole text must be the number, as on the command line.
                if (t.empty() || LargoNumero(t) != t.size())
                    return Falla(int(k), std::string(Nombres[k]) + " needs a number, not '" +
                                             TextoVisible(t, 40) + "'");
                PonValorLinea(p, k, LeeNumero(t));
            }
            try {
                CompruebaParametros(p, *t);
            } catch (const ErrorArchivo& e) {
                return Falla(e.linea - 1, SinLinea(e));
            }
            ValoresIniciales(*prueba_);
            PonParametros(*prueba_, p);
            CalculaAnillos(*prueba_);
            if (!CabeEnMalla(*prueba_)) return Falla(-1, TextoExcesoAnillos(*prueba_));
            RegeneraConcha(*prueba_, *t);
            ConstruyeMalla(*prueba_, OpcionesDeFormato(FormatoMalla::Obj, {}), mallaPrueba_);
        } catch (const ErrorConcha& e) {
            return Falla(-1, e.what());
        }
        std::swap(m_, prueba_);
        std::swap(malla_, mallaPrueba_);
        tipo_ = *t;
        return true;
    }

    std::string Mensaje() const { return mensaje_; }
    int Campo() const { return campo_; }

    // The surface mesh of the OBJ export, standing up along y: views into the
    // module's memory, valid until the next Pon.
    val Posiciones() const { return Vista(malla_.Posiciones); }
    val Normales() const { return Vista(malla_.Normales); }
    val Indices() const { return Vista(malla_.Indices); }

    // The file the command line's export writes for extension ext ("stl",
    // "obj", "ply", "3ds"), kind 0 surface, 1 solid, 2 wall, with the wall's
    // fraction and the size in millimetres (0: none), standing upright. A view,
    // valid until the
    // next call; empty on failure, with Mensaje().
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
        o.Ecuaciones = tipo_; // the greatest length follows the model's equations
        // Upright always: resting a print on a face needs Qhull, which the page lacks.
        o.Pose = Postura::Erguida;
        o.Nombre = "shell"; // as the page names the download
        try {
            bytes_ = BytesDeFormato(*m_, f.value(), o);
        } catch (const ErrorArchivo& e) {
            mensaje_ = SinLinea(e);
        } catch (const ErrorConcha& e) {
            mensaje_ = e.what();
        }
        return Vista(bytes_);
    }

    // The parameter file of the current shell, as File > Save writes it.
    std::string Vel() const {
        std::ostringstream out;
        EscribeParametros(out, ParametrosDe(*m_));
        return std::move(out).str();
    }

    // The seven field texts of a parameter file, read and checked as File >
    // Load does; the rings per revolution from its angle step. Empty with
    // Mensaje() when the file is refused.
    val TextosDeVel(const std::string& texto) {
        mensaje_.clear();
        val textos = val::array();
        try {
            std::istringstream in(texto);
            const Parametros p = LeeParametros(in);
            CompruebaParametros(p);
            for (std::size_t k = 0; k + 1 < CamposArchivo.size(); ++k)
                textos.call<void>("push", TextoCorto(p.*CamposArchivo[k].parametro));
            textos.call<void>("push", TextoCorto(EnSencillo(360.0 / double(p.PasoAngular))));
        } catch (const ErrorArchivo& e) {
            mensaje_ = e.what();
            return val::array();
        }
        return textos;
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
        try {
            for (const std::string& t : TextosDeMedidas(MideConcha(*m_, tipo_, o)))
                textos.call<void>("push", t);
        } catch (const std::invalid_argument& e) {
            mensaje_ = e.what();
        } catch (const ErrorConcha& e) {
            mensaje_ = e.what();
        }
        return textos;
    }

    // The ring counts of the current shell.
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
    void Regenera() { RegeneraConcha(*m_, tipo_); }

  private:
    // Formed once: a model's six grids are too many to clear at every value.
    static Parametros ParametrosIniciales() {
        static const Parametros p = [] {
            auto m = std::make_unique<Modelo>();
            ValoresIniciales(*m);
            return ParametrosDe(*m);
        }();
        return p;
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

    std::unique_ptr<Modelo> m_, prueba_;
    MallaTriangulos malla_, mallaPrueba_;
    std::string bytes_, mensaje_;
    int campo_ = -1;
    TipoModelo tipo_ = TipoModelo::Propio;
};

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

EMSCRIPTEN_BINDINGS(conchwright) {
    emscripten::class_<ConchaWeb>("Concha")
        .constructor<>()
        .function("pon", &ConchaWeb::Pon)
        .function("mensaje", &ConchaWeb::Mensaje)
        .function("campo", &ConchaWeb::Campo)
        .function("posiciones", &ConchaWeb::Posiciones)
        .function("normales", &ConchaWeb::Normales)
        .function("indices", &ConchaWeb::Indices)
        .function("exporta", &ConchaWeb::Exporta)
        .function("vel", &ConchaWeb::Vel)
        .function("textosDeVel", &ConchaWeb::TextosDeVel)
        .function("mide", &ConchaWeb::Mide)
        .function("totalAnillos", &ConchaWeb::TotalAnillos)
        .function("vertices", &ConchaWeb::Vertices)
        .function("giroVista", &ConchaWeb::GiroVista)
        .function("regenera", &ConchaWeb::Regenera);
    emscripten::function("numero", &Numero);
    emscripten::function("limitesTamano", &LimitesTamano);
    emscripten::function("rangos", &Rangos);
    emscripten::function("columnasMedidas", &ColumnasDeMedidas);
}
