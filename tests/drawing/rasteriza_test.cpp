// ---------------------------------------------------------------------------
// Rasteriza on hand-made scenes: the light's figures, depth per sample where
// a sort by mean depth goes wrong, exact edge coverage, thread counts, and
// Encuadra's fit.
// ---------------------------------------------------------------------------
#include "rasteriza.h"

#include "camara.h"
#include "luz.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

int Rojo(const ImagenRgba& img, int x, int y) {
    return img.pixeles[4 * (std::size_t(y) * std::size_t(img.ancho) + std::size_t(x))];
}

// Figures worked out by hand from the key (0.6 towards (-0.4, -0.5, -0.768)),
// the fill (0.25 towards (0.7, -0.2, -0.686)) and the sky 0.38 / ground 0.22,
// then rolled off above 0.85 to reach 1 at 1.15: l - (l - 0.85)^2 / 0.6.
TEST(Luz, KeyFillAndHemisphere) {
    const auto tono = [](double l) { return l <= 0.85 ? l : l - (l - 0.85) * (l - 0.85) / 0.6; };
    const double s = 1 / std::sqrt(1.36);
    const struct {
        const char* nombre;
        double nx, ny, nz, suma;
    } casos[] = {
        {"facing the viewer", 0, 0, -1, 0.9322601098821425},
        // 0.6 + 0.25 (key . fill = 0.34659282) + 0.22 + 0.08 * 1.5
        {"facing the key light: rolled off", -0.4, -0.5, -0.7681145747868608, 1.0266482054568158},
        {"facing the ground, edge-on", 0, 1, 0, 0.22},
        {"facing down and right", 0.6, 0.8, 0, 0.301},
        {"tilted down", 0, 0.6 * s, -s, 0.6209253966003369},
    };
    for (const auto& c : casos) {
        const double luz = tono(c.suma);
        EXPECT_NEAR(LuzVista(c.nx, c.ny, c.nz), luz, 1e-9) << c.nombre;
        EXPECT_NEAR(Luz(c.nx, c.ny, c.nz), luz, 1e-9) << c.nombre << ": outer side";
        if (c.nz != 0) {
            EXPECT_NEAR(Luz(-c.nx, -c.ny, -c.nz), 0.6 * luz, 1e-9) << c.nombre << ": inner side";
        }
    }
    // No normal reaches the full colour: the brightest, about 1.0674 (the
    // lights' weighted sum 0.7674 in length, plus 0.3), shows 0.9886.
    double brillo = 0;
    for (int a = 0; a < 360; a += 2)
        for (int b = -90; b <= 90; b += 2) {
            const double t = a * M_PI / 180, p = b * M_PI / 180;
            brillo = std::max(brillo, LuzVista(std::cos(t) * std::cos(p), std::sin(t) * std::cos(p),
                                               std::sin(p)));
        }
    EXPECT_GT(brillo, 0.985);
    EXPECT_LT(brillo, 0.9887);
    // No normal that faces the viewer gets less than a fifth.
    for (int a = 0; a < 360; a += 5)
        for (int b = 0; b <= 90; b += 5) {
            const double t = a * M_PI / 180, p = b * M_PI / 180;
            EXPECT_GE(LuzVista(std::cos(t) * std::cos(p), std::sin(t) * std::cos(p), -std::sin(p)),
                      0.2)
                << a << " " << b;
        }
}

VerticePantalla V(float x, float y, float z, float nx = 0, float ny = 0, float nz = -1) {
    return {x, y, z, nx, ny, nz};
}

