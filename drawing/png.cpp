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
#include <cstring>
#include <memory>
#include <vector>

namespace {

// Bands small enough to stay in cache while each is filtered and deflated,
// and many, so that the threads finish together; each band's fresh start
// costs about 1 % in size.
constexpr int FilasBanda = 16;
// Measured on shaded shells: "sub" at level 4, with a longer lazy search than
// the level's own 4, comes within 14 % of the size of Qt's adaptive filters
// at level 6, in a third of the time.
constexpr int Nivel = 4;
constexpr AjusteDeflate Ajuste{4, 16, 16, 16};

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

// Rows desde..hasta-1 into d, each its filter byte and the "sub" differences:
// each byte less the same channel of the pixel to its left. One loop per
// channel count, so that the compiler sees the fixed stride.
template <int Canales>
void Filtra(const ImagenRgba& img, int desde, int hasta, std::uint8_t* d) {
    const std::size_t ancho = std::size_t(img.ancho);
    for (int y = desde; y < hasta; ++y) {
        *d++ = 1; // sub
        const std::uint8_t* p = img.pixeles.data() + 4 * ancho * std::size_t(y);
        for (int c = 0; c < Canales; ++c)
            d[c] = p[c];
        for (std::size_t x = 1; x < ancho; ++x)
            for (int c = 0; c < Canales; ++c)
                d[Canales * x + c] = std::uint8_t(p[4 * x + c] - p[4 * x + c - 4]);
        d += Canales * ancho;
    }
}

// Whether every alpha byte is 255: the AND of all pixels, four bytes at a
// time, keeps each channel's common bits.
bool Opaca(const ImagenRgba& img) {
    const std::uint8_t* p = img.pixeles.data();
    std::uint32_t y = 0xFFFFFFFFu;
    for (std::size_t k = 0; k < img.pixeles.size(); k += 4) {
        std::uint32_t v;
        std::memcpy(&v, p + k, 4);
        y &= v;
    }
    std::uint8_t b[4];
    std::memcpy(b, &y, 4);
    return b[3] == 255;
}

} // namespace

std::string CodificaPngRapido(const ImagenRgba& img, int hilos) {
    assert(img.ancho >= 1 && img.alto >= 1 &&
           img.pixeles.size() == 4 * std::size_t(img.ancho) * std::size_t(img.alto));
    const bool opaca = Opaca(img);
    const std::size_t fila = std::size_t(img.ancho) * (opaca ? 3 : 4) + 1;

    const std::size_t bandas = std::size_t((img.alto + FilasBanda - 1) / FilasBanda);
    std::vector<std::string> comprimidas(bandas);
    std::vector<uLong> sumas(bandas);
    std::vector<uLong> largos(bandas);
    EnParalelo(hilos, int(bandas), [&](int b) {
        const int desde = b * FilasBanda, hasta = std::min(img.alto, desde + FilasBanda);
        const std::size_t largo = fila * std::size_t(hasta - desde);
        // Written whole before it is read: no need to clear it first.
        const std::unique_ptr<std::uint8_t[]> datos(new std::uint8_t[largo]);
        (opaca ? Filtra<3> : Filtra<4>)(img, desde, hasta, datos.get());
        sumas[std::size_t(b)] = adler32_z(1, datos.get(), largo);
        largos[std::size_t(b)] = uLong(largo);
        if (!DeflactaTrozo({reinterpret_cast<const char*>(datos.get()), largo}, Nivel,
                           std::size_t(b) + 1 == bandas, {}, comprimidas[std::size_t(b)],
                           Ajuste))
            throw ErrorDibujo("the picture could not be compressed");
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
