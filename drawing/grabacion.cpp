// ---------------------------------------------------------------------------
// SuperficieGrabada: the calls since the last clear, kept in order.
// ---------------------------------------------------------------------------
#include "grabacion.h"

namespace {
// The largest mesh in triangles with both overlays, as the image surface's
// batch: a drawing never grows the record.
constexpr std::size_t TrazosMaximos = 1501 * 41 * 3 + 1501;
} // namespace

SuperficieGrabada::SuperficieGrabada(Superficie& destino) : destino_(destino) {
    trazos_.reserve(TrazosMaximos);
}

void SuperficieGrabada::Limpia() {
    trazos_.clear();
    destino_.Limpia();
}

void SuperficieGrabada::Linea(float x1, float y1, float x2, float y2, std::int32_t color) {
    trazos_.push_back({false, x1, y1, x2, y2, color});
    destino_.Linea(x1, y1, x2, y2, color);
}

void SuperficieGrabada::Circulo(float x, float y, float radio, std::int32_t color) {
    trazos_.push_back({true, x, y, radio, 0, color});
    destino_.Circulo(x, y, radio, color);
}

void SuperficieGrabada::Reproduce(Superficie& s) const {
    s.Limpia();
    for (const Trazo& t : trazos_) {
        if (t.circulo)
            s.Circulo(t.x1, t.y1, t.x2, t.color);
        else
            s.Linea(t.x1, t.y1, t.x2, t.y2, t.color);
    }
}
