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

#include <cmath>
#include <filesystem>
#include <memory>
#include <numbers>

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
        {"a section",
         R"({"conchwright": 1, "model": "tube", "section": {"kind": "fourier", "fourier": [[0.1, 0]]}})",
         "section.kind: the tube model's section is the ellipse of S"},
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
