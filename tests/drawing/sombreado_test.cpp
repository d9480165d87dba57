// ---------------------------------------------------------------------------
// The shaded picture of a shell: the near wall hiding the far one (against a
// depth order found by casting a ray through each pixel here), no seam, smooth
// light inside the wire picture's silhouette, and meshes of another shell.
// ---------------------------------------------------------------------------
#include "sombreado.h"

#include "concha_prueba.h"
#include "dibuja.h"
#include "malla.h"
#include "regenera.h"
#include "superficie_imagen.h"

#include <QImage>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <set>

namespace {

const std::uint8_t* Pixel(const ImagenRgba& img, int x, int y) {
    return img.pixeles.data() + 4 * (std::size_t(y) * std::size_t(img.ancho) + std::size_t(x));
}

ImagenRgba Pinta(const Modelo& m, const MallaTriangulos& malla, int lado, bool plano,
                 std::uint32_t fondo = 0, bool transparente = false,
                 std::uint32_t color = ColorMarfil) {
    OpcionesSombreado o;
    o.color = color;
    o.plano = plano;
    o.fondo = fondo;
    o.transparente = transparente;
    return PintaSombreado(m, malla, lado, o);
}

// The light of a flat facet, written out here from its figures: key 0.6
// towards (-0.4, -0.5, -0.768), fill 0.25 towards (0.7, -0.2, -0.686), sky
// 0.38 and ground 0.22; the inner side (normal away from the viewer) 0.6 of it.
double LuzDeCara(double nx, double ny, double nz) {
    const double s = nz > 0 ? -1 : 1;
    nx *= s, ny *= s, nz *= s;
    const double clave = std::max(0.0, -0.4 * nx - 0.5 * ny - 0.7681145747868608 * nz);
    const double relleno = std::max(0.0, 0.7 * nx - 0.2 * ny - 0.6855654600401044 * nz);
    double luz = 0.6 * clave + 0.25 * relleno + 0.22 + 0.08 * (1 - ny);
    if (luz > 0.85) luz -= (luz - 0.85) * (luz - 0.85) / 0.6; // rolled off
    return s < 0 ? 0.6 * luz : luz;
}

// A pixel centre against one triangle of the picture: inside it or not, its
// depth there, and how far it lies from the nearest edge, in pixels.
struct Rayo {
    bool dentro = false;
    double z = 0, borde = 0;
};

Rayo Lanza(double px, double py, const double (&x)[3], const double (&y)[3], const double (&z)[3]) {
    Rayo r;
    if (px < std::min({x[0], x[1], x[2]}) || px > std::max({x[0], x[1], x[2]}) ||
        py < std::min({y[0], y[1], y[2]}) || py > std::max({y[0], y[1], y[2]}))
        return r;
    const double area = (x[1] - x[0]) * (y[2] - y[0]) - (x[2] - x[0]) * (y[1] - y[0]);
    if (std::fabs(area) < 1e-12) return r;
    double w[3];
    double borde = 1e300;
    for (int k = 0; k < 3; ++k) {
        const int a = (k + 1) % 3, b = (k + 2) % 3;
        w[k] = ((x[b] - x[a]) * (py - y[a]) - (px - x[a]) * (y[b] - y[a])) / area;
        const double largo = std::hypot(x[b] - x[a], y[b] - y[a]);
        borde = std::min(borde, std::fabs(w[k] * area) / largo);
    }
    r.dentro = w[0] >= 0 && w[1] >= 0 && w[2] >= 0;
    r.z = w[0] * z[0] + w[1] * z[1] + w[2] * z[2];
    r.borde = borde;
    return r;
}

TEST(Sombreado, TheNearWallHidesTheFarOneSeenEdgeOn) {
    // Seen along the coiling plane, each pixel of the shell covers the near
    // wall and the far one; where whorls touch at the axis, the inner walls
    // stand close behind the outer ones. The picture must show the near one.
    const struct {
        const char* nombre;
        Ajuste ajuste;
    } casos[] = {
        {"start-up torus, edge-on", nullptr},
        {"flat open coil, edge-on",
         [](Modelo& m) {
             m.D = 0.3f, m.W = 2, m.Revoluciones = 2, m.PasoAngular = 15, m.Resolucion = 20;
         }},
        {"flat coil, edge-on and tilted",
         [](Modelo& m) { m.W = 3, m.Revoluciones = 2, m.GiroX = 10, m.GiroZ = 30; }},
        {"whorls touching at the axis, high spire",
         [](Modelo& m) {
             m.D = 0, m.W = 1719, m.T = 8, m.Revoluciones = 3, m.PasoAngular = 15;
             m.Resolucion = 16, m.GiroX = 330;
         }},
    };
    constexpr int Lado = 240;
    for (const auto& c : casos) {
        auto m = Concha(c.ajuste);
        MallaTriangulos malla;
        ConstruyeMalla(*m, OpcionesMalla{}, malla);
        const ImagenRgba img = Pinta(*m, malla, Lado, true);
        const int puntos = int(std::floor(m->Resolucion)) + 1;
        const double k = Lado / LadoTwips;

        // Every triangle in pixels, as the picture must place it.
        struct Esquinas {
            double x[3], y[3], z[3];
        };
        std::vector<Esquinas> tri(malla.Triangulos());
        for (std::size_t t = 0; t < tri.size(); ++t)
            for (int v = 0; v < 3; ++v) {
                const int i = int(malla.Indices[3 * t + v]);
                const int r = i / puntos, j = i % puntos;
                tri[t].x[v] = (m->Escala * m->VistaX(r, j) + m->DesplX) * k;
                tri[t].y[v] = (m->Escala * m->VistaY(r, j) + m->DesplY) * k;
                tri[t].z[v] = m->VistaZ(r, j);
            }
        auto rojo = [&](std::size_t t) {
            double a[3], b[3];
            for (int e = 0; e < 3; ++e) {
                const double(&p)[3] = e == 0 ? tri[t].x : e == 1 ? tri[t].y : tri[t].z;
                a[e] = p[1] - p[0], b[e] = p[2] - p[0];
            }
            // Pixels and twips scale x and y alike; depth is in view units.
            const double s = m->Escala * k;
            a[2] *= s, b[2] *= s;
            const double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                                 a[0] * b[1] - a[1] * b[0]};
            const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
            return 255.0 * LuzDeCara(n[0] / l, n[1] / l, n[2] / l);
        };

        int vistos = 0, malos = 0;
        for (int py = 0; py < Lado; py += 2)
            for (int px = 0; px < Lado; px += 2) {
                const double cx = px + 0.5, cy = py + 0.5;
                Rayo cerca, lejos;
                std::size_t tc = 0, tl = 0;
                cerca.z = 1e300, lejos.z = -1e300;
                for (std::size_t t = 0; t < tri.size(); ++t) {
                    const Rayo r = Lanza(cx, cy, tri[t].x, tri[t].y, tri[t].z);
                    if (!r.dentro) continue;
                    // Nearer is smaller z: the viewer looks along +z.
                    if (r.z < cerca.z) cerca = r, tc = t;
                    if (r.z > lejos.z) lejos = r, tl = t;
                }
                if (cerca.z == 1e300 || cerca.borde < 1.5) continue;
                const double esperado = rojo(tc), otro = rojo(tl);
                if (std::fabs(esperado - otro) < 40) continue; // the walls look alike here
                ++vistos;
                if (std::fabs(Pixel(img, px, py)[0] - esperado) > 2) ++malos;
            }
        EXPECT_GT(vistos, 100) << c.nombre << ": too few pixels tell the walls apart";
        EXPECT_EQ(malos, 0) << c.nombre << ": of " << vistos;
    }
}

