// ---------------------------------------------------------------------------
// The overlay: the fit's surface as triangles through the rasteriser, the
// scan's points stamped over it, both by one orthographic view.
// ---------------------------------------------------------------------------
#include "superpuesto_trabajo.h"

#include "png.h"
#include "rasteriza.h"

#include <Eigen/Dense>

#include <algorithm>
#include <cmath>

namespace {

using V3 = Eigen::Vector3d;

// Draws a fitted surface and the scan it was fitted to in one picture. Ejes works out the view's
// axes from the fit; PintaSuperpuesto samples the surface into rings with normals, finds the
// bounds of surface and scan together, and projects both through the same function. The triangles
// are rasterised first and the points stamped on the finished pixels. No depth is compared for the
// points, so those behind the surface show as well.
V3 Vec(const std::array<double, 3>& a) {
    return {a[0], a[1], a[2]};
}

// The view's x (right), y (down) and z (away) in the scan's frame.
std::array<V3, 3> Ejes(const ResultadoAjuste& r, VistaConcha v) {
    const V3 x(r.rotacion[0], r.rotacion[1], r.rotacion[2]);
    const V3 z(r.rotacion[6], r.rotacion[7], r.rotacion[8]);
    const V3 eje = Vec(r.eje); // apex to the body whorl: down, apex up
    const double psi = r.psiFinal;
    // The last ring's way out from the axis, and the way the rings advance.
    const V3 fuera = std::cos(psi) * x + r.manoZ * std::sin(psi) * z;
    // The derivative of fuera by psi: at psi 0 fuera is x and avance is manoZ times z.
    const V3 avance = -std::sin(psi) * x + r.manoZ * std::cos(psi) * z;
    // The three side views keep the axis pointing down; the two views along the axis put the last
    // ring's way out there instead.
    V3 abajo = eje, lejos;
    // A new view needs a case of its own, since lejos has no starting value.
    switch (v) {
    case VistaConcha::Apertural:
        lejos = -avance;
        break;
    case VistaConcha::Abapertural:
        lejos = avance;
        break;
    case VistaConcha::Lateral:
        lejos = -fuera;
        break;
    case VistaConcha::Apical:
        lejos = eje, abajo = fuera;
        break;
    case VistaConcha::Umbilical:
        lejos = -eje, abajo = fuera;
        break;
    }
    // Down cross away gives right: (0, 1, 0) and (0, 0, 1) give (1, 0, 0).
    return {abajo.cross(lejos).normalized(), abajo, lejos};
}

} // namespace

