// ---------------------------------------------------------------------------
// Scans made in the tests: Raup's shell from its closed form, written out
// here, then moved, scaled, shaken, remeshed and broken as a scan would be.
// ---------------------------------------------------------------------------
#pragma once

#include "ejemplar.h"

#include <meshoptimizer.h>

#include <Eigen/Dense>
#include <cmath>
#include <random>

struct ConchaPrueba {
    double W, D, T, S, vueltas;
    bool derecha;
};

struct EjemplarPrueba {
    Ejemplar e;
    Eigen::Vector3d apice;
    Eigen::Vector3d eje;     // the true axis, apex towards the spire's growth
    std::vector<double> psi; // each point's ring angle
};

enum class Rotura { Ninguna, Apice, Lado };

// Ring psi, angle theta of Raup's shell with r = 0.25 W^(psi / 2 pi),
// the left hand the one whose z = rho sin psi.
inline Eigen::Vector3d PuntoConcha(const ConchaPrueba& c, double psi, double theta) {
    const double r = 0.25 * std::pow(c.W, psi / (2 * M_PI));
    const double cc = r * (1 + c.D) / (1 - c.D);
    const double rho = cc + r * std::cos(theta);
    return {rho * std::cos(psi), c.T * cc + c.S * r * std::sin(theta),
            (c.derecha ? -1 : 1) * rho * std::sin(psi)};
}

// The shell's tube as a grid of triangles, moved by a random rotation,
// scaled by escala and shifted; Gaussian noise of ruido times its size on
// every vertex; simplified to about triangulos; then broken. The grid has
// finura times 120 rings a revolution and 64 points a ring.
inline EjemplarPrueba HazEjemplar(const ConchaPrueba& c, std::mt19937& azar, double escala,
                                  double ruido, std::size_t triangulos, Rotura rotura,
                                  int finura = 1) {
    const int AnillosVuelta = 120 * finura, Puntos = 64 * finura;
    const int anillos = int(c.vueltas * AnillosVuelta) + 1;
    std::normal_distribution<double> normal;
    Eigen::Quaterniond q(normal(azar), normal(azar), normal(azar), normal(azar));
    q.normalize();
    const Eigen::Matrix3d R = q.toRotationMatrix();
    const Eigen::Vector3d t(normal(azar) * 10 * escala, normal(azar) * 10 * escala,
                            normal(azar) * 10 * escala);
    std::vector<Eigen::Vector3d> v;
    std::vector<double> psi;
    for (int i = 0; i < anillos; ++i)
        for (int j = 0; j < Puntos; ++j) {
            const double ps = 2 * M_PI * c.vueltas * i / (anillos - 1);
            v.push_back(PuntoConcha(c, ps, 2 * M_PI * j / Puntos));
            psi.push_back(ps);
        }
    Eigen::Vector3d lo = v[0], hi = v[0];
    for (const auto& p : v)
        lo = lo.cwiseMin(p), hi = hi.cwiseMax(p);
    const double tamano = (hi - lo).norm();
    for (auto& p : v) {
        p = R * (p / tamano * escala) + t;
        for (int k = 0; k < 3; ++k)
            p[k] += normal(azar) * ruido * escala;
    }
    std::vector<unsigned> idx;
    for (int i = 0; i + 1 < anillos; ++i)
        for (int j = 0; j < Puntos; ++j) {
            const unsigned a = unsigned(i * Puntos + j),
                           b = unsigned(i * Puntos + (j + 1) % Puntos);
            const unsigned c2 = a + Puntos, d = b + Puntos;
            idx.insert(idx.end(), {a, b, d, a, d, c2});
        }
    std::vector<float> f;
    for (const auto& p : v)
        f.insert(f.end(), {float(p.x()), float(p.y()), float(p.z())});
    std::vector<unsigned> simple(idx.size());
    if (triangulos * 3 < idx.size())
        simple.resize(meshopt_simplify(simple.data(), idx.data(), idx.size(), f.data(), v.size(),
                                       3 * sizeof(float), triangulos * 3, 1.0f));
    else
        simple = idx;
    // Broken: the first fifth of the growth, or the half on one side of a
    // random plane through the centre.
    const double psiMax = 2 * M_PI * c.vueltas;
    Eigen::Vector3d centro = Eigen::Vector3d::Zero();
    for (const auto& p : v)
        centro += p;
    centro /= double(v.size());
    const Eigen::Vector3d lado =
        Eigen::Vector3d(normal(azar), normal(azar), normal(azar)).normalized();
    auto queda = [&](unsigned i) {
        if (rotura == Rotura::Apice) return psi[i] >= 0.2 * psiMax;
        if (rotura == Rotura::Lado) return (v[i] - centro).dot(lado) >= 0;
        return true;
    };
    EjemplarPrueba r;
    std::vector<int> nuevo(v.size(), -1);
    for (std::size_t k = 0; k + 2 < simple.size(); k += 3) {
        std::array<int, 3> cara;
        bool bien = true;
        for (int j = 0; j < 3; ++j) {
            const unsigned i = simple[k + std::size_t(j)];
            if (!queda(i)) bien = false;
        }
        if (!bien) continue;
        for (int j = 0; j < 3; ++j) {
            const unsigned i = simple[k + std::size_t(j)];
            if (nuevo[i] < 0) {
                nuevo[i] = int(r.e.puntos.size());
                r.e.puntos.push_back({v[i].x(), v[i].y(), v[i].z()});
                r.psi.push_back(psi[i]);
            }
            cara[std::size_t(j)] = nuevo[i];
        }
        r.e.caras.push_back(cara);
    }
    r.eje = R * Eigen::Vector3d::UnitY();
    r.apice = t;
    return r;
}
