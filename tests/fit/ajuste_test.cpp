// ---------------------------------------------------------------------------
// The fit, closed loop: random shells made here, moved, scaled, shaken,
// remeshed and broken, fitted back.
// ---------------------------------------------------------------------------
#include "ajuste.h"
#include "ejemplar_prueba.h"
#include "hilos.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace {

// 200 shells, on as many threads as there are cores. Under the sanitizers,
// which look for memory faults, not rates, a few; CONCHA_AJUSTE_CONCHAS
// sets the number.
int CuantasConchas() {
    const char* n = std::getenv("CONCHA_AJUSTE_CONCHAS");
#ifdef __SANITIZE_ADDRESS__
    return n ? std::atoi(n) : 6;
#else
    return n ? std::atoi(n) : 200;
#endif
}

struct Caso {
    ConchaPrueba c;
    Rotura rotura;
    bool w, d, t, s, eje, mano, aceptable;
    bool perdido; // the axis more than 5 degrees off, or the hand wrong
    bool Todo() const { return w && d && t && s && eje && mano && aceptable; }
};

TEST(Ajuste, RecuperaConchasAlAzar) {
    const int n = CuantasConchas();
    std::vector<Caso> casos(std::size_t(std::max(n, 0)));
    std::vector<double> segundos(casos.size());
    EnParalelo(0, n, [&](int i) {
        // Each shell its own seed, so that a failure can be run alone.
        std::mt19937 azar(20270103u + unsigned(i));
        std::uniform_real_distribution<double> u(0, 1);
        Caso& k = casos[std::size_t(i)];
        ConchaPrueba& c = k.c;
        c.W = std::exp(std::log(1.5) + u(azar) * std::log(4 / 1.5));
        c.D = 0.4 * u(azar);
        c.T = 0.5 + 4.5 * u(azar);
        c.S = 0.7 + 0.9 * u(azar);
        c.derecha = u(azar) < 0.5;
        c.vueltas = std::clamp(std::log(60.0) / std::log(c.W), 2.5, 8.0);
        const double escala = std::exp(std::log(0.1) + u(azar) * std::log(1000.0));
        k.rotura = i % 2 ? Rotura::Apice : Rotura::Lado;
        const EjemplarPrueba ep = HazEjemplar(c, azar, escala, 0.005, 20000, k.rotura);
        const ResultadoAjuste r = AjustaRaup(ep.e);
        segundos[std::size_t(i)] = r.segundos;
        const double angulo =
            std::acos(
                std::clamp(Eigen::Vector3d(r.eje[0], r.eje[1], r.eje[2]).dot(ep.eje), -1.0, 1.0)) *
            180 / M_PI;
        k.w = std::abs(r.W / c.W - 1) <= 0.02, k.d = std::abs(r.D - c.D) <= 0.02;
        k.t = c.T < 1 ? std::abs(r.T - c.T) <= 0.05 : std::abs(r.T / c.T - 1) <= 0.05;
        k.s = std::abs(r.S / c.S - 1) <= 0.03, k.eje = angulo <= 1;
        k.mano = (r.descripcion.mano == Mano::Derecha) == c.derecha;
        k.aceptable = r.aceptable;
        k.perdido = angulo > 5 || !k.mano;
        if (!k.Todo())
            std::printf("shell %d (%s): W %.3f/%.3f D %.3f/%.3f T %.3f/%.3f S %.3f/%.3f axis %.2f "
                        "deg hand %d explained %.3f covered %.3f %s\n",
                        i, k.rotura == Rotura::Apice ? "apex" : "side", r.W, c.W, r.D, c.D, r.T,
                        c.T, r.S, c.S, angulo, k.mano, r.explicado, r.cubierto,
                        r.aceptable ? "shell" : "poor");
    });
    // The rates by damage, and overall. All six values and the verdict
    // "shell" on four shells of five; no wrong start taken for a shell.
    int confiados = 0;
    auto fila = [&](const char* nombre, auto cual) {
        int m = 0, w = 0, d = 0, t = 0, s = 0, e = 0, h = 0, todo = 0;
        for (const Caso& k : casos)
            if (cual(k)) {
                ++m, w += k.w, d += k.d, t += k.t, s += k.s, e += k.eje, h += k.mano;
                todo += k.Todo();
            }
        auto pc = [&](int x) { return m ? 100.0 * x / m : 0.0; };
        std::printf("%-12s %4d  W %5.1f%%  D %5.1f%%  T %5.1f%%  S %5.1f%%  axis %5.1f%%  hand "
                    "%5.1f%%  all %5.1f%%\n",
                    nombre, m, pc(w), pc(d), pc(t), pc(s), pc(e), pc(h), pc(todo));
        return todo;
    };
    fila("apex cut", [](const Caso& k) { return k.rotura == Rotura::Apice; });
    fila("side cut", [](const Caso& k) { return k.rotura == Rotura::Lado; });
    fila("T < 1", [](const Caso& k) { return k.c.T < 1; });
    fila("W > 3", [](const Caso& k) { return k.c.W > 3; });
    const int todo = fila("all", [](const Caso&) { return true; });
    for (const Caso& k : casos)
        confiados += k.aceptable && k.perdido;
    double total = 0;
    for (double x : segundos)
        total += x;
    std::printf("a wrong start (axis off by over 5 degrees, or the hand) taken as a shell: %d; "
                "%.3f s a fit\n",
                confiados, n ? total / n : 0.0);
    // The sanitizers' few shells say nothing of a rate.
    if (n >= 100) {
        EXPECT_GE(todo, 0.8 * n);
    }
    EXPECT_EQ(confiados, 0);
}

} // namespace