// A pixel well inside the shell: it and its eight neighbours wholly covered.
bool Dentro(const ImagenRgba& alfa, int x, int y) {
    for (int dy = -1; dy <= 1; ++dy)
        for (int dx = -1; dx <= 1; ++dx)
            if (Pixel(alfa, x + dx, y + dy)[3] != 255) return false;
    return true;
}

struct Caso {
    const char* nombre;
    Ajuste ajuste;
};

// Shells seen from the side, their walls curving every way.
const Caso Enteras[] = {
    {"start-up torus, turned", [](Modelo& m) { m.GiroX = 30; }},
    {"spire",
     [](Modelo& m) {
         m.W = 2, m.T = 2, m.Revoluciones = 4, m.PasoAngular = 15, m.Resolucion = 24;
         m.GiroX = 330;
     }},
    {"open coil",
     [](Modelo& m) { m.D = 0.4f, m.W = 3, m.Revoluciones = 3, m.PasoAngular = 12, m.GiroY = 40; }},
};

TEST(Sombreado, NoSeamBetweenNeighbours) {
    constexpr int Lado = 300;
    for (const auto& c : Enteras) {
        auto m = Concha(c.ajuste);
        MallaTriangulos malla;
        ConstruyeMalla(*m, OpcionesMalla{}, malla);
        // A shell of one flat colour (black) on white: any seam is lighter.
        const ImagenRgba blanco = Pinta(*m, malla, Lado, true, 0xFFFFFF, false, 0x000000);
        const ImagenRgba enBlanco = Pinta(*m, malla, Lado, true, 0xFFFFFF);
        const ImagenRgba enNegro = Pinta(*m, malla, Lado, true, 0x000000);
        const ImagenRgba alfa = Pinta(*m, malla, Lado, true, 0, true);
        int dentro = 0, claros = 0, distintos = 0;
        for (int y = 1; y + 1 < Lado; ++y)
            for (int x = 1; x + 1 < Lado; ++x) {
                if (!Dentro(alfa, x, y)) continue;
                ++dentro;
                const int p = Pixel(blanco, x, y)[0];
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (p > Pixel(blanco, x + dx, y + dy)[0] + 1) {
                            ++claros;
                            dy = dx = 2;
                        }
                // Lit facets: the background shows through nowhere.
                if (Pixel(enBlanco, x, y)[0] != Pixel(enNegro, x, y)[0]) ++distintos;
            }
        EXPECT_GT(dentro, 5000) << c.nombre;
        EXPECT_EQ(claros, 0) << c.nombre;
        EXPECT_EQ(distintos, 0) << c.nombre;
    }
}

