// ---------------------------------------------------------------------------
// CalculaLimites and AjustaVista on tiny hand-made view meshes.
// ---------------------------------------------------------------------------
#include "ajusta.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

struct P {
    double x, y, z;
};

// One ring whose points are the given view points.
std::unique_ptr<Modelo> Vista(const std::vector<P>& puntos) {
    // Needs at least one point: size() - 1 is unsigned and would wrap round on an empty list.
    auto m = std::make_unique<Modelo>();
    m->TotalAnillos = 0;
    // Both counts are inclusive upper bounds, so one ring is TotalAnillos 0, and two points give
    // Resolucion 1 (points 0 and 1).
    m->Resolucion = float(puntos.size() - 1);
    for (int j = 0; j < int(puntos.size()); ++j) {
        m->VistaX(0, j) = puntos[j].x;
        m->VistaY(0, j) = puntos[j].y;
        m->VistaZ(0, j) = puntos[j].z;
    }
    return m;
}

struct Caso {
    const char* nombre;
    std::vector<P> puntos;
    float escala, desplX, desplY;
};

TEST(AjustaVista, FitsTheLargerExtentAndCentresTheOther) {
    // Worked for the first row: the extents are 2 and 1, so the scale is 5500 / 2 = 2750. X then
    // starts at -1 * 2750 + 2750 = 0, and y, only 2750 long, gets a margin of (5500 - 2750) / 2 =
    // 1375.
    const Caso casos[] = {
        {"x -1..1, y 0..1", {{-1, 0, 0}, {1, 1, 0}}, 2750, 2750, 1375},
        {"equal extents", {{0, 10, 0}, {4, 14, 0}}, 1375, 0, -13750},
        {"x extent 0", {{5, 0, 0}, {5, 3, 0}}, float(5500.0 / 3), 2750 - float(5500.0 / 3) * 5, 0},
        {"a single spot", {{3, 4, 5}, {3, 4, -5}}, 0, 2750, 2750},
        {"depth plays no part", {{-1, 0, -100}, {1, 1, 100}}, 2750, 2750, 1375},
    };
    for (const auto& c : casos) {
        auto m = Vista(c.puntos);
        AjustaVista(*m);
        EXPECT_EQ(m->Escala, c.escala) << c.nombre;
        // The offsets are singles of up to 13750 here, where neighbouring floats lie about 0.001
        // apart; hence the tolerance.
        EXPECT_NEAR(m->DesplX, c.desplX, 2e-3) << c.nombre;
        EXPECT_NEAR(m->DesplY, c.desplY, 2e-3) << c.nombre;
    }
}

TEST(AjustaVista, MapsTheBoxOntoTheSquare) {
    auto m = Vista({{-1, 0, 0}, {1, 1, 0}});
    AjustaVista(*m);
    EXPECT_EQ(m->Escala * -1 + m->DesplX, 0.0f);
    EXPECT_EQ(m->Escala * 1 + m->DesplX, 5500.0f);
    EXPECT_EQ(m->Escala * 0 + m->DesplY, 1375.0f);
    EXPECT_EQ(m->Escala * 1 + m->DesplY, 4125.0f);

    auto n = Vista({{5, 0, 0}, {5, 3, 0}});
    AjustaVista(*n);
    EXPECT_NEAR(double(n->Escala) * 5 + n->DesplX, 2750, 1e-3);
}

TEST(CalculaLimites, StartsFromPlusMinus99999) {
    auto m = Vista({{100000, 1, 1}, {100002, 2, 2}});
    CalculaLimites(*m);
    // No x is below the starting minimum of 99999, so that start value stays as the bound.
    EXPECT_EQ(m->MinX, 99999.0);
    EXPECT_EQ(m->MaxX, 100002.0);
    EXPECT_EQ(m->MinY, 1.0);
    EXPECT_EQ(m->MaxZ, 2.0);
}

TEST(CalculaLimites, IgnoresTheStaleGridBeyondTheMesh) {
    auto m = Vista({{0, 0, 0}, {1, 1, 1}});
    m->VistaX(1, 0) = 1e9;  // an earlier, larger mesh's ring
    m->VistaY(0, 2) = -1e9; // and point
    CalculaLimites(*m);
    EXPECT_EQ(m->MaxX, 1.0);
    EXPECT_EQ(m->MinY, 0.0);
}

TEST(AjustaVista, NonFiniteViewValuesFail) {
    // Both ends are finite, but the extent of 2e308 is beyond the largest double, about 1.8e308.
    auto m = Vista({{-1e308, 0, 0}, {1e308, 1, 0}});
    EXPECT_THROW(AjustaVista(*m), ErrorAritmetico);
}

} // namespace