// A far triangle whose mean depth is nearer than that of a near one it
// overlaps (its third corner reaches far towards the viewer, off the
// picture): painting by mean depth puts it on top; each sample must show the
// near one. Seen from the front:
//
//   A: (30,-100) (30,200) (1000,50), z = 20 - 0.1 (x - 30): 17..19 over B
//   B: (40,40) (60,40) (50,60), z = 0.6 (y - 40): 0..12
TEST(Rasteriza, TheNearerSampleWinsWhereAMeanDepthSortFails) {
    const double s = 1 / std::sqrt(1.01), t = 1 / std::sqrt(1.36);
    const float ax = float(-0.1 * s), az = float(-s), by = float(0.6 * t), bz = float(-t);
    EscenaPantalla e;
    e.vertices = {V(30, -100, 20, ax, 0, az),      V(30, 200, 20, ax, 0, az),
                  V(1000, 50, 20 - 97, ax, 0, az), V(40, 40, 0, 0, by, bz),
                  V(60, 40, 0, 0, by, bz),         V(50, 60, 12, 0, by, bz)};
    const double mediaA = (20 + 20 + 20 - 97) / 3.0, mediaB = 4;
    ASSERT_LT(mediaA, mediaB);
    for (const bool plano : {true, false}) {
        for (const auto& orden : {std::vector<std::uint32_t>{0, 1, 2, 3, 4, 5},
                                  std::vector<std::uint32_t>{3, 4, 5, 0, 1, 2}}) {
            e.indices = orden;
            OpcionesRaster o;
            o.color = 0xFFFFFF;
            o.plano = plano;
            const ImagenRgba img = Rasteriza(e, 100, 100, o);
            // B's light 0.62092539..., A's 0.93559006... rolled off to
            // 0.93559006 - 0.08559006^2 / 0.6, of 255.
            EXPECT_NEAR(Rojo(img, 50, 47), 158.34, 0.6) << "B, in front";
            EXPECT_NEAR(Rojo(img, 35, 50), 235.46, 0.6) << "A, alone";
            EXPECT_EQ(Rojo(img, 10, 50), 0) << "background";
        }
    }
}

// Two triangles sharing a diagonal of a square, edges on pixel boundaries and
// through pixel centres alike: every sample covered once, so on any
// background the square is its own colour and nothing else.
TEST(Rasteriza, ASharedEdgeCoversEachSampleOnce) {
    const struct {
        const char* nombre;
        float x0, y0, x1, y1;
    } casos[] = {
        {"edges on pixel boundaries", 4, 4, 36, 36},
        {"edges through sample centres", 4.125f, 4.125f, 36.375f, 36.375f},
        {"odd corners", 3.3f, 5.7f, 35.1f, 33.9f},
    };
    for (const auto& c : casos)
        for (const int muestras : {1, 4, 9, 16}) {
            EscenaPantalla e;
            e.vertices = {V(c.x0, c.y0, 0), V(c.x1, c.y0, 0), V(c.x1, c.y1, 0), V(c.x0, c.y1, 0)};
            e.indices = {0, 1, 2, 0, 2, 3};
            OpcionesRaster o;
            o.muestras = muestras;
            o.color = 0x000000;
            o.fondo = 0xFFFFFF;
            const ImagenRgba img = Rasteriza(e, 40, 40, o);
            for (int y = 6; y < 33; ++y)
                for (int x = 6; x < 33; ++x)
                    ASSERT_EQ(Rojo(img, x, y), 0)
                        << c.nombre << ", " << muestras << " at " << x << " " << y;
            // Coverage, counted: the square's area within a sample's share.
            o.transparente = true;
            const ImagenRgba a = Rasteriza(e, 40, 40, o);
            double cubierto = 0;
            for (std::size_t p = 0; p < a.pixeles.size(); p += 4)
                cubierto += a.pixeles[p + 3] / 255.0;
            const double area = double(c.x1 - c.x0) * double(c.y1 - c.y0);
            EXPECT_NEAR(cubierto, area, 4 * 32 * 2 / std::sqrt(double(muestras)))
                << c.nombre << ", " << muestras;
        }
}

TEST(Rasteriza, TheSameBytesOnAnyNumberOfThreads) {
    // A fan of overlapping, tilted triangles over many bands.
    EscenaPantalla e;
    for (int k = 0; k < 400; ++k) {
        const float a = float(k) * 0.37f, r = 60 + float(k % 7) * 9;
        const auto base = std::uint32_t(e.vertices.size());
        const float nx = std::cos(a) * 0.5f, ny = std::sin(a) * 0.5f, nz = -0.7071f;
        e.vertices.push_back(V(150, 150, float(k % 13), nx, ny, nz));
        e.vertices.push_back(V(150 + r * std::cos(a), 150 + r * std::sin(a), 40, -ny, nx, nz));
        e.vertices.push_back(
            V(150 + r * std::cos(a + 0.3f), 150 + r * std::sin(a + 0.3f), 5, ny, -nx, nz));
        e.indices.insert(e.indices.end(), {base, base + 1, base + 2});
    }
    for (const bool oclusion : {false, true}) {
        OpcionesRaster o;
        o.oclusion = oclusion;
        o.hilos = 1;
        const ImagenRgba uno = Rasteriza(e, 300, 300, o);
        for (const int hilos : {2, 7}) {
            o.hilos = hilos;
            EXPECT_TRUE(Rasteriza(e, 300, 300, o).pixeles == uno.pixeles) << hilos << " threads";
        }
    }
}

