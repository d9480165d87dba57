// ---------------------------------------------------------------------------
// Rasteriza: opaque triangles into an RGBA8 image through a depth buffer,
// supersampled, smooth or flat lit, on a few threads. Plain C++, no Qt: the
// pictures of the command line, the sheets and a live view all come here.
// ---------------------------------------------------------------------------
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

// A corner in the picture: x and y in pixels (origin at the top-left corner
// of the top-left pixel, y down), z its depth in the same pixels (larger is
// farther), and its unit normal in view space (x right, y down, z away),
// pointing out of the surface.
struct VerticePantalla {
    float x, y, z;
    float nx, ny, nz;
};

// Triangles a, b, c by index into `vertices`, in either turning sense: the
// side the viewer sees follows from the corners' positions, not their order.
struct EscenaPantalla {
    std::vector<VerticePantalla> vertices;
    std::vector<std::uint32_t> indices;
};

// Colours as 0xRRGGBB.
inline constexpr std::uint32_t ColorMarfil = 0xFFFFF0; // Qt's "ivory"
inline constexpr std::uint32_t ColorFondoSombreado = 0x000000;
inline constexpr int MuestrasMaximas = 16;

struct OpcionesRaster {
    std::uint32_t color = ColorMarfil;
    std::uint32_t fondo = ColorFondoSombreado;
    bool transparente = false; // no background: alpha is the shell's coverage
    bool plano = false;        // one light per triangle, from its own plane
    int muestras = 4;          // per pixel, a square grid: 1, 4, 9 or 16
    bool oclusion = false;     // darken creases, as rasteriza_oclusion.h says
    int hilos = 0;             // 0: one a CPU that the process may use
};

// Leaves the bytes a vector grows by unset, for pictures whose maker writes
// every byte: clearing megabytes first would cost as much again, on one thread.
template <class T> struct SinIniciar : std::allocator<T> {
    template <class U> struct rebind { using other = SinIniciar<U>; };
    SinIniciar() = default;
    template <class U> SinIniciar(const SinIniciar<U>&) noexcept {}
    template <class U> void construct(U* p) noexcept { ::new (static_cast<void*>(p)) U; }
    template <class U, class... A> void construct(U* p, A&&... a) {
        ::new (static_cast<void*>(p)) U(std::forward<A>(a)...);
    }
};

// Row after row from the top, 4 bytes a pixel: red, green, blue, alpha
// (not premultiplied; 255 unless OpcionesRaster::transparente). Resizing
// pixeles leaves the new bytes unset: whoever makes a picture writes them all.
struct ImagenRgba {
    int ancho = 0, alto = 0;
    std::vector<std::uint8_t, SinIniciar<std::uint8_t>> pixeles;
};

inline constexpr int LadoRasterMaximo = 16384; // pixels on either side

// Each sample of the ancho x alto picture shows the nearest triangle that
// covers it (a shared edge covers each sample exactly once, so neighbours
// leave no seam; of equal depths the earlier triangle wins), lit as luz.h
// says: by the normal interpolated across the triangle, or by its plane's
// normal when `plano`; the inner side (the normal facing away from the
// viewer) Interior times as dark. With `oclusion`, each corner's share of the
// light (OclusionEnPunto at the corner, from the picture's depths) is
// spread over its triangles, and a pixel's light taken times the share of
// the triangle most of its samples show. A pixel is the mean of its samples.
// Triangles of no area, and those with a corner not finite or beyond
// 2^20 pixels of the picture, are left out. The picture is the same, byte for
// byte, for any number of threads.
// Preconditions (asserted): 1 <= ancho, alto <= LadoRasterMaximo; muestras is
// 1, 4, 9 or 16; every index < vertices.size(); indices.size() % 3 == 0.
// Throws std::bad_alloc, and what a thread's start throws.
ImagenRgba Rasteriza(const EscenaPantalla& escena, int ancho, int alto, const OpcionesRaster& o);
