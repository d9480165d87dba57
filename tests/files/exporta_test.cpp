// ---------------------------------------------------------------------------
// The 3D Studio export: the start-up model's bytes, the face order, the
// vertices and their scale, the limits, failed exports and a lib3ds read-back.
// ---------------------------------------------------------------------------
#include "ayuda_archivos.h"
#include "exporta.h"
#include "parametros.h"
#include "regenera.h"

#include <gtest/gtest.h>
#include <lib3ds/file.h>
#include <lib3ds/mesh.h>

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>
#include <memory>
#include <sstream>
#include <sys/stat.h>
#include <vector>

namespace {

using Triangulo = std::array<int, 3>;

// Comparing bit patterns tells -0 (0x80000000) from +0, which a float comparison would call equal;
// the expected vertices do contain -0.
std::uint32_t Bits(float f) {
    return std::bit_cast<std::uint32_t>(f);
}
// at() throws past the end, so a file that came out short fails the test instead of being read out
// of bounds. The cast to unsigned char keeps bytes from 0x80 up positive where char is signed.
unsigned Byte(const std::string& b, std::size_t o) {
    return static_cast<unsigned char>(b.at(o));
}
// Little-endian, the low byte first: 6D 20 gives 0x206D = 8301.
std::uint16_t U16(const std::string& b, std::size_t o) {
    return std::uint16_t(Byte(b, o) | Byte(b, o + 1) << 8);
}
// Built from two 16-bit halves, the low one first. The upper half is widened to 32 unsigned bits
// before the shift, so a set top bit does not land in a signed int.
std::uint32_t U32(const std::string& b, std::size_t o) {
    return U16(b, o) | std::uint32_t(U16(b, o + 2)) << 16;
}
float F32(const std::string& b, std::size_t o) {
    return std::bit_cast<float>(U32(b, o));
}

// Writes up to n bytes from desde as upper-case pairs with one space between them. It stops at the
// end of b, so a large n such as 99 dumps all of a short string and shows surplus bytes too.
std::string Hex(const std::string& b, std::size_t desde, std::size_t n) {
    std::string s;
    // Two digits, the space and the terminating null.
    char buf[4];
    for (std::size_t k = desde; k < desde + n && k < b.size(); ++k) {
        std::snprintf(buf, sizeof buf, "%02X ", Byte(b, k));
        s += buf;
    }
    // Drops the space after the last pair; an empty range stays an empty string.
    if (!s.empty()) s.pop_back();
    return s;
}

// Sets the start-up values only. Tests change fields such as PasoAngular or GiroX on the result
// first and then call RegeneraConcha, so that the grids follow those fields.
std::unique_ptr<Modelo> ModeloInicial() {
    auto m = std::make_unique<Modelo>();
    ValoresIniciales(*m);
    return m;
}

// The faces as written: corner triples in file order, with the flags checked.
std::vector<Triangulo> Caras(const std::string& archivo, std::size_t inicioCaras) {
    // The checks here are EXPECT and not ASSERT because gtest's ASSERT macros need a function that
    // returns void.
    EXPECT_EQ(U16(archivo, inicioCaras), 0x4120);
    const std::size_t F = U16(archivo, inicioCaras + 6);
    std::vector<Triangulo> caras;
    for (std::size_t k = 0; k < F; ++k) {
        // The chunk opens with 8 bytes (id 2, length 4, face count 2), and each face takes 8 more:
        // three 16-bit corners and the flags. Face 1 thus starts 16 bytes after the chunk's id.
        const std::size_t o = inicioCaras + 8 + 8 * k;
        caras.push_back({U16(archivo, o), U16(archivo, o + 2), U16(archivo, o + 4)});
        EXPECT_EQ(U16(archivo, o + 6), 7) << "face " << k;
    }
    return caras;
}

// 50 over the largest extent of the given grids plus 0.01, as a single; the
// box is taken here over rings 0..R, points 0..P-1.
float Escala(const Malla& X, const Malla& Y, const Malla& Z, int R, int P) {
    double lo[3], hi[3];
    // Infinite starting values let the first point set both ends of the box on each axis.
    std::fill(lo, lo + 3, std::numeric_limits<double>::infinity());
    std::fill(hi, hi + 3, -std::numeric_limits<double>::infinity());
    for (int i = 0; i <= R; ++i)
        for (int j = 0; j < P; ++j) {
            const double v[3] = {X(i, j), Y(i, j), Z(i, j)};
            for (int k = 0; k < 3; ++k)
                lo[k] = std::min(lo[k], v[k]), hi[k] = std::max(hi[k], v[k]);
        }
    // Kept in double up to here and rounded to single just once, in the return, since the tests
    // compare the scale exactly.
    const double E = std::max({hi[0] - lo[0], hi[1] - lo[1], hi[2] - lo[2]});
    return float(50 / (E + 0.01));
}

// Checks all (R + 1) P vertices against the unturned grids at scale s. The bytes before them are 6
// (main) + 6 (editor) + 11 (object with its name) + 6 (mesh) = 29; there the vertex chunk starts,
// with its length at 31, its count at 35 and the first vertex at 37. A failing ASSERT leaves this
// function only, and the calling test goes on.
void EsperaVertices(const std::string& archivo, const Modelo& m, int R, int P, float s) {
    ASSERT_EQ(U16(archivo, 29), 0x4110);
    ASSERT_EQ(U16(archivo, 35), (R + 1) * P);
    for (int i = 0; i <= R; ++i)
        for (int j = 0; j < P; ++j) {
            // Vertices go ring by ring, three singles of 4 bytes each: with P = 16, ring 1, point
            // 2 is vertex 18, at 37 + 12 x 18 = 253.
            const std::size_t o = 37 + 12 * std::size_t(i * P + j);
            SCOPED_TRACE("ring " + std::to_string(i) + ", point " + std::to_string(j));
            // The file holds (x, -z, -y) of the model. The product is taken in double and rounded
            // once; multiplying in single could differ in the last bit and fail this comparison.
            ASSERT_EQ(Bits(F32(archivo, o)), Bits(float(double(s) * m.MallaX(i, j))));
            ASSERT_EQ(Bits(F32(archivo, o + 4)), Bits(float(-double(s) * m.MallaZ(i, j))));
            ASSERT_EQ(Bits(F32(archivo, o + 8)), Bits(float(-double(s) * m.MallaY(i, j))));
        }
}

} // namespace

