// ---------------------------------------------------------------------------
// The growing tube as a description: its .conch written and read back
// exactly, its faults named by their JSON paths, and its meshes closed with
// the volume of a tube swept along its centreline.
// ---------------------------------------------------------------------------
#include "archivo_concha.h"
#include "concha_prueba.h"
#include "exporta.h"
#include "mallas.h"
#include "medidas.h"
#include "regenera.h"
#include "revisa_stl.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>
#include <vector>

namespace {

namespace fs = std::filesystem;
constexpr double Pi = std::numbers::pi;

Descripcion Tubo(float E, float C, float T, float longitud, float anillos) {
    Descripcion d = DescripcionInicial();
    d.modelo = TipoModelo::Tubo;
    d.T = T, d.S = 1, d.Resolucion = 24;
    d.tubo.E = E, d.tubo.C = C, d.tubo.longitud = longitud, d.tubo.anillos = anillos;
    return d;
}

} // namespace

TEST(TuboConcha, TheFileIsWrittenAsGivenAndReadsBackTheSame) {
    // A profiled value's constant is its value at the first break point.
    Descripcion d = Tubo(0.02f, 0, -0.1f, 30, 12);
    d.tubo.perfiles[1] = {{0, 0}, {8, 0.9}, {30, 0.9}};
    d.mano = Mano::Derecha;
    const std::string texto = R"({
  "conchwright": 1,
  "model": "tube",
  "E": 0.02,
  "C": [[0, 0], [8, 0.9], [30, 0.9]],
  "T": -0.1,
  "S": 1,
  "length": 30,
  "rings": 12,
  "resolution": 24,
  "hand": "right",
  "section": {"kind": "ellipse"}
}
)";
    EXPECT_EQ(TextoDeConcha(d), texto);
    EXPECT_TRUE(LeeConcha(texto) == d);
    // Automatic spacing leaves "rings" out, and comes back automatic.
    const Descripcion automatico = Tubo(0, 0.5f, 0, 10, 0);
    const std::string sin = TextoDeConcha(automatico);
    EXPECT_EQ(sin.find("\"rings\""), std::string::npos) << sin;
    EXPECT_TRUE(LeeConcha(sin) == automatico);
}

TEST(TuboConcha, AFaultIsOneLineNamingItsKey) {
    struct Caso {
        const char* nombre;
        const char* texto;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"l not increasing",
         R"({"conchwright": 1, "model": "tube", "C": [[0, 0], [8, 1], [8, 2]]})",
         "C: l must increase, 8 after 8"},
        {"a pair short", R"({"conchwright": 1, "model": "tube", "E": [[0, 0], [8]]})",
         "E[1]: a pair [x, y], not a list"},
        {"NaN", R"({"conchwright": 1, "model": "tube", "T": NaN})",
         "T: line 1, column 42: NaN and infinities are no JSON numbers, and no value of a shell"},
        {"a profile for raup", R"({"conchwright": 1, "model": "raup", "T": [[0, 1], [2, 3]]})",
         "T: a profile for the raup model, which has none: only the tube model's E, C and T take "
         "profiles"},
        {"a tube key elsewhere", R"({"conchwright": 1, "length": 3})",
         "length: a key of the tube model only, not of the native model"},
        {"a coiled key in a tube", R"({"conchwright": 1, "model": "tube", "revolutions": 3})",
         "revolutions: not a key of the tube model, which grows by length"},
        {"out of range", R"({"conchwright": 1, "model": "tube", "C": 101})",
         "C: 101 is outside its range -100..100"},
        {"no length", R"({"conchwright": 1, "model": "tube", "length": 0})",
         "length: 0 is outside its range 0.001..1000000"},
    };
    for (const Caso& c : casos) {
        try {
            LeeConcha(c.texto);
            ADD_FAILURE() << c.nombre << ": read";
        } catch (const ErrorArchivo& e) {
            EXPECT_EQ(std::string(e.what()), c.mensaje) << c.nombre;
        }
    }
}

// A tube whose section is normal to its centreline and whose radius is
// constant (E = 0) sweeps, by Pappus, its section's area along the
// centreline's length r L: the Q-gon of circumradius r has area
// Q / 2 r^2 sin(2 pi / Q). Straight, bent into half a torus, and helical.
TEST(TuboConcha, AConstantTubeHoldsItsSectionTimesItsLength) {
    struct Caso {
        const char* nombre;
        float C, T, longitud, anillos;
    };
    const Caso casos[] = {
        {"cylinder", 0, 0, 20, 2},
        {"half torus", 0.5f, 0, float(Pi / 0.5), 100},
        {"helix", 0.3f, 0.2f, 12, 120},
    };
    for (const Caso& c : casos) {
        const Descripcion d = Tubo(0, c.C, c.T, c.longitud, c.anillos);
        const auto m = Concha(d);
        MallaTriangulos t;
        OpcionesMalla o;
        o.Tipo = TipoMalla::Solido;
        ConstruyeMalla(*m, o, t);
        const int Q = int(m->Resolucion);
        const std::size_t v = std::size_t(t.UltimoAnillo - t.PrimerAnillo) * std::size_t(Q);
        const double s = double(t.Posiciones[3 * v]) / m->MallaX(t.UltimoAnillo, 0);
        const double volumen = Revisa(t.Posiciones, t.Indices).volumen / (s * s * s);
        const double r = 0.25;
        const double esperado = Q / 2.0 * r * r * std::sin(2 * Pi / Q) * r * c.longitud;
        EXPECT_NEAR(std::abs(volumen), esperado, 1e-4 * esperado) << c.nombre;
    }
}

