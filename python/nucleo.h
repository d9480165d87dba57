// ---------------------------------------------------------------------------
// What the Python module runs, without Python: a shell from the module's
// keywords, checked with messages that name them, and the jobs called on it.
// No numbers of its own: every value is the jobs' and the model's.
// ---------------------------------------------------------------------------
#pragma once

#include "descripcion.h"
#include "errores_trabajo.h"
#include "malla.h"
#include "mallas.h"
#include "medidas.h"
#include "prepara.h"

#include <array>
#include <atomic>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// A keyword's value that the module refuses before any job runs: ValueError
// in Python, with the message as it stands.
class ErrorValorPy : public std::invalid_argument {
  public:
    using std::invalid_argument::invalid_argument;
};

// Shell's keywords, each left out as nothing.
struct ValoresPy {
    std::optional<double> D, W, T, S, revoluciones, resolucion, anillos;
    std::optional<std::array<double, 3>> orientacion;
    std::optional<std::string> modelo;
    std::optional<double> E, C, longitud; // the tube model's own
    // E, C and T given as profiles of (l, value) points, in place of a number.
    std::array<std::optional<std::vector<std::array<double, 2>>>, 3> perfiles;
    std::optional<std::string> mano;
    // ribs= and cords=: a count, and a height (NaN: the description's own).
    std::optional<std::array<double, 2>> costillas, cordones;
};

// A shell as the module keeps it: a checked description and its orientation.
struct ConchaPy {
    Descripcion descripcion = DescripcionInicial();
    Giro giro{0, 0, 0};
    bool girada = false; // orientation= was given, which excludes a named view
    float anillos = 0;   // AnillosPorVuelta, for the property
    bool operator==(const ConchaPy& o) const {
        return descripcion == o.descripcion && giro == o.giro && girada == o.girada;
    }
};

// "3", "0.1", "1e+300", "nan": a number as Python's user would read it.
std::string TextoPy(double v);

// A path the module will open or write: not empty, no longer than the system
// takes. Throws ErrorValorPy "path is empty" or naming its length (largo, when
// given, in place of ruta's).
void CompruebaRuta(const std::string& ruta, std::size_t largo = 0);

// The shell of the keywords, from archivo (a .vel or .conch) when it is not
// empty, the keywords replacing its values, checked as every job needs it.
// Throws ErrorValorPy ("W=0: 0 is outside W's range 1..10000"), ErrorEntrada
// for the file (ErrorArchivoEntrada when it cannot be read) and
// ErrorCapacidad for too many rings.
ConchaPy CreaConcha(const ValoresPy& v, const std::string& archivo);

// A description and orientation given whole (pickling), checked again.
ConchaPy ConchaDe(const Descripcion& d, const Giro& giro, bool girada);

// The model-space grid of c as (ring, point, x y z) doubles: rings
// 0..floor(TotalAnillos), points 0..floor(Resolucion). Throws ErrorEntrada.
std::vector<double> AnillosDe(const ConchaPy& c, int& anillos, int& puntos);

// One axis of a sweep: the value it steps and its values, as sweep's
// --vary gives them.
struct EjeBarridoPy {
    Campo campo;
    std::string nombre;
    std::vector<double> valores;
    std::string camino = {}; // a path of the description, in place of campo
};

// The sweep's grid of base, the last axis fastest, measured on hilos threads
// (0 for the CPUs the process may use) with o: the CSV text that conchwright-cli sweep writes,
// its header first (the pattern's columns after the measures' when base
// has a pattern). parar is asked between shells from the calling thread;
// once it says true, the workers stop after their shell and nothing is
// returned. Throws ErrorEntrada naming the first bad cell in the grid's
// order ("cell W 0.5: ...").
std::optional<std::string> TextoDeBarridoPy(const Descripcion& base,
                                            const std::vector<EjeBarridoPy>& ejes,
                                            const OpcionesMedida& o, int hilos,
                                            const std::function<bool()>& parar);
