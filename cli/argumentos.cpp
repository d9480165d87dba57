// ---------------------------------------------------------------------------
// LeeOrden and Uso: the command line of conchwright-cli, read one argument at
// a time.
// ---------------------------------------------------------------------------
#include "argumentos.h"

#include "controles.h"
#include "texto.h"

#include <QColor>
#include <QStringList>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace {

struct OpcionValor {
    const char* nombre;
    const char* valor; // as the usage text names it
    Campo campo;
    float Modelo::*control; // the control whose range the usage text gives
    const char* texto;
    const char* nota = "";
};

constexpr OpcionValor OpcionesValor[] = {
    {"-D", "VALUE", Campo::D, &Modelo::D, "gap growth"},
    {"-W", "VALUE", Campo::W, &Modelo::W, "whorl expansion rate"},
    {"-T", "VALUE", Campo::T, &Modelo::T, "translation along the axis"},
    {"-S", "VALUE", Campo::S, &Modelo::S, "shape of the generating curve"},
    {"--revolutions", "N", Campo::Revoluciones, &Modelo::Revoluciones, "number of whorls"},
    {"--resolution", "N", Campo::Resolucion, &Modelo::Resolucion, "segments around a ring"},
    {"--rings", "N", Campo::Anillos, &Modelo::AnillosPorVuelta, "rings per revolution",
     " (angle step 360 / N)"},
};

// "  -D VALUE             gap growth, 0..1.5": the option, padded to where
// every description starts.
std::string LineaOpcion(const std::string& opcion, const std::string& texto) {
    constexpr std::size_t Columna = 21;
    return "  " + opcion + std::string(Columna - std::min(Columna - 1, opcion.size()), ' ') +
           texto + "\n";
}

struct NombreModo {
    const char* nombre;
    ModoMalla modo;
};

constexpr NombreModo Modos[] = {
    {"none", ModoMalla::SinMalla},        {"vertexs", ModoMalla::Vertices},
    {"rings", ModoMalla::Anillos},        {"cuads", ModoMalla::Cuadros},
    {"triangles", ModoMalla::Triangulos},
};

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
    }
    return "";
}

// The whole argument, not just a leading part of it as the text boxes accept.
std::optional<double> Numero(const std::string& texto) {
    if (texto.empty() || LargoNumero(texto) != texto.size()) return std::nullopt;
    return LeeNumero(texto);
}

bool TerminaEn(std::string ruta, std::string_view fin) {
    std::transform(ruta.begin(), ruta.end(), ruta.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return ruta.size() > fin.size() && ruta.ends_with(fin);
}

// Walks the arguments of one command.
class Lector {
  public:
    Lector(const std::vector<std::string>& args, std::size_t desde) : args_(args), i_(desde) {}

    bool Quedan() const { return i_ < args_.size(); }
    const std::string& Siguiente() { return args_[i_++]; }

    const std::string& Valor(const std::string& opcion) {
        if (!Quedan()) throw ErrorUso(opcion + " needs a value");
        return Siguiente();
    }

  private:
    const std::vector<std::string>& args_;
    std::size_t i_;
};

void SoloParaPintar(const Orden& o, const std::string& opcion) {
    if (o.comando != Comando::Pinta) throw ErrorUso(opcion + " applies to render only");
}

void SoloParaHoja(const Orden& o, const std::string& opcion) {
    if (o.comando != Comando::Hoja) throw ErrorUso(opcion + " applies to sheet only");
}

void ParaDibujos(const Orden& o, const std::string& opcion) {
    if (o.comando != Comando::Pinta && o.comando != Comando::Hoja)
        throw ErrorUso(opcion + " applies to render and sheet only");
}

// What the checks at the end need to know of the options seen.
struct Vistas {
    std::string alambre;           // the first option of the wire style only
    std::string sombreado;         // the first option of the shaded style only
    std::vector<std::string> logs; // the NAMEs of --log
};

// A sheet axis NAME is a value option's name without its dashes.
std::string_view SinGuiones(std::string_view n) {
    while (n.starts_with('-'))
        n.remove_prefix(1);
    return n;
}

const OpcionValor* OpcionDeNombre(const std::string& nombre) {
    for (const OpcionValor& ov : OpcionesValor)
        if (SinGuiones(ov.nombre) == nombre) return &ov;
    return nullptr;
}

std::string NombresEje() {
    std::string t;
    for (const OpcionValor& ov : OpcionesValor) {
        if (!t.empty()) t += ' ';
        t += SinGuiones(ov.nombre);
    }
    return t;
}

Campo CampoDeNombre(const std::string& opcion, const std::string& nombre) {
    const OpcionValor* ov = OpcionDeNombre(nombre);
    if (!ov) throw ErrorUso(opcion + " NAME is one of " + NombresEje() + ", not '" + nombre + "'");
    return ov->campo;
}

int Entero(const std::string& opcion, const std::string& t, int minimo, int maximo,
           const std::string& que) {
    int n = 0;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), n);
    if (r.ec != std::errc() || r.ptr != t.data() + t.size() || n < minimo || n > maximo)
        throw ErrorUso(opcion + " needs a whole number of " + que + " from " +
                       std::to_string(minimo) + " to " + std::to_string(maximo) + ", not '" + t +
                       "'");
    return n;
}

