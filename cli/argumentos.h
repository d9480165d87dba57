// ---------------------------------------------------------------------------
// The command line of conchwright-cli: what to do, from which file, into which
// file, with which values and drawing options. Plain functions; only the
// picture's default side comes from the image surface.
// ---------------------------------------------------------------------------
#pragma once

#include "camino_concha.h"
#include "descripcion.h"
#include "dibuja.h"
#include "hoja.h"
#include "mallas.h"
#include "medidas.h"
#include "parametros.h"
#include "raup.h"
#include "retrato.h"
#include "sombreado.h"
#include "superficie_imagen.h"
#include "vista.h"

#include <array>
#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

// render, export, save, sheet, batch, sweep, measure, pattern
enum class Comando { Pinta, Exporta, Guarda, Hoja, Lote, Barrido, Mide, Patron };

// Every command, in the order the messages list them.
inline constexpr Comando Comandos[] = {Comando::Pinta, Comando::Exporta, Comando::Guarda,
                                       Comando::Hoja,  Comando::Lote,    Comando::Barrido,
                                       Comando::Mide,  Comando::Patron};

struct Ajuste {
    Campo campo;
    double valor;
    std::string texto; // the option and its value as typed, for messages: "--resolution 50"
};

// A value of the tube model's own: -E, -C, --length, or a --profile of E, C or T.
struct AjusteTubo {
    std::string clave; // "E", "C", "T", "length"
    double valor;
    std::vector<std::array<double, 2>> perfil; // --profile's (l, value) points
    std::string texto;                         // as typed
};

struct Orientacion {
    std::array<double, 3> grados; // GiroX, GiroY, GiroZ
    std::string texto;            // "--orientation 30 400 0"
};

// One axis of a sheet: --across or --down NAME FROM TO N.
struct EjeOrden {
    Campo campo;
    std::string nombre; // NAME as typed: "W", "revolutions", "ornament.ribs.count"
    std::string camino; // NAME when it is a path of the description, in place of campo
    double desde, hasta;
    int n;
    bool logaritmico = false; // named by --log
};

struct Orden {
    bool version = false;
    bool ayuda = false;              // --help: the usage of `comando`, or the general one
    std::optional<Comando> comando;  // empty only with version or ayuda
    std::string entrada;             // the .vel or .conch file; empty for the start-up values
    std::optional<Descripcion> base; // in place of entrada: a shell read and checked before
    std::string salida;              // -o; "-" is standard output
    std::vector<Ajuste> ajustes;     // in command-line order, so the last one wins
    std::vector<AjusteTubo> tubo;    // the same for the tube model's own options
    // A sweep cell's numbers by path, set after all else.
    std::vector<ValorCamino> caminos;
    std::optional<Orientacion> orientacion;
    std::optional<VistaConcha> vista;        // render and sheet: --view, instead of the angles
    OpcionesDibujo dibujo;                   // render only
    int lado = LadoPixeles;                  // render only: pixels of the square
    Formato formato = Formato::Png;          // render and sheet: from the extension of salida
    Estilo estilo = Estilo::Alambre;         // render and sheet
    OpcionesSombreado sombreado;             // the shaded style's colours and light
    Margen margen;                           // the shaded style's framing: --margin
    std::optional<EjeOrden> columnas, filas; // sheet only: --across, --down
    int celda = CeldaInicial;                // sheet only: pixels of a cell's side
    FormatoMalla malla = FormatoMalla::Tds;  // export only: from the extension of salida
    OpcionesExporta exporta;                 // export and measure: --solid, --wall, --size
    TipoModelo modelo = TipoModelo::Propio;  // --model, or a .conch's once CargaEntrada ran
    bool modeloDado = false;                 // --model given: it overrides a .conch's
    std::optional<Mano> mano;                // --hand: overrides a .conch's
    std::string seccion;                     // --section: a CSV or SVG file; overrides a .conch's
    std::optional<std::array<float, 2>> costillas, cordones; // --ribs, --cords: count, height
    bool json = false;                             // measure only: JSON lines instead of CSV
    bool informe = false;                          // export --report: the print's report on stdout
    double precision = OpcionesMedida{}.Precision; // measure only: --accuracy
    // batch: entrada is the table, salida the folder.
    std::vector<Formato> pinturas;    // --render, in order
    std::vector<FormatoMalla> mallas; // --export, in order
    bool medidas = false;             // --measure
    bool sigue = false;               // --keep-going
    std::string tamano;               // --size as typed: pixels for --render, else millimetres
    // sweep: the axes in order, the last varying fastest.
    std::vector<EjeOrden> ejes; // --vary
    int hilos = 0;              // sweep, render and sheet: --jobs; 0 for one a CPU
    int ppp = PuntosPorPulgada; // render and sheet: --dpi, a PDF's pixels to the inch
    double detalle = 1;         // render, export, batch: --detail, times what ornament asks; 0 none
    int parte = 1, partes = 1;  // --shard I/N
    bool cabecera = true;       // --header never clears it
    bool reanuda = false;       // --resume
    // The pigment pattern: --pattern NAME or FILE.json, --pattern-seed N.
    std::string patron;
    std::optional<std::uint64_t> semillaPatron;
    int altoPatron = 0; // pattern only: --size W[xH]; 0 for as many rows as rings
    // sheet only: --label-color, 0xRRGGBB; empty for one that reads on the background
    std::optional<std::uint32_t> colorRotulos;
    std::string marcas; // sheet only: --mark FILE.csv
};

inline constexpr int LadoMinimo = 16, LadoMaximo = 4096;
inline constexpr int HilosMaximos = 1024;
inline constexpr int PppMinimo = 10, PppMaximo = 2400;

// A command line that cannot be understood. The program shows it with the usage.
class ErrorUso : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Reads the arguments after the program's name. --help anywhere after a
// command asks for that command's help, and nothing else is checked then.
// Values are read strictly (the whole argument must be a decimal number) but
// not range-checked: that is the model's business. Throws ErrorUso.
Orden LeeOrden(const std::vector<std::string>& args);

// The command of that name ("render", "export", ...), if any.
std::optional<Comando> ComandoDeNombre(const std::string& nombre);

// The name of a command as typed: "render", "export", "save", "sheet".
const char* NombreComando(Comando c);

// The usage of one command, or of the program when comando is empty.
std::string Uso(std::optional<Comando> comando = std::nullopt);