// The occlusion's share of the light at pixel (x, y): with it over without it.
double Sombra(const ImagenRgba& con, const ImagenRgba& sin, int x, int y) {
    return double(Rojo(con, x, y)) / Rojo(sin, x, y);
}

// A tilted plane keeps its light with occlusion on. A groove with 45-degree
// walls, 200 pixels deep, seen from above in a 480-pixel picture (the
// occlusion looks 10 pixels about), its floor at x = 240.5:
//
//   z:  0 \         / 0      corners at x = 40.5, 240.5, 440.5
//          \       /                 and y = -200, 240, 680
//           \ 200 /
//
// At the floor, the pair of points at distance r and angle a stands r |cos a|
// in front; each adds (r |cos a| - 1.5) / 10 where that is positive:
//   r = 5,  a = 15, 45, 75 ... 165:   2 (0.332963 + 0.203553)          = 1.073033
//   r = 10, a = 30, 60, 90 ... 180:   2 (0.716025 + 0.35) + 0 + 0.85 = 2.982051
// so the floor keeps 1 - 0.8 * 4.055084 / 12 = 0.729661 of its light. The
// rims, with nothing beyond them, keep it all, and the walls between lose
// the floor's share in proportion.
TEST(Rasteriza, OcclusionDarkensACreaseByItsDepthNotAPlane) {
    OpcionesRaster o;
    o.color = 0xFFFFFF;
    EscenaPantalla plano;
    plano.vertices = {V(0, 0, 0, 0.3f, 0, -0.954f), V(200, 0, 60, 0.3f, 0, -0.954f),
                      V(200, 200, 60, 0.3f, 0, -0.954f), V(0, 200, 0, 0.3f, 0, -0.954f)};
    plano.indices = {0, 1, 2, 0, 2, 3};
    const ImagenRgba sin = Rasteriza(plano, 200, 200, o);
    o.oclusion = true;
    EXPECT_TRUE(Rasteriza(plano, 200, 200, o).pixeles == sin.pixeles);

    EscenaPantalla v;
    for (const float y : {-200.0f, 240.0f, 680.0f})
        for (const float x : {40.5f, 240.5f, 440.5f})
            v.vertices.push_back(V(x, y, 200 - std::fabs(x - 240.5f)));
    for (std::uint32_t f = 0; f < 2; ++f)
        for (std::uint32_t c = 0; c < 2; ++c) {
            const std::uint32_t a = 3 * f + c;
            v.indices.insert(v.indices.end(), {a, a + 1, a + 4, a, a + 4, a + 3});
        }
    o.oclusion = false;
    const ImagenRgba luz = Rasteriza(v, 480, 480, o);
    o.oclusion = true;
    const ImagenRgba sombra = Rasteriza(v, 480, 480, o);
    for (const int y : {60, 140, 240, 330, 420}) {
        EXPECT_NEAR(Sombra(sombra, luz, 240, y), 0.729661, 0.005) << "the floor at " << y;
        EXPECT_NEAR(Sombra(sombra, luz, 140, y), (1 + 0.729661) / 2, 0.005) << "a wall at " << y;
        EXPECT_NEAR(Sombra(sombra, luz, 41, y), 1, 0.005) << "a rim at " << y;
    }
}