std::string PintaSuperpuesto(const Ejemplar& e, const ResultadoAjuste& r, VistaConcha v, int lado) {
    // Named, not bound: the lambdas below capture them.
    const std::array<V3, 3> ejes = Ejes(r, v);
    const V3 &ex = ejes[0], &ey = ejes[1], &ez = ejes[2];
    // The fitted surface, 48 rings a revolution and 32 points a ring.
    const double vueltas = std::max((r.psiFinal - r.psiInicio) / (2 * M_PI), 0.1);
    // One revolution gives 49 rings, that is 48 steps. The floor of 0.1 revolutions still gives 6,
    // so the division by anillos - 1 below has a divisor above zero.
    const int anillos = std::max(2, int(std::ceil(vueltas * 48)) + 1), puntos = 32;
    std::vector<V3> sup, normal;
    for (int i = 0; i < anillos; ++i) {
        const double psi = r.psiInicio + (r.psiFinal - r.psiInicio) * i / (anillos - 1);
        std::vector<V3> anillo;
        V3 centro = V3::Zero();
        for (int j = 0; j < puntos; ++j) {
            anillo.push_back(Vec(r.Superficie(psi, 2 * M_PI * j / puntos)));
            // Adds up to the mean of the ring's points, which tells outward from inward below.
            centro += anillo.back() / puntos;
        }
        for (int j = 0; j < puntos; ++j) {
            const double th = 2 * M_PI * j / puntos, h = 1e-4;
            // Central differences along and around the tube. They are not divided by 2 h, as only
            // the direction of their cross product is used.
            const V3 du = Vec(r.Superficie(psi + h, th)) - Vec(r.Superficie(psi - h, th));
            const V3 dv = Vec(r.Superficie(psi, th + h)) - Vec(r.Superficie(psi, th - h));
            V3 n = du.cross(dv);
            // Where the surface has no area, as at a point, the cross product vanishes and the way
            // out from the ring's centre stands in.
            n = n.norm() > 0 ? V3(n.normalized()) : V3(anillo[std::size_t(j)] - centro);
            // The sign of the cross product depends on the shell's hand, so it is settled against
            // the centre.
            if (n.dot(anillo[std::size_t(j)] - centro) < 0) n = -n; // outward
            sup.push_back(anillo[std::size_t(j)]);
            normal.push_back(n);
        }
    }
    // One scale for both, the whole of each in the picture.
    Eigen::Vector2d lo(INFINITY, INFINITY), hi = -lo;
    // lo starts at plus infinity and hi at minus infinity, so the first point sets both.
    auto abarca = [&](const V3& p) {
        const Eigen::Vector2d q(p.dot(ex), p.dot(ey));
        lo = lo.cwiseMin(q), hi = hi.cwiseMax(q);
    };
    for (const V3& p : sup)
        abarca(p);
    for (const auto& p : e.puntos)
        abarca(Vec(p));
    // Keeps the scale's divisor above zero when all the points coincide.
    const Eigen::Vector2d tam = (hi - lo).cwiseMax(1e-300);
    // The drawing fills 0.92 of the longer side, which leaves 4 % free at each end. For lado 800
    // it spans about 735 pixels of 799; the one pixel held back leaves room for the rounding up
    // below.
    const double escala = 0.92 * (lado - 1) / std::max(tam.x(), tam.y());
    const int ancho = std::max(16, int(std::ceil(tam.x() * escala / 0.92)));
    const int alto = std::max(16, int(std::ceil(tam.y() * escala / 0.92)));
    const Eigen::Vector2d medio = (lo + hi) / 2;
    // The middle of the bounds goes to the middle of the picture, and depth takes the same scale,
    // growing away from the viewer.
    auto pantalla = [&](const V3& p) {
        return Eigen::Vector3d((p.dot(ex) - medio.x()) * escala + ancho / 2.0,
                               (p.dot(ey) - medio.y()) * escala + alto / 2.0, p.dot(ez) * escala);
    };
    EscenaPantalla escena;
    for (std::size_t k = 0; k < sup.size(); ++k) {
        const V3 s = pantalla(sup[k]);
        const V3& n = normal[k];
        escena.vertices.push_back({float(s.x()), float(s.y()), float(s.z()), float(n.dot(ex)),
                                   float(n.dot(ey)), float(n.dot(ez))});
    }
    for (int i = 0; i + 1 < anillos; ++i)
        for (int j = 0; j < puntos; ++j) {
            // The remainder closes the ring: in the first ring, point 31 joins point 0, giving the
            // quad 31, 0, 32, 63.
            const auto a = std::uint32_t(i * puntos + j),
                       b = std::uint32_t(i * puntos + (j + 1) % puntos);
            escena.indices.insert(escena.indices.end(),
                                  {a, b, b + puntos, a, b + puntos, a + puntos});
        }
    OpcionesRaster o;
    ImagenRgba imagen = Rasteriza(escena, ancho, alto, o);
    for (const auto& p : e.puntos) {
        const V3 s = pantalla(Vec(p));
        // Rounded down rather than cut, so -0.5 becomes -1 and is dropped instead of landing in
        // column 0.
        const int x = int(std::floor(s.x())), y = int(std::floor(s.y()));
        if (x < 0 || y < 0 || x >= ancho || y >= alto) continue;
        std::uint8_t* px = &imagen.pixeles[std::size_t(4 * (y * ancho + x))];
        // A second point in the same pixel would halve green and blue again: 200 becomes 100 once
        // and then stays.
        if (px[0] == 255 && px[1] <= 127 && px[2] <= 127) continue; // stamped already
        px[0] = 255, px[1] = std::uint8_t(px[1] / 2), px[2] = std::uint8_t(px[2] / 2);
    }
    return CodificaPngRapido(imagen);
}
