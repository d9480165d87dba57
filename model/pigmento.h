// ---------------------------------------------------------------------------
// Patron: a pigment pattern laid down at the growing edge, a one-dimensional
// reaction-diffusion system along the generating curve with growth as time.
// ---------------------------------------------------------------------------
#pragma once

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

// The three systems, by their file names.
//   saturation: a' = s (a^2 / (b (1 + k a^2)) + ba) - ra a + Da a''
//               b' = s a^2 - rb b + bb + Db b''
//   depletion:  a' = s b (a^2 / (1 + k a^2) + ba) - ra a + Da a''
//               b' = bb - s b (a^2 / (1 + k a^2) + ba) - rb b + Db b''
//   global:     the depletion system, with a' - g c a, and a signal c that the
//               whole edge shares: c' = rc (mean(a) - c)
// s is the source density, production (1 + fluctuation (2u - 1)) with u
// uniform in [0, 1) drawn once per cell from the seed.
enum class SistemaPatron { Saturacion, Agotamiento, Global };

// Where the edge ends: around a closed section, or sealed (no flux) at the
// two ends where a section meets the previous whorl.
enum class BordePatron { Periodico, Sellado };

// The constants are per iteration (time step 1), as the literature gives them.
// Holds values only: CompruebaPatron checks them.
struct Patron {
    SistemaPatron sistema = SistemaPatron::Saturacion;
    BordePatron borde = BordePatron::Periodico;
    int celdas = 240;     // cells along the edge
    int iteraciones = 12; // iterations per ring laid down
    int filas = 150;      // rings laid down per revolution of the shell
    double produccion = 0.05, decaeA = 0.05, decaeB = 0.08;
    double difusionA = 0.005, difusionB = 0.2;
    double saturacion = 0, basalA = 0, basalB = 0;
    double fluctuacion = 0.02;
    double gradiente = 0; // the sources rise by this share from the edge's first cell to its last
    double global = 0, decaeC = 0;
    double inicioA = 1, inicioB = 1; // the homogeneous start
    double escala = 2;               // the activator level of full pigment
    std::array<std::uint8_t, 3> fondo{236, 224, 200}, pigmento{92, 46, 24};
    std::uint64_t semilla = 1;
    bool operator==(const Patron&) const = default;
};

// One numeric constant by its file key, in the order the file writes them.
struct CampoPatron {
    const char* nombre;
    double Patron::*campo;
};
inline constexpr std::array<CampoPatron, 15> CamposPatron{{
    {"production", &Patron::produccion},
    {"decay_a", &Patron::decaeA},
    {"decay_b", &Patron::decaeB},
    {"diffusion_a", &Patron::difusionA},
    {"diffusion_b", &Patron::difusionB},
    {"saturation", &Patron::saturacion},
    {"basal_a", &Patron::basalA},
    {"basal_b", &Patron::basalB},
    {"fluctuation", &Patron::fluctuacion},
    {"gradient", &Patron::gradiente},
    {"global", &Patron::global},
    {"decay_c", &Patron::decaeC},
    {"start_a", &Patron::inicioA},
    {"start_b", &Patron::inicioB},
    {"scale", &Patron::escala},
}};

// "saturation", "depletion", "global"; "periodic", "sealed"; and back.
const char* NombreDeSistema(SistemaPatron s);
std::optional<SistemaPatron> SistemaDeNombre(std::string_view nombre);
const char* NombreDeBorde(BordePatron b);
std::optional<BordePatron> BordeDeNombre(std::string_view nombre);

// An empty text when p can be stepped, else what is wrong, naming the key:
// "diffusion_b: 0.7 is outside 0..0.5, where the explicit step is stable".
std::string FallaDePatron(const Patron& p);

// The concentrations, ring-major: valor[(anillo * celdas + celda) * 2 + k],
// k = 0 the activator, 1 the inhibitor (or substrate). Single, as stored.
struct Concentraciones {
    int anillos = 0, celdas = 0;
    std::vector<float> valor;
    float A(int anillo, int celda) const {
        return valor[(std::size_t(anillo) * std::size_t(celdas) + std::size_t(celda)) * 2];
    }
};

// The rows p lays down over a shell of `revoluciones`: p.filas a revolution,
// rounded as a single like every count the model stores, at least one.
int FilasDePatron(const Patron& p, float revoluciones);

// Steps p from its homogeneous start and stores the edge after every
// p.iteraciones iterations, anillos times. The same bytes on every machine:
// one thread, our own generator, no library distribution.
// Precondition: FallaDePatron(p) is empty, anillos >= 1. Throws std::bad_alloc.
Concentraciones CalculaPatron(const Patron& p, int anillos);

// As CalculaPatron, from the edge a0, b0 (cell by cell) instead of p's
// homogeneous start; the global signal starts at a0's mean. Precondition:
// as CalculaPatron's, and a0, b0 hold p.celdas values each.
Concentraciones CalculaPatronDesde(const Patron& p, int anillos, const std::vector<double>& a0,
                                   const std::vector<double>& b0);

// The generator of the source fluctuations (splitmix64): u in [0, 1).
class Aleatorio {
  public:
    explicit Aleatorio(std::uint64_t semilla) : estado_(semilla) {}
    std::uint64_t Siguiente();
    double Uniforme() { return double(Siguiente() >> 11) * 0x1.0p-53; }

  private:
    std::uint64_t estado_;
};

// The pigment colour of activator level a: ground to pigment as a / escala.
std::array<std::uint8_t, 3> ColorDePigmento(const Patron& p, double a);

// The named presets: "stripes", "axial", "oblique", "chevrons", "dots",
// "branching", "triangles".
inline constexpr std::array<const char*, 7> NombresPatron{
    "stripes", "axial", "oblique", "chevrons", "dots", "branching", "triangles"};
std::optional<Patron> PatronDeNombre(std::string_view nombre);