EjeOrden LeeEje(Lector& l, const std::string& arg) {
    const std::string uso = arg + " needs NAME FROM TO N";
    EjeOrden e{};
    if (!l.Quedan()) throw ErrorUso(uso);
    e.nombre = l.Siguiente();
    e.campo = CampoDeNombre(arg, e.nombre);
    for (double* v : {&e.desde, &e.hasta}) {
        if (!l.Quedan()) throw ErrorUso(uso);
        const std::string& t = l.Siguiente();
        const auto n = Numero(t);
        if (!n) throw ErrorUso(arg + " needs a number for FROM and TO, not '" + t + "'");
        *v = *n;
    }
    if (!l.Quedan()) throw ErrorUso(uso);
    e.n = Entero(arg, l.Siguiente(), 1, EjeMaximo, "values");
    return e;
}

// A Qt colour name ("ivory", "steelblue") or #rrggbb, as 0xRRGGBB.
std::uint32_t LeeColor(const std::string& opcion, const std::string& t) {
    const QString nombre = QString::fromStdString(t);
    const bool hex = nombre.size() == 7 && nombre.startsWith(QLatin1Char('#')) &&
                     QColor::isValidColorName(nombre);
    if (!hex && !QColor::colorNames().contains(nombre, Qt::CaseInsensitive))
        throw ErrorUso(opcion + " needs a colour name or #rrggbb, not '" + t + "'");
    const QColor color = QColor::fromString(nombre);
    // The pictures are opaque: "transparent" would come out black.
    if (color.alpha() != 255) throw ErrorUso(opcion + " needs an opaque colour, not '" + t + "'");
    return color.rgb() & 0xFFFFFF;
}