// Three quarters of a torus (radii 3 and 1, 27 rings of 24 facets, the
// normals of the smooth surface), turned 25 degrees about its axis and 70
// about x, so that the inner side of its tube shows through the opening at
// the right. There the occlusion darkens the far wall, and changes little
// from pixel to pixel, no more where a mesh edge crosses: no facet shows.
TEST(Rasteriza, OcclusionIsSmoothOverATorusNotItsFacets) {
    constexpr int Lado = 400, Anillos = 27, Tubo = 24;
    const double escala = Lado * 0.45 / 4;
    const double a = 25 * M_PI / 180, b = 70 * M_PI / 180;
    const auto gira = [&](double(&r)[3]) {
        const double x = std::cos(a) * r[0] - std::sin(a) * r[1];
        const double y = std::sin(a) * r[0] + std::cos(a) * r[1], z = r[2];
        r[0] = x, r[1] = std::cos(b) * y - std::sin(b) * z,
        r[2] = std::sin(b) * y + std::cos(b) * z;
    };
    EscenaPantalla e;
    for (int i = 0; i <= Anillos; ++i)
        for (int j = 0; j <= Tubo; ++j) {
            const double u = 1.5 * M_PI * i / Anillos, w = 2 * M_PI * j / Tubo;
            double n[3] = {std::cos(w) * std::cos(u), std::cos(w) * std::sin(u), std::sin(w)};
            double p[3] = {3 * std::cos(u) + n[0], 3 * std::sin(u) + n[1], n[2]};
            gira(p), gira(n);
            e.vertices.push_back(V(float(Lado / 2 + escala * p[0]), float(Lado / 2 + escala * p[1]),
                                   float(escala * p[2]), float(n[0]), float(n[1]), float(n[2])));
        }
    for (std::uint32_t i = 0; i < Anillos; ++i)
        for (std::uint32_t j = 0; j < Tubo; ++j) {
            const std::uint32_t p = i * (Tubo + 1) + j, q = p + Tubo + 1;
            e.indices.insert(e.indices.end(), {p, q, q + 1, p, q + 1, p + 1});
        }
    OpcionesRaster o;
    o.color = 0xFFFFFF;
    const ImagenRgba luz = Rasteriza(e, Lado, Lado, o);
    o.oclusion = true;
    const ImagenRgba sombra = Rasteriza(e, Lado, Lado, o);
    // Within the opening, clear of its lip.
    double paso = 0, menor = 1;
    for (int y = 195; y <= 250; ++y)
        for (int x = 310; x <= 350; ++x) {
            const double s = Sombra(sombra, luz, x, y);
            paso = std::max(paso, std::fabs(Sombra(sombra, luz, x + 1, y) - s));
            paso = std::max(paso, std::fabs(Sombra(sombra, luz, x, y + 1) - s));
            menor = std::min(menor, s);
        }
    EXPECT_LT(paso, 0.06);
    EXPECT_LT(menor, 0.85) << "the tube's far wall is occluded";
}

TEST(Rasteriza, TrianglesOfNoAreaOrFarOffAreLeftOut) {
    EscenaPantalla e;
    e.vertices = {V(0, 0, 0), V(10, 10, 0), V(20, 20, 0), V(5, 5, NAN), V(1e7f, 5, 0), V(9, 1, 0)};
    e.indices = {0, 1, 2, 0, 1, 3, 0, 4, 5};
    OpcionesRaster o;
    o.transparente = true;
    const ImagenRgba img = Rasteriza(e, 30, 30, o);
    for (std::size_t p = 3; p < img.pixeles.size(); p += 4)
        ASSERT_EQ(img.pixeles[p], 0);
}

TEST(Encuadra, TheLargerSideFillsThePictureButTheMargin) {
    EscenaPantalla e;
    e.vertices = {V(10, 20, 3), V(50, 20, 5), V(10, 40, 7), V(999, 999, 0)};
    e.indices = {0, 1, 2}; // the fourth corner belongs to no triangle
    Encuadra(e, 200, 100, 10);
    // 40 x 20 scaled by 80 / 40 = 2 about (30, 30), to (100, 50).
    EXPECT_FLOAT_EQ(e.vertices[0].x, 60);
    EXPECT_FLOAT_EQ(e.vertices[0].y, 30);
    EXPECT_FLOAT_EQ(e.vertices[1].x, 140);
    EXPECT_FLOAT_EQ(e.vertices[2].y, 70);
    EXPECT_FLOAT_EQ(e.vertices[2].z, 14);
}

TEST(Camara, TurnsScalesAndShifts) {
    MallaTriangulos m;
    m.Posiciones = {1, 2, 3};
    m.Normales = {0, 0, 1};
    m.Indices = {};
    Camara c;
    // A quarter turn: view x is the mesh's y, view y its z, view z its x.
    c.giro[0][0] = 0, c.giro[0][1] = 1, c.giro[0][2] = 0;
    c.giro[1][0] = 0, c.giro[1][1] = 0, c.giro[1][2] = 1;
    c.giro[2][0] = 1, c.giro[2][1] = 0, c.giro[2][2] = 0;
    c.escala = 10, c.x = 100, c.y = 50;
    const EscenaPantalla e = EscenaDeMalla(m, c);
    ASSERT_EQ(e.vertices.size(), 1u);
    EXPECT_FLOAT_EQ(e.vertices[0].x, 120);
    EXPECT_FLOAT_EQ(e.vertices[0].y, 80);
    EXPECT_FLOAT_EQ(e.vertices[0].z, 10);
    EXPECT_FLOAT_EQ(e.vertices[0].ny, 1);
}

} // namespace
