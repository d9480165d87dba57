// ---------------------------------------------------------------------------
// The model pipeline against a literal, step-by-step rewrite of the shell
// geometry, bit for bit: every single rounding and every factor pinned.
// ---------------------------------------------------------------------------
#include "genera.h"
#include "regenera.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

struct Entrada {
    std::string nombre;
    float D = 0, W = 0, T = 0, S = 0, Rev = 0, Res = 0, Paso = 0, gx = 0, gy = 0, gz = 0;
};

// The reference: the same steps written out plainly, in their own storage.
struct Referencia {
    // Points of the mesh and then of the turned view, kept apart from Modelo's grids so that
    // nothing the pipeline stores can leak into the expected values.
    std::vector<double> X, Y, Z, VX, VY, VZ;
    float total = 0, porVuelta = 0, escala = 0, dx = 0, dy = 0;
    // Row by row with 41 points to a ring: ring 2, point 3 is 2 * 41 + 3 = 85. The vectors have
    // 1501 such rows and no index check, so an Entrada must fit the grid.
    static std::size_t K(int i, int j) { return std::size_t(i) * 41 + std::size_t(j); }

    explicit Referencia(const Entrada& e)
        : X(1501 * 41), Y(1501 * 41), Z(1501 * 41), VX(1501 * 41), VY(1501 * 41), VZ(1501 * 41) {
        // Two conversions built on different approximations of pi: 3.141592 in fg and 3.14159 in
        // fh. Using one for both would change the last bits of c and break the comparison.
        const double fg = 6.283184 / 360, fh = 3.14159 / 180;
        const float dth = float(360.0 / e.Res);
        total = float(double(e.Rev) * 360.0 / double(e.Paso));
        porVuelta = float(double(total) / double(e.Rev));
        // Growth per ring: after porVuelta rings r has been multiplied by W once.
        const double k = std::pow(double(e.W), 1.0 / double(porVuelta));
        double r = 0.25;
        float phi = 0;
        for (int i = 0; i <= total; i++) {
            // Multiplied before use, so ring 0 already has r = 0.25 * k. Repeated multiplication
            // also rounds differently from a single pow per ring.
            r = r * k;
            const double h = r * double(e.T);
            // Taken from phi before the step below, so the exponential lags the ring's position by
            // one step: on ring 0 a is 0 while the points stand at -Paso.
            const float a = float(std::fabs(double(phi) * fh));
            const double c = double(0.001f) * std::exp(double(e.D) * double(a)) + r;
            // Rounded to a single on every ring and fed into the next one; computing -(i + 1) *
            // Paso directly would lose that accumulated rounding.
            phi = float(double(phi) - double(e.Paso));
            const double phir = double(phi) * fg;
            float th = 0;
            int j = 0;
            // Tested at the end, so point 0 is made whatever Res is. Theta accumulates in single
            // precision just as phi does, its first value being one whole step and not 0.
            do {
                th = float(double(th) + double(dth));
                const double thr = double(th) * fg;
                const double rho = std::cos(thr) * r + c;
                const double y = (std::sin(thr) * r) * double(e.S) + h;
                X[K(i, j)] = std::cos(phir) * rho;
                Y[K(i, j)] = y;
                Z[K(i, j)] = -(std::sin(phir) * rho);
                j++;
            } while (float(j) <= e.Res);
        }
        const double aX = double(e.gx) * fg, aY = double(e.gy) * fg, aZ = double(e.gz) * fg;
        double mxx = -99999, mxy = -99999, mnx = 99999, mny = 99999;
        for (int i = 0; i <= total; i++) {
            int j = 0;
            do {
                const double x0 = X[K(i, j)], y0 = Y[K(i, j)], z0 = Z[K(i, j)];
                // The turns about z, y and x in that order, each fed by the last. Two coordinates
                // change per turn, so both are computed from the old values before either is
                // replaced.
                const double x1 = x0 * std::cos(aZ) + y0 * std::sin(aZ);
                const double y1 = -x0 * std::sin(aZ) + y0 * std::cos(aZ);
                const double x2 = x1 * std::cos(aY) + z0 * std::sin(aY);
                const double z2 = -x1 * std::sin(aY) + z0 * std::cos(aY);
                const double y3 = y1 * std::cos(aX) + z2 * std::sin(aX);
                const double z3 = -y1 * std::sin(aX) + z2 * std::cos(aX);
                VX[K(i, j)] = x2, VY[K(i, j)] = y3, VZ[K(i, j)] = z3;
                // Strict comparisons: an equal value never replaces the bound, so the first one
                // met stays.
                if (x2 < mnx) mnx = x2;
                if (x2 > mxx) mxx = x2;
                if (y3 < mny) mny = y3;
                if (y3 > mxy) mxy = y3;
                j++;
            } while (float(j) <= e.Res);
        }
        const double eX = mxx - mnx, eY = mxy - mny;
        // The larger extent fills 5500. Equal extents use x, and only when both are 0 does the
        // scale become 0, which avoids a division by zero.
        escala = eX > eY   ? float(5500 / eX)
                 : eY > eX ? float(5500 / eY)
                 : eX != 0 ? float(5500 / eX)
                           : 0;
        // First brings the lower bound to 0, then the lines below add half of what the scaled box
        // leaves free. With y from 0 to 1 and a scale of 2750 that is 0, then (5500 - 2750) / 2 =
        // 1375. Both stages round to a single, so merging them could change the last bit.
        dx = float(-mnx * double(escala));
        dy = float(-mny * double(escala));
        dx = float(double(dx) + (5500 - (double(escala) * mxx + double(dx))) / 2);
        dy = float(double(dy) + (5500 - (double(escala) * mxy + double(dy))) / 2);
    }
};

