// ---------------------------------------------------------------------------
// CodificaPngRapido: signature, IHDR, one IDAT of the joined bands, IEND.
// ---------------------------------------------------------------------------
#include "png.h"

#include "deflacta.h"
#include "error_dibujo.h"
#include "hilos.h"

#include <zlib.h>

#include <algorithm>
#include <cassert>
#include <vector>

namespace {

constexpr int FilasBanda = 64;
// Measured on shaded shells: "sub" at level 4 comes within about a tenth of
// the size of Qt's adaptive filters at level 6, in a third of the time.
constexpr int Nivel = 4;

void Pon32(std::string& s, std::uint32_t v) {
    s += char(v >> 24), s += char(v >> 16), s += char(v >> 8), s += char(v);
}

void Trozo(std::string& png, const char* tipo, const std::string& datos) {
    Pon32(png, std::uint32_t(datos.size()));
    const std::size_t inicio = png.size();
    png.append(tipo, 4);
    png += datos;
    const auto* p = reinterpret_cast<const Bytef*>(png.data() + inicio);
    Pon32(png, std::uint32_t(crc32(0, p, uInt(png.size() - inicio))));
}

// Rows desde..hasta-1, each its filter byte and the "sub" differences: each
// byte less the same channel of the pixel to its left.
std::string Filtra(const ImagenRgba& img, int canales, int desde, int hasta) {
    const std::size_t ancho = std::size_t(img.ancho), fila = ancho * std::size_t(canales);
    std::string s(std::size_t(hasta - desde) * (fila + 1), '\0');
    char* d = s.data();
    for (int y = desde; y < hasta; ++y) {
        *d++ = 1; // sub
        const std::uint8_t* p = img.pixeles.data() + 4 * ancho * std::size_t(y);
        std::uint8_t antes[4] = {0, 0, 0, 0};
        for (std::size_t x = 0; x < ancho; ++x, p += 4)
            for (int c = 0; c < canales; ++c) {
                *d++ = char(std::uint8_t(p[c] - antes[c]));
                antes[c] = p[c];
            }
    }
    return s;
}

// A raw deflate of one band, ended on a byte boundary (or final, for the last).
std::string Deflacta(const std::string& datos, bool ultima) {
    std::string s;
    if (!DeflactaTrozo(datos, Nivel, ultima, {}, s))
        throw ErrorDibujo("the picture could not be compressed");
    return s;
}

} // namespace

std::string CodificaPngRapido(const ImagenRgba& img, int hilos) {
    assert(img.ancho >= 1 && img.alto >= 1 &&
           img.pixeles.size() == 4 * std::size_t(img.ancho) * std::size_t(img.alto));
    bool opaca = true;
    for (std::size_t k = 3; k < img.pixeles.size() && opaca; k += 4)
        opaca = img.pixeles[k] == 255;
    const int canales = opaca ? 3 : 4;

    const std::size_t bandas = std::size_t((img.alto + FilasBanda - 1) / FilasBanda);
    std::vector<std::string> comprimidas(bandas);
    std::vector<uLong> sumas(bandas);
    std::vector<uLong> largos(bandas);
    EnParalelo(hilos, int(bandas), [&](int b) {
        const int desde = b * FilasBanda, hasta = std::min(img.alto, desde + FilasBanda);
        const std::string datos = Filtra(img, canales, desde, hasta);
        sumas[std::size_t(b)] =
            adler32(1, reinterpret_cast<const Bytef*>(datos.data()), uInt(datos.size()));
        largos[std::size_t(b)] = uLong(datos.size());
        comprimidas[std::size_t(b)] = Deflacta(datos, std::size_t(b) + 1 == bandas);
    });

    std::string idat = "\x78\x5e"; // deflate, 32 KiB window, a middling level (2-5)
    uLong adler = 1;
    for (std::size_t b = 0; b < bandas; ++b) {
        idat += comprimidas[b];
        adler = adler32_combine(adler, sumas[b], z_off_t(largos[b]));
    }
    Pon32(idat, std::uint32_t(adler));

    std::string png = "\x89PNG\r\n\x1a\n";
    std::string ihdr;
    Pon32(ihdr, std::uint32_t(img.ancho));
    Pon32(ihdr, std::uint32_t(img.alto));
    ihdr += char(8);              // bits per channel
    ihdr += char(opaca ? 2 : 6);  // RGB or RGBA
    ihdr += std::string(3, '\0'); // deflate, adaptive filtering, no interlace
    Trozo(png, "IHDR", ihdr);
    Trozo(png, "IDAT", idat);
    Trozo(png, "IEND", "");
    return png;
}
