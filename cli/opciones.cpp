// ---------------------------------------------------------------------------
// LeeOpcion: every option but the value options is one row of a table, with
// the commands that take it and a small reader of its values.
// ---------------------------------------------------------------------------
#include "opciones.h"

#include "colores.h"
#include "rasteriza.h"
#include "texto.h"
#include "valores.h"

#include <algorithm>
#include <cassert>
#include <charconv>
#include <cmath>
#include <cstdlib>

namespace {

// One word of --mode and the mesh mode it selects.
struct NombreModo {
    const char* nombre;
    ModoMalla modo;
};

// LeeModo compares these words whole, so the spellings here are exactly what the command line
// accepts. The refusal in LeeModo lists them again by hand: a row added here needs its word there
// too.
constexpr NombreModo Modos[] = {
    {"none", ModoMalla::SinMalla},        {"vertexs", ModoMalla::Vertices},
    {"rings", ModoMalla::Anillos},        {"cuads", ModoMalla::Cuadros},
    {"triangles", ModoMalla::Triangulos},
};

// -D VALUE and the other value options: kept in order, as typed.
void LeeAjuste(Orden& o, Lector& l, const std::string& arg, const OpcionValor& ov) {
    const std::string& t = l.Valor(arg);
    const auto n = Numero(t);
    if (!n) throw ErrorUso(arg + " needs a number, not '" + Cita(t) + "'");
    // The parsed number travels with the option's text, so that a later message can show what was
    // typed as well as the value read from it.
    o.ajustes.push_back({ov.campo, *n, arg + " " + Cita(t)});
}

void LeeSalida(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    o.salida = l.Valor(arg);
    if (o.salida.empty()) throw ErrorUso("-o needs a file name");
}

// Takes three separate arguments, one angle each, and stops at the first that is absent or is not
// a number.
void LeeOrientacion(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    Orientacion g{};
    g.texto = arg;
    for (double& grados : g.grados) {
        if (!l.Quedan()) throw ErrorUso("--orientation needs three angles: X Y Z");
        const std::string& t = l.Siguiente();
        const auto n = Numero(t);
        if (!n) throw ErrorUso("--orientation needs three numbers, not '" + Cita(t) + "'");
        grados = *n;
        // Two appends: " " + Cita(t) trips GCC 12's false -Wrestrict at -O3.
        g.texto += ' ';
        g.texto += Cita(t);
    }
    // Stored whole only after the third angle, so a refusal half way leaves o.orientacion as it
    // was.
    o.orientacion = g;
}

void LeeModo(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    const std::string& t = l.Valor(arg);
    const auto m = std::find_if(std::begin(Modos), std::end(Modos),
                                [&](const NombreModo& nm) { return t == nm.nombre; });
    // This must come before m is read: with no matching word, m points past the table.
    if (m == std::end(Modos))
        throw ErrorUso("--mode is one of none, vertexs, rings, cuads, triangles, not '" + Cita(t) +
                       "'");
    o.dibujo.modo = m->modo;
}

void PonEspiral(Orden& o, Lector&, const std::string&, Vistas&) {
    o.dibujo.espiral = true;
}

void PonEje(Orden& o, Lector&, const std::string&, Vistas&) {
    o.dibujo.eje = true;
}

// Also called by LeeLadoLote for --render-size and by ResuelveTamanoLote for a batch's --size, so
// arg carries the name to show in a refusal.
void LeeLado(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    o.lado = Entero(arg, l.Valor(arg), LadoMinimo, LadoMaximo, "pixels");
}

// Reads at once for export, sweep and measure; for a batch, ResuelveTamanoLote calls it once the
// outputs are known.
void LeeMilimetros(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    const std::string& t = l.Valor(arg);
    const auto n = Numero(t);
    // Ten metres is plenty, and keeps every print's grid of cells in range.
    if (!n || !(*n >= TamanoMinimo && *n <= TamanoMaximo))
        throw ErrorUso("--size needs millimetres from 0.01 to 10000, not '" + Cita(t) + "'");
    o.exporta.Tamano = *n;
}

void LeePostura(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    const std::string& t = l.Valor(arg);
    if (t == "upright")
        o.exporta.Pose = Postura::Erguida;
    else if (t == "flat")
        o.exporta.Pose = Postura::Tumbada;
    else
        throw ErrorUso("--pose is upright or flat, not '" + Cita(t) + "'");
}

// The number after arg, from lo to hi, else a refusal that says so ("from 0.01
// to 100"); unidad names what it counts.
double Medida(Lector& l, const std::string& arg, double lo, double hi, const char* rango,
              const char* unidad) {
    // Only lo and hi decide; rango is their wording for the message and must be changed with them.
    const std::string& t = l.Valor(arg);
    const auto n = Numero(t);
    // Written as "not within the range" rather than "below or above it": a NaN compares false with
    // both limits, so this form refuses it. The other range checks in these readers are negated
    // for the same reason. Testing n first keeps the empty optional from being read.
    if (!n || !(*n >= lo && *n <= hi))
        throw ErrorUso(arg + " needs " + unidad + " from " + rango + ", not '" + Cita(t) + "'");
    return *n;
}

void LeeDetalle(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    o.exporta.DetalleMinimo = Medida(l, arg, 0.01, 100, "0.01 to 100", "millimetres");
}

// auto, off, or a factor on the rings and points that ornament asks for.
void LeeDetalleAdorno(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    const std::string& t = l.Valor(arg);
    // auto is the factor 1, so "auto" and "1" give the same result.
    double f = 1;
    if (t == "off") {
        // 0 lies outside the factors that can be typed, 0.25 to 8, so it can only come from "off";
        // a typed 0 is refused.
        f = 0;
    } else if (t != "auto") {
        const auto n = Numero(t);
        if (!n || !(*n >= 0.25 && *n <= 8))
            throw ErrorUso(arg + " is auto, off or a factor from 0.25 to 8, not '" + Cita(t) + "'");
        f = *n;
    }
    // The same factor goes to the command's own field and to the export options. A change that
    // sets just one of them would let the two differ.
    o.detalle = o.exporta.Detalle = f;
}

void LeeBase(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    // Zero is accepted here and for --footprint, while --min-feature starts at 0.01.
    o.exporta.Base = Medida(l, arg, 0, 100, "0 to 100", "millimetres");
}

void LeeHuella(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    o.exporta.Huella = Medida(l, arg, 0, 1e6, "0 to 1000000", "square millimetres");
}

void LeeModelo(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    const std::string& t = l.Valor(arg);
    const auto m = TipoModeloDeNombre(t);
    if (!m) throw ErrorUso("--model is native, raup or tube, not '" + Cita(t) + "'");
    o.modelo = *m;
    // o.modelo alone cannot tell a model that was asked for from the value it started with; this
    // flag can.
    o.modeloDado = true;
}

// Serves -E, -C and --length, and works out from arg which parameter is being set.
void LeeTubo(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    const std::string& t = l.Valor(arg);
    const auto n = Numero(t);
    if (!n) throw ErrorUso(arg + " needs a number, not '" + Cita(t) + "'");
    // Dropping one character turns "-E" into "E" and "-C" into "C", but would turn "--length" into
    // "-length", hence its own case. The empty braces leave the profile without points, as this is
    // a single value.
    o.tubo.push_back({arg == "--length" ? "length" : arg.substr(1), *n, {}, arg + " " + Cita(t)});
}

// --profile C 0:0,8:0.9,30:0.9: l and the value at each break point.
void LeePerfil(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    const std::string& nombre = l.Valor(arg);
    if (nombre != "E" && nombre != "C" && nombre != "T")
        throw ErrorUso("--profile is of E, C or T, not '" + Cita(nombre) + "'");
    // The second value of the same option: the name passed to Valor includes the curve's letter,
    // as in "--profile C".
    const std::string& t = l.Valor(arg + " " + nombre);
    AjusteTubo a{nombre, 0, {}, arg + " " + nombre + " " + Cita(t)};
    // Cuts t at the commas. For "0:0,8:0.9", of 9 characters, the pieces are "0:0" and "8:0.9";
    // desde goes 0, 4, 10 and the loop ends. The test is <= and not <, so that an empty text or
    // the empty piece after a last comma is still looked at, and refused for having no colon.
    for (std::size_t desde = 0; desde <= t.size();) {
        std::size_t hasta = t.find(',', desde);
        if (hasta == std::string::npos) hasta = t.size();
        const std::string par = t.substr(desde, hasta - desde);
        const std::size_t dos = par.find(':');
        const auto x = Numero(par.substr(0, dos));
        // Without a colon dos is npos, and dos + 1 wraps round to 0: substr would hand back the
        // whole piece as its own value. The empty optional avoids that and makes the piece fail
        // the check of both numbers.
        const auto y = dos == std::string::npos ? std::nullopt : Numero(par.substr(dos + 1));
        // A NaN is read, then refused in one line as a file's is.
        for (const std::string& c : {par.substr(0, dos), par.substr(dos + 1)})
            if (dos != std::string::npos && std::isnan(std::strtod(c.c_str(), nullptr)) &&
                !c.empty())
                throw ErrorEntrada(a.texto + ": " + Cita(c) + " is not a number");
        if (!x || !y)
            throw ErrorUso(arg + " " + nombre + " needs L:VALUE pairs between commas, not '" +
                           Cita(par) + "'");
        // Points are kept in the order typed; nothing here sorts them or checks that L grows.
        a.perfil.push_back({*x, *y});
        desde = hasta + 1;
    }
    // Goes to the same list as the single values of LeeTubo, so their order on the command line is
    // kept. A bad pair throws before this, so no partial profile is added.
    o.tubo.push_back(a);
}

void PonInforme(Orden& o, Lector&, const std::string&, Vistas&) {
    o.informe = true;
}

void LeeMano(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    const std::string& t = l.Valor(arg);
    const auto m = ManoDeNombre(t);
    if (!m) throw ErrorUso("--hand is right or left, not '" + Cita(t) + "'");
    o.mano = *m;
}

void LeeSeccion(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    // Kept as typed; unlike --hand, the text is not checked at this point.
    o.seccion = l.Valor(arg);
}

// COUNT[,HEIGHT]: a whole count, a height as a fraction of the radius (NaN:
// the description's own).
std::array<float, 2> LeeCuentaAltura(Lector& l, const std::string& arg) {
    const std::string& t = l.Valor(arg);
    const std::size_t coma = t.find(',');
    // With no comma coma is npos and substr takes the whole text, so "12" is read as a count
    // alone.
    const auto n = Numero(t.substr(0, coma));
    // NaN stands for "no height given": "12" gives {12, NaN} and "12,0.05" gives {12, 0.05}.
    const auto h = coma == std::string::npos ? std::optional<double>(std::nan(""))
                                             : Numero(t.substr(coma + 1));
    // The floor comparison refuses counts such as 2.5. The last clause refuses a NaN typed after
    // the comma, which would otherwise pass for a height that was left out.
    if (!n || !h || !(*n >= 0 && *n <= 1000 && *n == std::floor(*n)) ||
        !(std::isnan(*h) || (*h >= -1 && *h <= 1)) || (coma != std::string::npos && std::isnan(*h)))
        throw ErrorUso(arg +
                       " needs COUNT[,HEIGHT], a whole count 0..1000 and a height -1..1 "
                       "of the radius, not '" +
                       Cita(t) + "'");
    // Whole counts up to 1000 are exact in a float; the height is rounded to the nearest one.
    return {float(*n), float(*h)};
}

void LeeCostillas(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    o.costillas = LeeCuentaAltura(l, arg);
}

void LeeCordones(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    o.cordones = LeeCuentaAltura(l, arg);
}

void PonJson(Orden& o, Lector&, const std::string&, Vistas&) {
    o.json = true;
}

void LeePrecision(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    const std::string& t = l.Valor(arg);
    const auto n = Numero(t);
    if (!n || !(*n >= 1e-12 && *n <= 0.1))
        throw ErrorUso("--accuracy needs a relative accuracy from 1e-12 to 0.1, not '" + Cita(t) +
                       "'");
    o.precision = *n;
}

// --solid and --wall each make the mesh closed, in their own way, once.
void CambiaTipo(Orden& o, TipoMalla tipo, const std::string& arg) {
    // Tested first so that "--solid --solid" is reported as a repetition and not as a conflict.
    if (o.exporta.Tipo == tipo) throw ErrorUso(arg + " is given more than once");
    // Superficie means that neither option has been seen yet. With "--solid --wall 0.1" the type
    // is already Solido when --wall arrives, and the pair is refused.
    if (o.exporta.Tipo != TipoMalla::Superficie)
        throw ErrorUso("--solid and --wall exclude each other");
    o.exporta.Tipo = tipo;
}

void PonSolido(Orden& o, Lector&, const std::string& arg, Vistas&) {
    CambiaTipo(o, TipoMalla::Solido, arg);
}

void LeePared(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    // The type changes before the fraction is read, so after --solid the conflict is reported even
    // if the fraction is wrong too.
    CambiaTipo(o, TipoMalla::Pared, arg);
    const std::string& t = l.Valor(arg);
    const auto n = Numero(t);
    // Both ends are excluded: 0 and 1 are refused.
    if (!n || !(*n > 0 && *n < 1))
        throw ErrorUso("--wall needs a fraction above 0 and below 1, not '" + Cita(t) + "'");
    // MedidasDeOrden passes this thickness on only when the type is Pared, so the two fields have
    // to be set together.
    o.exporta.Grosor = *n;
}

void LeeEstilo(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    const std::string& t = l.Valor(arg);
    if (t == "wire")
        o.estilo = Estilo::Alambre;
    else if (t == "shaded")
        o.estilo = Estilo::Sombreado;
    else
        throw ErrorUso("--style is wire or shaded, not '" + Cita(t) + "'");
}

// A Qt colour name ("ivory", "steelblue") or #rrggbb, as 0xRRGGBB.
std::uint32_t Color(const std::string& opcion, const std::string& t) {
    // The conversion reports a bad colour as std::invalid_argument. Rethrown as ErrorUso it
    // reaches the handler in main that points to the help and returns 2. The message is built as
    // option, what(), then the text typed, so what() has to read on from the option's name.
    try {
        return ColorDeTexto(t);
    } catch (const std::invalid_argument& e) {
        throw ErrorUso(opcion + " " + e.what() + ", not '" + Cita(t) + "'");
    }
}

void LeeColor(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    o.sombreado.color = Color(arg, l.Valor(arg));
}

// The export command's reading of --color. The table sends the same option to LeeColor for the
// commands that draw, which fills another field.
void LeeColorMalla(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    o.exporta.Color = Color(arg, l.Valor(arg));
}

void LeeColorRotulos(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    o.colorRotulos = Color(arg, l.Valor(arg));
}

void LeeMarcas(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    // Kept as typed, with no check at this point.
    o.marcas = l.Valor(arg);
}

void LeeFondo(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    const std::string& t = l.Valor(arg);
    // The flag is set either way, so a colour also clears it. "none" has to be caught before
    // Color, since it is not meant as a colour, and it leaves fondo unchanged.
    o.sombreado.transparente = t == "none";
    if (!o.sombreado.transparente) o.sombreado.fondo = Color(arg, t);
}

void LeeVista(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    const std::string& t = l.Valor(arg);
    o.vista = VistaDeNombre(t);
    if (!o.vista)
        throw ErrorUso(arg + " is apertural, abapertural, apical, umbilical or lateral, not '" + t +
                       "'");
}

// PIXELS, or PERCENT% of the side; what the side leaves is checked once it is known.
void LeeMargen(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    const std::string& t = l.Valor(arg);
    const bool porcentaje = !t.empty() && t.back() == '%';
    // The sign is cut off before the number is read: "12%" gives {12, true} and "12" gives {12,
    // false}. The limit depends on the kind: a percentage must be below 50, a pixel count below
    // LadoMaximo.
    const auto n = Numero(porcentaje ? t.substr(0, t.size() - 1) : t);
    if (!n || !(*n >= 0) || (porcentaje && !(*n < 50)) || (!porcentaje && !(*n < LadoMaximo)))
        throw ErrorUso(arg + " needs pixels or a percentage below 50%, not '" + Cita(t) + "'");
    o.margen = {*n, porcentaje};
}

void PonPlano(Orden& o, Lector&, const std::string&, Vistas&) {
    o.sombreado.plano = true;
}

void PonOclusion(Orden& o, Lector&, const std::string&, Vistas&) {
    o.sombreado.oclusion = true;
}

void LeeMuestras(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    const std::string& t = l.Valor(arg);
    // Entero settles the range first; the next test then narrows it to the squares of 1 to 4, so
    // that 5 is refused although it lies within the range.
    const int n = Entero(arg, t, 1, MuestrasMaximas, "samples");
    if (n != 1 && n != 4 && n != 9 && n != 16)
        throw ErrorUso(arg + " is 1, 4, 9 or 16, not '" + Cita(t) + "'");
    o.sombreado.muestras = n;
}

// Reads four arguments, NAME FROM TO N, for --across, --down and --vary; the last passes a larger
// maximum for N. Running out at any of the four gives the same message. FROM and TO may come in
// either order, and N may be 1.
EjeOrden LeeEje(Lector& l, const std::string& arg, int maximo = EjeMaximo) {
    const std::string uso = arg + " needs NAME FROM TO N";
    EjeOrden e{};
    if (!l.Quedan()) throw ErrorUso(uso);
    PonNombreDeEje(arg, l.Siguiente(), e);
    for (double* v : {&e.desde, &e.hasta}) {
        if (!l.Quedan()) throw ErrorUso(uso);
        const std::string& t = l.Siguiente();
        const auto n = Numero(t);
        if (!n) throw ErrorUso(arg + " needs a number for FROM and TO, not '" + Cita(t) + "'");
        *v = *n;
    }
    if (!l.Quedan()) throw ErrorUso(uso);
    e.n = Entero(arg, l.Siguiente(), 1, maximo, "values");
    return e;
}

void LeeColumnas(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    o.columnas = LeeEje(l, arg);
}

void LeeFilas(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    o.filas = LeeEje(l, arg);
}

// NAME must wait for both axes, which may come after it.
void LeeLog(Orden&, Lector& l, const std::string& arg, Vistas& vistas) {
    const std::string& t = l.Valor(arg);
    // A scratch axis: it is dropped on return, and only the name as typed is kept for later.
    EjeOrden e{};
    PonNombreDeEje(arg, t, e);
    vistas.logs.push_back(t);
}

void LeeCelda(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    o.celda = Entero(arg, l.Valor(arg), CeldaMinima, CeldaMaxima, "pixels");
}

// batch's --size waits for the outputs, which say whether it counts pixels.
void LeeTamanoLote(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    o.tamano = l.Valor(arg);
}

// A batch's pictures, apart from the millimetres of its meshes.
void LeeLadoLote(Orden& o, Lector& l, const std::string& arg, Vistas& vistas) {
    LeeLado(o, l, arg, vistas);
    // Tells ResuelveTamanoLote that the pictures have their own size, which leaves --size free to
    // mean millimetres in a batch that also makes meshes or measures.
    vistas.ladoPintura = true;
}

void LeePintura(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    const std::string& t = l.Valor(arg);
    // The first value is wrapped in an optional because a bare Formato and nullopt have no common
    // type for the conditional.
    const auto f = t == "png"   ? std::optional(Formato::Png)
                   : t == "svg" ? std::optional(Formato::Svg)
                   : t == "pdf" ? std::optional(Formato::Pdf)
                                : std::nullopt;
    if (!f) throw ErrorUso("--render is png, svg or pdf, not '" + Cita(t) + "'");
    // A repeated format is refused, so the list holds each one once, in the order asked for.
    if (std::find(o.pinturas.begin(), o.pinturas.end(), *f) != o.pinturas.end())
        throw ErrorUso("--render " + t + " given twice");
    o.pinturas.push_back(*f);
}

void LeeMallaLote(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    const std::string& t = l.Valor(arg);
    // FormatoDe is given a file name, so "stl" is passed as "x.stl". A text with a dot of its own
    // is ruled out first: "a.stl" would become "x.a.stl", which still ends like a mesh file.
    const auto f = t.find('.') == std::string::npos ? FormatoDe("x." + t) : std::nullopt;
    if (!f)
        throw ErrorUso("--export is one of 3ds, stl, obj, ply, glb, 3mf, not '" + Cita(t) + "'");
    if (std::find(o.mallas.begin(), o.mallas.end(), *f) != o.mallas.end())
        throw ErrorUso("--export " + t + " given twice");
    o.mallas.push_back(*f);
}

void PonMedidas(Orden& o, Lector&, const std::string&, Vistas&) {
    o.medidas = true;
}

void PonSigue(Orden& o, Lector&, const std::string&, Vistas&) {
    o.sigue = true;
}

// A sweep's grid may be large; only the time it takes bounds it.
constexpr int EjeMaximoBarrido = 1000000;

void LeeVaria(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    o.ejes.push_back(LeeEje(l, arg, EjeMaximoBarrido));
}

void LeeHilos(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    o.hilos = Entero(arg, l.Valor(arg), 1, HilosMaximos, "threads");
}

void LeePpp(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    o.ppp = Entero(arg, l.Valor(arg), PppMinimo, PppMaximo, "dots per inch");
}

// I/N, 1 <= I <= N.
void LeeParte(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    const std::string& t = l.Valor(arg);
    const std::size_t barra = t.find('/');
    // Made before anything can fail, as a missing bar and either bad number all end in this
    // message.
    const std::string uso = "--shard needs I/N with 1 <= I <= N, not '" + Cita(t) + "'";
    if (barra == std::string::npos) throw ErrorUso(uso);
    try {
        o.partes = Entero(arg, t.substr(barra + 1), 1, EjeMaximoBarrido, "shards");
        o.parte = Entero(arg, t.substr(0, barra), 1, o.partes, "the shard");
    } catch (const ErrorUso&) {
        // Replaces Entero's message, which concerns one half only, with the one that shows the
        // whole I/N.
        throw ErrorUso(uso);
    }
}

void LeeCabecera(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    const std::string& t = l.Valor(arg);
    if (t != "never" && t != "always")
        throw ErrorUso("--header is never or always, not '" + Cita(t) + "'");
    // Only the two words get this far, so one comparison decides.
    o.cabecera = t == "always";
}

void PonReanuda(Orden& o, Lector&, const std::string&, Vistas&) {
    o.reanuda = true;
}

// A preset's name or a file's: which one is known when the shell is read.
void LeePatron(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    o.patron = l.Valor(arg);
    if (o.patron.empty()) throw ErrorUso("--pattern needs a preset's name or a FILE.json");
}

void LeeSemillaPatron(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    const std::string& t = l.Valor(arg);
    std::uint64_t n = 0;
    // Not read with Numero, which gives a double: above 2^53 neighbouring seeds would fall
    // together. from_chars fills all 64 bits exactly.
    const auto r = std::from_chars(t.data(), t.data() + t.size(), n);
    // from_chars stops at the first character it cannot use, so the end is compared to refuse
    // "12x". It takes no sign or leading space for an unsigned number, and reports one too large
    // through ec.
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size())
        throw ErrorUso("--pattern-seed needs a whole number from 0 to 18446744073709551615, "
                       "not '" +
                       Cita(t) + "'");
    o.semillaPatron = n;
}

