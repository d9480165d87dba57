// ---------------------------------------------------------------------------
// Failures inside a ring: the grids and the box hold exactly what was formed
// before the failing value, point by point, and nothing after it.
// ---------------------------------------------------------------------------
#include "ajusta.h"
#include "genera.h"
#include "gira.h"
#include "regenera.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <memory>

namespace {

constexpr double Marca = 777; // a value no step writes

void Marca6(Modelo& m) {
    for (int i = 0; i <= MaxAnillo; ++i)
        for (int j = 0; j <= MaxPunto; ++j)
            for (Malla* g : {&m.MallaX, &m.MallaY, &m.MallaZ, &m.VistaX, &m.VistaY, &m.VistaZ})
                (*g)(i, j) = Marca;
}

// Radius 0.25 W^(i+1) with one ring per turn: ring 7 is 1.64e307, and with S
// 56 its y overflows once |sin theta| passes about 0.2: point 0 (9 degrees)
// is stored, point 1 (18 degrees) fails between its y and its store.
TEST(GeneraConcha, AnOverflowInsideARingStopsAtThatPoint) {
    auto m = std::make_unique<Modelo>();
    ValoresIniciales(*m);
    Marca6(*m);
    m->W = 3e38f;
    m->PasoAngular = 360;
    m->Revoluciones = 10;
    m->Resolucion = 40;
    m->S = 56;
    EXPECT_THROW(GeneraConcha(*m), ErrorAritmetico);
    EXPECT_NE(m->MallaX(6, 40), Marca);
    EXPECT_NE(m->MallaX(7, 0), Marca);
    EXPECT_NE(m->MallaY(7, 0), Marca);
    EXPECT_NE(m->MallaZ(7, 0), Marca);
    for (int j = 1; j <= 40; ++j) {
        EXPECT_EQ(m->MallaX(7, j), Marca) << j;
        EXPECT_EQ(m->MallaY(7, j), Marca) << j;
        EXPECT_EQ(m->MallaZ(7, j), Marca) << j;
    }
    EXPECT_EQ(m->MallaX(8, 0), Marca);
}

// Huge model points that turn into finite view points are no failure.
TEST(GiraConcha, HugeFinitePointsTurnExactly) {
    auto m = std::make_unique<Modelo>();
    m->TotalAnillos = 1;
    m->Resolucion = 3;
    for (int i = 0; i <= 1; ++i)
        for (int j = 0; j <= 3; ++j) {
            m->MallaX(i, j) = 1.7e308;
            m->MallaY(i, j) = -1e307 * j;
            m->MallaZ(i, j) = 0x1p1021;
        }
    EXPECT_NO_THROW(GiraConcha(*m));
    EXPECT_EQ(m->VistaX(1, 3), 1.7e308);
    EXPECT_EQ(m->VistaY(1, 3), -3e307);
    EXPECT_EQ(m->VistaZ(1, 3), 0x1p1021);
}

// Turned by 45 degrees about z, x and y of 1.5e308 sum to about 2.1e308:
// points 0..4 are small, point 5 overflows, and 6..15 keep their old values.
TEST(GiraConcha, AnOverflowInsideARingStopsAtThatPoint) {
    auto m = std::make_unique<Modelo>();
    Marca6(*m);
    m->TotalAnillos = 2;
    m->Resolucion = 15;
    for (int i = 0; i <= 2; ++i)
        for (int j = 0; j <= 15; ++j) {
            const double v = i == 1 && j >= 5 ? 1.5e308 : 1.0;
            m->MallaX(i, j) = m->MallaY(i, j) = v;
            m->MallaZ(i, j) = 0;
        }
    m->GiroZ = 45;
    EXPECT_THROW(GiraConcha(*m), ErrorAritmetico);
    EXPECT_NEAR(m->VistaX(1, 4), std::sqrt(2.0), 1e-6);
    for (int j = 5; j <= 15; ++j) {
        EXPECT_EQ(m->VistaX(1, j), Marca) << j;
        EXPECT_EQ(m->VistaY(1, j), Marca) << j;
        EXPECT_EQ(m->VistaZ(1, j), Marca) << j;
    }
    EXPECT_EQ(m->VistaX(2, 0), Marca);
}

// Of 0 and -0 the box keeps the one met first, in ring and point order.
TEST(CalculaLimites, OfTwoZerosTheFirstStays) {
    struct Caso {
        const char* nombre;
        int anillo1, punto1, anillo2, punto2; // where +0 and then -0 go
        bool negativoPrimero;
    } casos[] = {{"+0 then -0 in one ring", 0, 0, 0, 1, false},
                 {"-0 then +0 in one ring", 0, 1, 0, 0, true},
                 {"+0 at an odd point, -0 at an even point of the next ring", 0, 1, 1, 0, false},
                 {"-0 at an odd point, +0 at an even point of the next ring", 1, 2, 0, 3, true},
                 {"+0 at the last point, -0 at the first of the next ring", 0, 4, 1, 0, false}};
    for (const auto& c : casos) {
        auto m = std::make_unique<Modelo>();
        m->TotalAnillos = 1;
        m->Resolucion = 4;
        for (int i = 0; i <= 1; ++i)
            for (int j = 0; j <= 4; ++j)
                m->VistaX(i, j) = m->VistaY(i, j) = m->VistaZ(i, j) = 1;
        m->VistaX(c.anillo1, c.punto1) = m->VistaY(c.anillo1, c.punto1) = 0.0;
        m->VistaX(c.anillo2, c.punto2) = m->VistaY(c.anillo2, c.punto2) = -0.0;
        for (int i = 0; i <= 1; ++i) // y: the zeros are the largest values
            for (int j = 0; j <= 4; ++j)
                if (m->VistaY(i, j) == 1) m->VistaY(i, j) = -1;
        CalculaLimites(*m);
        EXPECT_EQ(std::signbit(m->MinX), c.negativoPrimero) << c.nombre;
        EXPECT_EQ(std::signbit(m->MaxY), c.negativoPrimero) << c.nombre;
        EXPECT_EQ(m->MaxX, 1.0) << c.nombre;
        EXPECT_EQ(m->MinY, -1.0) << c.nombre;
    }
}

// A failing index leaves the box as far as the loop got.
TEST(CalculaLimites, AFailingIndexLeavesThePartialBox) {
    auto m = std::make_unique<Modelo>();
    m->VistaX(0, 40) = 5e4;
    m->VistaX(1, 0) = 9e4;
    m->VistaX(1500, 40) = 7e4;
    m->TotalAnillos = 3;
    m->Resolucion = 41; // ring 0 is read, then point 41 fails
    EXPECT_THROW(CalculaLimites(*m), ErrorIndice);
    EXPECT_EQ(m->MaxX, 5e4);
    m->TotalAnillos = 1501; // every ring of the grid, then ring 1501 fails
    m->Resolucion = 40;
    EXPECT_THROW(CalculaLimites(*m), ErrorIndice);
    EXPECT_EQ(m->MaxX, 9e4);
    EXPECT_EQ(m->MinX, 0.0);
}

// RegeneraConcha takes the box while it turns the rings: the model must end
// bit for bit as after GeneraConcha, GiraConcha and AjustaVista one by one,
// zeros' signs included, and fail the same way.
TEST(RegeneraConcha, OnePassGivesWhatTheThreeStepsGive) {
    struct Caso {
        const char* nombre;
        float W, T, rev, paso, res, gx, gy, gz;
    } casos[] = {{"start-up shell", 1, 0, 1, 20, 15, 0, 0, 0},
                 {"largest mesh, turned", 3, 2, 10, float(360.0 / 150), 40, 30, 20, 10},
                 {"flat and unturned: zero bounds", 1, 0, 2, 45, 2, 0, 0, 0},
                 {"a point beyond forty", 1, 0, 1, 20, 41, 0, 0, 0}};
    const auto bits = [](double v) { return std::bit_cast<std::uint64_t>(v); };
    for (const auto& c : casos) {
        std::unique_ptr<Modelo> a = std::make_unique<Modelo>(), b = std::make_unique<Modelo>();
        for (Modelo* m : {a.get(), b.get()}) {
            ValoresIniciales(*m);
            m->W = c.W, m->T = c.T, m->Revoluciones = c.rev, m->PasoAngular = c.paso;
            m->Resolucion = c.res, m->GiroX = c.gx, m->GiroY = c.gy, m->GiroZ = c.gz;
            m->S = c.res == 2 ? 0 : 1; // a flat ring: every y is 0
            m->MaxX = m->MinX = 123;   // shows whether a failure touched the box
        }
        bool fallaA = false, fallaB = false;
        try {
            GeneraConcha(*a);
            GiraConcha(*a);
            AjustaVista(*a);
        } catch (const ErrorIndice&) {
            fallaA = true;
        }
        try {
            RegeneraConcha(*b);
        } catch (const ErrorIndice&) {
            fallaB = true;
        }
        EXPECT_EQ(fallaA, fallaB) << c.nombre;
        EXPECT_EQ(fallaA, c.res > 40) << c.nombre;
        for (auto campo : {&Modelo::MaxX, &Modelo::MaxY, &Modelo::MaxZ, &Modelo::MinX,
                           &Modelo::MinY, &Modelo::MinZ})
            EXPECT_EQ(bits((*a).*campo), bits((*b).*campo)) << c.nombre;
        EXPECT_EQ(std::bit_cast<std::uint32_t>(a->Escala), std::bit_cast<std::uint32_t>(b->Escala));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(a->DesplX), std::bit_cast<std::uint32_t>(b->DesplX));
        EXPECT_EQ(std::bit_cast<std::uint32_t>(a->DesplY), std::bit_cast<std::uint32_t>(b->DesplY));
        int distintos = 0;
        for (int i = 0; i <= MaxAnillo; ++i)
            for (int j = 0; j <= MaxPunto; ++j)
                distintos += bits(a->VistaX(i, j)) != bits(b->VistaX(i, j)) ||
                             bits(a->VistaY(i, j)) != bits(b->VistaY(i, j)) ||
                             bits(a->VistaZ(i, j)) != bits(b->VistaZ(i, j));
        EXPECT_EQ(distintos, 0) << c.nombre;
    }
}

} // namespace
