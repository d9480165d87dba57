// ---------------------------------------------------------------------------
// SuperficieGrabada: passes every drawing call on to another surface and keeps
// them since the last clear, so that the same picture can be painted again
// elsewhere (an SVG page) exactly as it was drawn.
// ---------------------------------------------------------------------------
#pragma once

#include "superficie.h"

#include <vector>

class SuperficieGrabada : public Superficie {
  public:
    // `destino` must outlive this surface.
    explicit SuperficieGrabada(Superficie& destino);
    void Limpia() override;
    void Linea(float x1, float y1, float x2, float y2, std::int32_t color) override;
    void Circulo(float x, float y, float radio, std::int32_t color) override;

    // Calls on `s` what was drawn since the last Limpia, that Limpia first
    // (or one of its own when nothing cleared this surface yet), in order.
    void Reproduce(Superficie& s) const;

  private:
    struct Trazo {
        bool circulo;
        float x1, y1, x2, y2; // a circle: centre (x1, y1), radius x2
        std::int32_t color;
    };
    Superficie& destino_;
    std::vector<Trazo> trazos_;
};