// W or WxH pixels of the flat pattern.
void LeeTamanoPatron(Orden& o, Lector& l, const std::string& arg, Vistas&) {
    const std::string& t = l.Valor(arg);
    const std::size_t x = t.find('x');
    // Without an "x" the position is npos and substr takes the whole text: "512" sets the width
    // alone, while "512x256" sets both sides.
    o.lado = Entero(arg, t.substr(0, x), 1, LadoRasterMaximo, "pixels");
    // 0 marks a height that was not given; it cannot be typed, since Entero is asked for at least
    // 1.
    o.altoPatron =
        x == std::string::npos ? 0 : Entero(arg, t.substr(x + 1), 1, LadoRasterMaximo, "pixels");
}

// The style an option draws in, when it serves only one.
enum class Grupo { Ambos, Alambre, Sombreado };

// Every bit is set, so a command added later takes these options without a change to their rows.
constexpr unsigned Todos = ~0u;
// Short names for the masks of the table, joined with | where several commands share a reader.
constexpr unsigned Pinta = BitDe(Comando::Pinta), Exporta = BitDe(Comando::Exporta),
                   Hoja = BitDe(Comando::Hoja), Lote = BitDe(Comando::Lote),
                   Barrido = BitDe(Comando::Barrido), Mide = BitDe(Comando::Mide),
                   Patron = BitDe(Comando::Patron);

