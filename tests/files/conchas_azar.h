// ---------------------------------------------------------------------------
// A fixed set of random shells for the print tests, as the seven values of a
// .vel, drawn from one seed so that every run and every test sees the same.
// ---------------------------------------------------------------------------
#pragma once

#include <array>
#include <cstdio>
#include <fstream>
#include <random>
#include <stdexcept>
#include <string>
#include <vector>

// D, W, T, S, revolutions, resolution and angular step, in a .vel's order.
using ValoresVel = std::array<double, 7>;

// n shells of seed 31: open to tight coils, flat to tall spires, round to
// flattened rings, two to six revolutions, each to three decimals.
inline std::vector<ValoresVel> ConchasAzar(int n = 16) {
    std::mt19937 azar(31);
    const auto Entre = [&](double a, double b) {
        const double x = std::uniform_real_distribution<double>(a, b)(azar);
        return double(long(x * 1000 + 0.5)) / 1000;
    };
    const auto Uno = [&](std::vector<double> v) {
        return v[std::uniform_int_distribution<std::size_t>(0, v.size() - 1)(azar)];
    };
    std::vector<ValoresVel> r;
    for (int i = 0; i < n; ++i) {
        ValoresVel v;
        v[0] = Entre(0, 0.3), v[1] = Entre(1.5, 4), v[2] = Entre(0, 4), v[3] = Entre(0.6, 1.6);
        v[4] = Uno({2, 3, 4, 5, 6}), v[5] = Uno({12, 16, 20, 24}), v[6] = Uno({10, 12, 15, 20});
        r.push_back(v);
    }
    return r;
}

// The shell as a .vel at ruta: one value a line, CR LF, as the examples are.
inline void EscribeVel(const std::string& ruta, const ValoresVel& v) {
    std::ofstream out(ruta, std::ios::binary);
    for (double x : v) {
        char n[32];
        std::snprintf(n, sizeof n, "%.3f\r\n", x);
        out << n;
    }
    if (!out) throw std::runtime_error("cannot write " + ruta);
}
