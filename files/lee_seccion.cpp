// ---------------------------------------------------------------------------
// SeccionDeCsv and SeccionDeSvg: a table's points, or an SVG path's outline
// flattened (Béziers by their parameter, arcs by their centre form).
// ---------------------------------------------------------------------------
#include "lee_seccion.h"

#include "csv.h"
#include "lee_archivo.h"
#include "seccion.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <numbers>
#include <optional>

namespace {

// Turns a CSV table or an SVG drawing into a checked point section. CargaSeccion reads the file
// under a size limit and picks the reader by the name's ending. The CSV reader takes a point from
// each record; the SVG reader tries the path tags in order, handing each outline to LectorRuta,
// which walks it once with a cursor and gathers the points of the current subpath. Both readers
// end in Comprobada, which needs the source line of each point so that a refused section can be
// reported where the user can find it.
constexpr std::size_t TopeSeccion = std::size_t(4) << 20;
constexpr int PasosCurva = 24; // points a Bézier or an arc is flattened to

// The line goes both into the text and into the exception's own field, so a caller can use the
// number without parsing the message.
[[noreturn]] void Falla(int linea, const std::string& mensaje) {
    throw ErrorArchivo("line " + std::to_string(linea) + ": " + mensaje, linea);
}

// Accepts the text only when the whole of it, less outer spaces, is one finite number: "3mm",
// "nan" and an empty field give nothing.
std::optional<double> Numero(std::string_view t) {
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.front())))
        t.remove_prefix(1);
    while (!t.empty() && std::isspace(static_cast<unsigned char>(t.back())))
        t.remove_suffix(1);
    // from_chars takes a minus sign but no leading plus, so the plus is dropped first.
    if (!t.empty() && t.front() == '+') t.remove_prefix(1);
    double v;
    const auto r = std::from_chars(t.data(), t.data() + t.size(), v);
    if (t.empty() || r.ec != std::errc() || r.ptr != t.data() + t.size() || !std::isfinite(v))
        return std::nullopt;
    return v;
}

// The curve checked, or the line of its fault: lineas[k] holds point k's.
Seccion Comprobada(std::vector<std::array<double, 2>> puntos, const std::vector<int>& lineas) {
    try {
        // Called only for its check; the result is dropped. It must run before puntos is moved
        // into the section below.
        CurvaDePuntos(puntos);
    } catch (const ErrorSeccion& e) {
        // An index outside the list, such as a negative one, falls back to the first point's line,
        // so lineas must not be empty.
        const int linea = e.indice >= 0 && std::size_t(e.indice) < lineas.size()
                              ? lineas[std::size_t(e.indice)]
                              : lineas.front();
        Falla(linea, e.what());
    }
    Seccion s;
    s.tipo = TipoSeccion::Puntos;
    s.puntos = std::move(puntos);
    return s;
}

// ---- The SVG path --------------------------------------------------------

using Punto = std::array<double, 2>;

class LectorRuta {
  public:
    LectorRuta(std::string_view d, int linea) : d_(d), linea_(linea) {}

    // The first subpath that closes, or nothing.
    std::optional<std::vector<Punto>> PrimeraCerrada() {
        // The command in force, 0 for none. It outlives one pass of the loop because a command
        // letter may be followed by several groups of numbers: "M0 0 4 0 4 4Z" gives a start, two
        // lines and a close, three points in all.
        char orden = 0;
        while (Salta(), i_ < d_.size()) {
            if (std::isalpha(static_cast<unsigned char>(d_[i_])))
                orden = d_[i_++];
            else if (orden == 0)
                Falla(linea_, "the path's outline has numbers without a command");
            if (Orden(orden)) return sub_;
            // After a moveto, further pairs are linetos; after a close, a command.
            if (orden == 'M') orden = 'L';
            if (orden == 'm') orden = 'l';
            if (orden == 'Z' || orden == 'z') orden = 0;
        }
        return std::nullopt;
    }