// One row of the option table. OpcionDe finds it by name and command, and LeeOpcion then calls its
// reader.
struct Opcion {
    const char* nombre;
    unsigned comandos; // BitDe of each command that takes it
    // Anota uses this to remember the first option that makes sense in one style only.
    Grupo grupo;
    // The reader takes its own values from the Lector, as many as it needs; a plain switch takes
    // none. They share one signature so that one table can hold them.
    void (*lee)(Orden&, Lector&, const std::string& arg, Vistas&);
};

// An option may have a row per command that reads it its own way; for a
// command that takes none of them, the last row names the commands.
constexpr Opcion Opciones[] = {
    {"-o", Todos, Grupo::Ambos, LeeSalida},
    {"--orientation", Todos, Grupo::Ambos, LeeOrientacion},
    {"--mode", Pinta | Lote, Grupo::Alambre, LeeModo},
    {"--spiral", Pinta | Lote, Grupo::Alambre, PonEspiral},
    {"--axis", Pinta | Lote, Grupo::Alambre, PonEje},
    {"--model", Todos, Grupo::Ambos, LeeModelo},
    {"-E", Todos, Grupo::Ambos, LeeTubo},
    {"-C", Todos, Grupo::Ambos, LeeTubo},
    {"--length", Todos, Grupo::Ambos, LeeTubo},
    {"--profile", Todos, Grupo::Ambos, LeePerfil},
    {"--hand", Todos, Grupo::Ambos, LeeMano},
    {"--section", Todos, Grupo::Ambos, LeeSeccion},
    {"--ribs", Todos, Grupo::Ambos, LeeCostillas},
    {"--cords", Todos, Grupo::Ambos, LeeCordones},
    {"--size", Exporta | Barrido | Mide, Grupo::Ambos, LeeMilimetros},
    {"--size", Lote, Grupo::Ambos, LeeTamanoLote},
    {"--size", Patron, Grupo::Ambos, LeeTamanoPatron},
    {"--size", Pinta, Grupo::Ambos, LeeLado},
    {"--solid", Exporta | Lote, Grupo::Ambos, PonSolido},
    {"--wall", Exporta | Lote | Barrido | Mide, Grupo::Ambos, LeePared},
    {"--pose", Exporta | Lote, Grupo::Ambos, LeePostura},
    {"--min-feature", Exporta | Lote, Grupo::Ambos, LeeDetalle},
    {"--base", Exporta | Lote, Grupo::Ambos, LeeBase},
    {"--detail", Pinta | Exporta | Lote, Grupo::Ambos, LeeDetalleAdorno},
    {"--footprint", Exporta | Lote, Grupo::Ambos, LeeHuella},
    {"--json", Mide | Exporta, Grupo::Ambos, PonJson},
    {"--report", Exporta, Grupo::Ambos, PonInforme},
    {"--accuracy", Mide | Lote | Barrido, Grupo::Ambos, LeePrecision},
    {"--style", Pinta | Hoja | Lote, Grupo::Ambos, LeeEstilo},
    {"--color", Pinta | Hoja | Lote, Grupo::Sombreado, LeeColor},
    {"--color", Exporta, Grupo::Ambos, LeeColorMalla},
    {"--background", Pinta | Hoja | Lote, Grupo::Sombreado, LeeFondo},
    {"--margin", Pinta | Hoja | Lote, Grupo::Sombreado, LeeMargen},
    {"--flat", Pinta | Hoja | Lote, Grupo::Sombreado, PonPlano},
    {"--samples", Pinta | Hoja | Lote, Grupo::Sombreado, LeeMuestras},
    {"--ao", Pinta | Hoja | Lote, Grupo::Sombreado, PonOclusion},
    {"--view", Pinta | Hoja | Lote, Grupo::Ambos, LeeVista},
    {"--across", Hoja, Grupo::Ambos, LeeColumnas},
    {"--down", Hoja, Grupo::Ambos, LeeFilas},
    {"--log", Hoja | Barrido, Grupo::Ambos, LeeLog},
    {"--cell", Hoja, Grupo::Ambos, LeeCelda},
    {"--label-color", Hoja, Grupo::Ambos, LeeColorRotulos},
    {"--mark", Hoja, Grupo::Ambos, LeeMarcas},
    {"--render", Lote, Grupo::Ambos, LeePintura},
    {"--render-size", Lote, Grupo::Ambos, LeeLadoLote},
    {"--export", Lote, Grupo::Ambos, LeeMallaLote},
    {"--measure", Lote, Grupo::Ambos, PonMedidas},
    {"--keep-going", Lote, Grupo::Ambos, PonSigue},
    {"--vary", Barrido, Grupo::Ambos, LeeVaria},
    {"--jobs", Pinta | Hoja | Lote | Barrido | Patron, Grupo::Ambos, LeeHilos},
    {"--dpi", Pinta | Hoja, Grupo::Ambos, LeePpp},
    {"--pattern", Todos & ~Lote, Grupo::Ambos, LeePatron},
    {"--pattern-seed", Todos & ~Lote, Grupo::Ambos, LeeSemillaPatron},
    {"--shard", Barrido, Grupo::Ambos, LeeParte},
    {"--header", Barrido, Grupo::Ambos, LeeCabecera},
    {"--resume", Barrido, Grupo::Ambos, PonReanuda},
};

