// ---------------------------------------------------------------------------
// The named views of a whelk, checked on the turned shell itself, and the
// angles that give a turn.
// ---------------------------------------------------------------------------
#include "vista.h"

#include "concha_prueba.h"
#include "gira.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace {

// The whelk of the examples: D 0, W 3, T 3, S 1.5, 6 revolutions,
// resolution 16, 12 rings a revolution.
void Caracola(Modelo& m) {
    m.D = 0, m.W = 3, m.T = 3, m.S = 1.5f, m.Revoluciones = 6, m.Resolucion = 16;
    m.PasoAngular = 30;
}

struct Punto {
    double x, y, z;
};

// A ring's centre in view space: the mean of its 16 points.
Punto CentroVista(const Modelo& m, int r) {
    Punto c{0, 0, 0};
    for (int j = 0; j < 16; ++j)
        c.x += m.VistaX(r, j) / 16, c.y += m.VistaY(r, j) / 16, c.z += m.VistaZ(r, j) / 16;
    return c;
}

// A model point in view space, as GiraConcha turns the shell.
Punto Vista(const Modelo& m, double x, double y, double z) {
    const Punto3 p = GiraPunto(GiroDe(m), x, y, z);
    return {p.x, p.y, p.z};
}

std::unique_ptr<Modelo> EnVista(VistaConcha v, TipoModelo t = TipoModelo::Propio,
                                const Ajuste& ajuste = Caracola) {
    auto m = Concha(ajuste);
    RegeneraConcha(*m, t);
    const std::array<double, 3> a = AngulosDeGiro(GiroDeVista(*m, v));
    m->GiroX = float(a[0]), m->GiroY = float(a[1]), m->GiroZ = float(a[2]);
    RegeneraConcha(*m, t);
    return m;
}

TEST(Vista, NamesBothWays) {
    for (const VistaConcha v : {VistaConcha::Apertural, VistaConcha::Abapertural,
                                VistaConcha::Apical, VistaConcha::Umbilical, VistaConcha::Lateral})
        EXPECT_EQ(VistaDeNombre(NombreVista(v)), v);
    EXPECT_FALSE(VistaDeNombre("frontal"));
}

TEST(Vista, AlongTheAxisTheApexRingIsAtThePicturesCentre) {
    for (const VistaConcha v : {VistaConcha::Apical, VistaConcha::Umbilical}) {
        auto m = EnVista(v);
        const int ultimo = int(m->TotalAnillos);
        // The axis is seen end-on: its two ends fall on one point.
        const Punto a = Vista(*m, 0, -10, 0), b = Vista(*m, 0, 10, 0);
        EXPECT_NEAR(a.x, b.x, 1e-5) << NombreVista(v);
        EXPECT_NEAR(a.y, b.y, 1e-5) << NombreVista(v);
        // The apex ring (ring 0, near the axis) where the axis is seen.
        const Punto c = CentroVista(*m, 0);
        const double lado = std::max(m->MaxX - m->MinX, m->MaxY - m->MinY);
        EXPECT_NEAR(c.x, a.x, 0.01 * lado) << NombreVista(v);
        EXPECT_NEAR(c.y, a.y, 0.01 * lado) << NombreVista(v);
        // Apical from the apex side: the apex nearer than the last ring.
        const double apice = c.z, boca = CentroVista(*m, ultimo).z;
        if (v == VistaConcha::Apical)
            EXPECT_LT(apice, boca);
        else
            EXPECT_GT(apice, boca);
        // The last ring below the axis.
        EXPECT_GT(CentroVista(*m, ultimo).y, a.y) << NombreVista(v);
    }
}

TEST(Vista, SideViewsApexUpAndTheLastRingTurnedAsNamed) {
    const struct {
        VistaConcha vista;
        bool abierta; // its opening faces the viewer
    } casos[] = {
        {VistaConcha::Apertural, true},
        {VistaConcha::Abapertural, false},
        {VistaConcha::Lateral, false},
    };
    for (const auto& c : casos) {
        auto m = EnVista(c.vista);
        const int ultimo = int(m->TotalAnillos);
        const Punto boca = CentroVista(*m, ultimo), apice = CentroVista(*m, 0);
        const Punto ejeBajo = Vista(*m, 0, -10, 0), ejeAlto = Vista(*m, 0, 10, 0);
        // The axis upright in the picture, the apex at the top.
        EXPECT_NEAR(ejeBajo.x, ejeAlto.x, 1e-5) << NombreVista(c.vista);
        EXPECT_LT(apice.y, boca.y) << NombreVista(c.vista);
        EXPECT_NEAR(ejeBajo.z, ejeAlto.z, 1e-5) << NombreVista(c.vista);
        // The way the rings advance at the end is the way the opening faces.
        const Punto antes = CentroVista(*m, ultimo - 1);
        const double avance = boca.z - antes.z;
        if (c.vista == VistaConcha::Lateral) {
            // In profile: the last ring seen edge-on, a straight line across.
            double x0 = 1e300, x1 = -1e300;
            for (int j = 0; j < 16; ++j)
                x0 = std::min(x0, m->VistaX(ultimo, j)), x1 = std::max(x1, m->VistaX(ultimo, j));
            EXPECT_LT(x1 - x0, 1e-4 * (m->MaxX - m->MinX));
        } else {
            EXPECT_EQ(avance < 0, c.abierta) << NombreVista(c.vista);
        }
    }
}

