// ---------------------------------------------------------------------------
// The Python module conchwright: a Shell, its pictures, meshes and measures,
// and a sweep, each a call of the jobs library returning NumPy arrays. The
// keywords are read into the jobs' values; messages name the keywords.
// ---------------------------------------------------------------------------
#include "ajuste_trabajo.h"
#include "archivo_concha.h"
#include "arreglos.h"
#include "camino_concha.h"
#include "columnas.h"
#include "controles.h"
#include "hoja.h"
#include "malla_trabajo.h"
#include "medida_trabajo.h"
#include "nucleo.h"
#include "opciones_py.h"
#include "patron_trabajo.h"
#include "retrato_trabajo.h"
#include "silueta_trabajo.h"
#include "texto.h"

#include <pybind11/numpy.h>
#include <pybind11/operators.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <QGuiApplication>
#include <QImage>

#include <array>
#include <cmath>
#include <filesystem>
#include <optional>

namespace py = pybind11;
using arreglos::Dueno;
using arreglos::Vista;

namespace {

using Ruta = std::filesystem::path;
using Angulos = std::optional<std::array<double, 3>>;

// At most this many shells in one sweep: its rows are kept in memory.
constexpr double CeldasMaximas = 1e6;

// Runs f without the interpreter's lock, so that other Python threads run.
template <class F> auto SinCandado(F&& f) {
    // The lock is taken back when libre goes out of scope, after the result is built, and also
    // when f throws. f must therefore not touch Python objects: callers turn arguments into C++
    // values first and wrap results afterwards.
    py::gil_scoped_release libre;
    return f();
}

// The pictures need a Qt application. It is kept for the process's life:
// tearing it down while the interpreter exits would outlive the fonts' users.
// Called with the interpreter's lock held, which makes it run once.
void AseguraAplicacion() {
    // An application that the host program has already made is used as it is; a second one in the
    // same process is not allowed by Qt.
    if (QCoreApplication::instance()) return;
    // Always offscreen: a platform set for other programs would abort the picture.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // Qt keeps referring to argc and argv for as long as the application lives, so they are static
    // rather than locals of this call.
    static int argc = 1;
    static char nombre[] = "conchwright";
    static char* argv[] = {nombre, nullptr};
    new QGuiApplication(argc, argv);
}

// A path as a str, bytes or os.PathLike, its length checked before it is
// encoded or copied: a name of hundreds of megabytes is refused at once.
std::string RutaDe(const py::object& ruta) {
    // os.fspath gives back a str or bytes and raises TypeError for other kinds of object, so a
    // number does not pass as a path.
    const py::object texto = py::module_::import("os").attr("fspath")(ruta);
    // For a str, len counts characters, and the encoded name can be longer in bytes. This first
    // check just spares the encoding of a huge name; the one below, on the encoded text, decides.
    if (py::len(texto) >= PATH_MAX) CompruebaRuta(std::string(PATH_MAX, ' '), py::len(texto));
    const std::string t = texto.cast<Ruta>().string();
    CompruebaRuta(t);
    return t;
}

py::array_t<double> Anillos(const ConchaPy& c) {
    int anillos = 0, puntos = 0;
    auto xyz = SinCandado(
        [&] { return std::make_unique<std::vector<double>>(AnillosDe(c, anillos, puntos)); });
    // The pointer is taken before the call that moves xyz away, since the order in which a call's
    // arguments are evaluated is not fixed. Moving the owner leaves the buffer where it is, so the
    // pointer stays good.
    const double* datos = xyz->data();
    return Vista(datos, {anillos, puntos, 3}, Dueno(std::move(xyz)));
}

// The shell's pattern, or a preset's in its place, seeded anew when asked.
py::array_t<float> Patron(const ConchaPy& c, std::optional<std::string> preset,
                          std::optional<std::uint64_t> semilla) {
    // A copy, so that a preset or a seed given for this call does not alter the shell.
    Descripcion d = c.descripcion;
    if (preset) {
        d.patron = PatronDeNombre(*preset);
        if (!d.patron) throw ErrorValorPy("preset=" + TextoVisible(*preset, 40) + ": no pattern");
    }
    if (!d.patron) throw ErrorValorPy("the shell has no pattern: give preset=");
    // Applied after the preset, so seed= replaces the preset's own seed as well as the shell's.
    if (semilla) d.patron->semilla = *semilla;
    auto c2 = SinCandado([&] { return std::make_unique<Concentraciones>(PatronDeConcha(d)); });
    // Counts and pointer are read while c2 still owns the result; the return statement hands it to
    // the capsule. The last axis has length 2, the two species of a cell.
    const int anillos = c2->anillos, celdas = c2->celdas;
    const float* datos = c2->valor.data();
    return Vista(datos, {anillos, celdas, 2}, Dueno(std::move(c2)));
}

py::dict MedidasDePatron(const ConchaPy& c) {
    if (!c.descripcion.patron) throw ErrorValorPy("the shell has no pattern");
    const MedidasPatron m = SinCandado([&] { return MideDescripcionPatron(c.descripcion); });
    py::dict d;
    d["wavelength"] = m.longitudOnda;
    d["angle"] = m.angulo;
    d["pigmented"] = m.pigmentada;
    return d;
}

py::tuple Triangulos(const ConchaPy& c, const std::string& tipo, Numero grosor, Numero tamano,
                     const Texto& pose, Numero detalle, const std::string& formato) {
    // FormatoDe works on a file name, so the bare format is given a made-up stem: "stl" becomes
    // "mesh.stl".
    const auto f = FormatoDe("mesh." + formato);
    if (!f)
        throw ErrorValorPy("format is one of stl, obj, ply, glb, 3mf, 3ds, not '" +
                           TextoVisible(formato, 40) + "'");
    // The options are read and checked with the lock held, before the long work starts without it.
    const OpcionesExporta e = OpcionesMallaPy(tipo, grosor, tamano, pose, detalle);
    auto malla = std::make_unique<MallaTriangulos>();
    SinCandado([&] { MallaDeConcha(c.descripcion, c.giro, *f, e, *malla); });
    // t refers to the mesh itself, not to its owner, so it stays valid when the owner moves into
    // the capsule two lines below.
    const MallaTriangulos& t = *malla;
    const py::ssize_t v = py::ssize_t(t.Vertices()), n = py::ssize_t(t.Triangulos());
    // One capsule is shared by the three arrays: the mesh lives until the last of them is gone, so
    // a caller may keep the faces and drop the rest.
    const py::capsule dueno = Dueno(std::move(malla));
    return py::make_tuple(Vista(t.Posiciones.data(), {v, 3}, dueno),
                          Vista(t.Indices.data(), {n, 3}, dueno),
                          Vista(t.Normales.data(), {v, 3}, dueno));
}

void Exporta(const ConchaPy& c, const py::object& ruta, const std::string& tipo, Numero grosor,
             Numero tamano, const Texto& pose, Numero detalle) {
    // The path, its format and the options are settled in this order before ExportaConcha is
    // called, so a bad keyword is reported before the export begins.
    const std::string r = RutaDe(ruta);
    const FormatoMalla f = FormatoDeRutaPy(r);
    const OpcionesExporta e = OpcionesMallaPy(tipo, grosor, tamano, pose, detalle);
    SinCandado([&] { ExportaConcha(c.descripcion, c.giro, r, f, e); });
}

void Guarda(const ConchaPy& c, const py::object& ruta) {
    const std::string r = RutaDe(ruta);
    SinCandado([&] { TraduceErrores(r, [&] { GuardaDescripcion(r, c.descripcion); }); });
}

py::array_t<std::uint8_t> Pinta(const ConchaPy& c, const PinturaPy& p) {
    const OpcionesRetrato r = OpcionesRetratoPy(p);
    if (r.vista && c.girada)
        throw ErrorValorPy("view and the shell's orientation exclude each other");
    // Done before the lock is released, because the lock is what keeps two threads from both
    // creating the application.
    AseguraAplicacion();
    auto imagen = SinCandado([&] {
        const QByteArray png = PintaConcha(c.descripcion, c.giro, r);
        // The picture is the file's, so it is read back as any PNG reader would.
        QImage leida;
        leida.loadFromData(png, "PNG");
        return std::make_unique<QImage>(leida.convertToFormat(QImage::Format_RGBA8888));
    });
    const py::ssize_t alto = imagen->height(), ancho = imagen->width();
    // The row stride is asked of the image rather than taken as 4 x width, and is passed on as the
    // array's first stride, so that rows would still line up if they were padded.
    const py::ssize_t linea = imagen->bytesPerLine();
    // constBits does not detach the image, so no copy of the pixels is made and the pointer is to
    // the buffer that the capsule will own.
    const std::uint8_t* datos = imagen->constBits();
    return py::array_t<std::uint8_t>({alto, ancho, py::ssize_t(4)},
                                     {linea, py::ssize_t(4), py::ssize_t(1)}, datos,
                                     Dueno(std::move(imagen)));
}

py::dict Mide(const ConchaPy& c, Numero precision, Numero pared, Numero tamano) {
    const OpcionesMedida o = OpcionesMedidaPy(precision, pared, tamano);
    const auto textos =
        SinCandado([&] { return TextosDeMedidas(MideDescripcion(c.descripcion, o)); });
    py::dict d;
    // The texts are matched to their names by position, so TextosDeMedidas and ColumnasMedidas
    // must keep the same order. The values are read back from the printed texts, which is why they
    // carry the command's digits and no more.
    for (std::size_t k = 0; k < textos.size(); ++k)
        d[ColumnasMedidas[k]] = columnas::Valor(textos[k]);
    return d;
}

// {"W": (1, 1000, 50, "log"), "D": (0, 0.9, 50)}: the axes as sweep's --vary.
std::vector<EjeBarridoPy> EjesDe(const py::dict& ejes) {
    // Checks each axis in turn and expands it into its values, in the order of the dict, which
    // Barre passes on unchanged. The errors name the axis as vary[NAME], the name cut to 40
    // characters so that a huge key does not fill the message.
    std::vector<EjeBarridoPy> r;
    double celdas = 1;
    for (const auto& [clave, valor] : ejes) {
        const std::string nombre = py::str(clave);
        const std::string donde = "vary[" + TextoVisible(nombre, 40) + "]";
        std::optional<Campo> campo;
        // Tries the enumerators from 0 to Campo::Anillos. This needs them to stay consecutive with
        // Anillos last: a field added after it would not be recognised here.
        for (int k = 0; k <= int(Campo::Anillos); ++k)
            if (nombre == NombreDeCampo(Campo(k))) campo = Campo(k);
        // An empty camino marks an axis over one of the plain fields, a filled one a path into the
        // description. Barre tells the two kinds apart by this.
        const std::string camino = campo ? "" : nombre;
        if (!campo && !EsCaminoDeConcha(nombre))
            throw ErrorValorPy(donde + ": the name is one of D W T S revolutions resolution rings");
        // The comparison is on the text of the keys, so two different dict keys that read alike
        // are caught too.
        for (const EjeBarridoPy& e : r)
            if (e.nombre == nombre) throw ErrorValorPy(donde + ": named twice");
        // Restricted to tuples and lists because a str is a sequence as well: "abc" would
        // otherwise pass as three entries.
        if (!py::isinstance<py::tuple>(valor) && !py::isinstance<py::list>(valor))
            throw ErrorValorPy(donde + " is (FROM, TO, N) or (FROM, TO, N, \"log\")");
        const py::sequence t = py::reinterpret_borrow<py::sequence>(valor);
        // The size is tested first so that t[3] is read just when it exists. A fourth entry other
        // than "log" leaves this false and is refused below.
        const bool log =
            t.size() == 4 && py::isinstance<py::str>(t[3]) && t[3].cast<std::string>() == "log";
        if (t.size() != 3 && !log)
            throw ErrorValorPy(donde + " is (FROM, TO, N) or (FROM, TO, N, \"log\")");
        // bool is a subclass of int in Python, so it has to be turned away by name: without that,
        // True would count as 1.
        for (std::size_t k = 0; k < 2; ++k)
            if (py::isinstance<py::bool_>(t[k]) ||
                !(py::isinstance<py::int_>(t[k]) || py::isinstance<py::float_>(t[k])))
                throw ErrorValorPy(donde + ": FROM and TO are numbers, not " +
                                   std::string(py::str(py::type::of(t[k]).attr("__name__"))));
        const double desde = t[0].cast<double>(), hasta = t[1].cast<double>();
        if (!py::isinstance<py::int_>(t[2]) || py::isinstance<py::bool_>(t[2]))
            throw ErrorValorPy(donde + ": N is a whole number, not " +
                               std::string(py::str(py::repr(t[2]))));
        const long long n = t[2].cast<long long>();
        // Besides bounding the work, this range is what lets n be narrowed to int below.
        if (n < 1 || n > 1000000)
            throw ErrorValorPy(donde +
                               ": N needs a whole number of values from 1 to 1000000, not " +
                               std::to_string(n));
        // A logarithmic axis needs the logarithm of both ends. Written as a negation so that NaN
        // is refused as well.
        if (log && !(desde > 0 && hasta > 0))
            throw ErrorValorPy(donde + ": \"log\" needs FROM and TO above 0");
        // Counted as a double, so a product of many axes cannot wrap round as an integer would:
        // 1000 x 1000 is just allowed, 1001 x 1000 is refused.
        celdas *= double(n);
        // A path axis has no Campo of its own; D merely fills the place, and the filled camino
        // says that it is not meant.
        r.push_back(
            {campo.value_or(Campo::D), nombre, ValoresEje(desde, hasta, int(n), log), camino});
    }
    if (r.empty()) throw ErrorValorPy("vary names no axis");
    if (celdas > CeldasMaximas)
        throw ErrorValorPy("vary: " + TextoPy(celdas) +
                           " shells, more than the 1000000 a sweep keeps in memory; "
                           "conchwright-cli sweep writes any number to a file");
    return r;
}

py::object Barre(const py::dict& vary, std::optional<ConchaPy> concha, Texto modelo,
                 std::optional<int> hilos, Numero pared, Numero tamano, bool marco) {
    const std::vector<EjeBarridoPy> ejes = EjesDe(vary);
    // The base is a copy, so model= does not change the shell that was passed in.
    Descripcion base = concha ? concha->descripcion : DescripcionInicial();
    if (modelo) {
        const auto t = TipoModeloDeNombre(*modelo);
        if (!t)
            throw ErrorValorPy("model is native, raup or tube, not '" + TextoVisible(*modelo, 40) +
                               "'");
        base.modelo = *t;
        try {
            // Values that are good for one model can be out of range for another, so the whole
            // description is checked again after the change. The failure is reported under the
            // keyword that caused it.
            CompruebaDescripcion(base);
        } catch (const ErrorArchivo& e) {
            throw ErrorValorPy("model=" + *modelo + ": the shell's " + SinLinea(e));
        }
    }
    // A missing jobs is passed on as 0 further down, which is why an explicit 0 is refused here
    // instead of being taken for the default.
    if (hilos && !(*hilos >= 1 && *hilos <= 1024))
        throw ErrorValorPy("jobs needs a whole number of threads from 1 to 1024, not " +
                           std::to_string(*hilos));
    const OpcionesMedida o = OpcionesMedidaPy(std::nullopt, pared, tamano);
    for (const EjeBarridoPy& e : ejes) {
        // The plain fields need no look-up; the rest of this loop is for paths into the
        // description.
        if (e.camino.empty()) continue;
        const std::string donde = "vary[" + TextoVisible(e.camino, 40) + "]: ";
        TipoCamino t;
        try {
            t = TipoDeCamino(base, e.camino);
        } catch (const ErrorArchivo& f) {
            // donde already names the path, so the path and the two characters after it are cut
            // from the front of the message. This relies on TipoDeCamino's messages beginning that
            // way; a change to their wording must be followed here.
            throw ErrorValorPy(donde + std::string(f.what()).substr(e.camino.size() + 2));
        }
        // Checked before the sweep starts: an axis that lands on 2.5 for a whole-number value is
        // refused instead of being rounded.
        for (double v : e.valores)
            if (t == TipoCamino::Entero && v != std::floor(v))
                throw ErrorValorPy(donde + "a whole number, and its axis gives " + TextoPy(v));
    }
    // Set from inside the callback while this call waits without the lock. It must outlive
    // TextoDeBarridoPy, which holds a reference to it through the lambda.
    bool interrumpido = false;
    const auto csv = SinCandado([&] {
        return TextoDeBarridoPy(base, ejes, o, hilos.value_or(0), [&] {
            // Between two shells: Ctrl+C stops the workers at once.
            py::gil_scoped_acquire candado;
            // PyErr_CheckSignals runs the pending signal handlers and needs the lock taken above.
            // A result other than 0 means that a handler raised; its exception stays set for the
            // throw below.
            interrumpido = PyErr_CheckSignals() != 0;
            return interrumpido;
        });
    });
    // No text means that the sweep was stopped. error_already_set picks up the exception that the
    // signal handler left, so Python sees its own KeyboardInterrupt.
    if (!csv) throw py::error_already_set();
    py::dict d = columnas::Columnas(*csv);
    if (!marco) return d;
    // pandas is imported here and not at module load, so it is needed just by callers who ask for
    // as_frame.
    return py::module_::import("pandas").attr("DataFrame")(d);
}

// Numbers have at most 7 significant digits, so two shells that differ in a last bit can print
// alike and still compare unequal. The tube's own E, C and length are not shown.
std::string Repr(const ConchaPy& c) {
    const Descripcion& p = c.descripcion;
    return "Shell(D=" + TextoDeNumero(p.D) + ", W=" + TextoDeNumero(p.W) +
           ", T=" + TextoDeNumero(p.T) + ", S=" + TextoDeNumero(p.S) +
           ", revolutions=" + TextoDeNumero(p.Revoluciones) +
           ", resolution=" + TextoDeNumero(p.Resolucion) + ", rings=" + TextoDeNumero(c.anillos) +
           ", orientation=(" + TextoDeNumero(c.giro[0]) + ", " + TextoDeNumero(c.giro[1]) + ", " +
           TextoDeNumero(c.giro[2]) + "), model=\"" + NombreDeModelo(p.modelo) + "\")";
}

// The jobs' failures as Python's exceptions, with their messages.
void TraduceExcepciones(py::module_& m) {
    // Static because the translator below has no captures and goes on using the type after this
    // function returns. Its base is ValueError, so code that catches ValueError catches this too.
    static py::exception<ErrorCapacidad> capacidad(m, "CapacityError", PyExc_ValueError);
    capacidad.doc() = "More rings (revolutions x rings per revolution) than the grids hold.";
    py::register_exception_translator([](std::exception_ptr p) {
        // The clauses are tried from the top and a base class also catches what derives from it,
        // so special errors must stay above general ones. An exception that matches none leaves
        // the lambda, and pybind11 passes it to the next translator.
        try {
            if (p) std::rethrow_exception(p);
        } catch (const ErrorCapacidad& e) {
            PyErr_SetString(capacidad.ptr(), MensajeDe(e).c_str());
        } catch (const ErrorArchivoEntrada& e) {
            PyErr_SetString(PyExc_OSError, MensajeDe(e).c_str());
        } catch (const ErrorEntrada& e) {
            PyErr_SetString(PyExc_ValueError, MensajeDe(e).c_str());
        } catch (const ErrorValorPy& e) {
            // The message may quote bytes from outside. PyErr_SetString decodes its text as UTF-8,
            // so TextoVisible first writes invalid bytes as escapes.
            PyErr_SetString(PyExc_ValueError, TextoVisible(e.what()).c_str());
        } catch (const ErrorArchivo& e) {
            PyErr_SetString(PyExc_ValueError, TextoVisible(e.what()).c_str());
        } catch (const std::length_error&) {
            // A container asked for more than it can ever hold: memory.
            PyErr_SetString(PyExc_MemoryError, "out of memory");
        }
    });
}

// "W 1..10000": a value's range as its control gives it.
std::string Rango(float Modelo::*campo) {
    return TextoRango(ControlDe(campo));
}

// The ranges of the shell's values, from the controls' table and Raup's.
std::string TextoRangos() {
    // Put together from the tables that hold the limits, so the help text follows when a range is
    // changed there.
    std::string t = "The ranges are the command line's: D " + Rango(&Modelo::D) + ", W " +
                    Rango(&Modelo::W) + ", T " + Rango(&Modelo::T) + ", S " + Rango(&Modelo::S) +
                    ", revolutions " + Rango(&Modelo::Revoluciones) + ", resolution " +
                    Rango(&Modelo::Resolucion) + ", rings " + Rango(&Modelo::AnillosPorVuelta) +
                    " per revolution, each orientation angle " + Rango(&Modelo::GiroX) +
                    " degrees, at most " + std::to_string(MaxAnillo) +
                    " rings in all. model=\"raup\" takes D, W, T and S in Raup's sense, with his "
                    "ranges:";
    // S closes the sentence with a full stop and the others get a comma, which reads properly as
    // long as S is the last row of RangosRaup.
    for (const RangoValor& r : RangosRaup)
        t += std::string(" ") + r.nombre + " " + TextoDeNumero(float(r.minimo)) + ".." +
             TextoDeNumero(float(r.maximo)) + (r.campo == &Modelo::S ? "." : ",");
    return t;
}

// The keywords that say a shell, for Shell() and Shell.load().
#define CONCHA_ARGUMENTOS                                                                          \
    py::kw_only(), py::arg("D") = py::none(), py::arg("W") = py::none(),                           \
                   py::arg("T") = py::none(), py::arg("S") = py::none(),                           \
                   py::arg("revolutions") = py::none(), py::arg("resolution") = py::none(),        \
                   py::arg("rings") = py::none(), py::arg("orientation") = py::none(),             \
                   py::arg("model") = py::none(), py::arg("E") = py::none(),                       \
                   py::arg("C") = py::none(), py::arg("length") = py::none(),              \
                   py::arg("hand") = py::none(), py::arg("ribs") = py::none(),             \
                   py::arg("cords") = py::none()

// E, C or T: a number, or a profile of (l, value) rows as a list of pairs or
// an (n, 2) array.
void LeeValorOPerfil(const py::object& dado, const char* nombre, Numero& valor,
                     std::optional<std::vector<std::array<double, 2>>>& perfil) {
    // None leaves both valor and perfil as they were, that is, not given. Otherwise exactly one of
    // them is set or an error is thrown.
    if (dado.is_none()) return;
    const std::string uso = std::string(nombre) +
                            ": a number, or a profile of [l, value] rows (a list of pairs or an "
                            "array of shape (n, 2))";
    // Refused before NumPy sees it, because NumPy would turn a string such as "3" into the number
    // 3.
    if (py::isinstance<py::str>(dado) || py::isinstance<py::bytes>(dado))
        throw ErrorValorPy(uso + ", not a string");
    // ensure gives a null array when the conversion fails, instead of throwing, so the message can
    // name the keyword. Lists, integers and arrays in another memory order all come out as
    // contiguous doubles.
    const auto a = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(dado);
    if (!a) throw ErrorValorPy(uso);
    if (a.ndim() == 0) {
        valor = *a.data();
        return;
    }
    // shape(1) is looked at just when there are two dimensions. An array with no rows is refused
    // here, since a profile needs at least one point; whether l increases is not checked at this
    // stage.
    if (a.ndim() != 2 || a.shape(1) != 2 || a.shape(0) < 1) {
        std::string forma = "(";
        for (py::ssize_t k = 0; k < a.ndim(); ++k)
            forma += (k ? ", " : "") + std::to_string(a.shape(k));
        // The shape is spelled as Python spells it: a list of three numbers is reported as (3,),
        // with the comma of a one-element tuple.
        throw ErrorValorPy(uso + ", not shape " + forma + (a.ndim() == 1 ? ",)" : ")"));
    }
    const auto v = a.unchecked<2>();
    perfil.emplace();
    for (py::ssize_t i = 0; i < v.shape(0); ++i)
        perfil->push_back({v(i, 0), v(i, 1)});
}

// ribs= or cords=: a count, or (count, height).
std::optional<std::array<double, 2>> LeeAdorno(const py::object& dado, const char* nombre) {
    if (dado.is_none()) return std::nullopt;
    const std::string uso = std::string(nombre) + ": a count, or (count, height)";
    if (py::isinstance<py::str>(dado) || py::isinstance<py::bytes>(dado))
        throw ErrorValorPy(uso + ", not a string");
    const auto a = py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(dado);
    // Accepts a single number or exactly two in a row; the conversion gives a null array for
    // anything that is not numeric.
    if (!a || a.ndim() > 1 || (a.ndim() == 1 && a.shape(0) != 2)) throw ErrorValorPy(uso);
    // NaN in the second place marks a height that was not given, so that the count can be told
    // from a full pair.
    if (a.ndim() == 0) return std::array<double, 2>{*a.data(), std::nan("")};
    return std::array<double, 2>{a.data()[0], a.data()[1]};
}

ConchaPy DeValores(const std::string& archivo, Numero D, Numero W, const py::object& T, Numero S,
                   Numero rev, Numero res, Numero anillos, Angulos giro, Texto modelo,
                   const py::object& E, const py::object& C, Numero largo, Texto mano,
                   const py::object& costillas, const py::object& cordones) {
    // Filled by position, in the order in which ValoresPy declares its fields. Many neighbours
    // have the same type, so reordering that struct would still compile and mix the values up. The
    // empty places are for what may be a number or an array, read below.
    ValoresPy v{D, W, {}, S, rev, res, anillos, giro, modelo, {}, {}, largo, {}, mano, {}, {}};
    v.costillas = LeeAdorno(costillas, "ribs");
    v.cordones = LeeAdorno(cordones, "cords");
    // valor and perfil are separate destinations: E=0.1 sets v.E, while E=[[0, 0], [8, 0.1]] sets
    // the first profile. The profile indices follow the order E, C, T.
    LeeValorOPerfil(E, "E", v.E, v.perfiles[0]);
    LeeValorOPerfil(C, "C", v.C, v.perfiles[1]);
    LeeValorOPerfil(T, "T", v.T, v.perfiles[2]);
    return CreaConcha(v, archivo);
}

// The shell as its .conch says it, which pickling carries, and the orientation.
py::tuple Estado(const ConchaPy& c) {
    // The order and count of these five values are a contract with DeEstado, and with pickles
    // already stored.
    return py::make_tuple(TextoDeConcha(c.descripcion), c.giro[0], c.giro[1], c.giro[2], c.girada);
}

ConchaPy DeEstado(const py::tuple& t) {
    if (t.size() != 5) throw ErrorValorPy("a Shell's state is 5 values");
    // The text goes through the reader for .conch descriptions, so a damaged pickle fails as a bad
    // description would. The angles travel as numbers because the text does not hold them.
    return ConchaDe(LeeConcha(t[0].cast<std::string>()),
                    {t[1].cast<float>(), t[2].cast<float>(), t[3].cast<float>()},
                    t[4].cast<bool>());
}

void DefineValores(py::class_<ConchaPy>& c) {
    // Read-only properties: Python code cannot change a shell once it is made, so its checked
    // values stay checked. D comes out as the exact value of the single, so 0.001 reads as
    // 0.0010000000474974513.
    c.def_property_readonly(
         "D", [](const ConchaPy& c) { return c.descripcion.D; },
         "Gap growth (a single-precision value).")
        .def_property_readonly(
            "W", [](const ConchaPy& c) { return c.descripcion.W; }, "Whorl expansion rate.")
        .def_property_readonly(
            "T", [](const ConchaPy& c) { return c.descripcion.T; }, "Translation along the axis.")
        .def_property_readonly(
            "E", [](const ConchaPy& c) { return c.descripcion.tubo.E; },
            "The tube model's expansion rate per unit of l.")
        .def_property_readonly(
            "C", [](const ConchaPy& c) { return c.descripcion.tubo.C; },
            "The tube model's curvature per unit of l.")
        .def_property_readonly(
            "length", [](const ConchaPy& c) { return c.descripcion.tubo.longitud; },
            "The tube model's length in l, its own radii.")
        .def_property_readonly(
            "S", [](const ConchaPy& c) { return c.descripcion.S; },
            "Shape of the generating curve.")
        .def_property_readonly(
            "revolutions", [](const ConchaPy& c) { return c.descripcion.Revoluciones; },
            "Number of whorls.")
        .def_property_readonly(
            "resolution", [](const ConchaPy& c) { return c.descripcion.Resolucion; },
            "Segments around a ring.")
        .def_property_readonly(
            "rings_per_revolution", [](const ConchaPy& c) { return c.anillos; },
            "Rings per revolution, as the model counts them.")
        .def_property_readonly(
            "orientation",
            [](const ConchaPy& c) { return py::make_tuple(c.giro[0], c.giro[1], c.giro[2]); },
            "The three angles in degrees: x, y, z.")
        .def_property_readonly(
            "model", [](const ConchaPy& c) { return NombreDeModelo(c.descripcion.modelo); },
            "\"native\" (the program's own) or \"raup\" (Raup's D and T).")
        .def_property_readonly(
            "hand", [](const ConchaPy& c) { return NombreDeMano(c.descripcion.mano); },
            "\"left\" (sinistral, as every shell is drawn) or \"right\" (kept from a .conch).");
}

void DefineObjeto(py::class_<ConchaPy>& c) {
    // Copying hands back the C++ value, which holds no Python objects; for that reason
    // __deepcopy__ can ignore its memo.
    c.def("__repr__", &Repr)
        .def(py::self == py::self)
        .def(
            "to_dict",
            [](const ConchaPy& c) {
                // The dict is made by parsing the .conch text with Python's json, so its keys and
                // numbers are those a saved file would have, with no second list of keys to
                // maintain.
                return py::module_::import("json").attr("loads")(TextoDeConcha(c.descripcion));
            },
            R"(The shell's description as its .conch file holds it: a dict of the keys
conchwright, model, D, W, T, S, revolutions, resolution, rings (or
angle_step), hand and section. The orientation is the picture's, not the
shell's, and is not in it.)")
        .def(py::pickle(&Estado, &DeEstado))
        .def("__copy__", [](const ConchaPy& c) { return c; })
        .def(
            "__deepcopy__", [](const ConchaPy& c, const py::dict&) { return c; }, py::arg("memo"));
}

void DefineTrabajos(py::class_<ConchaPy>& c) {
    // The py::arg entries are matched to the C++ parameters by position, so both lists must change
    // together. Those after kw_only can be passed by name alone, which leaves their order free to
    // change without breaking callers.
    c.def("save", &Guarda, py::arg("path"),
          R"(Writes the shell as a .conch description, or as a .vel parameter file.

A .vel holds only the native model's seven values: a shell with more is
refused, naming what the file would lose. The file is replaced only once
complete. Raises OSError, or ValueError for a shell that a .vel cannot hold.)")
        .def("rings", &Anillos,
             R"(The model-space grid: float64 (rings, points, 3), x y z of each point.

The numbers of the program's own grids, y along the coiling axis: rings
0..total rings, points 0..resolution (a whole resolution repeats point 0 at
its end).)")
        .def("pattern", &Patron, py::kw_only(), py::arg("preset") = py::none(),
             py::arg("seed") = py::none(),
             R"(The pigment pattern's concentrations: float32 (rings, cells, species).

Species 0 is the activator, 1 the inhibitor or substrate; one ring a row as
the edge laid it down. The shell's own pattern (from its .conch), or the
preset named (stripes, axial, oblique, chevrons, dots, branching,
triangles); seed replaces its seed. Raises ValueError without a pattern.)")
        .def("pattern_measures", &MedidasDePatron,
             R"(The simple measures of the shell's pattern, as sweep's pattern columns.

A dict: wavelength, the activator's dominant period along the growing edge
in cells of the edge (NaN for bands along the growth lines); angle, the
stripes' angle from the growth lines in degrees on the flat pattern, a cell
across as long as a ring down (0 along them, 90 across, below 90 where a
stripe moves towards the edge's last cell as the shell grows; NaN for an
edge without stripes); pigmented, the share of cells whose activator is
above half the pattern's scale. Raises ValueError for a shell without a
pattern.)")
        .def("mesh", &Triangulos, py::kw_only(), py::arg("kind") = "surface",
             py::arg("thickness") = py::none(), py::arg("size") = py::none(),
             py::arg("pose") = py::none(), py::arg("min_feature") = py::none(),
             py::arg("format") = "stl",
             R"(The triangle mesh that export writes: (vertices, faces, normals).

vertices float32 (N, 3), faces uint32 (F, 3) counter-clockwise seen from
outside, normals float32 (N, 3) of unit length. The three arrays look at the
mesh's own buffers: nothing is copied.
kind: "surface" (the open tube), "solid" (closed) or "wall" (hollow, closed).
thickness: the wall's thickness as a fraction of each ring's radius, 0..1
  exclusive (0.1 when left out); kind="wall" only.
size: the shell's greatest length in millimetres, 0.01..10000, whatever the
  pose, on the ground, centred; None keeps the 3D Studio numbers.
pose: "upright" (apex up; the default for a surface) or "flat" (resting on
  the face of its hull that needs the least support, its centre of mass 2 mm
  inside its footprint; the default for a solid or a wall).
min_feature: with size, the finest detail of a print in millimetres
  (0.4 when left out): a solid or wall leaves out rings narrower than that.
format: whose mesh it is ("stl", "obj", "ply", "glb", "3mf", "3ds"): the
  shell stands up as the picture shows it, z up in STL, PLY and 3MF, y up in
  OBJ and glb (which counts metres); the 3ds keeps the model's axes.)")
        .def("export", &Exporta, py::arg("path"), py::kw_only(), py::arg("kind") = "surface",
             py::arg("thickness") = py::none(), py::arg("size") = py::none(),
             py::arg("pose") = py::none(), py::arg("min_feature") = py::none(),
             R"(Writes the mesh as conchwright-cli export does, the format from the name.

.3ds, .stl, .obj, .ply, .glb or .3mf; the object is named after the file's
stem; kind, thickness, size, pose and min_feature as for mesh().
The file is replaced only once complete. Raises OSError or ValueError.)")
        .def(
            "render",
            [](const ConchaPy& c, std::optional<int> lado, Texto estilo, Texto fondo, Texto color,
               Texto modo, bool espiral, bool eje, Texto vista) {
                // The braces follow the order of PinturaPy's fields, where vista comes before the
                // two flags, and not the order of this lambda's parameters.
                return Pinta(c, {lado, estilo, fondo, color, modo, vista, espiral, eje});
            },
            py::kw_only(), py::arg("size") = py::none(), py::arg("style") = py::none(),
            py::arg("background") = py::none(), py::arg("color") = py::none(),
            py::arg("mode") = py::none(), py::arg("spiral") = false, py::arg("axis") = false,
            py::arg("view") = py::none(),
            R"(The picture conchwright-cli render draws: uint8 (size, size, 4), RGBA.

size: pixels of the square's side, 16..4096 (377 when left out).
style: "wire" (the default) or "shaded".
background, color: the shaded style's colours, a colour name or "#rrggbb"
  (background="none" for none).
mode: the wire style's mesh, "none", "vertexs", "rings", "cuads" or
  "triangles"; spiral and axis draw its overlays.
view: a named view instead of the orientation: "apertural", "abapertural",
  "apical", "umbilical" or "lateral".)")
        .def("measure", &Mide, py::kw_only(), py::arg("accuracy") = py::none(),
             py::arg("wall") = py::none(), py::arg("size") = py::none(),
             R"(The measures conchwright-cli measure prints: a dict of its columns.

Each value is the command's own number as it prints it (10 significant
digits), NaN where the command prints none, and coiling's word
("overlapping", "touching" or "open"). Measured on the smooth tube of the
model's equations, so resolution does not matter.
accuracy: relative accuracy of the integrals, 1e-12..0.1 (1e-6 when left out).
wall: wall_volume's thickness as a fraction of the ring radius (0.1).
size: millimetres, the greatest length scaled as an export's; None keeps
  model units.)");
}

void DefineConcha(py::module_& m) {
    const std::string doc =
        R"(One shell: its description (model, values, hand) and orientation, checked.

Shell(*, D=None, W=None, T=None, S=None, revolutions=None, resolution=None,
      rings=None, orientation=None, model=None, E=None, C=None, length=None,
      hand=None, ribs=None, cords=None)

A value left out keeps the start-up value (D 0.001, W 1, T 0, S 1, 1
revolution, resolution 15, 18 rings per revolution, orientation 0 0 0), as
conchwright-cli without a file does. With model="tube", E, C and T are each
a number or a profile: [l, value] rows at increasing l, as a list of pairs
or an array of shape (n, 2), C=[[0, 0], [8, 0.9], [30, 0.9]]. hand is "left"
(the default) or "right"; ribs and cords are a count (axial ribs a
revolution, spiral cords round the section) or (count, height), the height a
fraction of the radius (0.05 and 0.03 when left out), as --ribs and --cords. )" +
        TextoRangos() + R"(
Shells compare equal when their descriptions and orientations are; they
pickle and copy. Raises ValueError naming the keyword (CapacityError for too
many rings).)";
    py::class_<ConchaPy> c(m, "Shell", doc.c_str());
    // The parameters must stay in the order of CONCHA_ARGUMENTOS, which load shares. T, E and C
    // arrive as plain objects because they may be numbers or profiles, ribs and cords because they
    // may be a count or a pair.
    c.def(py::init([](Numero D, Numero W, const py::object& T, Numero S, Numero rev, Numero res,
                      Numero anillos, Angulos giro, Texto modelo, const py::object& E,
                      const py::object& C, Numero largo, Texto mano, const py::object& costillas,
                      const py::object& cordones) {
              return DeValores("", D, W, T, S, rev, res, anillos, giro, modelo, E, C, largo, mano,
                               costillas, cordones);
          }),
          CONCHA_ARGUMENTOS)
        .def_static(
            "load",
            [](const py::object& ruta, Numero D, Numero W, const py::object& T, Numero S,
               Numero rev, Numero res, Numero anillos, Angulos giro, Texto modelo,
               const py::object& E, const py::object& C, Numero largo, Texto mano,
               const py::object& costillas, const py::object& cordones) {
                // The path is turned into checked text first; after that, loading is DeValores
                // with a file, so the keywords are read by the same code as in Shell(). path
                // stands before the macro's kw_only and may be given by position.
                return DeValores(RutaDe(ruta), D, W, T, S, rev, res, anillos, giro, modelo, E, C,
                                 largo, mano, costillas, cordones);
            },
            py::arg("path"), CONCHA_ARGUMENTOS,
            R"(The shell of a .conch description or a .vel parameter file, checked as
File > Load checks it.

The keywords, as Shell's, replace the file's values. Raises OSError when the
file cannot be read, ValueError naming the line or key of a bad value, and
ValueError for an empty path or one longer than the system opens.)");
    DefineValores(c);
    DefineObjeto(c);
    DefineTrabajos(c);
}

