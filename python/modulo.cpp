// ---------------------------------------------------------------------------
// The Python module conchwright: a Shell and the command line's commands on
// it, returning NumPy arrays. Keywords become conchwright-cli's arguments, so
// every check and message is the command line's.
// ---------------------------------------------------------------------------
#include "aplicacion.h"
#include "arreglos.h"
#include "columnas.h"
#include "nucleo.h"
#include "texto.h"

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>
#include <pybind11/stl.h>
#include <pybind11/stl/filesystem.h>

#include <array>
#include <charconv>
#include <filesystem>
#include <optional>

namespace py = pybind11;
using arreglos::Dueno;
using arreglos::Vista;

namespace {

using Numero = std::optional<double>;
using Ruta = std::filesystem::path;

// As a user would type the number: the shortest plain decimal that reads
// back as the same double ("0.1", "3", "2000000"), or the shortest with an
// exponent where the plain one runs long ("1e+300"); "inf" and "nan", which
// the command line refuses.
std::string Texto(double v) {
    char buf[400]; // 1e308 written out in full
    auto r = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (r.ptr - buf > 21) r = std::to_chars(buf, buf + sizeof buf, v);
    return std::string(buf, r.ptr);
}

void Pon(std::vector<std::string>& args, const char* opcion, const Numero& v) {
    if (v) args.insert(args.end(), {opcion, Texto(*v)});
}

void Pon(std::vector<std::string>& args, const char* opcion, const std::optional<std::string>& v) {
    if (v) args.insert(args.end(), {opcion, *v});
}

// The shell's keywords as the command line's value options.
std::vector<std::string> OpcionesConcha(Numero D, Numero W, Numero T, Numero S, Numero revoluciones,
                                        Numero resolucion, Numero anillos,
                                        std::optional<std::array<double, 3>> orientacion,
                                        const std::optional<std::string>& modelo) {
    std::vector<std::string> a;
    Pon(a, "--model", modelo);
    Pon(a, "-D", D);
    Pon(a, "-W", W);
    Pon(a, "-T", T);
    Pon(a, "-S", S);
    Pon(a, "--revolutions", revoluciones);
    Pon(a, "--resolution", resolucion);
    Pon(a, "--rings", anillos);
    if (orientacion)
        a.insert(a.end(), {"--orientation", Texto((*orientacion)[0]), Texto((*orientacion)[1]),
                           Texto((*orientacion)[2])});
    return a;
}

// kind, thickness and size as export's options.
std::vector<std::string> OpcionesMalla(const std::string& tipo, Numero grosor, Numero tamano,
                                       const std::optional<std::string>& pose, Numero detalle) {
    std::vector<std::string> a;
    if (tipo == "solid") {
        a.push_back("--solid");
    } else if (tipo == "wall") {
        a.insert(a.end(), {"--wall", Texto(grosor.value_or(0.1))});
    } else if (tipo != "surface") {
        throw py::value_error("kind is surface, solid or wall, not '" + tipo + "'");
    }
    if (grosor && tipo != "wall") throw py::value_error("thickness applies to kind='wall' only");
    Pon(a, "--size", tamano);
    Pon(a, "--pose", pose);
    Pon(a, "--min-feature", detalle);
    return a;
}

// Runs f without the interpreter's lock, so that other Python threads run.
template <class F> auto SinCandado(F&& f) {
    py::gil_scoped_release libre;
    return f();
}

// The pictures need a Qt application. It is kept for the process's life:
// tearing it down while the interpreter exits would outlive the fonts' users.
// Called with the interpreter's lock held, which makes it run once.
void AseguraAplicacion() {
    static char nombre[] = "conchwright";
    if (!QCoreApplication::instance()) CreaAplicacion(nombre).release();
}

py::array_t<double> Anillos(const ConchaPy& c) {
    int anillos = 0, puntos = 0;
    auto xyz = SinCandado([&] {
        const auto m = ModeloDe(OrdenDe(c, "export", {}, "shell.obj"));
        return std::make_unique<std::vector<double>>(AnillosDe(*m, anillos, puntos));
    });
    const double* datos = xyz->data();
    return Vista(datos, {anillos, puntos, 3}, Dueno(std::move(xyz)));
}

py::tuple Triangulos(const ConchaPy& c, const std::string& tipo, Numero grosor, Numero tamano,
                     const std::optional<std::string>& pose, Numero detalle,
                     const std::string& formato) {
    const Orden o =
        OrdenDe(c, "export", OpcionesMalla(tipo, grosor, tamano, pose, detalle), "mesh." + formato);
    auto malla = std::make_unique<MallaTriangulos>();
    SinCandado([&] { MallaDeOrden(o, *malla); });
    const MallaTriangulos& t = *malla;
    const py::ssize_t v = py::ssize_t(t.Vertices()), f = py::ssize_t(t.Triangulos());
    const py::capsule dueno = Dueno(std::move(malla));
    return py::make_tuple(Vista(t.Posiciones.data(), {v, 3}, dueno),
                          Vista(t.Indices.data(), {f, 3}, dueno),
                          Vista(t.Normales.data(), {v, 3}, dueno));
}

void Exporta(const ConchaPy& c, const Ruta& ruta, const std::string& tipo, Numero grosor,
             Numero tamano, const std::optional<std::string>& pose, Numero detalle) {
    const Orden o =
        OrdenDe(c, "export", OpcionesMalla(tipo, grosor, tamano, pose, detalle), ruta.string());
    SinCandado([&] { EscribeDeOrden(o); });
}

void Guarda(const ConchaPy& c, const Ruta& ruta) {
    const Orden o = OrdenDe(c, "save", {}, ruta.string());
    SinCandado([&] { EscribeDeOrden(o); });
}

py::array_t<std::uint8_t> Pinta(const ConchaPy& c, std::optional<int> lado,
                                std::optional<std::string> estilo, std::optional<std::string> fondo,
                                std::optional<std::string> color, std::optional<std::string> modo,
                                bool espiral, bool eje, std::optional<std::string> vista) {
    std::vector<std::string> a;
    if (lado) a.insert(a.end(), {"--size", std::to_string(*lado)});
    Pon(a, "--style", estilo);
    Pon(a, "--view", vista);
    Pon(a, "--background", fondo);
    Pon(a, "--color", color);
    Pon(a, "--mode", modo);
    if (espiral) a.push_back("--spiral");
    if (eje) a.push_back("--axis");
    const Orden o = OrdenDe(c, "render", a, "picture.png");
    AseguraAplicacion();
    auto imagen = SinCandado([&] { return std::make_unique<QImage>(ImagenDeOrden(o)); });
    const py::ssize_t alto = imagen->height(), ancho = imagen->width();
    const py::ssize_t linea = imagen->bytesPerLine();
    const std::uint8_t* datos = imagen->constBits();
    return py::array_t<std::uint8_t>({alto, ancho, py::ssize_t(4)},
                                     {linea, py::ssize_t(4), py::ssize_t(1)}, datos,
                                     Dueno(std::move(imagen)));
}

py::dict Mide(const ConchaPy& c, Numero precision, Numero pared, Numero tamano) {
    std::vector<std::string> a;
    Pon(a, "--accuracy", precision);
    Pon(a, "--wall", pared);
    Pon(a, "--size", tamano);
    const Orden o = OrdenDe(c, "measure", a, "-");
    const auto textos = SinCandado([&] { return MedidasDeConcha(o); });
    py::dict d;
    for (std::size_t k = 0; k < textos.size(); ++k)
        d[ColumnasMedidas[k]] = columnas::Valor(textos[k]);
    return d;
}

// {"W": (1, 1000, 50, "log"), "D": (0, 0.9, 50)} as --vary and --log options.
std::vector<std::string> OpcionesEjes(const py::dict& ejes) {
    std::vector<std::string> a, logs;
    for (const auto& [clave, valor] : ejes) {
        const std::string nombre = py::str(clave);
        const py::tuple t = py::tuple(py::reinterpret_borrow<py::object>(valor));
        if (t.size() != 3 && !(t.size() == 4 && py::str(t[3]).cast<std::string>() == "log"))
            throw py::value_error("vary[" + nombre +
                                  "] is (FROM, TO, N) or (FROM, TO, N, \"log\")");
        a.insert(a.end(), {"--vary", nombre, Texto(t[0].cast<double>()), Texto(t[1].cast<double>()),
                           std::to_string(t[2].cast<long long>())});
        if (t.size() == 4) logs.insert(logs.end(), {"--log", nombre});
    }
    a.insert(a.end(), logs.begin(), logs.end());
    return a;
}

py::object Barre(const py::dict& ejes, std::optional<ConchaPy> concha,
                 std::optional<std::string> modelo, std::optional<int> hilos, Numero pared,
                 Numero tamano, bool marco) {
    std::vector<std::string> a = OpcionesEjes(ejes);
    Pon(a, "--model", modelo);
    if (hilos) a.insert(a.end(), {"--jobs", std::to_string(*hilos)});
    Pon(a, "--wall", pared);
    Pon(a, "--size", tamano);
    const Orden o = OrdenDe(concha.value_or(ConchaPy{}), "sweep", a, "-");
    const std::string csv = SinCandado([&] { return TextoDeBarrido(o); });
    py::dict d = columnas::Columnas(csv);
    if (!marco) return d;
    return py::module_::import("pandas").attr("DataFrame")(d);
}

std::string Repr(const ConchaPy& c) {
    const Parametros& p = c.valores;
    return "Shell(D=" + TextoDeNumero(p.D) + ", W=" + TextoDeNumero(p.W) +
           ", T=" + TextoDeNumero(p.T) + ", S=" + TextoDeNumero(p.S) +
           ", revolutions=" + TextoDeNumero(p.Revoluciones) +
           ", resolution=" + TextoDeNumero(p.Resolucion) + ", rings=" + TextoDeNumero(c.anillos) +
           ", orientation=(" + TextoDeNumero(c.giro[0]) + ", " + TextoDeNumero(c.giro[1]) + ", " +
           TextoDeNumero(c.giro[2]) + "), model=\"" + NombreDeModelo(c.modelo) + "\")";
}

// The command line's failures as Python's exceptions, with its messages.
void TraduceExcepciones(py::module_& m) {
    static py::exception<ErrorCapacidad> capacidad(m, "CapacityError", PyExc_ValueError);
    capacidad.doc() = "More rings (revolutions x rings per revolution) than the grids hold.";
    py::register_exception_translator([](std::exception_ptr p) {
        try {
            if (p) std::rethrow_exception(p);
        } catch (const ErrorCapacidad& e) {
            PyErr_SetString(capacidad.ptr(), MensajeDe(e).c_str());
        } catch (const ErrorArchivoEntrada& e) {
            PyErr_SetString(PyExc_OSError, MensajeDe(e).c_str());
        } catch (const ErrorEntrada& e) {
            PyErr_SetString(PyExc_ValueError, MensajeDe(e).c_str());
        } catch (const ErrorUso& e) {
            PyErr_SetString(PyExc_ValueError, MensajeDe(e).c_str());
        } catch (const std::length_error&) {
            // A container asked for more than it can ever hold: memory, as the
            // command line says.
            PyErr_SetString(PyExc_MemoryError, "out of memory");
        }
    });
}

} // namespace