void LeeOpcion(Orden& o, Lector& l, const std::string& arg, Vistas& vistas) {
    for (const auto& ov : OpcionesValor) {
        if (arg == ov.nombre) {
            const std::string& t = l.Valor(arg);
            const auto n = Numero(t);
            if (!n) throw ErrorUso(arg + " needs a number, not '" + t + "'");
            o.ajustes.push_back({ov.campo, *n, arg + " " + t});
            return;
        }
    }
    if (arg == "-o") {
        o.salida = l.Valor(arg);
        if (o.salida.empty()) throw ErrorUso("-o needs a file name");
    } else if (arg == "--orientation") {
        Orientacion g{};
        g.texto = arg;
        for (double& grados : g.grados) {
            if (!l.Quedan()) throw ErrorUso("--orientation needs three angles: X Y Z");
            const std::string& t = l.Siguiente();
            const auto n = Numero(t);
            if (!n) throw ErrorUso("--orientation needs three numbers, not '" + t + "'");
            grados = *n;
            g.texto += " " + t;
        }
        o.orientacion = g;
    } else if (arg == "--mode") {
        SoloParaPintar(o, arg);
        if (vistas.alambre.empty()) vistas.alambre = arg;
        const std::string& t = l.Valor(arg);
        const auto m = std::find_if(std::begin(Modos), std::end(Modos),
                                    [&](const NombreModo& nm) { return t == nm.nombre; });
        if (m == std::end(Modos))
            throw ErrorUso("--mode is one of none, vertexs, rings, cuads, triangles, not '" + t +
                           "'");
        o.dibujo.modo = m->modo;
    } else if (arg == "--spiral") {
        SoloParaPintar(o, arg);
        if (vistas.alambre.empty()) vistas.alambre = arg;
        o.dibujo.espiral = true;
    } else if (arg == "--axis") {
        SoloParaPintar(o, arg);
        if (vistas.alambre.empty()) vistas.alambre = arg;
        o.dibujo.eje = true;
    } else if (arg == "--size" && o.comando == Comando::Exporta) {
        const std::string& t = l.Valor(arg);
        const auto n = Numero(t);
        if (!n || !(*n > 0) || !std::isfinite(*n))
            throw ErrorUso("--size needs millimetres above 0, not '" + t + "'");
        o.exporta.Tamano = *n;
    } else if (arg == "--solid" || arg == "--wall") {
        if (o.comando != Comando::Exporta) throw ErrorUso(arg + " applies to export only");
        if (o.exporta.Tipo != TipoMalla::Superficie)
            throw ErrorUso("--solid and --wall exclude each other");
        o.exporta.Tipo = TipoMalla::Solido;
        if (arg == "--wall") {
            const std::string& t = l.Valor(arg);
            const auto n = Numero(t);
            if (!n || !(*n > 0 && *n < 1))
                throw ErrorUso("--wall needs a fraction above 0 and below 1, not '" + t + "'");
            o.exporta.Tipo = TipoMalla::Pared;
            o.exporta.Grosor = *n;
        }
    } else if (arg == "--size") {
        SoloParaPintar(o, arg);
        o.lado = Entero(arg, l.Valor(arg), LadoMinimo, LadoMaximo, "pixels");
    } else if (arg == "--style") {
        ParaDibujos(o, arg);
        const std::string& t = l.Valor(arg);
        if (t == "wire")
            o.estilo = Estilo::Alambre;
        else if (t == "shaded")
            o.estilo = Estilo::Sombreado;
        else
            throw ErrorUso("--style is wire or shaded, not '" + t + "'");
    } else if (arg == "--color" || arg == "--background") {
        ParaDibujos(o, arg);
        (arg == "--color" ? o.sombreado.color : o.sombreado.fondo) = LeeColor(arg, l.Valor(arg));
        if (vistas.sombreado.empty()) vistas.sombreado = arg;
    } else if (arg == "--across" || arg == "--down") {
        SoloParaHoja(o, arg);
        (arg == "--across" ? o.columnas : o.filas) = LeeEje(l, arg);
    } else if (arg == "--log") {
        SoloParaHoja(o, arg);
        const std::string& t = l.Valor(arg);
        CampoDeNombre(arg, t);
        vistas.logs.push_back(t);
    } else if (arg == "--cell") {
        SoloParaHoja(o, arg);
        o.celda = Entero(arg, l.Valor(arg), CeldaMinima, CeldaMaxima, "pixels");
    } else {
        throw ErrorUso("unknown option " + arg);
    }
}

} // namespace

std::optional<Comando> ComandoDeNombre(const std::string& nombre) {
    for (Comando c : {Comando::Pinta, Comando::Exporta, Comando::Guarda, Comando::Hoja})
        if (nombre == NombreComando(c)) return c;
    return std::nullopt;
}

std::string NombreDeCampo(Campo c) {
    for (const OpcionValor& ov : OpcionesValor)
        if (ov.campo == c) return std::string(SinGuiones(ov.nombre));
    return {};
}

