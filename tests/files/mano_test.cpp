// ---------------------------------------------------------------------------
// The hand: a right-handed shell is the left one's mirror, vertex for vertex,
// wound outward, turning clockwise seen from its apex in an exported file.
// ---------------------------------------------------------------------------
#include "../mesh/topologia.h"
#include "exporta.h"
#include "mallas.h"
#include "regenera.h"
#include "vista.h"

#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <cmath>
#include <filesystem>
#include <memory>

namespace {

namespace fs = std::filesystem;

struct Caso {
    const char* nombre;
    TipoModelo modelo;
    float D, W, T, S, Revoluciones, Resolucion, PasoAngular;
};

// A whelk's spire, a flat coil whose whorls touch, and Raup's model.
const Caso Casos[] = {
    {"whelk", TipoModelo::Propio, 0, 3, 3, 1.5f, 6, 16, 12},
    {"touching coil", TipoModelo::Propio, 0.001f, 2, 0, 1, 3, 12, 15},
    {"raup", TipoModelo::Raup, 0.2f, 2.5f, 1.5f, 1.2f, 4, 14, 10},
};

std::unique_ptr<Modelo> Concha(const Caso& c, Mano mano) {
    auto m = std::make_unique<Modelo>();
    ValoresIniciales(*m);
    m->D = c.D, m->W = c.W, m->T = c.T, m->S = c.S;
    m->Revoluciones = c.Revoluciones, m->Resolucion = c.Resolucion, m->PasoAngular = c.PasoAngular;
    m->Sentido = mano;
    RegeneraConcha(*m, c.modelo);
    return m;
}

TEST(Mano, RightIsTheMirrorOfLeftVertexForVertexWoundOutward) {
    for (const Caso& c : Casos)
        for (const TipoMalla tipo : {TipoMalla::Superficie, TipoMalla::Solido, TipoMalla::Pared}) {
            SCOPED_TRACE(std::string(c.nombre) + " " + std::to_string(int(tipo)));
            OpcionesMalla o;
            o.Tipo = tipo;
            MallaTriangulos izq, der;
            ConstruyeMalla(*Concha(c, Mano::Izquierda), o, izq);
            ConstruyeMalla(*Concha(c, Mano::Derecha), o, der);
            ASSERT_EQ(der.Posiciones.size(), izq.Posiciones.size());
            ASSERT_EQ(der.Indices.size(), izq.Indices.size());
            for (std::size_t k = 0; k < izq.Posiciones.size(); ++k) {
                const float espejo = k % 3 == 2 ? -1.0f : 1.0f;
                ASSERT_EQ(der.Posiciones[k], espejo * izq.Posiciones[k]) << k;
                ASSERT_EQ(der.Normales[k], espejo * izq.Normales[k]) << k;
            }
            // A mirror turns each face over: the same corners the other way round.
            for (std::size_t t = 0; t < izq.Triangulos(); ++t) {
                ASSERT_EQ(der.Indices[3 * t], izq.Indices[3 * t]);
                ASSERT_EQ(der.Indices[3 * t + 1], izq.Indices[3 * t + 2]);
                ASSERT_EQ(der.Indices[3 * t + 2], izq.Indices[3 * t + 1]);
            }
            if (tipo == TipoMalla::Superficie) continue;
            const Revision ri = Revisa(izq.Posiciones, izq.Indices),
                           rd = Revisa(der.Posiciones, der.Indices);
            EXPECT_TRUE(rd.Cerrada()) << rd.Texto();
            EXPECT_GT(rd.volumen, 0) << "wound inward";
            EXPECT_NEAR(rd.volumen, ri.volumen, 1e-9 * ri.volumen);
            // Outward: the normal of the outermost vertex points away from the axis.
            std::size_t lejos = 0;
            for (std::size_t v = 0; v < der.Vertices(); ++v)
                if (std::hypot(der.Posiciones[3 * v], der.Posiciones[3 * v + 2]) >
                    std::hypot(der.Posiciones[3 * lejos], der.Posiciones[3 * lejos + 2]))
                    lejos = v;
            EXPECT_GT(der.Posiciones[3 * lejos] * der.Normales[3 * lejos] +
                          der.Posiciones[3 * lejos + 2] * der.Normales[3 * lejos + 2],
                      0);
        }
}

// How the coil turns seen from above (+z), as assimp reads an STL whose apex
// is up: over every edge, the turn about the z axis from one end to the other
// times how much farther out the second end lies. Growing outwards while it
// turns, a coil that turns clockwise gives a negative sum.
double GiroVistoDesdeArriba(const std::string& ruta) {
    Assimp::Importer imp;
    const aiScene* s =
        imp.ReadFile(ruta, aiProcess_ValidateDataStructure | aiProcess_JoinIdenticalVertices);
    if (!s || s->mNumMeshes != 1) ADD_FAILURE() << imp.GetErrorString();
    if (!s || s->mNumMeshes != 1) return 0;
    const aiMesh* m = s->mMeshes[0];
    double suma = 0;
    for (unsigned f = 0; f < m->mNumFaces; ++f)
        for (unsigned e = 0; e < 3; ++e) {
            const aiVector3D& u = m->mVertices[m->mFaces[f].mIndices[e]];
            const aiVector3D& v = m->mVertices[m->mFaces[f].mIndices[(e + 1) % 3]];
            const double giro = double(u.x) * v.y - double(u.y) * v.x;
            suma += giro * (std::hypot(v.x, v.y) - std::hypot(u.x, u.y));
        }
    return suma;
}

TEST(Mano, SeenFromTheApexRightTurnsClockwiseAndLeftAnticlockwise) {
    const fs::path carpeta = fs::path(testing::TempDir()) / "mano";
    fs::create_directories(carpeta);
    for (const Caso& c : Casos) {
        if (c.T == 0) continue; // a flat coil has no apex to look from
        SCOPED_TRACE(c.nombre);
        for (const Mano mano : {Mano::Izquierda, Mano::Derecha}) {
            const std::string ruta = (carpeta / (std::string(c.nombre) + ".stl")).string();
            auto m = Concha(c, mano);
            ExportaFormato(*m, ruta, FormatoMalla::Stl, OpcionesExporta{});
            const double giro = GiroVistoDesdeArriba(ruta);
            if (mano == Mano::Derecha)
                EXPECT_LT(giro, 0) << "right-handed, not clockwise";
            else
                EXPECT_GT(giro, 0) << "left-handed, not anticlockwise";
        }
    }
}

// Where the last ring's opening lies across the apertural view: right of the
// axis (> 0) or left of it.
double LadoDeLaBoca(const Modelo& m) {
    const GiroMatriz g = GiroDeVista(m, VistaConcha::Apertural);
    const int ultimo = int(std::floor(m.TotalAnillos));
    const int n = int(std::floor(m.Resolucion));
    double x = 0, z = 0;
    for (int j = 0; j < n; ++j)
        x += m.MallaX(ultimo, j), z += m.MallaZ(ultimo, j);
    // The axis is x = z = 0, so its screen x is its height times g[0][1]; the
    // opening's lies this far from it.
    return g[0][0] * x / n + g[0][2] * z / n;
}

TEST(Mano, TheAperturalViewShowsTheOpeningOnTheSideOfTheHand) {
    const Caso& whelk = Casos[0];
    EXPECT_GT(LadoDeLaBoca(*Concha(whelk, Mano::Derecha)), 0) << "right-handed: opens right";
    EXPECT_LT(LadoDeLaBoca(*Concha(whelk, Mano::Izquierda)), 0) << "left-handed: opens left";
}

} // namespace
