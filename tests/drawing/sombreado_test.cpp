// ---------------------------------------------------------------------------
// PintaSombreado: the light, the near wall hiding the far one (against a
// depth order found by casting a ray through each pixel here), real shading
// and the wire picture's silhouette.
// ---------------------------------------------------------------------------
#include "sombreado.h"

#include "aplicacion_prueba.h"
#include "codifica.h"
#include "concha_prueba.h"
#include "dibuja.h"
#include "malla.h"
#include "regenera.h"
#include "superficie_imagen.h"

#include <QImage>
#include <QPainter>
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <memory>
#include <set>

namespace {

class Sombreado : public ConAplicacion {};

QImage Pinta(Modelo& m, const MallaTriangulos& malla, int lado,
             const OpcionesSombreado& o = OpcionesSombreado{}) {
    QImage imagen(lado, lado, QImage::Format_RGB32);
    QPainter pintor(&imagen);
    PintaSombreado(pintor, m, malla, o, lado / LadoTwips, lado);
    pintor.end();
    return imagen;
}

TEST_F(Sombreado, LightFromTheUpperLeftAndADarkerInside) {
    const double l = std::sqrt(LuzX * LuzX + LuzY * LuzY + LuzZ * LuzZ);
    EXPECT_NEAR(l, 1, 1e-12);
    EXPECT_LT(LuzX, 0) << "from the left";
    EXPECT_LT(LuzY, 0) << "from above (y grows downward)";
    EXPECT_LT(LuzZ, 0) << "from the viewer's side";
    const struct {
        const char* nombre;
        double nx, ny, nz, luz;
    } casos[] = {
        {"facing the light", LuzX, LuzY, LuzZ, 1.0},
        {"facing the viewer", 0, 0, -1, 0.15 + 0.85 * 0.7681145747868608},
        {"facing down and right, away from the light", 0.6, 0.8, 0, 0.15},
        {"the inside seen through an opening", 0, 0, 1, 0.6 * (0.15 + 0.85 * 0.7681145747868608)},
        {"the inside facing the light", -LuzX, -LuzY, -LuzZ, 0.6},
    };
    for (const auto& c : casos)
        EXPECT_NEAR(Luz(c.nx, c.ny, c.nz), c.luz, 1e-12) << c.nombre;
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

TEST_F(Sombreado, TheNearWallHidesTheFarOneSeenEdgeOn) {
    // Seen along the coiling plane, each pixel of the shell covers the near
    // wall and the far one; the picture must show the near one's light.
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
    };
    constexpr int Lado = 240;
    for (const auto& c : casos) {
        auto m = Concha(c.ajuste);
        MallaTriangulos malla;
        ConstruyeMalla(*m, OpcionesMalla{}, malla);
        const QImage img = Pinta(*m, malla, Lado);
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
                // The light of each wall, from its normal as the mesh holds it.
                auto rojo = [&](std::size_t t) {
                    double p[3][3];
                    for (int v = 0; v < 3; ++v) {
                        const int i = int(malla.Indices[3 * t + v]);
                        const int r = i / puntos, j = i % puntos;
                        p[v][0] = m->VistaX(r, j), p[v][1] = m->VistaY(r, j),
                        p[v][2] = m->VistaZ(r, j);
                    }
                    double a[3], b[3];
                    for (int e = 0; e < 3; ++e)
                        a[e] = p[1][e] - p[0][e], b[e] = p[2][e] - p[0][e];
                    const double n[3] = {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2],
                                         a[0] * b[1] - a[1] * b[0]};
                    const double l = std::sqrt(n[0] * n[0] + n[1] * n[1] + n[2] * n[2]);
                    return 255.0 * Luz(n[0] / l, n[1] / l, n[2] / l);
                };
                const double esperado = rojo(tc), otro = rojo(tl);
                if (std::fabs(esperado - otro) < 40) continue; // the walls look alike here
                ++vistos;
                // Antialiased neighbours may tint a pixel a little; the walls
                // differ by far more.
                if (std::fabs(qRed(img.pixel(px, py)) - esperado) > 10) ++malos;
            }
        EXPECT_GT(vistos, 100) << c.nombre << ": too few pixels tell the walls apart";
        EXPECT_EQ(malos, 0) << c.nombre << ": of " << vistos;
    }
}

// The smallest box around every pixel that is not the background.
QRect Silueta(const QImage& img, QRgb fondo) {
    QRect caja;
    for (int y = 0; y < img.height(); ++y)
        for (int x = 0; x < img.width(); ++x)
            if (img.pixel(x, y) != fondo) caja |= QRect(x, y, 1, 1);
    return caja;
}