void DefineBarrido(py::module_& m) {
    m.def("sweep", &Barre, py::arg("vary"), py::kw_only(), py::arg("shell") = py::none(),
          py::arg("model") = py::none(), py::arg("jobs") = py::none(), py::arg("wall") = py::none(),
          py::arg("size") = py::none(), py::arg("as_frame") = false,
          R"(The measures of every shell of a grid, as conchwright-cli sweep gives them.

vary: {NAME: (FROM, TO, N)} or (FROM, TO, N, "log") for each axis, NAME one
  of D W T S revolutions resolution rings or the path of a number of the
  shell's description, as sweep's --vary takes it ("ornament.ribs.count",
  "C.1.1" for the value of C's second break point), N a whole number from
  1 to 1000000; the last axis varies fastest; at most 1000000 shells in all.
shell: the shell whose other values every cell keeps (the start-up values
  when left out); model: "native" or "raup" for every cell.
jobs: threads, 1..1024 (one a CPU that this process may use when left
  out): the numbers do not depend on it.
wall, size: as for Shell.measure.
Returns a dict of NumPy columns, the axes first, then measure's columns
(float64, coiling as str), then for a shell with a pattern
pattern_wavelength, pattern_angle and pattern_pigmented (as
Shell.pattern_measures), or a pandas DataFrame with as_frame=True.
Ctrl+C stops it between two shells and raises KeyboardInterrupt.
Raises ValueError naming the first bad cell.)");
}

// fit(outline=PHOTO, view=VIEW): a photograph's silhouette.
// The fitted shell as a Shell, and the report's first keys, as both fits
// give them.
ConchaPy ConchaAjustada(const Descripcion& d) {
    ConchaPy c;
    c.descripcion = d;
    // The description holds the angle between rings, the Shell the rings per revolution: a step of
    // 20 degrees gives 18. The orientation keeps ConchaPy's defaults.
    c.anillos = 360 / d.PasoAngular;
    return c;
}
py::dict InformeAjustado(const Descripcion& d, bool aceptable) {
    py::dict informe;
    informe["model"] = "raup";
    informe["hand"] = NombreDeMano(d.mano);
    informe["fit"] = aceptable ? "shell" : "poor";
    return informe;
}

py::tuple AjustaFotoPy(const py::object& foto, const std::string& vista, double tolerancia) {
    // The view is resolved before the path is looked at and while the lock is held; from there on
    // the fit works on plain C++ values.
    const auto v = VistaDeNombre(vista);
    if (!v) throw ErrorEntrada("view: apertural, abapertural, apical, umbilical or lateral");
    const std::string ruta = RutaDe(foto);
    const ResultadoFoto r = SinCandado([&] { return AjustaFoto(ruta, *v, tolerancia); });
    const ResultadoSilueta& a = r.ajuste;
    ConchaPy c = ConchaAjustada(r.descripcion);
    py::dict informe = InformeAjustado(r.descripcion, a.aceptable);
    informe["view"] = vista;
    py::list noFijados;
    // valores, nombres, and the first four entries of fijado and error go by the same index, W, D,
    // T, S; entry 4 of fijado stands for the revolutions. A change of order in one needs the same
    // change in the others.
    const double valores[] = {a.forma.W, a.forma.D, a.forma.T, a.forma.S};
    const char* nombres[] = {"W", "D", "T", "S"};
    for (std::size_t k = 0; k < 4; ++k) {
        const std::string n = nombres[k];
        // A value that the view does not fix keeps its key but is None, as is its error, and its
        // name goes into not_fixed. Callers can read the keys without testing for them first.
        informe[n.c_str()] = a.fijado[k] ? py::cast(valores[k]) : py::none();
        informe[(n + "_error").c_str()] = a.fijado[k] ? py::cast(a.error[k]) : py::none();
        if (!a.fijado[k]) noFijados.append(n);
    }
    informe["revolutions"] = a.fijado[4] ? py::cast(a.forma.vueltas) : py::none();
    if (!a.fijado[4]) noFijados.append("revolutions");
    informe["not_fixed"] = noFijados;
    // From radians to degrees with the sign reversed: a giro of pi / 6 is reported as -30.
    informe["turn"] = -a.giro * 180 / M_PI, informe["scale"] = a.escala;
    informe["rms"] = a.rms, informe["p95"] = a.p95, informe["size"] = a.tamano;
    informe["tolerance"] = a.tolerancia, informe["explained"] = a.explicado,
    informe["covered"] = a.cubierto, informe["area_mismatch"] = a.diferencia;
    informe["iterations"] = a.evaluaciones, informe["seconds"] = a.segundos;
    return py::make_tuple(c, informe);
}

// fit(points_or_path): the points an (N, 3) array or a scan file.
py::tuple Ajusta(const py::object& ejemplar, double tolerancia, const py::object& foto,
                 const std::optional<std::string>& vista) {
    // Both ends are excluded, and NaN is refused because the test is written as a negation.
    if (!(tolerancia > 0 && tolerancia < 1))
        throw ErrorEntrada("tolerance: a share between 0 and 1");
    // A view alone also leads here, so that it is refused for want of a photograph instead of
    // being silently ignored beside points.
    if (!foto.is_none() || vista) {
        if (foto.is_none() || !vista)
            throw ErrorEntrada("outline: a photograph's path and its view=");
        if (!ejemplar.is_none())
            throw ErrorEntrada("outline: a photograph or points_or_path, not both");
        return AjustaFotoPy(foto, *vista, tolerancia);
    }
    if (ejemplar.is_none())
        throw ErrorEntrada("points: an (N, 3) array of numbers or a file's path");
    OpcionesAjuste o;
    o.tolerancia = tolerancia;
    ResultadoAjuste r;
    // A str or an object with __fspath__ names a file; whatever else is given must convert to an
    // array of numbers.
    if (py::isinstance<py::str>(ejemplar) || py::hasattr(ejemplar, "__fspath__")) {
        const std::string ruta = RutaDe(ejemplar);
        r = SinCandado([&] { return AjustaArchivo(ruta, o); });
    } else {
        const auto a =
            py::array_t<double, py::array::c_style | py::array::forcecast>::ensure(ejemplar);
        if (!a || a.ndim() != 2 || a.shape(1) != 3)
            throw ErrorEntrada("points: an (N, 3) array of numbers or a file's path");
        Ejemplar e;
        const auto v = a.unchecked<2>();
        // The points are copied into C++ memory so that the fit can run without the lock,
        // untouched by what other threads do to the caller's array meanwhile.
        for (py::ssize_t i = 0; i < v.shape(0); ++i)
            e.puntos.push_back({v(i, 0), v(i, 1), v(i, 2)});
        r = SinCandado([&] { return AjustaPuntos(e, "points", o); });
    }
    ConchaPy c = ConchaAjustada(r.descripcion);
    py::dict informe = InformeAjustado(r.descripcion, r.aceptable);
    // The first entry, written out as a std::tuple, fixes the type of the list; the braces after
    // it are converted to that type. Each row yields two keys, such as W and W_error.
    for (const auto& [n, v, e] : {std::tuple{"W", r.W, r.errorW},
                                  {"D", r.D, r.errorD},
                                  {"T", r.T, r.errorT},
                                  {"S", r.S, r.errorS},
                                  {"scale", r.escala, r.errorEscala}}) {
        informe[n] = v;
        informe[(std::string(n) + "_error").c_str()] = e;
    }
    informe["axis"] = r.eje, informe["axis_error"] = r.errorEje;
    informe["apex"] = r.apice, informe["apex_error"] = r.errorApice;
    informe["rms"] = r.rms, informe["p95"] = r.p95, informe["size"] = r.tamano;
    informe["tolerance"] = r.tolerancia, informe["explained"] = r.explicado,
    informe["covered"] = r.cubierto;
    informe["iterations"] = r.iteraciones, informe["seconds"] = r.segundos;
    return py::make_tuple(c, informe);
}

} // namespace