Orden LeeOrden(const std::vector<std::string>& args) {
    Orden o;
    if (args.empty()) throw ErrorUso("no command given");
    const std::string& primero = args[0];
    if (primero == "--help" || primero == "-h") {
        o.ayuda = true;
        return o;
    }
    if (primero == "--version") {
        o.version = true;
        return o;
    }
    o.comando = ComandoDeNombre(primero);
    if (!o.comando) throw ErrorUso("unknown command " + primero);

    if (std::find_if(args.begin() + 1, args.end(), [](const std::string& a) {
            return a == "--help" || a == "-h";
        }) != args.end()) {
        o.ayuda = true;
        return o;
    }

    Lector l(args, 1);
    Vistas vistas;
    while (l.Quedan()) {
        const std::string& arg = l.Siguiente();
        // The parameter file is the one argument that is neither an option nor
        // an option's value.
        if (arg.size() > 1 && arg[0] == '-') {
            LeeOpcion(o, l, arg, vistas);
        } else if (arg.empty()) {
            throw ErrorUso("an empty parameter file name");
        } else if (o.entrada.empty()) {
            o.entrada = arg;
        } else {
            throw ErrorUso("more than one parameter file: " + o.entrada + " and " + arg);
        }
    }

    if (o.salida.empty()) throw ErrorUso("no output file: give it with -o");
    // A parameter file holds no orientation.
    if (o.comando == Comando::Guarda && o.orientacion)
        throw ErrorUso("--orientation applies to render, export and sheet only");
    if (o.comando == Comando::Pinta || o.comando == Comando::Hoja) {
        if (TerminaEn(o.salida, ".png"))
            o.formato = Formato::Png;
        else if (TerminaEn(o.salida, ".svg"))
            o.formato = Formato::Svg;
        else
            throw ErrorUso(std::string(NombreComando(*o.comando)) +
                           " writes a .png or a .svg file, not " + o.salida);
        if (o.estilo == Estilo::Sombreado && !vistas.alambre.empty())
            throw ErrorUso(vistas.alambre + " applies to the wire style only");
        if (o.estilo == Estilo::Alambre && !vistas.sombreado.empty())
            throw ErrorUso(vistas.sombreado + " applies to the shaded style only");
    }
    if (o.comando == Comando::Exporta) {
        // A name without an extension still gets a .3ds file, as it always did.
        const auto f = FormatoDe(o.salida);
        const std::size_t barra = o.salida.find_last_of('/');
        const std::string nombre = o.salida.substr(barra == std::string::npos ? 0 : barra + 1);
        if (!f && nombre.find('.', 1) != std::string::npos)
            throw ErrorUso("export writes a .3ds, .stl, .obj, .ply, .glb or .3mf file, not " +
                           o.salida);
        o.malla = f.value_or(FormatoMalla::Tds);
    }
    if (o.comando == Comando::Hoja) {
        if (!o.columnas || !o.filas) throw ErrorUso("sheet needs both --across and --down");
        if (o.columnas->campo == o.filas->campo)
            throw ErrorUso("--across and --down name the same value, " + o.filas->nombre);
        // The axes set their values last, so an option for one would be lost.
        for (const Ajuste& a : o.ajustes)
            for (const EjeOrden* e : {&*o.columnas, &*o.filas})
                if (a.campo == e->campo)
                    throw ErrorUso(a.texto + " sets " + e->nombre + ", which " +
                                   (e == &*o.columnas ? "--across" : "--down") + " steps");
        for (const std::string& nombre : vistas.logs) {
            EjeOrden* e = CampoDeNombre("--log", nombre) == o.columnas->campo ? &*o.columnas
                          : CampoDeNombre("--log", nombre) == o.filas->campo  ? &*o.filas
                                                                              : nullptr;
            if (!e) throw ErrorUso("--log " + nombre + " names neither --across nor --down");
            if (!(e->desde > 0 && e->hasta > 0))
                throw ErrorUso("--log " + nombre + " needs FROM and TO above 0");
            e->logaritmico = true;
        }
    }
    return o;
}

