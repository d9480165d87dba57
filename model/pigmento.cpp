// ---------------------------------------------------------------------------
// The pigment pattern: the systems stepped along the edge, their checks, the
// colour map and the presets.
// ---------------------------------------------------------------------------
#include "pigmento.h"

#include "errores.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdio>
#include <string>
#include <tuple>

namespace {

std::string Numero(double v) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.9g", v);
    return buf;
}

// Wider vectors where the machine has them (x86-64); elsewhere (the web
// page's WebAssembly) one version.
#if defined(__x86_64__) && !defined(__EMSCRIPTEN__)
#define ClonesAnchos __attribute__((target_clones("avx512f", "avx2", "default")))
#else
#define ClonesAnchos
#endif

// Whole edges are stepped at once: a and b hold the cells with one ghost on
// each side, which the edge's kind fills before every iteration.
void PonBordes(std::vector<double>& v, int n, BordePatron borde) {
    if (borde == BordePatron::Periodico) {
        v[0] = v[std::size_t(n)];
        v[std::size_t(n) + 1] = v[1];
    } else {
        v[0] = v[1];
        v[std::size_t(n) + 1] = v[std::size_t(n)];
    }
}

// One iteration of every cell from a, b into na, nb. No sum in the loops,
// which would keep them from running several cells at once.
// Cloned for wider vectors where the machine has them: the same operations on
// each cell, so the same bytes.
ClonesAnchos void Itera(const Patron& p, const double* __restrict s, const double* __restrict a,
      const double* __restrict b, double* __restrict na, double* __restrict nb, int n, double c) {
    const double ra = p.decaeA, rb = p.decaeB, k = p.saturacion, ba = p.basalA, bb = p.basalB;
    const double da = p.difusionA, db = p.difusionB, gc = p.global * c;
    if (p.sistema == SistemaPatron::Saturacion) {
        for (int i = 1; i <= n; ++i) {
            const double ai = a[i], bi = b[i], a2 = ai * ai;
            na[i] = ai + s[i] * (a2 / (bi * (1 + k * a2)) + ba) - ra * ai +
                    da * (a[i - 1] + a[i + 1] - 2 * ai);
            nb[i] = bi + s[i] * a2 - rb * bi + bb + db * (b[i - 1] + b[i + 1] - 2 * bi);
        }
    } else {
        for (int i = 1; i <= n; ++i) {
            const double ai = a[i], bi = b[i], a2 = ai * ai;
            const double hecho = s[i] * bi * (a2 / (1 + k * a2) + ba);
            na[i] = ai + hecho - ra * ai - gc * ai + da * (a[i - 1] + a[i + 1] - 2 * ai);
            nb[i] = bi + bb - hecho - rb * bi + db * (b[i - 1] + b[i + 1] - 2 * bi);
        }
    }
}

// Eight sums side by side (one vector's lanes), then added in a fixed order:
// the same bytes on every machine, without one long chain of additions.
ClonesAnchos double Media(const std::vector<double>& a, int n) {
    double suma[8] = {0, 0, 0, 0, 0, 0, 0, 0};
    const double* v = a.data() + 1;
    int i = 0;
    for (; i + 8 <= n; i += 8)
        for (int k = 0; k < 8; ++k)
            suma[k] += v[i + k];
    for (; i < n; ++i)
        suma[0] += v[i];
    return (((suma[0] + suma[1]) + (suma[2] + suma[3])) +
            ((suma[4] + suma[5]) + (suma[6] + suma[7]))) /
           n;
}

} // namespace

const char* NombreDeSistema(SistemaPatron s) {
    switch (s) {
    case SistemaPatron::Saturacion:
        return "saturation";
    case SistemaPatron::Agotamiento:
        return "depletion";
    case SistemaPatron::Global:
        return "global";
    }
    return "saturation";
}

std::optional<SistemaPatron> SistemaDeNombre(std::string_view nombre) {
    for (SistemaPatron s :
         {SistemaPatron::Saturacion, SistemaPatron::Agotamiento, SistemaPatron::Global})
        if (nombre == NombreDeSistema(s)) return s;
    return std::nullopt;
}

const char* NombreDeBorde(BordePatron b) {
    return b == BordePatron::Periodico ? "periodic" : "sealed";
}

std::optional<BordePatron> BordeDeNombre(std::string_view nombre) {
    if (nombre == "periodic") return BordePatron::Periodico;
    if (nombre == "sealed") return BordePatron::Sellado;
    return std::nullopt;
}