  private:
    // One command with its numbers; true when it closes the subpath.
    bool Orden(char o) {
        const bool rel = std::islower(static_cast<unsigned char>(o)) != 0;
        // Taken once, before any number is read, so all the pairs of one relative command count
        // from where it began: from (10,10), "c1 0 2 0 3 0" ends at (13,10).
        const Punto base = rel ? cur_ : Punto{0, 0};
        const auto P = [&] {
            // Two declarators in one statement run in order, so x is read before y; as arguments
            // of one call their order would not be fixed.
            const double x = N(), y = N();
            return Punto{base[0] + x, base[1] + y};
        };
        switch (std::toupper(static_cast<unsigned char>(o))) {
        case 'M':
            cur_ = inicio_ = P();
            // A new moveto discards the points of a subpath that was left open.
            sub_.assign(1, cur_);
            break;
        case 'L':
            A(P());
            break;
        case 'H':
            A({(rel ? cur_[0] : 0) + N(), cur_[1]});
            break;
        case 'V':
            A({cur_[0], (rel ? cur_[1] : 0) + N()});
            break;
        case 'C': {
            const Punto a = P(), b = P(), c = P();
            Cubica(a, b, c);
            break;
        }
        case 'S': {
            // The first control point is the last one mirrored through the current point: at
            // (10,0) with control (8,3) it is (12,-3). Unless the previous command was a cubic, it
            // is the current point itself.
            const Punto a =
                ultimaC_ ? Punto{2 * cur_[0] - control_[0], 2 * cur_[1] - control_[1]} : cur_;
            const Punto b = P(), c = P();
            Cubica(a, b, c);
            break;
        }
        case 'Q': {
            const Punto a = P(), b = P();
            Cuadratica(a, b);
            break;
        }
        case 'T': {
            // Cuadratica stores this mirrored point as the new control, so a run of T commands
            // keeps reflecting from one to the next.
            const Punto a =
                ultimaQ_ ? Punto{2 * cur_[0] - control_[0], 2 * cur_[1] - control_[1]} : cur_;
            Cuadratica(a, P());
            break;
        }
        case 'A': {
            const double rx = N(), ry = N(), giro = N();
            const bool grande = Bandera(), barrido = Bandera();
            Arco(rx, ry, giro, grande, barrido, P());
            break;
        }
        case 'Z':
            cur_ = inicio_;
            // Fewer than three points enclose nothing, so such a close is not accepted and the
            // reading goes on.
            return sub_.size() >= 3;
        default:
            Falla(linea_, std::string("the path command '") + o + "' is not one of MLHVCSQTAZ");
        }
        const char u = char(std::toupper(static_cast<unsigned char>(o)));
        ultimaC_ = u == 'C' || u == 'S';
        ultimaQ_ = u == 'Q' || u == 'T';
        return false;
    }

    // Appends a point and moves the cursor there. Curves pass through here too, so they share the
    // check for a starting M.
    void A(Punto p) {
        if (sub_.empty()) Falla(linea_, "the path draws before its first M");
        sub_.push_back(p);
        cur_ = p;
    }

    void Cubica(Punto a, Punto b, Punto c) {
        // A moves cur_ at each step, so the start is copied first. The loop begins at 1 because
        // the start is already in sub_, and at the last step s is 0, which lands on c.
        const Punto p0 = cur_;
        for (int k = 1; k <= PasosCurva; ++k) {
            const double t = double(k) / PasosCurva, s = 1 - t;
            A({s * s * s * p0[0] + 3 * s * s * t * a[0] + 3 * s * t * t * b[0] + t * t * t * c[0],
               s * s * s * p0[1] + 3 * s * s * t * a[1] + 3 * s * t * t * b[1] + t * t * t * c[1]});
        }
        control_ = b;
    }

    void Cuadratica(Punto a, Punto b) {
        const Punto p0 = cur_;
        for (int k = 1; k <= PasosCurva; ++k) {
            const double t = double(k) / PasosCurva, s = 1 - t;
            A({s * s * p0[0] + 2 * s * t * a[0] + t * t * b[0],
               s * s * p0[1] + 2 * s * t * a[1] + t * t * b[1]});
        }
        control_ = a;
    }

