// ---------------------------------------------------------------------------
// The module's own keywords read into the jobs' options: the command line's
// ranges, and messages in the module's words.
// ---------------------------------------------------------------------------
#include "opciones_py.h"

#include "colores.h"
#include "errores_trabajo.h"
#include "nucleo.h"
#include "texto.h"

#include <stdexcept>

namespace {

// Checks the keywords for meshes, pictures and measures and copies them into the jobs' option
// structs, throwing ErrorValorPy at the first bad one. Each function starts from a default-built
// struct and in general overwrites only what was given, so an absent keyword mostly keeps the
// job's default. Range tests are written as the negation of an accepted range, which makes NaN
// fail them. Refused texts are quoted through Cita, shortened and made printable.
std::string Cita(const std::string& t) {
    return "'" + TextoVisible(t, 40) + "'";
}

// Rewraps the parser's invalid_argument so that the keyword comes first and the refused text last,
// with the parser's own words between them.
std::uint32_t ColorPy(const char* clave, const std::string& t) {
    try {
        return ColorDeTexto(t);
    } catch (const std::invalid_argument& e) {
        throw ErrorValorPy(std::string(clave) + " " + e.what() + ", not " + Cita(t));
    }
}

// The position in the list is cast straight to the enum, so "rings", third in the list, becomes
// ModoMalla(2). Names must match exactly, case included.
ModoMalla ModoPy(const std::string& t) {
    // In ModoMalla's order.
    constexpr const char* nombres[] = {"none", "vertexs", "rings", "cuads", "triangles"};
    for (std::size_t k = 0; k < std::size(nombres); ++k)
        if (t == nombres[k]) return ModoMalla(k);
    throw ErrorValorPy("mode is one of none, vertexs, rings, cuads, triangles, not " + Cita(t));
}

} // namespace

OpcionesExporta OpcionesMallaPy(const std::string& tipo, Numero grosor, Numero tamano,
                                const Texto& pose, Numero detalle) {
    OpcionesExporta e;
    // "surface" sets nothing and relies on the default kind; the last branch is there to refuse
    // other words.
    if (tipo == "solid") {
        e.Tipo = TipoMalla::Solido;
    } else if (tipo == "wall") {
        e.Tipo = TipoMalla::Pared;
    } else if (tipo != "surface") {
        throw ErrorValorPy("kind is surface, solid or wall, not " + Cita(tipo));
    }
    // Asked before the range, so a thickness given with the wrong kind is reported as such,
    // whatever its value.
    if (grosor && e.Tipo != TipoMalla::Pared)
        throw ErrorValorPy("thickness applies to kind='wall' only");
    if (grosor && !(*grosor > 0 && *grosor < 1))
        throw ErrorValorPy("thickness needs a fraction above 0 and below 1, not " +
                           TextoPy(*grosor));
    // Written for every kind, though only a wall can have been given another value.
    e.Grosor = grosor.value_or(0.1);
    if (tamano && !(*tamano >= TamanoMinimo && *tamano <= TamanoMaximo))
        throw ErrorValorPy("size needs millimetres from 0.01 to 10000, not " + TextoPy(*tamano));
    // Zero stands for no size given.
    e.Tamano = tamano.value_or(0);
    if (pose) {
        if (*pose == "upright")
            e.Pose = Postura::Erguida;
        else if (*pose == "flat")
            e.Pose = Postura::Tumbada;
        else
            throw ErrorValorPy("pose is upright or flat, not " + Cita(*pose));
    }
    // Unlike the size, an absent min_feature leaves the struct's own default in place.
    if (detalle && !(*detalle >= 0.01 && *detalle <= 100))
        throw ErrorValorPy("min_feature needs millimetres from 0.01 to 100, not " +
                           TextoPy(*detalle));
    if (detalle) e.DetalleMinimo = *detalle;
    return e;
}