// Each writer returns the number of bytes it wrote and leaves 1 in the length field. The finished
// file holds true lengths there, as the start-up test checks.
TEST(Exporta, ChunkWritersWriteTheirHeadersWithThePlaceholder) {
    // The three writers without a name share one signature and so fit a table of function
    // pointers; the object's writer also takes the name and is tested apart.
    struct Caso {
        const char* nombre;
        std::int32_t (*escribe)(std::ostream&);
        const char* bytes;
    };
    const Caso casos[] = {
        {"main", EscribeBloquePrincipal, "4D 4D 01 00 00 00"},
        {"editor", EscribeBloqueEditor, "3D 3D 01 00 00 00"},
        {"mesh", EscribeBloqueMalla, "00 41 01 00 00 00"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        std::ostringstream out;
        EXPECT_EQ(c.escribe(out), 6);
        EXPECT_EQ(Hex(out.str(), 0, 99), c.bytes);
    }
    std::ostringstream out;
    // 6 bytes of header, the four letters and the null that ends the name make 11.
    EXPECT_EQ(EscribeBloqueObjeto(out, "VELL"), 11);
    EXPECT_EQ(Hex(out.str(), 0, 99), "00 40 01 00 00 00 56 45 4C 4C 00");

    // A stream that is already bad swallows writes silently by default, so the writer itself has
    // to look at its state and report the failure.
    std::ostringstream roto;
    roto.setstate(std::ios::badbit);
    Falla([&] { EscribeBloquePrincipal(roto); });
}

// The start-up shell has 19 rings of 16 points, so 304 vertices, and 2 x 18 x 16 = 576 faces. The
// size follows: 45 + 12 x 304 + 8 x 576 = 8301 bytes.
TEST(Exporta, StartUpModelGivesTheKnownFile) {
    auto m = ModeloInicial();
    RegeneraConcha(*m);
    CarpetaTemporal carpeta;
    const std::string ruta = carpeta.Ruta("shell.3ds");
    ExportaMalla(*m, ruta);
    const std::string b = LeeArchivo(ruta);

    ASSERT_EQ(b.size(), 8301u);
    EXPECT_EQ(Hex(b, 0, 18), "4D 4D 6D 20 00 00 3D 3D 67 20 00 00 00 40 61 20 00 00");
    // The explicit length 5 keeps the null in the expected string; without it the literal would
    // end after the four letters.
    EXPECT_EQ(b.substr(18, 5), std::string("VELL\0", 5));
    EXPECT_EQ(Hex(b, 23, 14), "00 41 56 20 00 00 10 41 48 0E 00 00 30 01");
    const std::size_t caras = 37 + 12 * 304;
    // Every length counts its own header and all that is nested in it, and sits 2 bytes after the
    // chunk's id. So 8301 - 6 = 8295, - 6 = 8289, - 11 = 8278, and that last one is 6 + 3656
    // (vertices) + 4616 (faces).
    const std::pair<std::size_t, std::uint32_t> largos[] = {
        {2, 8301}, {8, 8295}, {14, 8289}, {25, 8278}, {31, 3656}, {caras + 2, 4616}};
    for (const auto& [donde, largo] : largos)
        EXPECT_EQ(U32(b, donde), largo) << "at " << donde;
    EXPECT_EQ(U16(b, caras), 0x4120);
    EXPECT_EQ(U16(b, caras + 6), 576);
    // The export may leave no other file, such as a temporary one, in the folder.
    EXPECT_EQ(carpeta.Nombres(), std::set<std::string>{"shell.3ds"});
}

// Small enough to list whole: Resolucion 3 gives 4 points per ring, and three rings give 12
// vertices and 2 x 2 x 4 = 16 faces, 317 bytes in all.
TEST(Exporta, FourPointsThreeRingsGiveTheFacesInTheirOrder) {
    auto m = ModeloInicial();
    m->Resolucion = 3;
    m->PasoAngular = 180; // one revolution of 2 rings: rings 0, 1, 2
    RegeneraConcha(*m);
    ASSERT_EQ(m->TotalAnillos, 2.0f);
    CarpetaTemporal carpeta;
    ExportaMalla(*m, carpeta.Ruta("small.3ds"));
    const std::string b = LeeArchivo(carpeta.Ruta("small.3ds"));

    ASSERT_EQ(b.size(), 45u + 12 * 12 + 8 * 16);
    // Compared as a sequence, so the order of faces and of corners both count. A forward face of
    // ring i reaches to ring i + 1: {1, 0, 5} is points 1 and 0 of ring 0 and point 1 of ring 1. A
    // backward one reaches to ring i - 1: {5, 0, 4}. The first ring has only forward faces, the
    // last only backward ones, and a middle ring alternates the two.
    const std::vector<Triangulo> esperadas = {
        {1, 0, 5}, {2, 1, 6},  {3, 2, 7},   {3, 0, 4},                         // ring 0
        {5, 4, 9}, {5, 0, 4},  {6, 5, 10},  {6, 1, 5},  {7, 6, 11}, {7, 2, 6}, // ring 1
        {7, 4, 8}, {7, 3, 4},                                                  // ring 1, closing
        {9, 4, 8}, {10, 5, 9}, {11, 6, 10}, {11, 7, 8},                        // ring 2
    };
    EXPECT_EQ(Caras(b, 37 + 12 * 12), esperadas);
    EXPECT_EQ(U32(b, 37 + 12 * 12 + 2), 8u + 8 * 16);
}

// Here the order of faces and corners is ignored and just the coverage is checked: no gap, no face
// twice, and the same diagonal in each quadrilateral.
TEST(Exporta, EveryQuadrilateralIsCoveredOnceAlongItsDiagonal) {
    auto m = ModeloInicial();
    RegeneraConcha(*m);
    CarpetaTemporal carpeta;
    ExportaMalla(*m, carpeta.Ruta("shell.3ds"));
    const auto caras = Caras(LeeArchivo(carpeta.Ruta("shell.3ds")), 37 + 12 * 304);

    // Between rings i and i + 1, over points j and the next one (Q wraps to 0),
    // split from (i, j) to (i + 1, next).
    const int P = 16, Q = 15, R = 18;
    const auto idx = [](int i, int j) { return i * P + j; };
    // Sorted corners make two triples equal when they name the same triangle, whatever corner they
    // start from or way they turn.
    const auto ordena = [](Triangulo t) {
        std::sort(t.begin(), t.end());
        return t;
    };
    // Multisets, since plain sets would hide a face written twice.
    std::multiset<Triangulo> esperadas, escritas;
    for (int i = 0; i < R; ++i)
        for (int j = 0; j <= Q; ++j) {
            // At the seam, j = 15 pairs with 0: for i = 0 the two triangles are {15, 0, 16} and
            // {15, 31, 16}.
            const int sig = j == Q ? 0 : j + 1;
            esperadas.insert(ordena({idx(i, j), idx(i, sig), idx(i + 1, sig)}));
            esperadas.insert(ordena({idx(i, j), idx(i + 1, j), idx(i + 1, sig)}));
        }
    for (const auto& t : caras)
        escritas.insert(ordena(t));
    EXPECT_EQ(escritas, esperadas);
}

// Two rings of Resolucion 3, made by hand: four points each, the last on the
// first, seen unturned (view grids = model grids). From above, x to the right
// and the depth z up the page:
//
//      p1 (-8, 12)
//        + .
//        |    ` .
//        |        + p0 = p3 (16, 0)     ring 0 at height 0;
//        |    . '                       ring 1 the same triangle at half the
//        + '                            size, at height 99.99 (as a single)
//      p2 (-8, -12)
//
// The largest extent is the height, the single 99.99 = 0x42C7FAE1 =
// 99.98999786...; 50 / (it + 0.01) = 0.500000011 rounds to the single 0.5.
// So each vertex is exactly half a grid value: x = X / 2, y = -Z / 2 and
// z = -Y / 2. Half of 0x42C7FAE1 is 0x4247FAE1 (the exponent one less), and
// -0.5 x 0 is -0 (sign bit only, 0x80000000). Little-endian floats:
// 8 = 00 00 00 41, 4 = 00 00 80 40, -4 = 00 00 80 C0, -2 = 00 00 00 C0,
// 6 = 00 00 C0 40, -6 = 00 00 C0 C0, 3 = 00 00 40 40, -3 = 00 00 40 C0,
// -49.995 = E1 FA 47 C2.
TEST(Exporta, TwoHandMadeRingsGiveTheirBytes) {
    // The start-up values and RegeneraConcha are left out on purpose: the grids are filled by hand
    // below, so the expected bytes do not depend on the shell's formulas.
    auto m = std::make_unique<Modelo>();
    m->Resolucion = 3;
    m->TotalAnillos = 1;
    const double x[4] = {16, -8, -8, 16}, z[4] = {0, 12, -12, 0};
    const double alturas[2] = {0, double(99.99f)};
    for (int i = 0; i <= 1; ++i)
        for (int j = 0; j <= 3; ++j) {
            const double tamano = i == 0 ? 1 : 0.5;
            m->MallaX(i, j) = m->VistaX(i, j) = tamano * x[j];
            m->MallaY(i, j) = m->VistaY(i, j) = alturas[i];
            m->MallaZ(i, j) = m->VistaZ(i, j) = tamano * z[j];
        }
    CarpetaTemporal carpeta;
    ExportaMalla(*m, carpeta.Ruta("rings.3ds"));
    const std::string b = LeeArchivo(carpeta.Ruta("rings.3ds"));

    // N = 8 vertices, F = 8 faces: 45 + 96 + 64 = 205 bytes.
    ASSERT_EQ(b.size(), 205u);
    // The lengths are 0xCD = 205, 0xC7 = 199, 0xC1 = 193 and 0xB6 = 182; the vertex chunk has 0x68
    // = 104 = 8 + 8 x 12 and a count of 8. The faces then start at 37 + 96 = 133, with length 0x48
    // = 72 = 8 + 8 x 8.
    EXPECT_EQ(Hex(b, 0, 37), "4D 4D CD 00 00 00 3D 3D C7 00 00 00 00 40 C1 00 00 00 56 45 4C 4C "
                             "00 00 41 B6 00 00 00 10 41 68 00 00 00 08 00");
    const struct {
        const char* nombre;
        const char* bytes; // x, y, z
    } vertices[] = {
        {"ring 0, point 0: 8, -0, -0", "00 00 00 41 00 00 00 80 00 00 00 80"},
        {"ring 0, point 1: -4, -6, -0", "00 00 80 C0 00 00 C0 C0 00 00 00 80"},
        {"ring 0, point 2: -4, 6, -0", "00 00 80 C0 00 00 C0 40 00 00 00 80"},
        {"ring 0, point 3: 8, -0, -0", "00 00 00 41 00 00 00 80 00 00 00 80"},
        {"ring 1, point 0: 4, -0, -49.995", "00 00 80 40 00 00 00 80 E1 FA 47 C2"},
        {"ring 1, point 1: -2, -3, -49.995", "00 00 00 C0 00 00 40 C0 E1 FA 47 C2"},
        {"ring 1, point 2: -2, 3, -49.995", "00 00 00 C0 00 00 40 40 E1 FA 47 C2"},
        {"ring 1, point 3: 4, -0, -49.995", "00 00 80 40 00 00 00 80 E1 FA 47 C2"},
    };
    for (std::size_t k = 0; k < std::size(vertices); ++k)
        EXPECT_EQ(Hex(b, 37 + 12 * k, 12), vertices[k].bytes) << vertices[k].nombre;
    // Ring 0 forward, ring 1 backward, each with its closing face last.
    EXPECT_EQ(Hex(b, 133, 8), "20 41 48 00 00 00 08 00");
    const std::vector<Triangulo> caras = {{1, 0, 5}, {2, 1, 6}, {3, 2, 7}, {3, 0, 4},
                                          {5, 0, 4}, {6, 1, 5}, {7, 2, 6}, {7, 3, 4}};
    EXPECT_EQ(Caras(b, 133), caras);
}

// The model's three turn angles, in degrees, with a name for the trace.
struct Orientacion {
    const char* nombre;
    float x, y, z;
};

// The two sets of grids have separate parts: the turned ones (VistaX, VistaY, VistaZ) decide the
// scale alone, while the vertices come from the unturned ones (MallaX, MallaY, MallaZ).
TEST(Exporta, VerticesAreTheUnturnedMeshScaledByTheTurnedMeshsExtent) {
    const Orientacion casos[] = {
        {"upright", 0, 0, 0}, {"turned", 30, 50, 10}, {"tilted about z", 0, 0, 45}};
    const int R = 18, P = 16;
    // Set by the upright case and compared by the later ones, so that case has to stay first in
    // the table.
    float escalaDerecha = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto m = ModeloInicial();
        m->GiroX = c.x, m->GiroY = c.y, m->GiroZ = c.z;
        RegeneraConcha(*m);
        CarpetaTemporal carpeta;
        ExportaMalla(*m, carpeta.Ruta("shell.3ds"));
        const float s = Escala(m->VistaX, m->VistaY, m->VistaZ, R, P);
        // The scale is also pinned to a constant per case, so a change in the grids themselves
        // shows up even when the export and Escala still agree with each other.
        EXPECT_EQ(s, c.x == 0 && c.y == 0 && c.z == 0 ? 49.4066887f
                     : c.z == 45                      ? 50.1613503f
                                                      : 50.408844f);
        EsperaVertices(LeeArchivo(carpeta.Ruta("shell.3ds")), *m, R, P, s);
        if (c.x == 0 && c.y == 0 && c.z == 0) {
            // Unturned, the extent is the model's own: across the torus,
            // twice its ring's reach 0.25 + 0.251, so 50 / (1.002 + 0.01).
            EXPECT_EQ(s, Escala(m->MallaX, m->MallaY, m->MallaZ, R, P));
            EXPECT_NEAR(50 / double(s) - 0.01, 1.002, 1e-4);
            escalaDerecha = s;
        } else {
            EXPECT_NE(s, escalaDerecha); // else the case would show nothing
        }
    }
}