    // The endpoint arc in its centre form, as the SVG implementation notes give it.
    void Arco(double rx, double ry, double grados, bool grande, bool barrido, Punto fin) {
        const Punto p0 = cur_;
        rx = std::fabs(rx), ry = std::fabs(ry);
        // Both cases would divide by zero below: a zero radius in l, equal ends in num / den. The
        // end point alone is added, a straight line when a radius is zero.
        if (rx == 0 || ry == 0 || p0 == fin) return A(fin);
        const double f = grados * std::numbers::pi / 180, cf = std::cos(f), sf = std::sin(f);
        const double dx = (p0[0] - fin[0]) / 2, dy = (p0[1] - fin[1]) / 2;
        const double x1 = cf * dx + sf * dy, y1 = -sf * dx + cf * dy;
        const double l = x1 * x1 / (rx * rx) + y1 * y1 / (ry * ry);
        // Radii too short to span the ends grow by one factor until they just do: radii 1 between
        // (0,0) and (4,0) give l = 4, so both become 2 and the centre is the midpoint.
        if (l > 1) rx *= std::sqrt(l), ry *= std::sqrt(l);
        const double num = rx * rx * ry * ry - rx * rx * y1 * y1 - ry * ry * x1 * x1;
        const double den = rx * rx * y1 * y1 + ry * ry * x1 * x1;
        // After that scaling num should be zero, and rounding can leave it slightly negative; the
        // clamp keeps the root from being NaN.
        double k = std::sqrt(std::max(0.0, num / den));
        // Two ellipses fit the ends, with centres on opposite sides of the chord; the two flags
        // together choose one.
        if (grande == barrido) k = -k;
        const double cx1 = k * rx * y1 / ry, cy1 = -k * ry * x1 / rx;
        const double cx = cf * cx1 - sf * cy1 + (p0[0] + fin[0]) / 2;
        const double cy = sf * cx1 + cf * cy1 + (p0[1] + fin[1]) / 2;
        const auto angulo = [](double ux, double uy) { return std::atan2(uy, ux); };
        const double t0 = angulo((x1 - cx1) / rx, (y1 - cy1) / ry);
        double dt = angulo((-x1 - cx1) / rx, (-y1 - cy1) / ry) - t0;
        constexpr double vuelta = 2 * std::numbers::pi;
        // The difference of two atan2 angles may run the wrong way round, and a full turn corrects
        // it: from 135 to -135 degrees is -270, which becomes +90 when barrido is set.
        if (barrido && dt < 0) dt += vuelta;
        if (!barrido && dt > 0) dt -= vuelta;
        // Only the inner points are computed; the end is added as given, so rounding cannot shift
        // where the next command starts.
        for (int i = 1; i < PasosCurva; ++i) {
            const double t = t0 + dt * i / PasosCurva;
            const double ex = rx * std::cos(t), ey = ry * std::sin(t);
            A({cf * ex - sf * ey + cx, sf * ex + cf * ey + cy});
        }
        A(fin);
    }

    void Salta() {
        while (i_ < d_.size() &&
               (std::isspace(static_cast<unsigned char>(d_[i_])) || d_[i_] == ','))
            ++i_;
    }

    // Takes the longest run shaped like a number, so separators may be missing: "1-2" reads as 1
    // and -2, and "1.5.5" as 1.5 and .5. An exponent without digits is taken into the run, and
    // Numero then refuses it.
    double N() {
        Salta();
        std::size_t j = i_;
        if (j < d_.size() && (d_[j] == '-' || d_[j] == '+')) ++j;
        bool punto = false;
        while (j < d_.size() &&
               (std::isdigit(static_cast<unsigned char>(d_[j])) || (d_[j] == '.' && !punto))) {
            punto = punto || d_[j] == '.';
            ++j;
        }
        if (j < d_.size() && (d_[j] == 'e' || d_[j] == 'E')) {
            ++j;
            if (j < d_.size() && (d_[j] == '-' || d_[j] == '+')) ++j;
            while (j < d_.size() && std::isdigit(static_cast<unsigned char>(d_[j])))
                ++j;
        }
        const auto v = Numero(d_.substr(i_, j - i_));
        if (!v) Falla(linea_, "the path's outline has a command without its numbers");
        i_ = j;
        return *v;
    }

    // Reads a single character, not a number, since flags may be packed against what follows:
    // "0110" is flag 0, flag 1, then the number 10.
    bool Bandera() {
        Salta();
        if (i_ < d_.size() && (d_[i_] == '0' || d_[i_] == '1')) return d_[i_++] == '1';
        Falla(linea_, "an arc's flags are 0 or 1");
    }