// The row of arg that o's command takes, else the last row of arg, else null.
const Opcion* OpcionDe(const Orden& o, const std::string& arg) {
    const Opcion* ultima = nullptr;
    for (const Opcion& op : Opciones) {
        if (arg != op.nombre) continue;
        // Rows of the same name are told apart here: --size in a batch passes over the row for
        // export, sweep and measure and returns the batch's own. o.comando must be set, as it is
        // read without a test.
        if (op.comandos & BitDe(*o.comando)) return &op;
        ultima = &op;
    }
    // Null means that no row has the name, which lets LeeOpcion tell an unknown option from one
    // that belongs to other commands.
    return ultima;
}

// The style options seen first, for the checks at the end.
void Anota(Vistas& vistas, Grupo grupo, const std::string& arg) {
    // For Ambos this picks the shaded text, but the condition below then leaves it untouched.
    std::string& primera = grupo == Grupo::Alambre ? vistas.alambre : vistas.sombreado;
    // Only the first is kept: after "--spiral --axis" vistas.alambre holds "--spiral".
    if (grupo != Grupo::Ambos && primera.empty()) primera = arg;
}

} // namespace

// To be called when all of a batch's options are read, because the unit of --size depends on the
// outputs. "--render png --size 800" counts pixels and "--export stl --size 80" millimetres. Both
// outputs with --size alone are refused; with --render-size 800 added, --size 80 is for the mesh.
void ResuelveTamanoLote(Orden& o, const Vistas& vistas) {
    // Measures count as meshes here, since their size is in millimetres too.
    const bool mallas = !o.mallas.empty() || o.medidas;
    if (vistas.ladoPintura && o.pinturas.empty())
        throw ErrorUso("--render-size applies to batch with --render only");
    // The check above comes before this return because it concerns --render-size, which can be
    // given without --size.
    if (o.tamano.empty()) return;
    if (vistas.ladoPintura && !mallas)
        throw ErrorUso("--size with --render-size counts millimetres, for --export and "
                       "--measure only");
    if (!o.pinturas.empty() && mallas && !vistas.ladoPintura)
        throw ErrorUso("--size counts pixels for --render and millimetres for --export and "
                       "--measure: give it to a batch of one kind, or the pictures "
                       "--render-size");
    // The text kept by LeeTamanoLote is read again as a command line of one argument, so that the
    // ordinary readers apply their own limits and messages.
    const std::vector<std::string> valor{o.tamano};
    Lector l(valor, 0);
    // The readers need a Vistas to write to, and the caller's is const; this one is dropped.
    Vistas otras;
    if (mallas)
        LeeMilimetros(o, l, "--size", otras);
    else
        LeeLado(o, l, "--size", otras);
}