std::vector<Entrada> Casos() {
    std::vector<Entrada> casos = {
        {"start-up", 0.001f, 1, 0, 1, 1, 15, 20, 0, 0, 0},
        {"growing example", 0.5f, 2, 1.5f, 1.2f, 2, 8, 30, 0, 0, 0},
        {"29 rings, turned", 0.3f, 5, 2, 0.8f, 3, 15.3f, float(360.0 / 29), 17, 250, 91},
        {"full capacity", 1.5f, 10000, 10, 2, 10, float(40), float(360.0 / 150), 360, 45, 359},
        {"fractional counts", 0.2f, 3, 0.5f, 1, 1, 7.5f, 48, 12.5f, 0.3f, 89.9f},
    };
    // A fixed seed repeats the same cases on a given standard library. The distribution's mapping
    // is left to the library, so another one may draw others; no expected value depends on them,
    // because Referencia is computed for whatever is drawn.
    std::mt19937 azar(42);
    auto entero = [&](int a, int b) { return std::uniform_int_distribution<int>(a, b)(azar); };
    for (int t = 0; t < 60; ++t) {
        Entrada e{"random " + std::to_string(t)};
        e.D = float(entero(0, 150) / 100.0);
        // Every fifth case keeps W within 1 to 5, a growth that draws from 1 to 10000 would rarely
        // give.
        e.W = float(t % 5 == 0 ? entero(1, 5) : entero(1, 10000));
        e.T = float(entero(0, 100) / 10.0);
        e.S = float(entero(0, 200) / 100.0);
        e.Rev = float(entero(1, 10));
        // The extra 0.3 leaves the number of points alone but changes the theta step, so the ring
        // no longer closes. 40.3 at most still ends at point 40.
        e.Res = float(entero(3, 40)) + (t % 7 == 0 ? 0.3f : 0.0f);
        int anillos;
        // Draws again until revolutions times rings is at most 1500, the last ring of the grid: at
        // 10 revolutions anything over 150 is refused.
        do
            anillos = entero(4, 360);
        while (e.Rev * anillos > 1500);
        e.Paso = float(360.0 / anillos);
        e.gx = float(entero(0, 360)), e.gy = float(entero(0, 360)), e.gz = float(entero(0, 360));
        casos.push_back(e);
    }
    return casos;
}

TEST(Referencia, PipelineMatchesTheStepByStepFormBitForBit) {
    // One model serves all the cases, so its grids still hold points of earlier, larger meshes. A
    // step that read beyond the current mesh would show up as a difference in the box or the
    // scale.
    auto m = std::make_unique<Modelo>();
    for (const Entrada& e : Casos()) {
        const auto ref = std::make_unique<Referencia>(e);
        m->D = e.D, m->W = e.W, m->T = e.T, m->S = e.S, m->Revoluciones = e.Rev;
        m->Resolucion = e.Res, m->PasoAngular = e.Paso;
        m->GiroX = e.gx, m->GiroY = e.gy, m->GiroZ = e.gz;
        RegeneraConcha(*m);
        // ASSERT, because the loops below take their bounds from the reference; with different
        // counts the point comparison would mean nothing.
        ASSERT_EQ(m->TotalAnillos, ref->total) << e.nombre;
        ASSERT_EQ(m->AnillosPorVuelta, ref->porVuelta) << e.nombre;
        EXPECT_EQ(m->Escala, ref->escala) << e.nombre;
        EXPECT_EQ(m->DesplX, ref->dx) << e.nombre;
        EXPECT_EQ(m->DesplY, ref->dy) << e.nombre;
        // Counted and reported once per case, since a full grid has 1501 * 41 = 61541 points and a
        // failure for each would bury the case's name.
        int distintos = 0;
        for (int i = 0; i <= ref->total; ++i)
            for (int j = 0; float(j) <= e.Res; ++j) {
                const auto k = Referencia::K(i, j);
                distintos += m->MallaX(i, j) != ref->X[k] || m->MallaY(i, j) != ref->Y[k] ||
                             m->MallaZ(i, j) != ref->Z[k] || m->VistaX(i, j) != ref->VX[k] ||
                             m->VistaY(i, j) != ref->VY[k] || m->VistaZ(i, j) != ref->VZ[k];
            }
        EXPECT_EQ(distintos, 0) << e.nombre << ": grid points that differ";
    }
}

} // namespace