std::string Uso(std::optional<Comando> comando) {
    const std::string lineaPinta =
        "conchwright-cli render [FILE.vel] -o OUT.png|OUT.svg [options]\n";
    const std::string lineaExporta =
        "conchwright-cli export [FILE.vel] -o OUT.EXT [--solid | --wall F] [--size MM]\n"
        "         [options]\n";
    const std::string lineaGuarda = "conchwright-cli save [FILE.vel] -o OUT.vel [options]\n";
    const std::string lineaHoja =
        "conchwright-cli sheet [FILE.vel] --across NAME FROM TO N --down NAME FROM TO N\n"
        "         [--log NAME]... -o OUT.png|OUT.svg [options]\n";
    std::string valores =
        "Without FILE the shell starts from the start-up values. These options set\n"
        "values after the file, and are checked as File > Load checks a file:\n";
    for (const OpcionValor& ov : OpcionesValor)
        valores +=
            LineaOpcion(std::string(ov.nombre) + " " + ov.valor,
                        std::string(ov.texto) + ", " + TextoRango(ControlDe(ov.control)) + ov.nota);
    valores += LineaOpcion("--orientation X Y Z", "the orientation angles in degrees, " +
                                                      TextoRango(ControlDe(&Modelo::GiroX))) +
               "Revolutions x rings per revolution may not exceed " + std::to_string(MaxAnillo) +
               " rings.\n";
    // --size serves both styles; the three after it draw only on the wire.
    const std::string pinta =
        "\n"
        "Drawing options (render only; --mode, --spiral and --axis wire only):\n" +
        LineaOpcion("--size PIXELS", "side of the square picture, " + std::to_string(LadoMinimo) +
                                         ".." + std::to_string(LadoMaximo) + " (default " +
                                         std::to_string(LadoPixeles) + ")") +
        "  --mode MODE          none, vertexs, rings, cuads or triangles (default cuads)\n"
        "  --spiral             the spiral through the ring centres, in red\n"
        "  --axis               the coiling axis\n";
    const std::string estilo =
        "\n"
        "Style (render and sheet):\n"
        "  --style STYLE        wire (the window's picture, the default) or shaded (lit,\n"
        "                       opaque triangles of the exported surface)\n"
        "  --color COLOUR       shaded: the shell's colour, a Qt colour name or #rrggbb\n"
        "                       (default ivory)\n"
        "  --background COLOUR  shaded: the background (default black)\n";
    const std::string hoja =
        "\n"
        "Sheet options:\n"
        "  --across NAME FROM TO N  the value across the columns, N values from FROM to TO\n"
        "  --down NAME FROM TO N    the value down the rows; N is 1.." +
        std::to_string(EjeMaximo) +
        "\n"
        "                       NAME is one of " +
        NombresEje() +
        "\n"
        "  --log NAME           step NAME's values geometrically (W is the usual one)\n" +
        LineaOpcion("--cell PIXELS", "side of each cell, " + std::to_string(CeldaMinima) + ".." +
                                         std::to_string(CeldaMaxima) + " (default " +
                                         std::to_string(CeldaInicial) + ")") +
        "Each cell is one shell, checked as a loaded file is; the other values come\n"
        "from FILE or the start-up values and the value options.\n";
    const std::string exporta =
        "The extension of OUT chooses the format: .3ds (3D Studio, as File > Export\n"
        "writes it, at most 32767 vertices), .stl (binary STL), .obj (Wavefront OBJ),\n"
        ".ply (binary PLY), .glb (glTF binary) or .3mf (3MF, millimetres). STL, PLY\n"
        "and 3MF stand the coiling axis upright on z; the others keep it on y.\n"
        "\n"
        "Export options:\n"
        "  --solid              the volume the tube sweeps, closed, to print\n"
        "  --wall F             a hollow shell whose wall is F of each ring's radius,\n"
        "                       0 < F < 1 (0.1 is a good start), closed, to print\n"
        "  --size MM            scale the largest extent to MM millimetres (a .glb in\n"
        "                       metres), stand the shell on the ground, centred\n"
        "--solid and --wall need a whole-number resolution, so that each ring closes.\n"
        "Rings too small to tell apart are left out and the first one kept is capped.\n"
        "Whorls that overlap make a mesh that passes through itself; slicers unite it.\n";
    const std::string fin =
        "  --help               this text\n"
        "Exit status: 0 done, 1 bad input or failed write, 2 bad command line.\n";

    if (!comando) {
        // "  or:" as GNU programs write it, which help2man reads for the manual.
        const std::string o = "  or:  ";
        // One line each, the details in each command's own usage.
        return "Usage: " + lineaPinta + o +
               "conchwright-cli export [FILE.vel] -o OUT.EXT [options]\n" + o + lineaGuarda + o +
               "conchwright-cli sheet [FILE.vel] --across ... --down ... -o OUT [options]\n" + o +
               "conchwright-cli COMMAND --help\n" + o +
               "conchwright-cli --version\n"
               "render draws the shell as the window does, export writes the mesh as File >\n"
               "Export does (.3ds, .stl, .obj, .ply, .glb, .3mf; solid or walled to print),\n"
               "save the parameter file of File > Save, sheet a grid of shells over two\n"
               "values.\n" +
               valores + pinta + estilo + hoja + fin;
    }
    switch (*comando) {
    case Comando::Pinta:
        return "Usage: " + lineaPinta +
               "Draws the shell as the window's drawing surface does, into a PNG or an SVG.\n" +
               valores + pinta + estilo + fin;
    case Comando::Exporta:
        return "Usage: " + lineaExporta + "Writes the mesh as File > Export does.\n" + exporta +
               valores + fin;
    case Comando::Guarda:
        return "Usage: " + lineaGuarda + "Writes the parameter file as File > Save does.\n" +
               valores + fin;
    case Comando::Hoja:
        return "Usage: " + lineaHoja +
               "Draws a morphospace sheet: one shell a cell, each fitted into its own\n"
               "square, with the values as labels, into a PNG or an SVG.\n" +
               valores + estilo + hoja + fin;
    }
    return {};
}
