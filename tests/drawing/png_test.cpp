// ---------------------------------------------------------------------------
// CodificaPngRapido, read back by Qt's own PNG reader (libpng): every pixel,
// the colour type, the same bytes on any number of threads, and a size near
// that of Qt's writer.
// ---------------------------------------------------------------------------
#include "png.h"

#include "aplicacion_prueba.h"
#include "codifica.h"
#include "concha_prueba.h"
#include "sombreado.h"

#include <QBuffer>
#include <QImage>
#include <gtest/gtest.h>

namespace {

class Png : public ConAplicacion {};

// A picture whose every channel varies, over several bands of rows.
ImagenRgba Degradado(int ancho, int alto, bool alfa) {
    ImagenRgba img;
    img.ancho = ancho, img.alto = alto;
    // The sizes are widened before multiplying, so the product isn't computed in int.
    img.pixeles.resize(4 * std::size_t(ancho) * std::size_t(alto));
    for (int y = 0; y < alto; ++y)
        for (int x = 0; x < ancho; ++x) {
            std::uint8_t* p = img.pixeles.data() + 4 * (std::size_t(y) * ancho + std::size_t(x));
            // Values wrap at 256: at x = 40, y = 0 the first channel is 280 - 256 = 24.
            p[0] = std::uint8_t(x * 7 + y), p[1] = std::uint8_t(y * 3), p[2] = std::uint8_t(x ^ y);
            // In the case with alpha this reaches 0 under a visible colour: at x = 0, y = 128
            // alpha is 0 while red is 128. The colour of transparent pixels must therefore survive
            // too.
            p[3] = alfa ? std::uint8_t((x + 2 * y) % 256) : 255;
        }
    return img;
}

TEST_F(Png, EveryPixelReadsBack) {
    const struct {
        const char* nombre;
        int ancho, alto;
        bool alfa;
    } casos[] = {
        {"opaque, three bands and a bit", 301, 200, false},
        {"with alpha", 97, 130, true},
        {"one pixel", 1, 1, false},
    };
    for (const auto& c : casos) {
        const ImagenRgba img = Degradado(c.ancho, c.alto, c.alfa);
        const std::string png = CodificaPngRapido(img, 3);
        ASSERT_GT(png.size(), 26u);
        // The colour type is at offset 25: 8 bytes of signature, 8 of chunk length and name, 8 of
        // width and height, 1 of bit depth. Type 6 is RGB with alpha and 2 is plain RGB, so an
        // opaque picture must be written without alpha.
        EXPECT_EQ(png[25], c.alfa ? 6 : 2) << c.nombre << ": colour type";
        QImage leida;
        ASSERT_TRUE(
            leida.loadFromData(reinterpret_cast<const uchar*>(png.data()), int(png.size()), "PNG"))
            << c.nombre;
        ASSERT_EQ(leida.size(), QSize(c.ancho, c.alto)) << c.nombre;
        // This format holds bytes in the order R, G, B, A on any machine and isn't premultiplied,
        // so rows compare directly with the source. A file without alpha reads back as 255.
        const QImage rgba = leida.convertToFormat(QImage::Format_RGBA8888);
        for (int y = 0; y < c.alto; ++y)
            ASSERT_EQ(std::memcmp(rgba.constScanLine(y),
                                  img.pixeles.data() + 4 * std::size_t(y) * c.ancho,
                                  4 * std::size_t(c.ancho)),
                      0)
                << c.nombre << ", row " << y;
    }
}

TEST_F(Png, SameBytesOnAnyThreadsAndNearQtsSize) {
    auto m = Concha([](Modelo& m) {
        m.W = 2, m.T = 2, m.Revoluciones = 4, m.PasoAngular = 15, m.Resolucion = 24;
        m.GiroX = 330;
    });
    MallaTriangulos malla;
    ConstruyeMalla(*m, OpcionesMalla{}, malla);
    OpcionesSombreado o;
    o.margen = 20;
    const ImagenRgba img = PintaSombreado(*m, malla, 700, o);
    // The single-threaded result is the reference for 2 and 7 threads.
    const std::string uno = CodificaPngRapido(img, 1);
    EXPECT_EQ(CodificaPngRapido(img, 2), uno);
    EXPECT_EQ(CodificaPngRapido(img, 7), uno);
    // Qt's writer of the same opaque picture, as RGB.
    QByteArray qt;
    QBuffer b(&qt);
    b.open(QIODevice::WriteOnly);
    // RGB32 has no alpha, so both writers store the same three channels and the sizes are
    // comparable.
    ASSERT_TRUE(ImagenQt(img).convertToFormat(QImage::Format_RGB32).save(&b, "PNG"));
    // Up to 15% larger is accepted: against 100000 bytes from Qt, anything under 115000 passes.
    EXPECT_LT(double(uno.size()), 1.15 * double(qt.size()))
        << uno.size() << " against " << qt.size();
}

} // namespace
