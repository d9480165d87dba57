// ---------------------------------------------------------------------------
// Ornament: the volume ribs add against its first-order closed form, the rib
// count a Fourier transform finds, and every ornamented example exported
// closed and manifold as assimp reads it.
// ---------------------------------------------------------------------------
#include "archivo_concha.h"
#include "concha_prueba.h"
#include "exporta.h"
#include "mallas.h"
#include "regenera.h"
#include "revisa_stl.h"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <filesystem>
#include <map>
#include <memory>
#include <numbers>

namespace {

namespace fs = std::filesystem;
constexpr double Pi = std::numbers::pi;

Descripcion Base(float revoluciones, float anillos) {
    Descripcion d = DescripcionInicial();
    d.D = 0.2f, d.W = 2, d.T = 1, d.S = 1;
    d.Revoluciones = revoluciones, d.Resolucion = 40, d.PasoAngular = float(360.0 / anillos);
    return d;
}

// In model units: the mesh's numbers are the 3D Studio file's, scaled by its
// box, so the scale is read off the last ring's first point.
double VolumenSolido(const Descripcion& d) {
    MallaTriangulos t;
    OpcionesMalla o;
    o.Tipo = TipoMalla::Solido;
    const auto m = Concha(d);
    ConstruyeMalla(*m, o, t);
    const int Q = int(m->Resolucion);
    const std::size_t v = std::size_t(t.UltimoAnillo - t.PrimerAnillo) * std::size_t(Q);
    const double s = double(t.Posiciones[3 * v]) / m->MallaX(t.UltimoAnillo, 0);
    return Revisa(t.Posiciones, t.Indices).volumen / (s * s * s);
}

// Round ribs of height h (of the radius) and width w push the circle of
// radius r out by h g r, g = (1 - 4 t^2)^2 over the rib's width having the
// mean 8 / 15 there, so w 8 / 15 over a whorl; the half-plane's section gains
// the perimeter's moment about the axis, 2 pi r c, times h g r and holds
// pi r^2 c: to first order the volume grows by 2 h w 8 / 15 of itself.
TEST(Ornamento, RibsAddTheVolumeOfTheirFirstOrderClosedForm) {
    const Descripcion liso = Base(3, 360);
    const double v0 = VolumenSolido(liso);
    for (const double h : {0.004, 0.01}) {
        Descripcion d = liso;
        d.ornamento.costillas = {24, float(h), 0.5f, Perfil::Redondo, 0};
        const double dv = VolumenSolido(d) - v0;
        const double esperado = 2 * h * 0.5 * 8 / 15 * v0;
        EXPECT_NEAR(dv, esperado, 0.05 * esperado) << "h " << h;
    }
}

// Along the outer edge, ring by ring, the distance from the axis over the
// smooth shell's: its strongest frequency over the whole shell, per
// revolution, is the rib count.
TEST(Ornamento, TheRibCountIsWhatAFourierTransformOfTheRadiusFinds) {
    for (const float ribs : {7.0f, 17.0f, 30.0f}) {
        const Descripcion liso = Base(2, 180);
        Descripcion d = liso;
        d.ornamento.costillas = {ribs, 0.05f, 0.4f, Perfil::Agudo, 0};
        const auto m0 = Concha(liso), m = Concha(d);
        const int R = int(std::floor(m->TotalAnillos)) + 1, j = int(m->Resolucion) - 1;
        std::vector<double> q(static_cast<std::size_t>(R));
        for (int i = 0; i < R; ++i)
            q[std::size_t(i)] = std::hypot(m->MallaX(i, j), m->MallaZ(i, j)) /
                                    std::hypot(m0->MallaX(i, j), m0->MallaZ(i, j)) -
                                1;
        int mejor = 0;
        double pico = 0;
        for (int k = 1; k < R / 2; ++k) {
            std::complex<double> s = 0;
            for (int i = 0; i < R; ++i)
                s += q[std::size_t(i)] * std::polar(1.0, -2 * Pi * k * i / R);
            if (std::abs(s) > pico) pico = std::abs(s), mejor = k;
        }
        EXPECT_EQ(mejor / 2.0, ribs) << "per revolution over 2 revolutions";
    }
}

TEST(Ornamento, OrnamentedExamplesExportClosedAndManifold) {
    const fs::path carpeta = fs::path(testing::TempDir()) / "ornamento";
    fs::create_directories(carpeta);
    int vistos = 0;
    for (const auto& e : fs::directory_iterator(CONCHA_EJEMPLOS)) {
        if (e.path().extension() != ".conch") continue;
        const Descripcion d = CargaConcha(e.path().string());
        if (d.ornamento == Ornamento{}) continue;
        ++vistos;
        SCOPED_TRACE(e.path().filename().string());
        for (const bool pared : {false, true}) {
            const std::string ruta = (carpeta / (e.path().stem().string() + ".stl")).string();
            ExportaImpresion(d, pared, ruta);
            long euler = 0;
            const Revision r = RevisaStl(ruta, &euler);
            EXPECT_TRUE(r.Cerrada()) << r.Texto();
            EXPECT_GT(r.volumen, 0);
            EXPECT_EQ(euler, 2) << "genus 0: V - E + F = 2";
        }
    }
    EXPECT_GE(vistos, 4) << "the ornamented examples are missing";
}

} // namespace
