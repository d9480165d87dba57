// ---------------------------------------------------------------------------
// The raster proper, inside Rasteriza: triangles snapped and set up, filled
// into a band's depth and triangle number per sample, then resolved to each
// pixel's light and cover. Plain C++.
// ---------------------------------------------------------------------------
#pragma once

#include "rasteriza.h"

#include <cstdint>
#include <limits>
#include <vector>

inline constexpr int Sub = 256;                    // fixed-point steps per sample
inline constexpr double Alcance = 262144;          // 2^18 pixels: edge products stay in 64 bits
inline constexpr std::uint32_t Nadie = 0xFFFFFFFF; // a sample that shows no triangle
inline constexpr float Lejos = std::numeric_limits<float>::infinity();
static_assert(Alcance * 4 * Sub < 0x7FFFFFFF, "snapped corners fit 32 bits at 16 samples");

// A triangle ready to fill, in sample coordinates (a sample's centre at
// its index + 0.5). Corners turned so that the edge functions are positive
// inside: corner i is the scene's corner 3 t + i, but 1 and 2 swapped when
// `vuelto`.
struct Triangulo {
    std::int32_t x[3], y[3]; // fixed point, within 2^28
    int c0, c1, f0, f1;      // the samples it may cover, inclusive
    float ox, oy;            // corner 0, where the planes are evaluated from
    float z0, dzx, dzy;      // depth plane
    float n[3][3];           // per normal component: value at corner 0, d/dx, d/dy
    float luzPlana;          // the light by its own plane, inner side included
    float color[3][3];       // with EscenaPantalla::colores, per channel as n
    bool interior;           // the viewer sees its inner side
    bool vuelto;
    bool vale;
};

// Triangle t of e into r, for k x k samples a pixel on an anchoM x altoM
// grid of samples; r is not `vale` when the triangle is left out, and then
// holds nothing else.
void Prepara(const EscenaPantalla& e, std::size_t t, int k, int anchoM, int altoM, Triangulo& r);

// Where the samples of one band are kept between the fill and the resolve.
struct Muestras {
    std::vector<float> z;
    std::vector<std::uint32_t> id;
};

// Triangle number `numero` into the sample rows filaDesde .. filaHasta - 1,
// which are m's rows 0 ... A sample takes it where it is nearer than what
// the sample shows.
void Llena(const Triangulo& t, std::uint32_t numero, int filaDesde, int filaHasta, int anchoM,
           Muestras& m);

// What each pixel of some rows keeps for the last pass, row after row: the
// sum of its covered samples' light and how many are covered; for the
// occlusion only, the triangle that most of its samples show (Nadie for
// none) and that triangle's depth at the pixel's centre (Lejos for none).
struct Pixeles {
    float* luz;
    std::uint8_t* cubiertas;
    std::uint32_t* tri; // both null when the occlusion is not wanted
    float* z;
    float* rgb; // with the vertices' colours: the sum of light times colour, 3 a pixel; else null
};

// Rows filaDesde .. filaDesde + filas - 1 of the picture into p, whose row 0
// is filaDesde, from the band's samples m.
void Resuelve(const Triangulo* tri, const Muestras& m, int k, int filaDesde, int filas, int ancho,
              bool plano, const Pixeles& p);