TEST(TuboConcha, SolidAndWallExportClosedAndManifold) {
    const fs::path carpeta = fs::path(testing::TempDir()) / "tubo_concha";
    fs::create_directories(carpeta);
    Descripcion perfilado = Tubo(0.03f, 0, 0.1f, 40, 0);
    perfilado.tubo.perfiles[1] = {{0, 0}, {10, 0.6}, {25, -0.4}};
    for (const Descripcion& d : {Tubo(0.02f, 0.3f, 0.1f, 40, 0), perfilado})
        for (const bool pared : {false, true}) {
            const std::string ruta = (carpeta / "tubo.stl").string();
            ExportaImpresion(d, pared, ruta);
            long euler = 0;
            const Revision r = RevisaStl(ruta, &euler);
            EXPECT_TRUE(r.Cerrada()) << r.Texto();
            EXPECT_GT(r.volumen, 0);
            EXPECT_EQ(euler, 2) << "genus 0";
        }
}

// Pappus again, on the measures: for E = 0 the volume is pi S r^3 L and the
// side of a circular section 2 pi r^2 L; for constant E the radius
// r0 exp(E l) gives pi r0^3 (exp(3 E L) - 1) / (3 E), and an aperture of
// radius r0 exp(E L). A tube has no whorls nor Raup's coordinates.
TEST(TuboConcha, MeasuresAreTheClosedFormsOfItsRadius) {
    struct Caso {
        const char* nombre;
        float E, C, T, longitud;
    };
    const double r = 0.25;
    const Caso casos[] = {
        {"cylinder", 0, 0, 0, 20},
        {"torus", 0, 0.5f, 0, 12},
        {"helix", 0, 0.3f, 0.2f, 40},
        {"widening helix", 0.05f, 0.3f, 0.2f, 30},
    };
    for (const Caso& c : casos) {
        const auto m = Concha(Tubo(c.E, c.C, c.T, c.longitud, 0));
        const Medidas x = MideConcha(*m, TipoModelo::Tubo, {});
        const double E = double(c.E), L = double(c.longitud);
        const double volumen =
            E == 0 ? Pi * r * r * r * L : Pi * r * r * r * std::expm1(3 * E * L) / (3 * E);
        EXPECT_NEAR(x.tube_volume, volumen, 1e-9 * volumen) << c.nombre;
        const double boca = r * std::exp(E * L);
        EXPECT_NEAR(x.aperture_width, 2 * boca, 1e-12) << c.nombre;
        EXPECT_NEAR(x.aperture_area, Pi * boca * boca, 1e-12) << c.nombre;
        if (E == 0)
            EXPECT_NEAR(x.area, 2 * Pi * r * r * L, 1e-9) << c.nombre;
        else
            EXPECT_TRUE(std::isnan(x.area)) << c.nombre;
        for (const double vacio : {x.volume, x.whorl_gap, x.umbilicus, x.raup_D, x.Dm})
            EXPECT_TRUE(std::isnan(vacio)) << c.nombre;
        EXPECT_EQ(x.coiling, Enrollamiento::Ninguno) << c.nombre;
    }
    // A straight tube along z stands 2 r high and, across y, L r long; the
    // torus past half its circle of centre radius r / C = 0.5 spans
    // 2 (0.5 + r) across, 2 r high.
    const Medidas recto = MideConcha(*Concha(Tubo(0, 0, 0, 20, 0)), TipoModelo::Tubo, {});
    EXPECT_NEAR(recto.height, 2 * r, 1e-9);
    EXPECT_NEAR(recto.diameter, 20 * r, 1e-9);
    // With --size the greatest length, the cylinder's diagonal between
    // opposite corners of its 24-gon ends, is 60.
    OpcionesMedida o;
    o.Tamano = 60;
    const Medidas mm = MideConcha(*Concha(Tubo(0, 0, 0, 20, 0)), TipoModelo::Tubo, o);
    EXPECT_NEAR(mm.diameter, 60 * 20 * r / std::hypot(20 * r, 2 * r), 1e-9);
    const Medidas toro = MideConcha(*Concha(Tubo(0, 0.5f, 0, 12, 0)), TipoModelo::Tubo, {});
    EXPECT_NEAR(toro.height, 2 * r, 1e-9);
    EXPECT_NEAR(toro.diameter, 2 * (0.5 + r), 2e-3); // from the rings
}

