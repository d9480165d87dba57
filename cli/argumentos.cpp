// ---------------------------------------------------------------------------
// LeeOrden: the command, then its arguments one at a time, then the checks
// that need the whole line.
// ---------------------------------------------------------------------------
#include "argumentos.h"

#include "lector.h"
#include "opciones.h"
#include "valores.h"

#include <algorithm>
#include <cctype>

namespace {

// Whether the file's name, not just the path, ends in fin with something
// before it: "d/.png" is a name that is only an extension.
bool TerminaEn(const std::string& ruta, std::string_view fin) {
    const std::size_t barra = ruta.find_last_of('/');
    std::string nombre = ruta.substr(barra == std::string::npos ? 0 : barra + 1);
    std::transform(nombre.begin(), nombre.end(), nombre.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return nombre.size() > fin.size() && nombre.ends_with(fin);
}

bool EsAyuda(const std::string& a) {
    return a == "--help" || a == "-h";
}

// The first argument: --help, --version or a command. False when nothing
// more is to be read.
bool LeeComando(const std::vector<std::string>& args, Orden& o) {
    if (args.empty()) throw ErrorUso("no command given");
    const std::string& primero = args[0];
    if (EsAyuda(primero)) {
        o.ayuda = true;
        return false;
    }
    if (primero == "--version") {
        o.version = true;
        return false;
    }
    o.comando = ComandoDeNombre(primero);
    if (!o.comando) throw ErrorUso("unknown command " + Cita(primero));
    // --help anywhere after the command, up to a "--", wins over everything else.
    o.ayuda = std::any_of(args.begin() + 1, std::find(args.begin() + 1, args.end(), "--"), EsAyuda);
    return !o.ayuda;
}

// The options, their values and the parameter file, which is the one
// argument that is neither an option nor an option's value. After "--" every
// argument is a file name, so that one may begin with a dash.
void LeeArgumentos(const std::vector<std::string>& args, Orden& o, Vistas& vistas) {
    Lector l(args, 1);
    bool opciones = true;
    while (l.Quedan()) {
        const std::string& arg = l.Siguiente();
        if (opciones && arg == "--") {
            opciones = false;
        } else if (opciones && arg.size() > 1 && arg[0] == '-') {
            LeeOpcion(o, l, arg, vistas);
        } else if (arg.empty()) {
            throw ErrorUso("an empty parameter file name");
        } else if (o.entrada.empty()) {
            o.entrada = arg;
        } else {
            throw ErrorUso("more than one parameter file: " + CitaRuta(o.entrada) + " and " +
                           CitaRuta(arg));
        }
    }
}

// The options of one style only, against the style chosen.
void CompruebaEstilo(const Orden& o, const Vistas& vistas) {
    if (o.estilo == Estilo::Sombreado && !vistas.alambre.empty())
        throw ErrorUso(vistas.alambre + " applies to the wire style only");
    if (o.estilo == Estilo::Alambre && !vistas.sombreado.empty())
        throw ErrorUso(vistas.sombreado + " applies to the shaded style only");
}

// The view, the style's options and the margin of a lado-pixel picture.
void CompruebaPintura(const Orden& o, const Vistas& vistas, int lado) {
    if (o.vista && o.orientacion) throw ErrorUso("--view and --orientation exclude each other");
    CompruebaEstilo(o, vistas);
    if (o.estilo == Estilo::Sombreado && !(2 * o.margen.Pixeles(lado) < lado - 1))
        throw ErrorUso("--margin leaves no room for the shell in " + std::to_string(lado) +
                       " pixels");
}

// render and sheet: the picture's format and the style's options.
void CompruebaDibujo(Orden& o, const Vistas& vistas) {
    // Standard output has no name to choose by: it gets the default, a PNG.
    if (o.salida == "-" || TerminaEn(o.salida, ".png"))
        o.formato = Formato::Png;
    else if (TerminaEn(o.salida, ".svg"))
        o.formato = Formato::Svg;
    else if (TerminaEn(o.salida, ".pdf"))
        o.formato = Formato::Pdf;
    else
        throw ErrorUso(std::string(NombreComando(*o.comando)) +
                       " writes a .png, .svg or .pdf file, not " + CitaRuta(o.salida));
    CompruebaPintura(o, vistas, *o.comando == Comando::Hoja ? o.celda : o.lado);
}

void CompruebaLote(Orden& o, const Vistas& vistas) {
    if (o.entrada.empty()) throw ErrorUso("batch needs a TABLE.csv");
    if (o.salida == "-") throw ErrorUso("batch writes into a folder, and -o - is none");
    if (o.pinturas.empty() && o.mallas.empty() && !o.medidas)
        throw ErrorUso("batch needs --render, --export or --measure");
    ResuelveTamanoLote(o, vistas);
    CompruebaPintura(o, vistas, o.lado);
    if (o.pinturas.empty() && !(vistas.alambre.empty() && vistas.sombreado.empty()))
        throw ErrorUso((vistas.alambre.empty() ? vistas.sombreado : vistas.alambre) +
                       " applies to batch with --render only");
    if (o.mallas.empty() && o.exporta.Tipo != TipoMalla::Superficie && !o.medidas)
        throw ErrorUso("--solid and --wall apply to batch with --export or --measure only");
}

// What each option that sets part of the description sets, as a path's
// start: "--ribs" sets ornament.ribs.count and .height.
std::vector<std::pair<std::string, std::string>> CaminosDeOpciones(const Orden& o) {
    std::vector<std::pair<std::string, std::string>> r;
    for (const Ajuste& a : o.ajustes) {
        r.push_back({a.texto, NombreDeCampo(a.campo)});
        if (a.campo == Campo::Anillos) r.push_back({a.texto, "angle_step"});
    }
    for (const AjusteTubo& a : o.tubo)
        r.push_back({a.texto, a.clave});
    if (o.costillas) r.push_back({"--ribs", "ornament.ribs"});
    if (o.cordones) r.push_back({"--cords", "ornament.cords"});
    if (!o.seccion.empty()) r.push_back({"--section", "section"});
    if (o.semillaPatron) r.push_back({"--pattern-seed", "pattern.seed"});
    return r;
}

// The axes set their values last, so an option that sets a path's number
// would be lost.
void CompruebaOpcionesDeCaminos(const Orden& o, const std::vector<const EjeOrden*>& ejes,
                                const char* opcion) {
    for (const auto& [texto, inicio] : CaminosDeOpciones(o))
        for (const EjeOrden* e : ejes)
            if (!e->camino.empty() && (e->camino == inicio || e->camino.starts_with(inicio + ".")))
                throw ErrorUso(texto + " sets " + e->camino + ", which " + opcion + " steps");
}

void CompruebaBarrido(Orden& o, const Vistas& vistas) {
    if (o.ejes.empty()) throw ErrorUso("sweep needs --vary NAME FROM TO N");
    if (o.orientacion) throw ErrorUso("--orientation changes no measure of a sweep");
    if (o.salida == "-" && o.reanuda)
        throw ErrorUso("--resume needs a file to resume: -o - keeps no rows");
    if (o.exporta.Tipo == TipoMalla::Solido) throw ErrorUso("--solid applies to export only");
    double celdas = 1;
    for (std::size_t k = 0; k < o.ejes.size(); ++k) {
        for (std::size_t j = 0; j < k; ++j)
            if (MismoEje(o.ejes[j], o.ejes[k]))
                throw ErrorUso("--vary names " + o.ejes[k].nombre + " twice");
        celdas *= o.ejes[k].n;
    }
    if (celdas > 1e9) throw ErrorUso("--vary: more than 1000000000 shells in the grid");
    std::vector<const EjeOrden*> ejes;
    for (const EjeOrden& e : o.ejes)
        ejes.push_back(&e);
    CompruebaOpcionesDeCaminos(o, ejes, "--vary");
    // The axes set their values last, so an option for one would be lost.
    for (const Ajuste& a : o.ajustes)
        for (const EjeOrden& e : o.ejes)
            if (e.camino.empty() && a.campo == e.campo)
                throw ErrorUso(a.texto + " sets " + e.nombre + ", which --vary steps");
    for (const std::string& nombre : vistas.logs) {
        const auto e = std::find_if(o.ejes.begin(), o.ejes.end(),
                                    [&](const EjeOrden& e) { return EsDeEje(e, nombre); });
        if (e == o.ejes.end()) throw ErrorUso("--log " + nombre + " names no --vary");
        if (!(e->desde > 0 && e->hasta > 0))
            throw ErrorUso("--log " + nombre + " needs FROM and TO above 0");
        e->logaritmico = true;
    }
}

void CompruebaExporta(Orden& o) {
    // A name without an extension still gets a .3ds file, as it always did.
    const auto f = FormatoDe(o.salida);
    const std::size_t barra = o.salida.find_last_of('/');
    const std::string nombre = o.salida.substr(barra == std::string::npos ? 0 : barra + 1);
    if (!f && nombre.find('.', 1) != std::string::npos)
        throw ErrorUso("export writes a .3ds, .stl, .obj, .ply, .glb or .3mf file, not " +
                       CitaRuta(o.salida));
    o.malla = f.value_or(FormatoMalla::Tds);
}

void CompruebaGuarda(const Orden& o) {
    // A parameter file holds no orientation, and only the program's own values.
    if (o.orientacion) throw ErrorUso("--orientation applies to render, export and sheet only");
    if (o.modelo != TipoModelo::Propio && !TerminaEn(o.salida, ".conch"))
        throw ErrorUso("save writes only the native model's values: a .vel file cannot hold "
                       "a shell of --model raup");
}

// The axes set their values last, so an option for one would be lost.
void CompruebaAjustesDeEjes(const Orden& o) {
    for (const Ajuste& a : o.ajustes)
        for (const EjeOrden* e : {&*o.columnas, &*o.filas})
            if (e->camino.empty() && a.campo == e->campo)
                throw ErrorUso(a.texto + " sets " + e->nombre + ", which " +
                               (e == &*o.columnas ? "--across" : "--down") + " steps");
}

void PonLogaritmicos(Orden& o, const Vistas& vistas) {
    for (const std::string& nombre : vistas.logs) {
        EjeOrden* e = EsDeEje(*o.columnas, nombre) ? &*o.columnas
                      : EsDeEje(*o.filas, nombre)  ? &*o.filas
                                                   : nullptr;
        if (!e) throw ErrorUso("--log " + nombre + " names neither --across nor --down");
        if (!(e->desde > 0 && e->hasta > 0))
            throw ErrorUso("--log " + nombre + " needs FROM and TO above 0");
        e->logaritmico = true;
    }
}

void CompruebaHoja(Orden& o, const Vistas& vistas) {
    if (!o.columnas || !o.filas) throw ErrorUso("sheet needs both --across and --down");
    if (MismoEje(*o.columnas, *o.filas))
        throw ErrorUso("--across and --down name the same value, " + o.filas->nombre);
    CompruebaAjustesDeEjes(o);
    CompruebaOpcionesDeCaminos(o, {&*o.columnas}, "--across");
    CompruebaOpcionesDeCaminos(o, {&*o.filas}, "--down");
    PonLogaritmicos(o, vistas);
}

// The checks that need the whole command line, and what the output's name chooses.
void CompruebaOrden(Orden& o, const Vistas& vistas) {
    // The measures go to standard output unless -o names a file.
    if (o.salida.empty() && *o.comando == Comando::Mide) o.salida.assign(1, '-');
    if (o.salida.empty()) throw ErrorUso("no output file: give it with -o");
    switch (*o.comando) {
    case Comando::Pinta:
        CompruebaDibujo(o, vistas);
        break;
    case Comando::Exporta:
        CompruebaExporta(o);
        break;
    case Comando::Guarda:
        CompruebaGuarda(o);
        break;
    case Comando::Hoja:
        CompruebaDibujo(o, vistas);
        CompruebaHoja(o, vistas);
        break;
    case Comando::Lote:
        CompruebaLote(o, vistas);
        break;
    case Comando::Barrido:
        CompruebaBarrido(o, vistas);
        break;
    case Comando::Patron:
        if (o.salida != "-" && !TerminaEn(o.salida, ".png"))
            throw ErrorUso("pattern writes a .png file, not " + CitaRuta(o.salida));
        if (o.orientacion) throw ErrorUso("--orientation turns no flat pattern");
        break;
    case Comando::Mide:
        // The orientation turns the view, never the shell's measures.
        if (o.orientacion) throw ErrorUso("--orientation applies to render, export and sheet only");
        break;
    }
}

} // namespace

const char* NombreComando(Comando c) {
    switch (c) {
    case Comando::Pinta:
        return "render";
    case Comando::Exporta:
        return "export";
    case Comando::Guarda:
        return "save";
    case Comando::Hoja:
        return "sheet";
    case Comando::Lote:
        return "batch";
    case Comando::Barrido:
        return "sweep";
    case Comando::Mide:
        return "measure";
    case Comando::Patron:
        return "pattern";
    }
    return "";
}

std::optional<Comando> ComandoDeNombre(const std::string& nombre) {
    for (Comando c : Comandos)
        if (nombre == NombreComando(c)) return c;
    return std::nullopt;
}

Orden LeeOrden(const std::vector<std::string>& args) {
    Orden o;
    if (!LeeComando(args, o)) return o;
    Vistas vistas;
    LeeArgumentos(args, o, vistas);
    CompruebaOrden(o, vistas);
    return o;
}