    std::string_view d_;
    int linea_;
    std::size_t i_ = 0;
    // control_ is absolute and shared by both kinds of Bézier; the two flags below tell which kind
    // set it last.
    Punto cur_{0, 0}, inicio_{0, 0}, control_{0, 0};
    bool ultimaC_ = false, ultimaQ_ = false;
    std::vector<Punto> sub_;
};

int LineaEn(std::string_view texto, std::size_t en) {
    return 1 + int(std::count(texto.begin(), texto.begin() + std::ptrdiff_t(en), '\n'));
}

// The value of attribute nombre in the tag texto[desde, hasta), or nothing.
std::optional<std::string_view> Atributo(std::string_view tag, std::string_view nombre) {
    for (std::size_t i = tag.find(nombre); i != std::string_view::npos;
         i = tag.find(nombre, i + 1)) {
        // The name must follow white space, so looking for "d" does not stop at the end of "id".
        if (i == 0 || !std::isspace(static_cast<unsigned char>(tag[i - 1]))) continue;
        std::size_t j = i + nombre.size();
        while (j < tag.size() && std::isspace(static_cast<unsigned char>(tag[j])))
            ++j;
        if (j >= tag.size() || tag[j] != '=') continue;
        ++j;
        while (j < tag.size() && std::isspace(static_cast<unsigned char>(tag[j])))
            ++j;
        if (j >= tag.size() || (tag[j] != '"' && tag[j] != '\'')) continue;
        const std::size_t fin = tag.find(tag[j], j + 1);
        if (fin == std::string_view::npos) return std::nullopt;
        return tag.substr(j + 1, fin - j - 1);
    }
    return std::nullopt;
}

} // namespace

Seccion SeccionDeCsv(std::string_view texto) {
    std::vector<std::array<double, 2>> puntos;
    std::vector<int> lineas;
    const std::vector<RegistroCsv> registros = LeeCsv(texto);
    for (std::size_t k = 0; k < registros.size(); ++k) {
        const RegistroCsv& r = registros[k];
        // The count is tested before either field is indexed; a record of any other length counts
        // as not being a point.
        const auto u = r.campos.size() == 2 ? Numero(r.campos[0]) : std::nullopt;
        const auto v = r.campos.size() == 2 ? Numero(r.campos[1]) : std::nullopt;
        if (!u || !v) {
            if (k == 0) continue; // a header
            Falla(r.linea, "a point is two numbers, u and v");
        }
        puntos.push_back({*u, *v});
        // Kept in step with puntos, because a header makes a point's index differ from its
        // record's.
        lineas.push_back(r.linea);
    }
    if (puntos.empty()) Falla(1, "the file holds no points of a section");
    return Comprobada(std::move(puntos), lineas);
}

Seccion SeccionDeSvg(std::string_view texto) {
    for (std::size_t i = texto.find("<path"); i != std::string_view::npos;
         i = texto.find("<path", i + 1)) {
        const std::size_t fin = texto.find('>', i);
        if (fin == std::string_view::npos) break;
        const int linea = LineaEn(texto, i);
        const auto d = Atributo(texto.substr(i, fin - i), "d");
        // A path without an outline, or with none that closes, is passed over; an outline that
        // cannot be read throws and ends the search.
        if (!d) continue;
        LectorRuta lector(*d, linea);
        auto puntos = lector.PrimeraCerrada();
        if (!puntos) continue;
        // Flipped only after flattening, so the arcs' sweep is worked out in the drawing's own
        // axes: (3,10) becomes (3,-10).
        for (auto& p : *puntos)
            p[1] = -p[1];
        const std::vector<int> lineas(puntos->size(), linea);
        return Comprobada(std::move(*puntos), lineas);
    }
    Falla(1, "the drawing has no closed path (a <path> whose outline ends in Z) to take as the "
             "section");
}

Seccion CargaSeccion(const std::string& ruta) {
    // The callback never asks to stop, so reading ends at the end of the file or once past the
    // limit; a file of exactly 4 MiB is accepted.
    const std::string datos = LeeArchivo(ruta, TopeSeccion, [](std::string_view) { return false; });
    if (datos.size() > TopeSeccion) throw ErrorArchivo("larger than 4 MiB, which no section is");
    std::string nombre = ruta;
    std::transform(nombre.begin(), nombre.end(), nombre.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return nombre.ends_with(".svg") ? SeccionDeSvg(datos) : SeccionDeCsv(datos);
}
