// ---------------------------------------------------------------------------
// Grabadora: a surface that records what is drawn on it, in order.
// ---------------------------------------------------------------------------
#pragma once

#include "superficie.h"

#include <vector>

struct Trazo {
    enum Tipo { Limpieza, Linea, Circulo } tipo;
    float x1 = 0, y1 = 0, x2 = 0, y2 = 0; // a circle: centre (x1, y1), radius x2
    std::int32_t color = 0;
};

class Grabadora : public Superficie {
  public:
    std::vector<Trazo> trazos;
    // A clear is recorded like any other stroke and doesn't empty the list, so after one drawing
    // that clears first, the clear is at index 0 and the first line or circle at index 1.
    void Limpia() override { trazos.push_back({Trazo::Limpieza}); }
    void Linea(float x1, float y1, float x2, float y2, std::int32_t c) override {
        trazos.push_back({Trazo::Linea, x1, y1, x2, y2, c});
    }
    void Circulo(float x, float y, float r, std::int32_t c) override {
        trazos.push_back({Trazo::Circulo, x, y, r, 0, c});
    }
    // Kind and colour must both match, so lines of different colours are counted apart.
    int Cuenta(Trazo::Tipo t, std::int32_t color) const {
        int n = 0;
        for (const auto& z : trazos)
            n += z.tipo == t && z.color == color;
        return n;
    }
};