// If the stale box were used, its extent of 2000 would give a scale of 50 / 2000.01, about 0.025,
// instead of 49.4.
TEST(Exporta, RecomputesTheBoxItsScaleComesFrom) {
    auto m = ModeloInicial();
    m->GiroX = 30;
    RegeneraConcha(*m);
    // A box left over from some other mesh must not decide the scale.
    m->MaxX = m->MaxY = m->MaxZ = 1000;
    m->MinX = m->MinY = m->MinZ = -1000;
    CarpetaTemporal carpeta;
    ExportaMalla(*m, carpeta.Ruta("shell.3ds"));
    // Turned about x, the widest extent is still x's.
    EXPECT_EQ(Escala(m->VistaX, m->VistaY, m->VistaZ, 18, 16), 49.4066887f);
    EsperaVertices(LeeArchivo(carpeta.Ruta("shell.3ds")), *m, 18, 16,
                   Escala(m->VistaX, m->VistaY, m->VistaZ, 18, 16));
    // The export writes the box it computed back into the model, so the planted 1000 is gone.
    EXPECT_LT(m->MaxX, 1.0);
}

// 360 over the single nearest to 360 / 29 comes out just below 29, and the ring count drops the
// fraction: the last ring is number 28, which makes 29 rings and 2 x 28 x 16 = 896 faces.
TEST(Exporta, TwentyNineRingsPerRevolutionWriteTwentyNineRings) {
    auto m = ModeloInicial();
    m->PasoAngular = float(360.0 / 29);
    RegeneraConcha(*m);
    ASSERT_LT(m->TotalAnillos, 29.0f);
    CarpetaTemporal carpeta;
    ExportaMalla(*m, carpeta.Ruta("shell.3ds"));
    const std::string b = LeeArchivo(carpeta.Ruta("shell.3ds"));
    const std::size_t N = 29 * 16, F = 56 * 16;
    ASSERT_EQ(b.size(), 45 + 12 * N + 8 * F);
    EXPECT_EQ(U32(b, 2), b.size());
    EXPECT_EQ(U16(b, 35), N);
    EXPECT_EQ(U16(b, 37 + 12 * N + 6), F);
    EXPECT_EQ(Escala(m->VistaX, m->VistaY, m->VistaZ, 28, 16), 49.4786758f);
    EsperaVertices(b, *m, 28, 16, Escala(m->VistaX, m->VistaY, m->VistaZ, 28, 16));
}