// The smallest box around every pixel that is not black.
QRect Silueta(const QImage& img) {
    QRect caja;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != qRgb(0, 0, 0)) caja |= QRect(x, y, 1, 1);
    return caja;
}

QRect Silueta(const ImagenRgba& img) {
    QRect caja;
    for (int y = 0; y < img.alto; ++y)
        for (int x = 0; x < img.ancho; ++x) {
            const std::uint8_t* p = Pixel(img, x, y);
            if (p[0] || p[1] || p[2]) caja |= QRect(x, y, 1, 1);
        }
    return caja;
}

TEST(Sombreado, SmoothLightInsideTheWireframesExtent) {
    for (const auto& c : Enteras) {
        auto m = Concha(c.ajuste);
        MallaTriangulos malla;
        ConstruyeMalla(*m, OpcionesMalla{}, malla);
        const ImagenRgba suave = Pinta(*m, malla, LadoPixeles, false);
        const ImagenRgba plano = Pinta(*m, malla, LadoPixeles, true);
        SuperficieImagen alambre;
        Dibuja(*m, alambre, {});
        const QRect s = Silueta(suave);
        const QRect a = Silueta(alambre.Imagen());
        ASSERT_FALSE(a.isEmpty()) << c.nombre;
        // Antialiased edges may reach a pixel further than the wire lines.
        EXPECT_LE(std::abs(s.left() - a.left()), 1) << c.nombre;
        EXPECT_LE(std::abs(s.top() - a.top()), 1) << c.nombre;
        EXPECT_LE(std::abs(s.right() - a.right()), 1) << c.nombre;
        EXPECT_LE(std::abs(s.bottom() - a.bottom()), 1) << c.nombre;

        std::set<int> niveles;
        int lleno = 0, saltosSuave = 0, saltosPlano = 0;
        for (int y = 0; y < suave.alto; ++y)
            for (int x = 0; x < suave.ancho; ++x) {
                const std::uint8_t* p = Pixel(suave, x, y);
                if (!p[0]) continue;
                ++lleno;
                niveles.insert(p[0]);
                // Ivory is grey with a touch less blue; the light scales it.
                EXPECT_GE(p[0], p[2]) << c.nombre;
                EXPECT_EQ(p[0], p[1]) << c.nombre;
                if (x > 0 && Pixel(suave, x - 1, y)[0]) {
                    saltosSuave += std::abs(p[0] - Pixel(suave, x - 1, y)[0]) > 6;
                    saltosPlano += std::abs(Pixel(plano, x, y)[0] - Pixel(plano, x - 1, y)[0]) > 6;
                }
            }
        EXPECT_GT(niveles.size(), 60u) << c.nombre << ": lit, not a flat fill";
        EXPECT_GT(lleno, a.width() * a.height() / 4) << c.nombre << ": opaque, not a wireframe";
        // Facets step from one to the next; the smooth light steps far less often.
        EXPECT_LT(saltosSuave * 2, saltosPlano) << c.nombre;
    }
}