std::string FallaDePatron(const Patron& p) {
    if (p.celdas < 3 || p.celdas > 100000)
        return "cells: " + std::to_string(p.celdas) + " is outside 3..100000";
    if (p.filas < 1 || p.filas > 10000)
        return "rows: " + std::to_string(p.filas) + " is outside 1..10000";
    if (p.iteraciones < 1 || p.iteraciones > 10000)
        return "steps: " + std::to_string(p.iteraciones) + " is outside 1..10000";
    struct Tope {
        double Patron::*campo;
        double menor, mayor;
        const char* por;
    };
    const char* estable = ", where the explicit step is stable";
    const Tope topes[] = {
        {&Patron::produccion, 0, 10, ""},
        {&Patron::decaeA, 0, 1, estable},
        {&Patron::decaeB, 0, 1, estable},
        {&Patron::difusionA, 0, 0.5, estable},
        {&Patron::difusionB, 0, 0.5, estable},
        {&Patron::saturacion, 0, 1e6, ""},
        {&Patron::basalA, 0, 10, ""},
        {&Patron::basalB, 0, 10, ""},
        {&Patron::fluctuacion, 0, 1, ", so that no source is negative"},
        {&Patron::gradiente, 0, 10, ""},
        {&Patron::global, 0, 10, ""},
        {&Patron::decaeC, 0, 1, estable},
        {&Patron::inicioA, 0, 1e6, ""},
        {&Patron::inicioB, 0, 1e6, ""},
        {&Patron::escala, 1e-9, 1e6, ""},
    };
    for (const Tope& t : topes) {
        const double v = p.*t.campo;
        if (!(v >= t.menor && v <= t.mayor)) {
            const auto c = std::find_if(CamposPatron.begin(), CamposPatron.end(),
                                        [&](const CampoPatron& k) { return k.campo == t.campo; });
            return std::string(c->nombre) + ": " + Numero(v) + " is outside " + Numero(t.menor) +
                   ".." + Numero(t.mayor) + t.por;
        }
    }
    // The checkerboard mode of the explicit step is damped by 1 - decay - 4 D.
    for (const auto& [d, r, nombre, decae] :
         {std::tuple{p.difusionA, p.decaeA, "diffusion_a", "decay_a"},
          std::tuple{p.difusionB, p.decaeB, "diffusion_b", "decay_b"}})
        if (4 * d + r > 2)
            return std::string(nombre) + ": " + Numero(d) + " with " + decae + " " + Numero(r) +
                   " makes the explicit step unstable: 4 " + nombre + " + " + decae +
                   " is at most 2";
    if (p.sistema == SistemaPatron::Saturacion && !(p.inicioB > 0))
        return "start_b: the inhibitor divides the activator's production, so it starts above 0";
    return {};
}

std::uint64_t Aleatorio::Siguiente() {
    std::uint64_t z = (estado_ += 0x9e3779b97f4a7c15ULL);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
    return z ^ (z >> 31);
}

int FilasDePatron(const Patron& p, float revoluciones) {
    const float filas = float(double(p.filas) * double(revoluciones));
    return std::max(1, int(std::lround(filas)));
}

Concentraciones CalculaPatron(const Patron& p, int anillos) {
    const std::vector<double> a(std::size_t(p.celdas), p.inicioA),
        b(std::size_t(p.celdas), p.inicioB);
    return CalculaPatronDesde(p, anillos, a, b);
}

Concentraciones CalculaPatronDesde(const Patron& p, int anillos, const std::vector<double>& a0,
                                   const std::vector<double>& b0) {
    const int n = p.celdas;
    assert(a0.size() == std::size_t(n) && b0.size() == std::size_t(n));
    const std::size_t ancho = std::size_t(n) + 2;
    std::vector<double> s(ancho), a(ancho), b(ancho), na(ancho), nb(ancho);
    std::copy(a0.begin(), a0.end(), a.begin() + 1);
    std::copy(b0.begin(), b0.end(), b.begin() + 1);
    Aleatorio azar(p.semilla);
    for (int i = 1; i <= n; ++i)
        s[std::size_t(i)] = p.produccion * (1 + p.fluctuacion * (2 * azar.Uniforme() - 1)) *
                            (1 + p.gradiente * (i - 1) / std::max(1, n - 1));

    Concentraciones r;
    r.anillos = anillos, r.celdas = n;
    r.valor.resize(std::size_t(anillos) * std::size_t(n) * 2);
    // The homogeneous start's mean is start_a itself, to the bit.
    double c = p.sistema != SistemaPatron::Global ? 0
               : std::all_of(a0.begin(), a0.end(), [&](double v) { return v == a0[0]; })
                   ? a0[0]
                   : Media(a, n);
    for (int anillo = 0; anillo < anillos; ++anillo) {
        for (int it = 0; it < p.iteraciones; ++it) {
            PonBordes(a, n, p.borde);
            PonBordes(b, n, p.borde);
            Itera(p, s.data(), a.data(), b.data(), na.data(), nb.data(), n, c);
            std::swap(a, na);
            std::swap(b, nb);
            if (p.sistema == SistemaPatron::Global) c += p.decaeC * (Media(a, n) - c);
        }
        float* fila = r.valor.data() + std::size_t(anillo) * std::size_t(n) * 2;
        for (int i = 0; i < n; ++i) {
            fila[2 * i] = float(a[std::size_t(i) + 1]);
            fila[2 * i + 1] = float(b[std::size_t(i) + 1]);
            if (!std::isfinite(fila[2 * i]) || !std::isfinite(fila[2 * i + 1]))
                throw ErrorAritmetico("the pattern's concentrations grew beyond a number at ring " +
                                      std::to_string(anillo + 1));
        }
    }
    return r;
}

