// ---------------------------------------------------------------------------
// What the Python module runs: conchwright-cli's own commands, given the
// arguments that the command line would read. No numbers of its own.
// ---------------------------------------------------------------------------
#pragma once

#include "malla.h"
#include "medidas.h"
#include "modelo.h"
#include "ordenes.h"
#include "parametros.h"

#include <QImage>

#include <array>
#include <memory>
#include <optional>
#include <string>
#include <vector>

// A shell as the module keeps it: checked values and the options that say
// them again to every command.
struct ConchaPy {
    std::optional<Descripcion> base;   // a loaded file's shell, the options applied
    std::vector<std::string> opciones; // value, orientation and model options, as typed
    // As PreparaModelo left them, for the properties.
    Parametros valores{};
    float anillos = 0; // AnillosPorVuelta
    float giro[3] = {0, 0, 0};
    TipoModelo modelo = TipoModelo::Propio;
};

// The shell of those options, from a .vel file when archivo is not empty,
// checked as every command checks it (PreparaModelo). Throws ErrorUso,
// ErrorEntrada (ErrorArchivoEntrada for the file, ErrorCapacidad).
ConchaPy CreaConcha(const std::vector<std::string>& opciones, const std::string& archivo);

// The command `comando` of c with its own options and output name, read as
// conchwright-cli reads them. Throws ErrorUso.
Orden OrdenDe(const ConchaPy& c, const std::string& comando,
              const std::vector<std::string>& opciones, const std::string& salida);

// PreparaModelo and RegeneraConcha for o, on a model of its own. Throws
// ErrorEntrada as the commands report it.
std::unique_ptr<Modelo> ModeloDe(const Orden& o);

// The model-space grid of m as (ring, point, x y z) doubles: rings
// 0..floor(TotalAnillos), points 0..floor(Resolucion). Precondition:
// RegeneraConcha ran on m.
std::vector<double> AnillosDe(const Modelo& m, int& anillos, int& puntos);

// The mesh that `export` writes for o (an export order). Throws ErrorEntrada.
void MallaDeOrden(const Orden& o, MallaTriangulos& malla);

// Writes the file of o (an export or a save) as the command does. Throws
// ErrorEntrada.
void EscribeDeOrden(const Orden& o);

// The measures that `measure` prints for o (a measure order), each as the
// command's text: a number, "" for none, or the coiling's word. Throws
// ErrorEntrada.
std::array<std::string, ColumnasMedidas.size()> MedidasDeConcha(const Orden& o);

// The picture that `render` writes for o (a render order to a .png), decoded
// as RGBA, 8 bits a channel. Throws ErrorEntrada. Precondition: a
// QGuiApplication exists.
QImage ImagenDeOrden(const Orden& o);