PYBIND11_MODULE(conchwright, m) {
    m.doc() = R"(Coiled sea shells from the four coiling parameters, as NumPy arrays.

Every value, check, message, mesh and picture is conchwright-cli's own: a
keyword is the command line's option of the same name.

    import conchwright
    shell = conchwright.Shell(W=3, T=2, revolutions=4, rings=36)
    grid = shell.rings()                      # float64 (rings, points, 3)
    vertices, faces, normals = shell.mesh()   # the STL export's mesh
    picture = shell.render(size=400, style="shaded")  # uint8 RGBA

Bad values raise ValueError with the command line's message, too many rings
CapacityError (a ValueError), and files that cannot be read or written OSError.
Long calls release the interpreter's lock, so threads run meanwhile.)";
    TraduceExcepciones(m);

    py::class_<ConchaPy>(m, "Shell", R"(One shell: its parameters and orientation, checked.

Shell(*, D=None, W=None, T=None, S=None, revolutions=None, resolution=None,
      rings=None, orientation=None, model=None)

A value left out keeps the start-up value (D 0.001, W 1, T 0, S 1, 1
revolution, resolution 15, 18 rings per revolution, orientation 0 0 0), as
conchwright-cli without a file does. The ranges are the command line's: D
0..1.5, W 1..10000, T 0..10, S 0..2, revolutions 1..10, resolution 3..40,
rings 4..360 per revolution, each orientation angle 0..360 degrees, at most
1500 rings in all. model="raup" takes D, W, T and S in Raup's sense, with his
ranges: D 0..0.99, W 1..10^6, T 0..100, S 0.05..20.
Raises ValueError (CapacityError for too many rings).)")
        .def(py::init([](Numero D, Numero W, Numero T, Numero S, Numero revolutions,
                         Numero resolution, Numero rings,
                         std::optional<std::array<double, 3>> orientation,
                         std::optional<std::string> model) {
                 return CreaConcha(
                     OpcionesConcha(D, W, T, S, revolutions, resolution, rings, orientation, model),
                     "");
             }),
             py::kw_only(), py::arg("D") = py::none(), py::arg("W") = py::none(),
             py::arg("T") = py::none(), py::arg("S") = py::none(),
             py::arg("revolutions") = py::none(), py::arg("resolution") = py::none(),
             py::arg("rings") = py::none(), py::arg("orientation") = py::none(),
             py::arg("model") = py::none())
        .def_static(
            "load",
            [](const Ruta& path, Numero D, Numero W, Numero T, Numero S, Numero revolutions,
               Numero resolution, Numero rings, std::optional<std::array<double, 3>> orientation,
               std::optional<std::string> model) {
                return CreaConcha(
                    OpcionesConcha(D, W, T, S, revolutions, resolution, rings, orientation, model),
                    path.string());
            },
            py::arg("path"), py::kw_only(), py::arg("D") = py::none(), py::arg("W") = py::none(),
            py::arg("T") = py::none(), py::arg("S") = py::none(),
            py::arg("revolutions") = py::none(), py::arg("resolution") = py::none(),
            py::arg("rings") = py::none(), py::arg("orientation") = py::none(),
            py::arg("model") = py::none(),
            R"(The shell of a .vel parameter file, checked as File > Load checks it.

The keywords, as Shell's, replace the file's values. Raises OSError when the
file cannot be read, ValueError naming the line of a bad value.)")
        .def("save", &Guarda, py::arg("path"),
             R"(Writes the seven parameters as a .vel file (conchwright-cli save).

The file is replaced only once complete. Raises OSError.)")
        .def("rings", &Anillos,
             R"(The model-space grid: float64 (rings, points, 3), x y z of each point.

The numbers of the program's own grids, y along the coiling axis: rings
0..total rings, points 0..resolution (a whole resolution repeats point 0 at
its end).)")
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
  its most stable face, as a slicer places it; the default for a solid or a
  wall).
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
        .def("render", &Pinta, py::kw_only(), py::arg("size") = py::none(),
             py::arg("style") = py::none(), py::arg("background") = py::none(),
             py::arg("color") = py::none(), py::arg("mode") = py::none(), py::arg("spiral") = false,
             py::arg("axis") = false, py::arg("view") = py::none(),
             R"(The picture conchwright-cli render draws: uint8 (size, size, 4), RGBA.

size: pixels of the square's side, 16..4096 (377 when left out).
style: "wire" (the default) or "shaded".
background, color: the shaded style's colours, a colour name or "#rrggbb".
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
  model units.)")
        .def_property_readonly(
            "D", [](const ConchaPy& c) { return c.valores.D; },
            "Gap growth (a single-precision value).")
        .def_property_readonly(
            "W", [](const ConchaPy& c) { return c.valores.W; }, "Whorl expansion rate.")
        .def_property_readonly(
            "T", [](const ConchaPy& c) { return c.valores.T; }, "Translation along the axis.")
        .def_property_readonly(
            "S", [](const ConchaPy& c) { return c.valores.S; }, "Shape of the generating curve.")
        .def_property_readonly(
            "revolutions", [](const ConchaPy& c) { return c.valores.Revoluciones; },
            "Number of whorls.")
        .def_property_readonly(
            "resolution", [](const ConchaPy& c) { return c.valores.Resolucion; },
            "Segments around a ring.")
        .def_property_readonly(
            "rings_per_revolution", [](const ConchaPy& c) { return c.anillos; },
            "Rings per revolution, as the model counts them.")
        .def_property_readonly(
            "orientation",
            [](const ConchaPy& c) { return py::make_tuple(c.giro[0], c.giro[1], c.giro[2]); },
            "The three angles in degrees: x, y, z.")
        .def_property_readonly(
            "model", [](const ConchaPy& c) { return NombreDeModelo(c.modelo); },
            "\"native\" (the program's own) or \"raup\" (Raup's D and T).")
        .def("__repr__", &Repr);

    m.def("sweep", &Barre, py::arg("vary"), py::kw_only(), py::arg("shell") = py::none(),
          py::arg("model") = py::none(), py::arg("jobs") = py::none(), py::arg("wall") = py::none(),
          py::arg("size") = py::none(), py::arg("as_frame") = false,
          R"(The measures of every shell of a grid, as conchwright-cli sweep gives them.

vary: {NAME: (FROM, TO, N)} or (FROM, TO, N, "log") for each axis, NAME one
  of D W T S revolutions resolution rings; the last axis varies fastest.
shell: the shell whose other values every cell keeps (the start-up values
  when left out); model: "native" or "raup" for every cell.
jobs: threads (every core when left out): the numbers do not depend on it.
wall, size: as for Shell.measure.
Returns a dict of NumPy columns, the axes first, then measure's columns
(float64, coiling as str), or a pandas DataFrame with as_frame=True.
Raises ValueError naming the first bad cell.)");
}