TEST(Sombreado, ColourBackgroundAndNoBlackShadow) {
    auto m = Concha([](Modelo& m) { m.GiroX = 30; });
    MallaTriangulos malla;
    ConstruyeMalla(*m, OpcionesMalla{}, malla);
    OpcionesSombreado o;
    o.color = 0xFF0000, o.fondo = 0x2040FF;
    const ImagenRgba img = PintaSombreado(*m, malla, 200, o);
    for (const auto& [x, y] : {std::pair{0, 0}, std::pair{199, 199}}) {
        const std::uint8_t* p = Pixel(img, x, y);
        EXPECT_EQ(p[0], 0x20);
        EXPECT_EQ(p[1], 0x40);
        EXPECT_EQ(p[2], 0xFF);
        EXPECT_EQ(p[3], 255);
    }
    // The middle of the ring's top, well inside the shell: red, lit.
    const std::uint8_t* p = Pixel(img, 60, 70);
    EXPECT_GT(p[0], 100);
    EXPECT_EQ(p[1], 0);
    EXPECT_EQ(p[2], 0);
    // The ear shell turned to show its aperture: no dark third.
    auto oreja = Concha([](Modelo& m) {
        m.D = 0, m.W = 1000, m.T = 0.3f, m.S = 1, m.Revoluciones = 2, m.PasoAngular = 18;
        m.Resolucion = 20, m.GiroX = 330;
    });
    ConstruyeMalla(*oreja, OpcionesMalla{}, malla);
    const ImagenRgba alfa = Pinta(*oreja, malla, 300, false, 0, true);
    int lleno = 0, oscuro = 0;
    for (int y = 0; y < 300; ++y)
        for (int x = 0; x < 300; ++x)
            if (Pixel(alfa, x, y)[3] == 255) {
                ++lleno;
                oscuro += Pixel(alfa, x, y)[0] < 64;
            }
    EXPECT_GT(lleno, 10000);
    EXPECT_LT(oscuro, lleno / 20) << oscuro << " of " << lleno;
}

TEST(Sombreado, AMeshOfAnotherShellIsRefused) {
    auto m = Concha(nullptr);
    MallaTriangulos malla;
    ConstruyeMalla(*m, OpcionesMalla{}, malla);
    m->Resolucion = 10; // the mesh has 16 points a ring
    EXPECT_THROW(PintaSombreado(*m, malla, 50, {}), ErrorDibujo);
}

// Counts no control gives, set on a hand-made model: a count below one point
// is the one point the mesh holds; one beyond the grids is refused, never
// converted to an integer.
TEST(Sombreado, CountsOutsideTheGridsAreRefusedNotConverted) {
    const struct {
        const char* nombre;
        float anillos, resolucion;
        bool pinta;
    } casos[] = {
        {"negative resolution", 18, -0.5f, true},
        {"NaN resolution", 18, NAN, true},
        {"huge resolution", 18, 1e30f, false},
        {"huge rings", 1e30f, 15, false},
        {"NaN rings", NAN, 15, false},
        {"negative rings", -1, 15, false},
    };
    for (const auto& c : casos) {
        auto m = Concha(nullptr);
        MallaTriangulos malla;
        if (c.pinta) m->Resolucion = c.resolucion; // the mesh is built for it
        ConstruyeMalla(*m, OpcionesMalla{}, malla);
        m->TotalAnillos = c.anillos;
        m->Resolucion = c.resolucion;
        if (c.pinta) {
            EXPECT_NO_THROW(PintaSombreado(*m, malla, 50, {})) << c.nombre;
        } else {
            EXPECT_THROW(PintaSombreado(*m, malla, 50, {}), ErrorDibujo) << c.nombre;
        }
    }
}

} // namespace
