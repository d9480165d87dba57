// ---------------------------------------------------------------------------
// Modelo: the one record that holds the current shell, its parameters, the
// view values and the six fixed-capacity grids.
// ---------------------------------------------------------------------------
#pragma once

#include "errores.h"
#include "mano.h"

#include <cstddef>
#include <cstdlib>
#include <memory>
#include <new>
#include <string>

struct CurvaSeccion;
struct TuboDescrito;
struct Ornamento;

inline constexpr int MaxAnillo = 1500; // rings 0..1500
inline constexpr int MaxPunto = 40;    // points 0..40

// A (ring, point) grid of doubles, allocated once at full capacity and never
// resized. Ring-major, so a ring's points are contiguous. Every access checks
// its indices and throws ErrorIndice outside 0..1500 x 0..40.
class Malla {
  public:
    static constexpr int Anillos = MaxAnillo + 1;
    static constexpr int Puntos = MaxPunto + 1;

    // calloc: the zeros come from fresh pages that are only touched when a
    // regeneration writes them, so start-up does not clear six grids it hardly
    // uses (all-bits-zero is 0.0).
    Malla()
        : datos_(static_cast<double*>(std::calloc(std::size_t(Anillos) * Puntos, sizeof(double)))) {
        if (!datos_) throw std::bad_alloc();
    }
    Malla(const Malla&) = delete;
    Malla& operator=(const Malla&) = delete;

    double& operator()(int anillo, int punto) { return datos_[Indice(anillo, punto)]; }
    double operator()(int anillo, int punto) const { return datos_[Indice(anillo, punto)]; }
    // A ring's 41 points, contiguous. Checks the ring only: for loops that
    // have checked their point range once, before the ring.
    double* Anillo(int anillo) { return datos_.get() + Indice(anillo, 0); }
    const double* Anillo(int anillo) const { return datos_.get() + Indice(anillo, 0); }

  private:
    static std::size_t Indice(int anillo, int punto) {
        if (anillo < 0 || anillo > MaxAnillo || punto < 0 || punto > MaxPunto) [[unlikely]]
            throw ErrorIndice("subscript out of range");
        return static_cast<std::size_t>(anillo) * Puntos + static_cast<std::size_t>(punto);
    }
    struct Libera {
        void operator()(double* p) const { std::free(p); }
    };
    std::unique_ptr<double[], Libera> datos_;
};

// The shell. There is one; it is passed by reference and never copied.
// Fields in their declared order; single fields are float, double fields double.
struct Modelo {
    Malla MallaX, MallaY, MallaZ; // model space: y along the coiling axis
    Malla VistaX, VistaY, VistaZ; // view space: x right, y down, z depth
    double MaxX = 0, MaxY = 0, MaxZ = 0;
    double MinX = 0, MinY = 0, MinZ = 0;
    float D = 0, W = 0, T = 0, S = 0;
    float GiroX = 0, GiroY = 0, GiroZ = 0; // degrees
    float Resolucion = 0;
    float TotalAnillos = 0;
    float AnillosPorVuelta = 0;
    float Escala = 0, DesplX = 0, DesplY = 0;
    float Revoluciones = 0;
    float PasoAngular = 0;                     // degrees between consecutive rings
    Mano Sentido = Mano::Izquierda;            // the hand the generators' grids are mirrored to
    std::shared_ptr<const CurvaSeccion> Curva; // the generating curve; none: the ellipse of S
    std::shared_ptr<const Ornamento> Adorno;   // ribs, cords...; none: a smooth shell
    std::shared_ptr<const TuboDescrito> Tubo;  // the growing tube's values; none: not a tube

    Modelo() = default;
    Modelo(const Modelo&) = delete;
    Modelo& operator=(const Modelo&) = delete;
};

// The start-up and New values: D as the single nearest 0.001, W 1, T 0, S 1,
// one revolution of 18 rings (PasoAngular 20), Resolucion 15, angles 0, left hand,
// the ellipse.
// Leaves the grids, the box, the scale and the offsets alone.
void ValoresIniciales(Modelo& m);

// The ring-count limit checked before every regeneration: Revoluciones x
// AnillosPorVuelta, stored as a single, at most 1500. Uses the stored
// AnillosPorVuelta, not TotalAnillos. Throws ErrorAritmetico when the product
// is no finite single (a field that is infinite or NaN, or a product beyond
// the single range).
bool CabeEnMalla(const Modelo& m);

// The capacity guard's words for a model that CabeEnMalla refuses: "10
// revolutions × 360 rings per revolution = 3600 rings, more than the limit of
// 1500". Throws ErrorAritmetico where CabeEnMalla does.
std::string TextoExcesoAnillos(const Modelo& m);