// The first two numbers go into Modelo's fields as they are, one less than the points and the
// rings; cabe tells whether the export must succeed.
struct Limite {
    const char* nombre;
    float resolucion, totalAnillos;
    bool cabe;
};

TEST(Exporta, LimitsAreCheckedBeforeAnythingIsWritten) {
    // Each refused row breaks one rule only. 41 x 401 = 16441 vertices would fit, but 2 x 400 x 41
    // = 32800 faces do not; 2 x 1024 x 16 = 32768 is one more than the 32767 allowed. The last two
    // rows have few vertices and faces (4 x 1502 = 6008 vertices, 42 x 11 = 462), so just the size
    // of the grids can refuse them.
    const Limite casos[] = {
        {"41 points, 401 rings: 32800 faces", 40, 400, false},
        {"16 points, 1024 rings: 32736 faces", 15, 1023, true},
        {"16 points, 1025 rings: 32768 faces", 15, 1024, false},
        {"41 points, 801 rings: 32841 vertices", 40, 800, false},
        {"a ring beyond the grids", 3, 1501, false},
        {"a point beyond the grids", 41, 10, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        auto m = std::make_unique<Modelo>(); // zero grids: the counts are the subject
        m->Resolucion = c.resolucion;
        m->TotalAnillos = c.totalAnillos;
        CarpetaTemporal carpeta;
        const std::string ruta = carpeta.Ruta("shell.3ds");
        // An earlier file makes a refusal visible: it must come through untouched, where a check
        // made after opening the file would have emptied it.
        EscribeArchivo(ruta, "earlier");
        if (c.cabe) {
            ExportaMalla(*m, ruta);
            const std::size_t P = std::size_t(c.resolucion) + 1, R = std::size_t(c.totalAnillos);
            EXPECT_EQ(LeeArchivo(ruta).size(), 45 + 12 * (R + 1) * P + 8 * 2 * R * P);
        } else {
            Falla([&] { ExportaMalla(*m, ruta); });
            EXPECT_EQ(LeeArchivo(ruta), "earlier");
        }
        EXPECT_EQ(carpeta.Nombres(), std::set<std::string>{"shell.3ds"});
    }
}

// A TotalAnillos of 0.5 is cut to 0, so there is ring 0 and no next ring to join it to. The face
// chunk is still written, as its bare 8 bytes with a count of 0. With zero grids the extent is 0,
// and the added 0.01 keeps the scale finite.
TEST(Exporta, ASingleRingHasItsVerticesAndNoFaces) {
    auto m = std::make_unique<Modelo>();
    m->Resolucion = 15;
    m->TotalAnillos = 0.5f;
    CarpetaTemporal carpeta;
    ExportaMalla(*m, carpeta.Ruta("ring.3ds"));
    const std::string b = LeeArchivo(carpeta.Ruta("ring.3ds"));
    ASSERT_EQ(b.size(), 45u + 12 * 16);
    EXPECT_EQ(U16(b, 35), 16);
    EXPECT_EQ(Hex(b, 37 + 12 * 16, 8), "20 41 08 00 00 00 00 00");
}

TEST(Exporta, ExportingOverALongerFileLeavesExactlyTheNewFile) {
    auto m = ModeloInicial();
    RegeneraConcha(*m);
    CarpetaTemporal carpeta;
    const std::string ruta = carpeta.Ruta("shell.3ds");
    // Far longer than the 8301 bytes to come, so writing over it without cutting it would leave a
    // tail of FF bytes.
    EscribeArchivo(ruta, std::string(100000, '\xFF'));
    ExportaMalla(*m, ruta);
    const std::string b = LeeArchivo(ruta);
    EXPECT_EQ(b.size(), 8301u);
    EXPECT_EQ(U32(b, 2), 8301u);
}

TEST(Exporta, AFailedWriteKeepsTheEarlierFileAndAllWorksAfterwards) {
    auto m = ModeloInicial();
    RegeneraConcha(*m);
    CarpetaTemporal carpeta;
    const std::string ruta = carpeta.Ruta("shell.3ds");
    EscribeArchivo(ruta, "earlier");
    {
        // The inner block confines the limit to this one export; those further down need their
        // full size.
        LimiteTamano limite(4096); // below the 8301 bytes of the export
        Falla([&] { ExportaMalla(*m, ruta); });
    }
    EXPECT_EQ(LeeArchivo(ruta), "earlier");
    EXPECT_EQ(carpeta.Nombres(), std::set<std::string>{"shell.3ds"});

    // On Linux, /dev/full is a device that refuses every write for lack of space. Where it is
    // missing or no character device, this part is skipped.
    struct stat st {};
    if (::stat("/dev/full", &st) == 0 && S_ISCHR(st.st_mode)) {
        Falla([&] { ExportaMalla(*m, "/dev/full"); });
        // The device must still be one afterwards: an export that put a finished file in place of
        // its target would have replaced it.
        ASSERT_EQ(::stat("/dev/full", &st), 0);
        EXPECT_TRUE(S_ISCHR(st.st_mode));
    }

    ExportaMalla(*m, ruta);
    EXPECT_EQ(LeeArchivo(ruta).size(), 8301u);
    GuardaParametros(carpeta.Ruta("shell.vel"), ParametrosDe(*m));
    EXPECT_EQ(CargaParametros(carpeta.Ruta("shell.vel")).PasoAngular, 20.0f);
}

// A reader that shares no code with the writer or with the byte helpers above confirms that the
// chunks, counts and corner indices mean what the other tests assume.
TEST(Exporta, Lib3dsReadsTheStartUpExport) {
    auto m = ModeloInicial();
    RegeneraConcha(*m);
    CarpetaTemporal carpeta;
    const std::string ruta = carpeta.Ruta("shell.3ds");
    ExportaMalla(*m, ruta);

    // The deleter hands the file back to lib3ds on every way out of the test, and is not called
    // when loading gave null.
    std::unique_ptr<Lib3dsFile, void (*)(Lib3dsFile*)> archivo(lib3ds_file_load(ruta.c_str()),
                                                               lib3ds_file_free);
    ASSERT_NE(archivo, nullptr);
    const Lib3dsMesh* malla = archivo->meshes;
    ASSERT_NE(malla, nullptr);
    EXPECT_EQ(malla->next, nullptr);
    EXPECT_STREQ(malla->name, "VELL");
    ASSERT_EQ(malla->points, 304u);
    ASSERT_EQ(malla->faces, 576u);

    // The start-up model is unturned, so the unturned grids give the same scale as the turned
    // ones.
    const float s = Escala(m->MallaX, m->MallaY, m->MallaZ, 18, 16);
    ASSERT_EQ(s, 49.4066887f);
    // The first vertex, two inside and the last one: {18, 15} is 18 x 16 + 15 = 303.
    for (const auto& [i, j] : {std::pair{0, 0}, {1, 1}, {9, 7}, {18, 15}}) {
        const float* v = malla->pointL[i * 16 + j].pos;
        EXPECT_EQ(v[0], float(double(s) * m->MallaX(i, j)));
        EXPECT_EQ(v[1], float(-double(s) * m->MallaZ(i, j)));
        EXPECT_EQ(v[2], float(-double(s) * m->MallaY(i, j)));
    }
    // Ring 0 takes faces 0 to 15, its closing one last. From 16 on, the middle rings alternate
    // forward and backward, 32 faces each, and the last ring ends at 575.
    const std::pair<int, Triangulo> caras[] = {
        {0, {1, 0, 17}},       // forward(0, 0)
        {15, {15, 0, 16}},     // closing forward(0)
        {16, {17, 16, 33}},    // forward(1, 0)
        {17, {17, 0, 16}},     // backward(1, 0)
        {575, {303, 287, 288}} // closing backward(18)
    };
    for (const auto& [k, t] : caras) {
        const Lib3dsFace& c = malla->faceL[k];
        // The outer parentheses keep the commas inside the braces from splitting the macro's
        // arguments.
        EXPECT_EQ((Triangulo{c.points[0], c.points[1], c.points[2]}), t) << "face " << k;
        EXPECT_EQ(c.flags, 7) << "face " << k;
    }
}