OpcionesRetrato OpcionesRetratoPy(const PinturaPy& p) {
    OpcionesRetrato r;
    if (p.lado && !(*p.lado >= 16 && *p.lado <= 4096))
        throw ErrorValorPy("size needs a whole number of pixels from 16 to 4096, not " +
                           std::to_string(*p.lado));
    r.lado = p.lado.value_or(r.lado);
    // No style and "wire" both keep the default; any other word except "shaded" is refused.
    if (p.estilo && *p.estilo == "shaded")
        r.estilo = Estilo::Sombreado;
    else if (p.estilo && *p.estilo != "wire")
        throw ErrorValorPy("style is wire or shaded, not " + Cita(*p.estilo));
    const bool sombreado = r.estilo == Estilo::Sombreado;
    // Finds the first keyword that belongs to one style only, to name it in the message: with both
    // mode and axis given, mode is named. mode="none" still counts as given, while a false spiral
    // or axis does not.
    const char* deAlambre = p.modo ? "mode" : p.espiral ? "spiral" : p.eje ? "axis" : nullptr;
    const char* deSombreado = p.fondo ? "background" : p.color ? "color" : nullptr;
    if (sombreado && deAlambre)
        throw ErrorValorPy(std::string(deAlambre) + " applies to style='wire' only");
    if (!sombreado && deSombreado)
        throw ErrorValorPy(std::string(deSombreado) + " applies to style='shaded' only");
    if (p.modo) r.dibujo.modo = ModoPy(*p.modo);
    r.dibujo.espiral = p.espiral;
    r.dibujo.eje = p.eje;
    if (p.color) r.sombreado.color = ColorPy("color", *p.color);
    if (p.fondo) {
        // "none" asks for a transparent picture and is not a colour, so it must be caught before
        // ColorPy, and the background colour keeps its default.
        r.sombreado.transparente = *p.fondo == "none";
        if (!r.sombreado.transparente) r.sombreado.fondo = ColorPy("background", *p.fondo);
    }
    if (p.vista) {
        // An unknown name comes back empty, which the next test turns into the error; without the
        // keyword the view is left unset.
        r.vista = VistaDeNombre(*p.vista);
        if (!r.vista)
            throw ErrorValorPy(
                "view is apertural, abapertural, apical, umbilical or lateral, not " +
                Cita(*p.vista));
    }
    return r;
}

// Accuracy and wall fall back to the values OpcionesMedida starts with; size falls back to 0, as
// in OpcionesMallaPy.
OpcionesMedida OpcionesMedidaPy(Numero precision, Numero pared, Numero tamano) {
    OpcionesMedida o;
    if (precision && !(*precision >= 1e-12 && *precision <= 0.1))
        throw ErrorValorPy("accuracy needs a relative accuracy from 1e-12 to 0.1, not " +
                           TextoPy(*precision));
    o.Precision = precision.value_or(o.Precision);
    if (pared && !(*pared > 0 && *pared < 1))
        throw ErrorValorPy("wall needs a fraction above 0 and below 1, not " + TextoPy(*pared));
    o.Pared = pared.value_or(o.Pared);
    if (tamano && !(*tamano >= TamanoMinimo && *tamano <= TamanoMaximo))
        throw ErrorValorPy("size needs millimetres from 0.01 to 10000, not " + TextoPy(*tamano));
    o.Tamano = tamano.value_or(0);
    return o;
}

FormatoMalla FormatoDeRutaPy(const std::string& ruta) {
    CompruebaRuta(ruta);
    const auto f = FormatoDe(ruta);
    // Only the part after the last slash is searched for an extension, so the dot in "v1.2/shell"
    // does not count and a .3ds file is chosen.
    const std::size_t barra = ruta.find_last_of('/');
    const std::string nombre = ruta.substr(barra == std::string::npos ? 0 : barra + 1);
    // A name without an extension still gets a .3ds file, as it always did.
    if (!f && nombre.find('.', 1) != std::string::npos)
        throw ErrorValorPy("export writes a .3ds, .stl, .obj, .ply, .glb or .3mf file, not " +
                           CitaRuta(ruta));
    return f.value_or(FormatoMalla::Tds);
}
