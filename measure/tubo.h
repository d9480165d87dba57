// ---------------------------------------------------------------------------
// Tubo: the smooth tube that a model's rings sample, as functions of the
// placement angle psi (radians, from +x towards +z around the y axis).
// ---------------------------------------------------------------------------
#pragma once

#include "modelo.h"
#include "raup.h"

// The section in the half-plane at psi: an ellipse of radial half-axis r and
// axial half-axis S r about the centre (c, h); d* are the derivatives by psi.
struct Seccion {
    double r, c, h;
    double dr, dc, dh;
};

class Tubo {
  public:
    // Reads D, W, T, S, Revoluciones and PasoAngular; forms the ring counts as
    // GeneraConcha does. Needs Revoluciones, PasoAngular > 0 and W >= 1; in
    // Raup's model D < 1. Throws ErrorAritmetico for a non-finite count.
    Tubo(const Modelo& m, TipoModelo t);

    // The model's equations with the ring index made continuous: ring i is
    // the section at psi = (i + 1) x the ring step. Any psi, also outside
    // Inicio()..Fin().
    Seccion En(double psi) const;

    double Inicio() const { return psi0_; } // the first ring's angle
    double Fin() const { return psi1_; }    // the last ring's
    double S() const { return S_; }

  private:
    TipoModelo tipo_;
    double S_, T_, D_;
    double crece_;     // d ln r / d psi
    double paso_;      // radians between rings
    double k_;         // Raup: c / r
    double huecoPaso_; // native: d a / d psi of the gap angle a
    double huecoCero_; // native: a at psi = 0
    double psi0_, psi1_;
};