// Face-on and from behind, the aperture's plane is the picture's: the normal
// of the last ring's plane (the cross product of two of its chords, which
// cross) lies along the view direction, and the axis stays upright, for the
// program's own rings and for Raup's.
TEST(Vista, TheAperturesPlaneIsParallelToThePicture) {
    const struct {
        const char* nombre;
        TipoModelo modelo;
        Ajuste ajuste;
    } conchas[] = {
        {"whelk", TipoModelo::Propio, Caracola},
        {"open coil", TipoModelo::Propio,
         [](Modelo& m) { m.D = 0.4f, m.W = 2, m.T = 1, m.S = 0.7f, m.Resolucion = 16; }},
        {"Raup's whelk", TipoModelo::Raup,
         [](Modelo& m) { m.D = 0.1f, m.W = 2.5f, m.T = 2, m.S = 1.3f, m.Resolucion = 16; }},
    };
    for (const auto& c : conchas)
        for (const VistaConcha v : {VistaConcha::Apertural, VistaConcha::Abapertural}) {
            auto m = EnVista(v, c.modelo, c.ajuste);
            const int r = int(m->TotalAnillos);
            const auto p = [&](int j) {
                return Punto{m->VistaX(r, j), m->VistaY(r, j), m->VistaZ(r, j)};
            };
            const Punto a = p(0), b = p(8), d = p(4), e = p(12);
            const Punto u{b.x - a.x, b.y - a.y, b.z - a.z}, w{e.x - d.x, e.y - d.y, e.z - d.z};
            const Punto n{u.y * w.z - u.z * w.y, u.z * w.x - u.x * w.z, u.x * w.y - u.y * w.x};
            const double largo = std::sqrt(n.x * n.x + n.y * n.y + n.z * n.z);
            ASSERT_GT(largo, 0) << c.nombre;
            // Within a tenth of a degree of the view direction (0, 0, 1).
            EXPECT_GT(std::fabs(n.z) / largo, std::cos(0.1 * M_PI / 180))
                << c.nombre << ", " << NombreVista(v);
            const Punto ejeBajo = Vista(*m, 0, -10, 0), ejeAlto = Vista(*m, 0, 10, 0);
            EXPECT_NEAR(ejeBajo.x, ejeAlto.x, 1e-5) << c.nombre << ", " << NombreVista(v);
            EXPECT_LT(CentroVista(*m, 0).y, CentroVista(*m, r).y)
                << c.nombre << ", " << NombreVista(v) << ": apex up";
        }
}

TEST(AngulosDeGiro, GiveBackTheTurn) {
    const struct {
        const char* nombre;
        float x, y, z;
    } casos[] = {
        {"none", 0, 0, 0},
        {"each axis", 30, 40, 50},
        {"large angles", 330, 200, 100},
        {"y a quarter turn", 20, 90, 0},
        {"y three quarters", 0, 270, 35},
    };
    for (const auto& c : casos) {
        Modelo m;
        m.GiroX = c.x, m.GiroY = c.y, m.GiroZ = c.z;
        const Giro g = GiroDe(m);
        GiroMatriz r{};
        // Row k of the turn is where the view's axis k comes from: the k-th
        // component of each turned unit vector.
        for (int e = 0; e < 3; ++e) {
            const Punto3 p = GiraPunto(g, e == 0, e == 1, e == 2);
            r[0][std::size_t(e)] = p.x, r[1][std::size_t(e)] = p.y, r[2][std::size_t(e)] = p.z;
        }
        const std::array<double, 3> a = AngulosDeGiro(r);
        Modelo n;
        n.GiroX = float(a[0]), n.GiroY = float(a[1]), n.GiroZ = float(a[2]);
        for (const double v : a) {
            EXPECT_GE(v, 0) << c.nombre;
            EXPECT_LT(v, 360) << c.nombre;
        }
        const Giro h = GiroDe(n);
        for (int e = 0; e < 3; ++e) {
            const Punto3 p = GiraPunto(g, e == 0, e == 1, e == 2);
            const Punto3 q = GiraPunto(h, e == 0, e == 1, e == 2);
            // The angles are stored as singles: 360 degrees to 2^-15 of a degree.
            EXPECT_NEAR(p.x, q.x, 1e-5) << c.nombre;
            EXPECT_NEAR(p.y, q.y, 1e-5) << c.nombre;
            EXPECT_NEAR(p.z, q.z, 1e-5) << c.nombre;
        }
    }
}

} // namespace