// A section and ornament ride the tube's frame as they ride the coiled
// models' rings. A square of side 2 radii, straight along +z (n = -x,
// b = -y), puts every ring on max(|x|, |y| / S) = r and sweeps 4 S r^3 L; a
// twisted ellipse's side, by a surface written out here and summed over its
// triangles; ribs at count per 2 pi of l, as a transform along the tube finds.
TEST(TuboConcha, ASectionAndOrnamentRideTheFrame) {
    constexpr double r0 = 0.25;
    Descripcion cuadrado = Tubo(0, 0, 0, 20, 2);
    cuadrado.S = 0.5f, cuadrado.Resolucion = 40;
    cuadrado.seccion.tipo = TipoSeccion::Puntos;
    cuadrado.seccion.puntos = {{1, -1}, {1, 1}, {-1, 1}, {-1, -1}};
    {
        const auto m = Concha(cuadrado);
        for (int i = 0; i <= int(m->TotalAnillos); ++i)
            for (int j = 0; j <= 40; ++j) {
                const double x = m->MallaX(i, j), y = m->MallaY(i, j);
                EXPECT_NEAR(std::max(std::abs(x), std::abs(y) / 0.5), r0, 1e-12) << i << "," << j;
            }
        const Medidas x = MideTubo(*m);
        EXPECT_NEAR(x.tube_volume, 4 * 0.5 * r0 * r0 * r0 * 20, 1e-12);
        EXPECT_NEAR(x.aperture_area, 4 * 0.5 * r0 * r0, 1e-14);
        EXPECT_NEAR(x.aperture_width, 2 * r0, 1e-14);
        EXPECT_NEAR(x.aperture_height, 0.5 * 2 * r0, 1e-14);
        // Straight, its side is the square's perimeter along the length.
        EXPECT_NEAR(x.area, (2 + 2 * 0.5) * 2 * r0 * r0 * 20, 1e-9);
    }
    {
        // The ellipse of S 0.5 turns about the straight path by T per unit l.
        constexpr double T = 0.5, S = 0.5, L = 12;
        Descripcion d = Tubo(0, 0, float(T), float(L), 10);
        d.S = float(S);
        const double esperado = [&] {
            const auto P = [&](double l, double th) {
                const double a = -std::cos(th), b = -S * std::sin(th);
                const double c = std::cos(T * l), s = std::sin(T * l);
                return std::array<double, 3>{r0 * (a * c - b * s), r0 * (a * s + b * c), r0 * l};
            };
            const int NL = 400, NT = 2000;
            double area = 0;
            for (int i = 0; i < NL; ++i)
                for (int j = 0; j < NT; ++j) {
                    const auto p = P(L * i / NL, 2 * Pi * j / NT);
                    const auto q = P(L * (i + 1) / NL, 2 * Pi * j / NT);
                    const auto u = P(L * i / NL, 2 * Pi * (j + 1) / NT);
                    const auto w = P(L * (i + 1) / NL, 2 * Pi * (j + 1) / NT);
                    for (const auto& [a, b, c] : {std::array{p, q, w}, std::array{p, w, u}}) {
                        const double e[3] = {b[0] - a[0], b[1] - a[1], b[2] - a[2]};
                        const double f[3] = {c[0] - a[0], c[1] - a[1], c[2] - a[2]};
                        area +=
                            0.5 * std::hypot(e[1] * f[2] - e[2] * f[1], e[2] * f[0] - e[0] * f[2],
                                             e[0] * f[1] - e[1] * f[0]);
                    }
                }
            return area;
        }();
        const Medidas x = MideTubo(*Concha(d));
        EXPECT_NEAR(x.area, esperado, 1e-5 * esperado);
    }
    {
        // Three whorls of l (6 pi), ten ribs a whorl: thirty along the tube.
        Descripcion d = Tubo(0, 0, 0, float(6 * Pi), 0);
        d.ornamento.costillas.cuenta = 10;
        d.ornamento.costillas.altura = 0.1f;
        auto m = std::make_unique<Modelo>();
        ValoresIniciales(*m);
        PonDescripcion(*m, d);
        AplicaDetalle(*m);
        RegeneraConcha(*m, d.modelo);
        const int N = int(m->TotalAnillos);
        ASSERT_GE(N, 8 * 30);
        std::vector<double> radio(std::size_t(N) + 1);
        for (int i = 0; i <= N; ++i)
            radio[std::size_t(i)] = std::hypot(m->MallaX(i, 0), m->MallaY(i, 0));
        int pico = 0;
        double mayor = 0;
        for (int k = 1; k < N / 2; ++k) {
            double re = 0, im = 0;
            for (int i = 0; i < N; ++i)
                re += radio[std::size_t(i)] * std::cos(2 * Pi * k * i / N),
                    im += radio[std::size_t(i)] * std::sin(2 * Pi * k * i / N);
            if (std::hypot(re, im) > mayor) mayor = std::hypot(re, im), pico = k;
        }
        EXPECT_EQ(pico, 30);
        // A rib's crest stands 0.1 r out of the smooth tube.
        EXPECT_NEAR(*std::max_element(radio.begin(), radio.end()), 1.1 * r0, 1e-3 * r0);
    }
}
