// ---------------------------------------------------------------------------
// Dibuja on a recording surface: counts, order, colours, bounds and the axis.
// ---------------------------------------------------------------------------
#include "dibuja.h"

#include "ajusta.h"
#include "grabadora.h"
#include "regenera.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <memory>

namespace {

std::unique_ptr<Modelo> Concha(void (*ajuste)(Modelo&) = nullptr) {
    auto m = std::make_unique<Modelo>();
    ValoresIniciales(*m);
    if (ajuste) ajuste(*m);
    RegeneraConcha(*m);
    return m;
}

struct PuntoF {
    float x, y;
    bool operator==(const PuntoF&) const = default;
};

PuntoF P(const Modelo& m, int r, int i) {
    return {float(double(m.Escala) * m.VistaX(r, i) + m.DesplX),
            float(double(m.Escala) * m.VistaY(r, i) + m.DesplY)};
}

TEST(Dibuja, CountsOfEveryModeOnTheDefaultShell) {
    struct Caso {
        const char* nombre;
        ModoMalla modo;
        int lineas, circulos;
    } casos[] = {
        {"vertices", ModoMalla::Vertices, 0, 304},    // 19 rings of 16 points
        {"rings", ModoMalla::Anillos, 285, 0},        // 19 rings of 15 segments
        {"quads", ModoMalla::Cuadros, 573, 0},        // 285 + 18 x 16 across the rings
        {"triangles", ModoMalla::Triangulos, 843, 0}, // 573 + 18 x 15 diagonals
        {"no mesh", ModoMalla::SinMalla, 0, 0},
    };
    auto m = Concha();
    for (const auto& c : casos) {
        Grabadora g;
        Dibuja(*m, g, {c.modo, false, false});
        ASSERT_FALSE(g.trazos.empty()) << c.nombre;
        EXPECT_EQ(g.trazos.front().tipo, Trazo::Limpieza) << c.nombre;
        EXPECT_EQ(g.Cuenta(Trazo::Linea, ColorMalla), c.lineas) << c.nombre;
        EXPECT_EQ(g.Cuenta(Trazo::Circulo, ColorMalla), c.circulos) << c.nombre;
        EXPECT_EQ(int(g.trazos.size()), 1 + c.lineas + c.circulos) << c.nombre;
    }
}

TEST(Dibuja, VertexCirclesHaveRadiusTwenty) {
    auto m = Concha();
    Grabadora g;
    Dibuja(*m, g, {ModoMalla::Vertices});
    const Trazo& c = g.trazos[1 + 16 * 2 + 5]; // ring 2, point 5
    EXPECT_EQ(c.x2, 20.0f);
    EXPECT_EQ((PuntoF{c.x1, c.y1}), P(*m, 2, 5));
}

// Every line of the triangle mode starts at P(r, i) and goes back to
// P(r, i - 1), P(r - 1, i) or P(r - 1, i - 1), in that order per point.
TEST(Dibuja, TrianglesUseTheDiagonalFromThePreviousRingAndPoint) {
    auto m = Concha();
    Grabadora g;
    Dibuja(*m, g, {ModoMalla::Triangulos});
    std::size_t k = 1;
    for (int r = 0; r <= 18; ++r)
        for (int i = 0; i <= 15; ++i) {
            const PuntoF p = P(*m, r, i);
            auto espera = [&](PuntoF q, const char* que) {
                ASSERT_LT(k, g.trazos.size());
                const Trazo& t = g.trazos[k++];
                EXPECT_EQ((PuntoF{t.x1, t.y1}), p) << que << " r " << r << " i " << i;
                EXPECT_EQ((PuntoF{t.x2, t.y2}), q) << que << " r " << r << " i " << i;
            };
            if (i != 0) espera(P(*m, r, i - 1), "along");
            if (r != 0) espera(P(*m, r - 1, i), "across");
            if (r != 0 && i != 0) espera(P(*m, r - 1, i - 1), "diagonal");
        }
    EXPECT_EQ(k, g.trazos.size());
}

TEST(Dibuja, SpiralSegmentComesAfterItsRingAndBeforeTheNext) {
    auto m = Concha();
    Grabadora g;
    Dibuja(*m, g, {ModoMalla::Anillos, true, false});
    EXPECT_EQ(g.Cuenta(Trazo::Linea, ColorEspiral), 18);
    // Ring 0 has 15 green segments and no red; ring 1's 15 follow, then red.
    ASSERT_EQ(g.trazos.size(), 1u + 19 * 15 + 18);
    for (int r = 0; r <= 18; ++r) {
        const std::size_t inicio = 1 + r * 15 + (r > 0 ? r - 1 : 0);
        for (int s = 0; s < 15; ++s)
            EXPECT_EQ(g.trazos[inicio + s].color, ColorMalla);
        if (r > 0) {
            const Trazo& rojo = g.trazos[inicio + 15];
            ASSERT_EQ(rojo.color, ColorEspiral) << "ring " << r;
            // centre of ring r to centre of ring r - 1, each the mean of 16 points
            auto centro = [&](int a) {
                double sx = 0, sy = 0;
                for (int k = 0; k <= 15; ++k)
                    sx += m->VistaX(a, k), sy += m->VistaY(a, k);
                return PuntoF{float(sx / 16 * m->Escala + m->DesplX),
                              float(sy / 16 * m->Escala + m->DesplY)};
            };
            EXPECT_EQ((PuntoF{rojo.x1, rojo.y1}), centro(r));
            EXPECT_EQ((PuntoF{rojo.x2, rojo.y2}), centro(r - 1));
        }
    }
}

TEST(Dibuja, AxisIsLastAndVerticalAtZeroAngles) {
    auto m = Concha([](Modelo& m) {
        m.T = 2;
        m.W = 3;
    });
    Grabadora g;
    Dibuja(*m, g, {ModoMalla::Cuadros, true, true});
    const Trazo& eje = g.trazos.back();
    ASSERT_EQ(eje.color, ColorEje);
    EXPECT_EQ(g.Cuenta(Trazo::Linea, ColorEje), 1);
    // m = 7: the axis stands at the x of ring 0, point 7, from the lowest to
    // the highest height, in whole twips.
    double bajo = 1e300, alto = -1e300;
    for (int r = 0; r <= 18; ++r)
        for (int p = 0; p <= 15; ++p)
            bajo = std::min(bajo, m->MallaY(r, p)), alto = std::max(alto, m->MallaY(r, p));
    const double sinRedondear = double(m->Escala) * m->MallaX(0, 7) + m->DesplX;
    const float x = float(std::nearbyint(sinRedondear));
    EXPECT_EQ(eje.x1, x);
    EXPECT_EQ(eje.x2, x);
    EXPECT_EQ(eje.y1, float(std::nearbyint(double(m->Escala) * bajo + m->DesplY)));
    EXPECT_EQ(eje.y2, float(std::nearbyint(double(m->Escala) * alto + m->DesplY)));
    // Not a whole twip before rounding, or the line would pass unrounded too.
    EXPECT_GT(std::abs(sinRedondear - x), 0.01);
}

// At an even Resolucion the axis stands at point Resolucion / 2 of ring 0
// (8 of 16, 2 of 4), not at the point before it as an odd one rounds down to.
TEST(Dibuja, AxisAtAnEvenResolutionStandsAtItsMiddlePoint) {
    const struct {
        const char* nombre;
        void (*ajuste)(Modelo&);
        int punto;
    } casos[] = {
        {"16 points", [](Modelo& m) { m.T = 2, m.W = 3, m.Resolucion = 16; }, 8},
        {"4 points", [](Modelo& m) { m.T = 2, m.W = 3, m.Resolucion = 4; }, 2},
    };
    for (const auto& c : casos) {
        auto m = Concha(c.ajuste);
        Grabadora g;
        Dibuja(*m, g, {ModoMalla::SinMalla, false, true});
        ASSERT_EQ(g.trazos.size(), 2u) << c.nombre;
        const Trazo& eje = g.trazos.back();
        const auto x = [&](int p) {
            return float(std::nearbyint(double(m->Escala) * m->MallaX(0, p) + m->DesplX));
        };
        ASSERT_NE(x(c.punto), x(c.punto - 1)) << c.nombre << ": the two points must differ";
        EXPECT_EQ(eje.x1, x(c.punto)) << c.nombre;
        EXPECT_EQ(eje.x2, x(c.punto)) << c.nombre;
    }
}

TEST(Dibuja, AxisTurnsWithTheMesh) {
    auto m = Concha([](Modelo& m) {
        m.T = 2;
        m.W = 3;
        m.GiroZ = 90;
    });
    Grabadora g;
    Dibuja(*m, g, {ModoMalla::SinMalla, false, true});
    ASSERT_EQ(g.trazos.size(), 2u);
    const Trazo& eje = g.trazos.back();
    EXPECT_NEAR(eje.y1, eje.y2, 1.0f); // lies horizontal
    EXPECT_GT(std::abs(eje.x2 - eje.x1), 100.0f);
}

TEST(Dibuja, FractionalCountsAreBoundsNotRounded) {
    auto m = Concha([](Modelo& m) { m.PasoAngular = float(360.0 / 29); });
    ASSERT_EQ(double(m->TotalAnillos), 28.999998092651367);
    Grabadora g;
    Dibuja(*m, g, {ModoMalla::Vertices});
    EXPECT_EQ(g.Cuenta(Trazo::Circulo, ColorMalla), 29 * 16);

    auto n = Concha([](Modelo& m) { m.Resolucion = 15.3f; });
    Grabadora h;
    Dibuja(*n, h, {ModoMalla::Anillos, true, true});
    EXPECT_EQ(h.Cuenta(Trazo::Linea, ColorMalla), 19 * 15);
    EXPECT_EQ(h.Cuenta(Trazo::Linea, ColorEspiral), 18);
}

TEST(Dibuja, ZeroScaleDrawsEverythingAtTheCentre) {
    auto m = std::make_unique<Modelo>();
    ValoresIniciales(*m);
    m->Resolucion = 3;
    m->TotalAnillos = 2; // every grid point is 0: zero extent
    AjustaVista(*m);
    ASSERT_EQ(m->Escala, 0.0f);
    Grabadora g;
    Dibuja(*m, g, {ModoMalla::Triangulos, true, true});
    for (std::size_t k = 1; k < g.trazos.size(); ++k) {
        EXPECT_EQ(g.trazos[k].x1, 2750.0f);
        EXPECT_EQ(g.trazos[k].y2, 2750.0f);
    }
}

// One ring of four points at one x (Resolucion 3), drawn with no mesh and the
// axis only; the end points are worked out by hand.
struct EjeAMano {
    const char* nombre;
    double x, y[4];
    float escala, despl;
    float fin[4]; // x1, y1 at the lowest point, x2, y2 at the highest
};

TEST(Dibuja, AxisEndPointsOfHandMadeRings) {
    const EjeAMano casos[] = {
        // Ends at 2750.5 and 2751.5 go to the even neighbours.
        {"halves to even", 0.5, {0.5, 1.5, 0.5, 1.5}, 1, 2750, {2750, 2750, 2750, 2752}},
        // No height lies below 99999, so the lowest point stays at ring 0,
        // point 0, not the true lowest 100000; the highest is found as usual.
        {"search from 99999", 0, {100500, 100000, 100800, 100200}, 0.1f, 0, {0, 10050, 0, 10080}},
        // Beyond a signed 16-bit number of twips an end is held at its limit.
        {"clamped to 16 bits", 1e6, {0, -1e6, 0, -1e6}, 1, 0, {32767, -32768, 32767, 0}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto m = std::make_unique<Modelo>();
        m->TotalAnillos = 0;
        m->Resolucion = 3;
        for (int p = 0; p <= 3; ++p)
            m->MallaX(0, p) = c.x, m->MallaY(0, p) = c.y[p];
        m->Escala = c.escala;
        m->DesplX = m->DesplY = c.despl;
        Grabadora g;
        Dibuja(*m, g, {ModoMalla::SinMalla, false, true});
        ASSERT_EQ(g.trazos.size(), 2u);
        const Trazo& eje = g.trazos.back();
        EXPECT_EQ(eje.color, ColorEje);
        EXPECT_EQ((std::array{eje.x1, eje.y1, eje.x2, eje.y2}), std::to_array(c.fin));
    }
}

TEST(Dibuja, ASingleRingHasNoSpiral) {
    auto m = Concha([](Modelo& m) { m.PasoAngular = 400; });
    ASSERT_LT(m->TotalAnillos, 1.0f);
    Grabadora g;
    Dibuja(*m, g, {ModoMalla::Cuadros, true, false});
    EXPECT_EQ(g.Cuenta(Trazo::Linea, ColorEspiral), 0);
    EXPECT_EQ(g.Cuenta(Trazo::Linea, ColorMalla), 15);
}

// Counts that no control lets through, as a hand-made model could hold them.
// The axis halves Resolucion into an int, so each must be refused up front.
TEST(Dibuja, BadCountsThrowBeforeDrawing) {
    constexpr float inf = INFINITY;
    struct Caso {
        const char* nombre;
        float anillos, resolucion;
    } casos[] = {
        {"negative rings", -1, 15},
        {"rings just below zero", -0.5f, 15},
        {"rings past the grid", 1501, 15},
        {"huge rings", 1e30f, 15},
        {"infinite rings", inf, 15},
        {"minus infinite rings", -inf, 15},
        {"NaN rings", NAN, 15},
        {"negative resolution", 18, -1},
        {"resolution just below zero", 18, -0.5f},
        {"resolution past the grid", 18, 41},
        {"resolution beyond int", 18, 1e10f},
        {"resolution below int", 18, -1e10f},
        {"infinite resolution", 18, inf},
        {"NaN resolution", 18, NAN},
    };
    for (const auto& c : casos) {
        auto m = Concha();
        m->TotalAnillos = c.anillos;
        m->Resolucion = c.resolucion;
        Grabadora g;
        EXPECT_THROW(Dibuja(*m, g, {ModoMalla::Triangulos, true, true}), ErrorIndice) << c.nombre;
        EXPECT_TRUE(g.trazos.empty()) << c.nombre;
    }
}

TEST(Dibuja, CountsAtTheGridsEdgeAreDrawn) {
    auto m = std::make_unique<Modelo>(); // zero grids: every point at the offset
    m->TotalAnillos = 1500.9f;
    m->Resolucion = 40.9f;
    Grabadora g;
    Dibuja(*m, g, {ModoMalla::Vertices, false, true});
    EXPECT_EQ(g.Cuenta(Trazo::Circulo, ColorMalla), 1501 * 41);
    EXPECT_EQ(g.Cuenta(Trazo::Linea, ColorEje), 1);
}

// A point that cannot be a single fails where it is met: every line before it
// is drawn, none after. Squares: ring 0 has 15 lines, ring 1 31, and ring 2's
// points 0..4 have 1 + 4 x 2 = 9.
TEST(Dibuja, AFailingPointStopsTheDrawingThere) {
    auto m = Concha();
    m->VistaX(2, 5) = 1e300;
    Grabadora g;
    EXPECT_THROW(Dibuja(*m, g, {ModoMalla::Cuadros}), ErrorAritmetico);
    EXPECT_EQ(g.Cuenta(Trazo::Linea, ColorMalla), 15 + 31 + 9);
    const Trazo& ultimo = g.trazos.back();
    EXPECT_EQ((PuntoF{ultimo.x1, ultimo.y1}), P(*m, 2, 4));
    EXPECT_EQ((PuntoF{ultimo.x2, ultimo.y2}), P(*m, 1, 4));
}

} // namespace