TEST_F(Sombreado, ManyLevelsOfLightInsideTheWireframesExtent) {
    const struct {
        const char* nombre;
        Ajuste ajuste;
    } casos[] = {
        {"start-up torus, turned", [](Modelo& m) { m.GiroX = 30; }},
        {"spire",
         [](Modelo& m) {
             m.W = 2, m.T = 2, m.Revoluciones = 4, m.PasoAngular = 15, m.Resolucion = 24;
             m.GiroX = 330;
         }},
        {"open coil",
         [](Modelo& m) {
             m.D = 0.4f, m.W = 3, m.Revoluciones = 3, m.PasoAngular = 12, m.GiroY = 40;
         }},
    };
    for (const auto& c : casos) {
        auto m = Concha(c.ajuste);
        MallaTriangulos malla;
        ConstruyeMalla(*m, OpcionesMalla{}, malla);
        const QImage sombra = Pinta(*m, malla, LadoPixeles);
        SuperficieImagen alambre;
        Dibuja(*m, alambre, {});
        const QRect s = Silueta(sombra, qRgb(0, 0, 0));
        const QRect a = Silueta(alambre.Imagen(), qRgb(0, 0, 0));
        ASSERT_FALSE(a.isEmpty()) << c.nombre;
        // Antialiased edges may reach a pixel further than the wire lines.
        EXPECT_LE(std::abs(s.left() - a.left()), 1) << c.nombre;
        EXPECT_LE(std::abs(s.top() - a.top()), 1) << c.nombre;
        EXPECT_LE(std::abs(s.right() - a.right()), 1) << c.nombre;
        EXPECT_LE(std::abs(s.bottom() - a.bottom()), 1) << c.nombre;

        std::set<int> niveles;
        int lleno = 0;
        for (int y = 0; y < sombra.height(); ++y)
            for (int x = 0; x < sombra.width(); ++x) {
                const QRgb p = sombra.pixel(x, y);
                if (p == qRgb(0, 0, 0)) continue;
                ++lleno;
                niveles.insert(qRed(p));
                // Ivory is grey with a touch less blue; the light scales it.
                EXPECT_GE(qRed(p), qBlue(p)) << c.nombre;
                EXPECT_EQ(qRed(p), qGreen(p)) << c.nombre;
            }
        EXPECT_GT(niveles.size(), 60u) << c.nombre << ": lit, not a flat fill";
        EXPECT_GT(lleno, a.width() * a.height() / 4) << c.nombre << ": opaque, not a wireframe";
    }
}

TEST_F(Sombreado, ColourAndBackground) {
    auto m = Concha([](Modelo& m) { m.GiroX = 30; });
    MallaTriangulos malla;
    ConstruyeMalla(*m, OpcionesMalla{}, malla);
    const QImage img = Pinta(*m, malla, 200, {0xFF0000, 0x2040FF});
    EXPECT_EQ(img.pixel(0, 0), qRgb(0x20, 0x40, 0xFF));
    EXPECT_EQ(img.pixel(199, 199), qRgb(0x20, 0x40, 0xFF));
    // The middle of the ring's top, well inside the shell: red, lit.
    const QRgb p = img.pixel(60, 70);
    EXPECT_GT(qRed(p), 100);
    EXPECT_EQ(qGreen(p), 0);
    EXPECT_EQ(qBlue(p), 0);
}

TEST_F(Sombreado, AMeshOfAnotherShellIsRefused) {
    auto m = Concha(nullptr);
    MallaTriangulos malla;
    ConstruyeMalla(*m, OpcionesMalla{}, malla);
    m->Resolucion = 10; // the mesh has 16 points a ring
    QImage img(50, 50, QImage::Format_RGB32);
    QPainter pintor(&img);
    EXPECT_THROW(PintaSombreado(pintor, *m, malla, {}, 50 / LadoTwips, 50), std::runtime_error);
}

// Counts no control gives, set on a hand-made model: a count below one point
// is the one point the mesh holds; one beyond the grids is refused, never
// converted to an integer.
TEST_F(Sombreado, CountsOutsideTheGridsAreRefusedNotConverted) {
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
        QImage img(50, 50, QImage::Format_RGB32);
        QPainter pintor(&img);
        if (c.pinta) {
            EXPECT_NO_THROW(PintaSombreado(pintor, *m, malla, {}, 50 / LadoTwips, 50)) << c.nombre;
        } else {
            EXPECT_THROW(PintaSombreado(pintor, *m, malla, {}, 50 / LadoTwips, 50), ErrorDibujo)
                << c.nombre;
        }
    }
}

} // namespace
