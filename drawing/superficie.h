// ---------------------------------------------------------------------------
// Superficie: the three operations the shell drawing needs of a surface.
// Coordinates are single-precision twips, origin top-left, y down; colours
// are RGB values red + 256 green + 65536 blue.
// ---------------------------------------------------------------------------
#pragma once

#include <cstddef>
#include <cstdint>

inline constexpr int TwipsPorPixel = 15;  // of the window and of the pictures alike
inline constexpr double LadoTwips = 5655; // the drawing surface, border included
inline constexpr int LadoPixeles = int(LadoTwips) / TwipsPorPixel; // 377
static_assert(LadoPixeles * TwipsPorPixel == int(LadoTwips));

inline constexpr std::int32_t ColorMalla = 65280; // RGB(0, 255, 0)
inline constexpr std::int32_t ColorEspiral = 255; // RGB(255, 0, 0)
inline constexpr std::int32_t ColorEje = 1000;    // RGB(232, 3, 0)

// One line, from (x1, y1) to (x2, y2).
struct Tramo {
    float x1, y1, x2, y2;
};

class Superficie {
  public:
    virtual ~Superficie() = default;
    // Fill the whole surface with black and forget what was drawn.
    virtual void Limpia() = 0;
    // A solid line one pixel wide.
    virtual void Linea(float x1, float y1, float x2, float y2, std::int32_t color) = 0;
    // n lines of one colour, in order: the same as n calls of Linea, which is
    // what it does unless a surface can take them at once.
    virtual void Lineas(const Tramo* t, std::size_t n, std::int32_t color) {
        for (std::size_t k = 0; k < n; ++k)
            Linea(t[k].x1, t[k].y1, t[k].x2, t[k].y2, color);
    }
    // The outline of a full circle, never filled.
    virtual void Circulo(float x, float y, float radio, std::int32_t color) = 0;
};
