// ---------------------------------------------------------------------------
// A pattern's vertex colours in PLY, OBJ and glb, read back by assimp: each
// vertex shows the colour of its ring, solved by hand.
// ---------------------------------------------------------------------------
#include "ayuda_archivos.h"
#include "mallas.h"
#include "patron_trabajo.h"
#include "prepara.h"
#include "regenera.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <memory>
#include <utility>

namespace {

using Rgb = std::array<int, 3>;

// Nothing made and nothing spread: the activator only decays, so after ring
// i (steps s each) it is a0 (1 - r)^(s (i + 1)), mapped from the ground
// (0, 0, 0) to the pigment (200, 100, 250) as a / scale.
Patron Decae() {
    Patron p;
    p.produccion = 0, p.decaeB = 0, p.difusionA = 0, p.difusionB = 0, p.fluctuacion = 0;
    p.decaeA = 0.05, p.iteraciones = 2, p.inicioA = 1.5, p.escala = 1.5;
    p.fondo = {0, 0, 0}, p.pigmento = {200, 100, 250};
    return p;
}

Rgb ColorDeAnillo(const Patron& p, int i) {
    const double a = p.inicioA * std::pow(1 - p.decaeA, p.iteraciones * (i + 1));
    const double t = std::min(1.0, a / p.escala);
    return {int(std::lround(200 * t)), int(std::lround(100 * t)), int(std::lround(250 * t))};
}

} // namespace

TEST(ColoresDePatron, AssimpReadsEachVertexTheColourOfItsRing) {
    Descripcion d = DescripcionInicial(); // 1 revolution of 18 rings: rings 0..18
    d.Resolucion = 12;
    Patron p = Decae();
    p.filas = 19; // one row a ring
    d.patron = p;
    auto m = std::make_unique<Modelo>();
    PreparaConcha(d, {0, 0, 0}, *m);
    RegeneraConcha(*m, d.modelo);
    OpcionesExporta e;
    e.Colorea = ColoreaConPatron(d, *m, TipoMalla::Superficie);
    CarpetaTemporal carpeta;
    for (FormatoMalla f : {FormatoMalla::Ply, FormatoMalla::Obj, FormatoMalla::Glb}) {
        MallaTriangulos malla;
        ConstruyeMallaDe(*m, f, e, malla);
        // The ring of the vertex nearest a position read (assimp's OBJ numbers
        // are not always the nearest float), from the surface's ring-major order.
        const auto anillo = [&](const aiVector3D& q) {
            double mejor = 1e300;
            int r = -1;
            for (std::size_t v = 0; v < malla.Vertices(); ++v) {
                const double dx = q.x - malla.Posiciones[3 * v],
                             dy = q.y - malla.Posiciones[3 * v + 1],
                             dz = q.z - malla.Posiciones[3 * v + 2];
                if (dx * dx + dy * dy + dz * dz < mejor)
                    mejor = dx * dx + dy * dy + dz * dz, r = int(v / 13);
            }
            return std::pair{r, std::sqrt(mejor)};
        };
        const std::string ruta = carpeta.Ruta(std::string("c.") + std::string(ExtensionDe(f)));
        {
            std::ofstream out(ruta, std::ios::binary);
            EscribeFormato(out, malla, f, Objeto{});
        }
        Assimp::Importer imp;
        const aiScene* s = imp.ReadFile(ruta, aiProcess_ValidateDataStructure);
        ASSERT_TRUE(s) << imp.GetErrorString();
        int vistos = 0;
        for (unsigned k = 0; k < s->mNumMeshes; ++k) {
            const aiMesh* am = s->mMeshes[k];
            ASSERT_TRUE(am->HasVertexColors(0)) << ExtensionDe(f);
            for (unsigned v = 0; v < am->mNumVertices; ++v) {
                const auto [enAnillo, lejos] = anillo(am->mVertices[v]);
                ASSERT_LT(lejos, 1e-4) << ExtensionDe(f) << " vertex " << v;
                const aiColor4D& c = am->mColors[0][v];
                // glTF's vertex colours are linear; the others' sRGB as written.
                const auto canal = [&](float x) {
                    const double s = f != FormatoMalla::Glb ? x
                                     : x <= 0.0031308       ? 12.92 * x
                                                            : 1.055 * std::pow(x, 1 / 2.4) - 0.055;
                    return int(std::lround(s * 255));
                };
                const Rgb leido{canal(c.r), canal(c.g), canal(c.b)};
                // Within one level: the pattern stores its levels as singles. A
                // ring's neighbours differ by some twenty.
                const Rgb esperado = ColorDeAnillo(p, enAnillo);
                for (int e = 0; e < 3; ++e)
                    ASSERT_NEAR(leido[std::size_t(e)], esperado[std::size_t(e)], 1)
                        << ExtensionDe(f) << " ring " << enAnillo;
                ++vistos;
            }
        }
        EXPECT_GE(vistos, int(malla.Vertices()) - 12) << ExtensionDe(f); // the apex may weld
        // The rings do differ: the first is darker than the last.
        EXPECT_NE(ColorDeAnillo(p, 0), ColorDeAnillo(p, 18));
    }
}
