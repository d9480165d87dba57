// ---------------------------------------------------------------------------
// Generating curves: SVG and CSV read to their closed-form areas, a circle of
// points drawing and measuring as the ellipse does, a square's swept volume.
// ---------------------------------------------------------------------------
#include "descripcion.h"
#include "lee_seccion.h"
#include "medidas.h"
#include "regenera.h"
#include "seccion.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <numbers>

namespace {

constexpr double Pi = std::numbers::pi;

double AreaDe(const Seccion& s) {
    return CurvaDePuntos(s.puntos).area;
}

TEST(Seccion, SvgPathsFlattenToTheirClosedFormAreas) {
    struct Caso {
        const char* nombre;
        const char* svg;
        double area; // once scaled to 2 across
    };
    // A quadratic's segment of base 2 and height 1 in 24 chords falls short
    // of 4/3 by 1/24^2 of itself; 48 points round a circle enclose
    // 24 sin(2 pi / 48); a cubic arch x = 6t^2 - 4t^3, y = 9t(1 - t) holds
    // 108 / 30, less a little for its chords.
    const Caso casos[] = {
        {"quadratic", R"(<svg><path d="M0 0 Q 1 -2 2 0 Z"/></svg>)", 4.0 / 3 * (1 - 1.0 / 576)},
        {"arcs", R"(<svg>
            <path d="M 10,0 A 10 10 0 0 1 -10 0 a10,10 0 0,1 20,0z"/></svg>)",
         24 * std::sin(2 * Pi / 48)},
        {"relative lines", R"(<svg><path fill="none" d="m 3 3 h 4 v -4 l -4 0 z"/></svg>)", 4},
        {"cubic", R"(<svg><g><path id="x"/><path d="M0,0 C0,-3 2,-3 2,0 Z"/></g></svg>)", 3.6},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Seccion s = SeccionDeSvg(c.svg);
        const double tolerancia = std::string(c.nombre) == "cubic" ? 1e-2 : 1e-12;
        EXPECT_NEAR(AreaDe(s), c.area, tolerancia * c.area);
    }
}

TEST(Seccion, BadFilesNameTheirLine) {
    struct Caso {
        const char* nombre;
        const char* texto;
        bool svg;
        const char* mensaje;
    };
    const Caso casos[] = {
        {"empty csv", "u,v\n", false, "line 1: the file holds no points of a section"},
        {"not two numbers", "u,v\n0,0\n1,x\n", false, "line 3: a point is two numbers, u and v"},
        {"crossing", "0,0\n2,2\n2,0\n0,2\n", false, "line 1: the section crosses itself"},
        {"too few", "0,0\n1,0\n", false, "line 2: a section needs at least 3 distinct points"},
        {"no closed path", "<svg>\n<path d=\"M0 0 L 1 1 L 2 0\"/>\n</svg>", true,
         "line 1: the drawing has no closed path (a <path> whose outline ends in Z) to take as "
         "the section"},
        {"bad command", "<svg>\n\n<path d=\"M0 0 K 1 1 Z\"/></svg>", true,
         "line 3: the path command 'K' is not one of MLHVCSQTAZ"},
    };
    for (const Caso& c : casos) {
        try {
            c.svg ? SeccionDeSvg(c.texto) : SeccionDeCsv(c.texto);
            ADD_FAILURE() << c.nombre << ": accepted";
        } catch (const ErrorArchivo& e) {
            EXPECT_EQ(std::string(e.what()), c.mensaje) << c.nombre;
        }
    }
}

// n points on the unit circle, clockwise or not, from any angle.
Seccion Circulo(int n, bool horario, double desde) {
    Seccion s;
    s.tipo = TipoSeccion::Puntos;
    for (int k = 0; k < n; ++k) {
        const double t = desde + (horario ? -1 : 1) * 2 * Pi * k / n;
        s.puntos.push_back({std::cos(t), std::sin(t)});
    }
    return s;
}

struct Forma {
    const char* nombre;
    TipoModelo modelo;
    float D, W, T, S, Revoluciones, Resolucion, PasoAngular;
};
const Forma Formas[] = {
    {"whelk", TipoModelo::Propio, 0, 3, 3, 1.5f, 6, 16, 12},
    {"raup snail", TipoModelo::Raup, 0.2f, 2.5f, 1.5f, 1.2f, 4, 14, 10},
};

std::unique_ptr<Modelo> Concha(const Forma& f, const Seccion& s) {
    Descripcion d = DescripcionInicial();
    d.modelo = f.modelo;
    d.D = f.D, d.W = f.W, d.T = f.T, d.S = f.S;
    d.Revoluciones = f.Revoluciones, d.Resolucion = f.Resolucion, d.PasoAngular = f.PasoAngular;
    d.seccion = s;
    auto m = std::make_unique<Modelo>();
    ValoresIniciales(*m);
    PonDescripcion(*m, d);
    RegeneraConcha(*m, f.modelo);
    return m;
}