std::string NombresComandos(unsigned comandos) {
    std::vector<std::string> nombres;
    for (Comando c : Comandos)
        if (comandos & BitDe(c)) nombres.push_back(NombreComando(c));
    std::string t;
    // Gives "a", "a and b" or "a, b and c". k == 0 is tested first, so that a single name, both
    // first and last, gets nothing before it. An empty mask gives an empty text.
    for (std::size_t k = 0; k < nombres.size(); ++k)
        t += (k == 0 ? "" : k + 1 == nombres.size() ? " and " : ", ") + nombres[k];
    return t;
}

// Reads one option and its values into o. Value options are tried first, then the table; an
// unknown name and an option of another command are refused with different messages.
void LeeOpcion(Orden& o, Lector& l, const std::string& arg, Vistas& vistas) {
    // The command must be known before its options: the lookup and the check below both read it.
    assert(o.comando);
    // Value options end here, so they are subject neither to the command check nor to the style
    // notes below.
    if (const OpcionValor* ov = OpcionValorDe(arg)) return LeeAjuste(o, l, arg, *ov);
    const Opcion* op = OpcionDe(o, arg);
    if (!op) throw ErrorUso("unknown option " + Cita(arg));
    // OpcionDe may have returned a row of other commands, found by name only; its reader must not
    // run.
    if (!(op->comandos & BitDe(*o.comando)))
        throw ErrorUso(arg + " applies to " + NombresComandos(op->comandos) + " only");
    // Noted only once the option is known to apply to this command.
    Anota(vistas, op->grupo, arg);
    op->lee(o, l, arg, vistas);
}
