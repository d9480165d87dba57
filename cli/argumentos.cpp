// ---------------------------------------------------------------------------
// LeeOrden and Uso: the command line of conchwright-cli, read one argument at
// a time.
// ---------------------------------------------------------------------------
#include "argumentos.h"

#include "controles.h"
#include "texto.h"

#include <algorithm>
#include <cctype>
#include <charconv>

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

void LeeOpcion(Orden& o, Lector& l, const std::string& arg) {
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
        const std::string& t = l.Valor(arg);
        const auto m = std::find_if(std::begin(Modos), std::end(Modos),
                                    [&](const NombreModo& nm) { return t == nm.nombre; });
        if (m == std::end(Modos))
            throw ErrorUso("--mode is one of none, vertexs, rings, cuads, triangles, not '" + t +
                           "'");
        o.dibujo.modo = m->modo;
    } else if (arg == "--spiral") {
        SoloParaPintar(o, arg);
        o.dibujo.espiral = true;
    } else if (arg == "--axis") {
        SoloParaPintar(o, arg);
        o.dibujo.eje = true;
    } else if (arg == "--size") {
        SoloParaPintar(o, arg);
        const std::string& t = l.Valor(arg);
        int lado = 0;
        const auto r = std::from_chars(t.data(), t.data() + t.size(), lado);
        if (r.ec != std::errc() || r.ptr != t.data() + t.size() || lado < LadoMinimo ||
            lado > LadoMaximo)
            throw ErrorUso("--size needs a whole number of pixels from " +
                           std::to_string(LadoMinimo) + " to " + std::to_string(LadoMaximo) +
                           ", not '" + t + "'");
        o.lado = lado;
    } else {
        throw ErrorUso("unknown option " + arg);
    }
}

} // namespace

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
    for (Comando c : {Comando::Pinta, Comando::Exporta, Comando::Guarda})
        if (primero == NombreComando(c)) o.comando = c;
    if (!o.comando) throw ErrorUso("unknown command " + primero);

    if (std::find_if(args.begin() + 1, args.end(), [](const std::string& a) {
            return a == "--help" || a == "-h";
        }) != args.end()) {
        o.ayuda = true;
        return o;
    }

    Lector l(args, 1);
    while (l.Quedan()) {
        const std::string& arg = l.Siguiente();
        // The parameter file is the one argument that is neither an option nor
        // an option's value.
        if (arg.size() > 1 && arg[0] == '-') {
            LeeOpcion(o, l, arg);
        } else if (arg.empty()) {
            throw ErrorUso("an empty parameter file name");
        } else if (o.entrada.empty()) {
            o.entrada = arg;
        } else {
            throw ErrorUso("more than one parameter file: " + o.entrada + " and " + arg);
        }
    }

    if (o.salida.empty()) throw ErrorUso("no output file: give it with -o");
    if (o.comando == Comando::Pinta) {
        if (TerminaEn(o.salida, ".png"))
            o.formato = Formato::Png;
        else if (TerminaEn(o.salida, ".svg"))
            o.formato = Formato::Svg;
        else
            throw ErrorUso("render writes a .png or a .svg file, not " + o.salida);
    }
    return o;
}

std::string Uso(std::optional<Comando> comando) {
    const std::string lineaPinta =
        "conchwright-cli render [FILE.vel] -o OUT.png|OUT.svg [options]\n";
    const std::string lineaExporta = "conchwright-cli export [FILE.vel] -o OUT.3ds [options]\n";
    const std::string lineaGuarda = "conchwright-cli save [FILE.vel] -o OUT.vel [options]\n";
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
    const std::string pinta =
        "Drawing options (render only):\n"
        "  --mode MODE          none, vertexs, rings, cuads or triangles (default cuads)\n"
        "  --spiral             the spiral through the ring centres, in red\n"
        "  --axis               the coiling axis\n" +
        LineaOpcion("--size PIXELS", "side of the square picture, " + std::to_string(LadoMinimo) +
                                         ".." + std::to_string(LadoMaximo) + " (default " +
                                         std::to_string(LadoPixeles) + ")");
    const std::string fin =
        "  --help               this text\n"
        "Exit status: 0 done, 1 bad input or failed write, 2 bad command line.\n";

    if (!comando) {
        return "Usage: " + lineaPinta + "       " + lineaExporta + "       " + lineaGuarda +
               "       conchwright-cli COMMAND --help\n"
               "       conchwright-cli --version\n"
               "render draws the shell as the window does, export writes the .3ds file of\n"
               "File > Export, save the parameter file of File > Save.\n" +
               valores + pinta + fin;
    }
    switch (*comando) {
    case Comando::Pinta:
        return "Usage: " + lineaPinta +
               "Draws the shell as the window's drawing surface does, into a PNG or an SVG.\n" +
               valores + pinta + fin;
    case Comando::Exporta:
        return "Usage: " + lineaExporta + "Writes the mesh as File > Export does.\n" + valores +
               fin;
    case Comando::Guarda:
        return "Usage: " + lineaGuarda + "Writes the parameter file as File > Save does.\n" +
               valores + fin;
    }
    return {};
}