// 400 points round a circle, in whichever turn and from wherever, are the
// ellipse of S to within their chords' sag, (2 pi / 400)^2 / 8 of a radius.
TEST(Seccion, ACircleOfPointsIsTheEllipseOfS) {
    for (const Forma& f : Formas)
        for (const bool horario : {false, true}) {
            SCOPED_TRACE(std::string(f.nombre) + (horario ? " clockwise" : ""));
            const auto elipse = Concha(f, Seccion{});
            const auto puntos = Concha(f, Circulo(400, horario, 1.234));
            const int R = int(std::floor(elipse->TotalAnillos)), P = int(f.Resolucion);
            for (int i = 0; i <= R; ++i) {
                const double r = std::hypot(elipse->MallaX(i, 0) - elipse->MallaX(i, P / 2),
                                            elipse->MallaY(i, 0) - elipse->MallaY(i, P / 2));
                for (int j = 0; j <= P; ++j) {
                    ASSERT_NEAR(puntos->MallaX(i, j), elipse->MallaX(i, j), 1e-4 * r) << i << j;
                    ASSERT_NEAR(puntos->MallaY(i, j), elipse->MallaY(i, j), 1e-4 * r) << i << j;
                    ASSERT_NEAR(puntos->MallaZ(i, j), elipse->MallaZ(i, j), 1e-4 * r) << i << j;
                }
            }
            OpcionesMedida o;
            o.Union = false;
            const Medidas a = MideConcha(*elipse, f.modelo, o),
                          b = MideConcha(*puntos, f.modelo, o);
            for (const auto& [nombre, x, y] :
                 {std::tuple{"tube_volume", a.tube_volume, b.tube_volume},
                  {"aperture_area", a.aperture_area, b.aperture_area},
                  {"aperture_width", a.aperture_width, b.aperture_width},
                  {"aperture_height", a.aperture_height, b.aperture_height},
                  {"height", a.height, b.height},
                  {"umbilicus", a.umbilicus, b.umbilicus},
                  {"whorl_gap", a.whorl_gap, b.whorl_gap},
                  {"diameter", a.diameter, b.diameter}})
                // Lengths to 1e-4 of themselves or of the aperture, whichever is larger:
                // a gap between two whorls is their difference.
                if (!std::isnan(x) || !std::isnan(y)) {
                    EXPECT_NEAR(y, x, 1e-4 * std::max(std::fabs(x), a.aperture_width)) << nombre;
                }
            EXPECT_EQ(a.coiling, b.coiling);
        }
}

// A square 2 radii across swept in Raup's model, where c = K r with
// K = (1 + D) / (1 - D) and r = 0.25 e^(g psi): the half-plane at psi holds
// S 4 r^2 at the distance c, so the tube holds
// 4 S K 0.25^3 (e^(3 g psi1) - e^(3 g psi0)) / (3 g).
TEST(Seccion, ASquaresTubeVolumeIsItsClosedForm) {
    Seccion cuadrado;
    cuadrado.tipo = TipoSeccion::Puntos;
    cuadrado.puntos = {{5, 5}, {-5, 5}, {-5, -5}, {5, -5}}; // any size: scaled to 2 across
    const Forma f = Formas[1];
    const auto m = Concha(f, cuadrado);
    const double paso = double(f.PasoAngular) * Pi / 180;
    const double total = std::floor(double(float(double(f.Revoluciones) * 360 / f.PasoAngular)));
    const double porVuelta = double(
        float(double(float(f.Revoluciones * 360.0 / f.PasoAngular)) / double(f.Revoluciones)));
    const double g = std::log(double(f.W)) / (porVuelta * paso);
    const double K = (1 + double(f.D)) / (1 - double(f.D));
    const double psi0 = paso, psi1 = (total + 1) * paso;
    const double esperado = 4 * double(f.S) * K * std::pow(0.25, 3) *
                            (std::exp(3 * g * psi1) - std::exp(3 * g * psi0)) / (3 * g);
    OpcionesMedida o;
    o.Union = false;
    o.Precision = 1e-10;
    const Medidas x = MideConcha(*m, f.modelo, o);
    EXPECT_NEAR(x.tube_volume, esperado, 1e-8 * esperado);
    // Its aperture is the square, S stretched along the axis.
    const double rBoca = 0.25 * std::exp(g * psi1);
    EXPECT_NEAR(x.aperture_area, 4 * double(f.S) * rBoca * rBoca, 1e-12 * x.aperture_area);
    // The square's outer side holds the outer edge: the last point of a whole
    // Resolution lies on it, level with the ring's centre.
    const int i = int(total), j = int(f.Resolucion) - 1;
    const double rho = std::hypot(m->MallaX(i, j), m->MallaZ(i, j));
    const double r = 0.25 * std::exp(g * (i + 1) * paso);
    EXPECT_NEAR(rho, K * r + r, 1e-12 * rho);
    EXPECT_NEAR(m->MallaY(i, j), double(f.T) * K * r, 1e-12 * rho);
}

} // namespace
