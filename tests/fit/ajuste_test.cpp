// ---------------------------------------------------------------------------
// The fit, closed loop: random shells made here, moved, scaled, shaken,
// remeshed and broken, fitted back.
// ---------------------------------------------------------------------------
#include "ajuste.h"
#include "ejemplar_prueba.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// 40 shells keep the suite short; CONCHA_AJUSTE_CONCHAS=200 for the full run.
// Under the sanitizers, which look for memory faults, not rates, a few.
int CuantasConchas() {
    const char* n = std::getenv("CONCHA_AJUSTE_CONCHAS");
#ifdef __SANITIZE_ADDRESS__
    return n ? std::atoi(n) : 6;
#else
    return n ? std::atoi(n) : 40;
#endif
}

TEST(Ajuste, RecuperaConchasAlAzar) {
    std::mt19937 azar(20270103);
    std::uniform_real_distribution<double> u(0, 1);
    const int n = CuantasConchas();
    int confiados = 0, bienW = 0, bienD = 0, bienT = 0, bienS = 0, bienEje = 0, bienMano = 0,
        todo = 0;
    double segundos = 0;
    for (int i = 0; i < n; ++i) {
        ConchaPrueba c;
        c.W = std::exp(std::log(1.5) + u(azar) * std::log(4 / 1.5));
        c.D = 0.4 * u(azar);
        c.T = 0.5 + 4.5 * u(azar);
        c.S = 0.7 + 0.9 * u(azar);
        c.derecha = u(azar) < 0.5;
        c.vueltas = std::clamp(std::log(60.0) / std::log(c.W), 2.5, 8.0);
        const double escala = std::exp(std::log(0.1) + u(azar) * std::log(1000.0));
        const Rotura rotura = i % 2 ? Rotura::Apice : Rotura::Lado;
        const EjemplarPrueba ep = HazEjemplar(c, azar, escala, 0.005, 20000, rotura);
        const ResultadoAjuste r = AjustaRaup(ep.e);
        segundos += r.segundos;
        const double angulo =
            std::acos(
                std::clamp(Eigen::Vector3d(r.eje[0], r.eje[1], r.eje[2]).dot(ep.eje), -1.0, 1.0)) *
            180 / M_PI;
        const bool w = std::abs(r.W / c.W - 1) <= 0.02, d = std::abs(r.D - c.D) <= 0.02;
        const bool t = c.T < 1 ? std::abs(r.T - c.T) <= 0.05 : std::abs(r.T / c.T - 1) <= 0.05;
        const bool s = std::abs(r.S / c.S - 1) <= 0.03, e = angulo <= 1;
        const bool m = (r.descripcion.mano == Mano::Derecha) == c.derecha;
        bienW += w, bienD += d, bienT += t, bienS += s, bienEje += e, bienMano += m;
        todo += w && d && t && s && e && m && r.aceptable;
        confiados += r.aceptable && !(e && m);
        if (!(w && d && t && s && e && m && r.aceptable))
            std::printf("shell %d (%s): W %.3f/%.3f D %.3f/%.3f T %.3f/%.3f S %.3f/%.3f axis %.2f "
                        "deg hand %d explained %.3f\n",
                        i, rotura == Rotura::Apice ? "apex" : "side", r.W, c.W, r.D, c.D, r.T, c.T,
                        r.S, c.S, angulo, m, r.explicado);
    }
    auto pc = [&](int k) { return 100.0 * k / n; };
    std::printf("recovered of %d: W %.1f%%, D %.1f%%, T %.1f%%, S %.1f%%, axis %.1f%%, hand "
                "%.1f%%, all %.1f%%; a wrong axis or hand taken as a shell %.1f%%; %.3f s a fit\n",
                n, pc(bienW), pc(bienD), pc(bienT), pc(bienS), pc(bienEje), pc(bienMano), pc(todo),
                pc(confiados), segundos / n);
    // All six recovered on four shells of five.
    EXPECT_GE(todo, 0.8 * n);
}

} // namespace
