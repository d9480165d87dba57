// ---------------------------------------------------------------------------
// Measures on the mesh of the exact surface: a corded torus against Pappus and
// the first-order push, a circle of points against the ellipse's union.
// ---------------------------------------------------------------------------
#include "descripcion.h"
#include "integra.h"
#include "medidas.h"
#include "regenera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>
#include <tuple>

namespace {

constexpr double Pi = std::numbers::pi;

std::unique_ptr<Modelo> Concha(const Descripcion& d) {
    auto m = std::make_unique<Modelo>();
    ValoresIniciales(*m);
    PonDescripcion(*m, d);
    RegeneraConcha(*m, d.modelo);
    return m;
}

// W 1, T 0, D 0: every ring a circle of r = 0.25 whose centre is
// c = 0.001 (a single) + r from the axis, over three quarters of a turn of the
// program's degree, Psi = 27 x 10 x 6.283184 / 360 radians. Plain, the tube holds
// pi r^2 c Psi and its side is 2 pi r c Psi (Pappus). Cords of height h push
// the circle by r h B(N theta / 2 pi), whose mean is 8/15 of their width w and
// whose period 2 pi / N leaves no first harmonic: to first order in h the
// volume grows by the push over the side, 2 pi r^2 c Psi h (8 / 15) w.
TEST(MideMalla, ACordedTorusGrowsByItsPushOverItsSide) {
    Descripcion d = DescripcionInicial();
    d.modelo = TipoModelo::Propio;
    d.D = 0, d.W = 1, d.T = 0, d.S = 1;
    d.Revoluciones = 0.75f, d.Resolucion = 24, d.PasoAngular = 10;
    const double r = 0.25, c = double(0.001f) + r, Psi = 27 * 10 * 6.283184 / 360;
    const double V0 = Pi * r * r * c * Psi, A0 = 2 * Pi * r * c * Psi;
    OpcionesMedida o;
    o.Precision = 1e-6;
    const Medidas liso = MideConcha(*Concha(d), d.modelo, o);
    EXPECT_NEAR(liso.tube_volume, V0, 1e-6 * V0);
    EXPECT_EQ(TextosDeMedidas(liso).back(), "equations");

    const double h = 0.004, w = 0.5;
    d.ornamento.cordones = {6, float(h), float(w)};
    const Medidas x = MideConcha(*Concha(d), d.modelo, o);
    const double dV = 2 * Pi * r * r * c * Psi * h * (8.0 / 15) * w;
    // The second-order term is of the order of h / 2 of the first.
    EXPECT_NEAR(x.tube_volume - V0, dV, 0.01 * dV);
    EXPECT_EQ(TextosDeMedidas(x).back(), "mesh");
    // Short of a turn the whorls cannot meet: the union is the tube, the
    // mesh's volume the sections' quadrature's.
    EXPECT_NEAR(x.volume, x.tube_volume, 2e-6 * x.tube_volume);
    EXPECT_NEAR(x.area, A0, 0.05 * A0);
    EXPECT_GT(x.area, A0);
    // The cords leave the centroid's height on the ring's centre plane.
    EXPECT_NEAR(x.centroid_y, 0, 1e-9);

    // Past a whole turn the torus meets itself: the discs' union, which knows
    // nothing of the cords, is not given.
    d.Revoluciones = 1.5f;
    const Medidas y = MideConcha(*Concha(d), d.modelo, o);
    EXPECT_TRUE(std::isnan(y.volume) && std::isnan(y.area) && std::isnan(y.centroid_x));
    EXPECT_GT(y.tube_volume, 0);
    // The sections' quadrature reaches the integrals' finest accuracy; a
    // mesh cannot, and its union is left empty rather than given short.
    d.Revoluciones = 0.75f;
    o.Precision = 1e-12;
    const Medidas z = MideConcha(*Concha(d), d.modelo, o);
    EXPECT_NEAR(z.tube_volume, x.tube_volume, 2e-6 * x.tube_volume);
    EXPECT_TRUE(std::isnan(z.volume) && std::isnan(z.area));
}

// 400 points on a circle, on an open-coiled shell whose ellipse's union the
// discs give: the mesh's union is that union to 1e-4.
TEST(MideMalla, ACircleOfPointsHasTheEllipsesUnion) {
    Descripcion d = DescripcionInicial();
    d.modelo = TipoModelo::Raup;
    d.D = 0.4f, d.W = 2.5f, d.T = 1.5f, d.S = 1.2f;
    d.Revoluciones = 3, d.Resolucion = 20, d.PasoAngular = 12;
    const Medidas a = MideConcha(*Concha(d), d.modelo);
    ASSERT_EQ(a.coiling, Enrollamiento::Abierto);
    d.seccion.tipo = TipoSeccion::Puntos;
    for (int k = 0; k < 400; ++k)
        d.seccion.puntos.push_back({std::cos(2 * Pi * k / 400), std::sin(2 * Pi * k / 400)});
    OpcionesMedida o;
    o.Precision = 1e-5;
    const Medidas b = MideConcha(*Concha(d), d.modelo, o);
    EXPECT_EQ(TextosDeMedidas(b).back(), "mesh");
    // The chords' sag, (2 pi / 400)^2 / 8 of a radius, shrinks the polygon by
    // about 2e-5 of its area.
    const double l = a.diameter;
    for (const auto& [nombre, x, y, tope] :
         {std::tuple{"volume", a.volume, b.volume, 1e-4 * a.volume},
          {"wall_volume", a.wall_volume, b.wall_volume, 1e-4 * a.wall_volume},
          {"area", a.area, b.area, 1e-4 * a.area},
          {"centroid_x", a.centroid_x, b.centroid_x, 1e-4 * l},
          {"centroid_y", a.centroid_y, b.centroid_y, 1e-4 * l},
          {"centroid_z", a.centroid_z, b.centroid_z, 1e-4 * l}})
        EXPECT_NEAR(y, x, tope) << nombre;
}

} // namespace

// The same torus with ribs of height h, round, three a turn of width 1/6:
// over 10..280 degrees two whole ribs, at 120 and 240. Every section is the
// circle of radius r (1 + h B), so to all orders the tube holds
// pi r^2 c (Psi + 2 (P w) (2 h 8/15 + h^2 128/315)), P = 6.283184 / 3 a rib's
// period in psi and 128/315 the mean of B^2 over the width.
TEST(MideMalla, ARibbedTorusHoldsItsRibsToEveryOrder) {
    Descripcion d = DescripcionInicial();
    d.modelo = TipoModelo::Propio;
    d.D = 0, d.W = 1, d.T = 0, d.S = 1;
    d.Revoluciones = 0.75f, d.Resolucion = 24, d.PasoAngular = 10;
    const double r = 0.25, c = double(0.001f) + r, Psi = 27 * 10 * 6.283184 / 360;
    for (const double h : {0.1, -0.2, 0.5}) {
        d.ornamento.costillas = {3, float(h), float(1.0 / 6), Perfil::Redondo, 0};
        const double hs = double(float(h)), w = double(float(1.0 / 6));
        const double P = 6.283184 / 3;
        const double V =
            Pi * r * r * c * (Psi + 2 * P * w * (2 * hs * 8 / 15 + hs * hs * 128 / 315));
        for (const double precision : {1e-4, 1e-8}) {
            OpcionesMedida o;
            o.Precision = precision;
            const Medidas x = MideConcha(*Concha(d), d.modelo, o);
            EXPECT_NEAR(x.tube_volume, V, 4 * precision * V) << h << " at " << precision;
        }
    }
}