PYBIND11_MODULE(conchwright, m) {
    m.doc() = R"(Coiled sea shells from the four coiling parameters, as NumPy arrays.

Every value, check, mesh and picture is conchwright-cli's own: the module
calls the same jobs, and its keywords are the command line's options.

    import conchwright
    shell = conchwright.Shell(W=3, T=2, revolutions=4, rings=36)
    grid = shell.rings()                      # float64 (rings, points, 3)
    vertices, faces, normals = shell.mesh()   # the STL export's mesh
    picture = shell.render(size=400, style="shaded")  # uint8 RGBA
    shell.save("whelk.conch"); conchwright.Shell.load("whelk.conch")

Bad values raise ValueError naming the keyword, too many rings
CapacityError (a ValueError), and files that cannot be read or written
OSError. Long calls release the interpreter's lock, so threads run meanwhile.)";
    m.attr("__version__") = CONCHA_VERSION;
    // Registered before the functions, so that the jobs' exceptions have their Python types from
    // the first call on.
    TraduceExcepciones(m);
    // Shell is defined before sweep and fit, which take or return it: pybind11 writes the
    // signatures in their help when they are defined and can name just the types it knows by then.
    DefineConcha(m);
    DefineBarrido(m);
    // points_or_path defaults to None because outline= with view= can take its place; Ajusta
    // checks that one of the two ways, and not both, was used.
    m.def("fit", &Ajusta, py::arg("points_or_path") = py::none(), py::kw_only(),
          py::arg("tolerance") = 0.02, py::arg("outline") = py::none(),
          py::arg("view") = py::none(),
          R"(The shell of Raup's model nearest a specimen, as conchwright-cli fit finds it.

points_or_path: an (N, 3) array of points (N at least 100) or the path of a
  mesh (.stl, .ply, .obj) or point cloud (.csv, .xyz, .ply).
tolerance: the distance, as a share of the specimen's size, within which a
  point counts as explained.
Returns (Shell, report): the report a dict of the fitted values with their
standard errors (W, W_error, ...), axis, apex, the rms and p95 distances,
the explained and covered shares, and fit "shell", or "poor" for a specimen
that no shell explains. Raises ValueError for input that cannot be fitted.
outline, view: instead of points_or_path, the path of a photograph of a
  shell on a plain background and its view ("apertural", "abapertural",
  "apical", "umbilical", "lateral"), fitted as conchwright-cli fit --outline
  fits it; a value the view cannot fix is None and named in not_fixed.)");
}
