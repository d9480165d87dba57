// ---------------------------------------------------------------------------
// SuperficieImagen, headless: twips to pixels, colours, and the default shell
// staying inside its fitted square.
// ---------------------------------------------------------------------------
#include "superficie_imagen.h"

#include "aplicacion_prueba.h"
#include "dibuja.h"
#include "regenera.h"

#include <gtest/gtest.h>

#include <memory>

namespace {

const QRgb Negro = qRgb(0, 0, 0), Verde = qRgb(0, 255, 0);

class SuperficieImagenTest : public ConAplicacion {};

// A line from (1500, 1500) to (3000, 1500) twips: logical pixels 100..200 on
// row 100, whatever the device pixel ratio; the image grows with the ratio.
TEST_F(SuperficieImagenTest, FifteenTwipsToTheLogicalPixelAtEveryDevicePixelRatio) {
    struct Caso {
        const char* nombre;
        double proporcion;
        int ancho; // device pixels
    } casos[] = {{"ratio 1", 1.0, 377}, {"ratio 2", 2.0, 754}};
    struct Sonda {
        int x, y; // logical pixels
        QRgb color;
    } sondas[] = {{150, 100, Verde},
                  {150, 103, Negro},
                  {150, 105, Negro},
                  {90, 100, Negro},
                  {210, 100, Negro}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        SuperficieImagen s(LadoPixeles, c.proporcion);
        ASSERT_EQ(s.Imagen().width(), c.ancho);
        s.Linea(1500, 1500, 3000, 1500, ColorMalla);
        for (const auto& p : sondas) {
            const int x = int(p.x * c.proporcion), y = int(p.y * c.proporcion);
            EXPECT_EQ(s.Imagen().pixel(x, y), p.color) << x << "," << y;
        }
    }
}

TEST_F(SuperficieImagenTest, ColoursAndClear) {
    struct Caso {
        std::int32_t color;
        QRgb rgb;
    } casos[] = {{ColorMalla, Verde}, {ColorEspiral, qRgb(255, 0, 0)}, {ColorEje, qRgb(232, 3, 0)}};
    for (const auto& c : casos) {
        SuperficieImagen s;
        s.Linea(0, 3000, 5655, 3000, c.color);
        EXPECT_EQ(s.Imagen().pixel(188, 200), c.rgb) << c.color;
        s.Limpia();
        EXPECT_EQ(s.Imagen().pixel(188, 200), Negro) << c.color;
    }
}

TEST_F(SuperficieImagenTest, CircleIsAnOutline) {
    SuperficieImagen s;
    s.Circulo(3000, 3000, 600, ColorMalla); // radius 40 px around (200, 200)
    const QImage& img = s.Imagen();
    EXPECT_EQ(img.pixel(200, 200), Negro);
    EXPECT_EQ(img.pixel(240, 200), Verde);
    EXPECT_EQ(img.pixel(200, 160), Verde);
}

TEST_F(SuperficieImagenTest, DefaultShellStaysInsideItsSquare) {
    auto m = std::make_unique<Modelo>();
    ValoresIniciales(*m);
    RegeneraConcha(*m);
    for (ModoMalla modo : {ModoMalla::Cuadros, ModoMalla::Triangulos, ModoMalla::Vertices}) {
        SuperficieImagen s;
        Dibuja(*m, s, {modo, false, false});
        const QImage& img = s.Imagen();
        int verdes = 0;
        for (int y = 0; y < img.height(); ++y)
            for (int x = 0; x < img.width(); ++x) {
                const QRgb p = img.pixel(x, y);
                ASSERT_TRUE(p == Negro || p == Verde) << x << "," << y;
                // 5500 twips is 366.7 pixels; a one-pixel line may reach 367.
                if (x > 368 || y > 368) {
                    ASSERT_EQ(p, Negro) << x << "," << y;
                }
                verdes += p == Verde;
            }
        EXPECT_GT(verdes, 300); // at least a pixel for each of the 304 vertices
    }
}

// Lines handed over together paint what the same lines one by one paint,
// colours interleaved included (each batch is drawn before the next colour).
TEST_F(SuperficieImagenTest, LinesTogetherPaintAsLinesOneByOne) {
    const Tramo verdes[] = {{100, 100, 4000, 300}, {300, 5000, 4500, 200}, {2000, 0, 2000, 5600}};
    const Tramo rojas[] = {{0, 2500, 5600, 2600}};
    SuperficieImagen una, juntas;
    for (Superficie* s : {static_cast<Superficie*>(&una), static_cast<Superficie*>(&juntas)})
        s->Limpia();
    for (const Tramo& t : verdes)
        una.Linea(t.x1, t.y1, t.x2, t.y2, ColorMalla);
    una.Linea(rojas[0].x1, rojas[0].y1, rojas[0].x2, rojas[0].y2, ColorEspiral);
    una.Linea(verdes[0].x1, verdes[0].y1, verdes[0].x2, verdes[0].y2, ColorMalla);
    juntas.Lineas(verdes, 3, ColorMalla);
    juntas.Lineas(rojas, 1, ColorEspiral);
    juntas.Lineas(verdes, 1, ColorMalla);
    const QImage a = una.Imagen(), b = juntas.Imagen();
    EXPECT_EQ(a, b);
    EXPECT_EQ(a.pixel(int(2000 / 15.0), 100), Verde); // the vertical green line is drawn
}

} // namespace