std::array<std::uint8_t, 3> ColorDePigmento(const Patron& p, double a) {
    const double t = std::clamp(a / p.escala, 0.0, 1.0);
    std::array<std::uint8_t, 3> c{};
    for (int k = 0; k < 3; ++k)
        c[std::size_t(k)] = std::uint8_t(
            std::lround(p.fondo[std::size_t(k)] +
                        t * (p.pigmento[std::size_t(k)] - double(p.fondo[std::size_t(k)]))));
    return c;
}

std::optional<Patron> PatronDeNombre(std::string_view nombre) {
    Patron p;
    if (nombre == "axial") {
        // Turing stripes: a slow-spreading activator, a fast inhibitor.
        // Few cells, so that each stripe spans several of a mesh's points.
        p.difusionA = 0.015, p.difusionB = 0.4, p.celdas = 60;
        return p;
    }
    if (nombre == "stripes") {
        // The inhibitor outlives the activator: the whole edge oscillates.
        p.decaeA = 0.08, p.decaeB = 0.03, p.produccion = 0.08;
        p.difusionA = 0.2, p.difusionB = 0.2, p.basalA = 0.02;
        return p;
    }
    p.sistema = SistemaPatron::Agotamiento;
    p.produccion = 0.1, p.decaeA = 0.08, p.decaeB = 0, p.basalA = 0.01, p.basalB = 0.015;
    p.difusionA = 0.015, p.difusionB = 0, p.saturacion = 0.25, p.inicioA = 0.5;
    p.fluctuacion = 0.3;
    if (nombre == "oblique") {
        // Sources that rise along a sealed edge: its far end fires first and
        // each firing reaches the near end later, so the bands lean. Many
        // steps a ring, so that a whorl shows several bands, steeply leaning.
        p.borde = BordePatron::Sellado, p.fluctuacion = 0.02, p.gradiente = 0.2;
        p.basalB = 0.022, p.decaeA = 0.05, p.iteraciones = 18;
        return p;
    }
    if (nombre == "dots") {
        // A substrate that spreads fast and refills slowly: the edge fires in
        // rows of spots, then waits. An activator that lasts a little longer
        // would hold the spots still, in stripes.
        p.basalA = 0.002, p.basalB = 0.012, p.difusionA = 0.01, p.difusionB = 0.3;
        p.saturacion = 0.2, p.decaeA = 0.055, p.celdas = 120, p.iteraciones = 30, p.filas = 300;
        return p;
    }
    if (nombre == "chevrons") {
        // Pacemakers a few dozen cells apart, each sending a wave both ways:
        // the waves meet in points. Fast kinetics and few steps a ring, so
        // that the waves cross the edge slowly and the V's are deep.
        p.fluctuacion = 0.3, p.difusionA = 0.03, p.produccion = 0.2, p.decaeA = 0.1;
        p.basalA = 0.02, p.basalB = 0.044, p.iteraciones = 4, p.filas = 300;
        return p;
    }
    // A signal of the whole edge's activity holds the firing back: waves
    // start, branch and stop, the stronger the signal the larger the triangles.
    p.sistema = SistemaPatron::Global;
    p.basalB = 0.022, p.decaeA = 0.05, p.iteraciones = 6;
    if (nombre == "branching") {
        // A weak signal: the lines run on and split where a new wave starts.
        p.global = 0.1, p.decaeC = 0.01, p.fluctuacion = 0.5;
        p.celdas = 360, p.iteraciones = 4, p.filas = 450, p.escala = 0.7;
        return p;
    }
    if (nombre == "triangles") {
        // Many cells, so that a whorl holds triangles of many sizes; full
        // pigment at a low level, so that their thin edges show.
        p.global = 0.5, p.decaeC = 0.02, p.difusionA = 0.02, p.fluctuacion = 0.5;
        p.celdas = 720, p.filas = 300, p.escala = 0.7;
        return p;
    }
    return std::nullopt;
}
