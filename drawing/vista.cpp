// ---------------------------------------------------------------------------
// GiroDeVista and AngulosDeGiro: the view's three axes from the axis and the
// last ring, and their angles in GiraConcha's order (z, then y, then x).
// ---------------------------------------------------------------------------
#include "vista.h"

#include "numeros.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* Nombres[] = {"apertural", "abapertural", "apical", "umbilical", "lateral"};

using Vector = std::array<double, 3>;

Vector Cruz(const Vector& a, const Vector& b) {
    return {a[1] * b[2] - a[2] * b[1], a[2] * b[0] - a[0] * b[2], a[0] * b[1] - a[1] * b[0]};
}

Vector Menos(const Vector& a) {
    return {-a[0], -a[1], -a[2]};
}

// The mean of a ring's points once round.
Vector Centro(const Modelo& m, int anillo) {
    const int n = std::max(1, int(std::floor(std::max(0.0f, m.Resolucion))));
    Vector c{0, 0, 0};
    for (int j = 0; j < n; ++j) {
        c[0] += m.MallaX(anillo, j);
        c[1] += m.MallaY(anillo, j);
        c[2] += m.MallaZ(anillo, j);
    }
    return {c[0] / n, c[1] / n, c[2] / n};
}

// Newell's normal of a ring's points once round: the normal of the plane
// that fits them best, of no length when they lie on a line.
Vector NormalDeAnillo(const Modelo& m, int anillo) {
    const int n = std::max(1, int(std::floor(std::max(0.0f, m.Resolucion))));
    Vector s{0, 0, 0};
    for (int j = 0; j < n; ++j) {
        const int k = (j + 1) % n;
        const double x0 = m.MallaX(anillo, j), y0 = m.MallaY(anillo, j), z0 = m.MallaZ(anillo, j);
        const double x1 = m.MallaX(anillo, k), y1 = m.MallaY(anillo, k), z1 = m.MallaZ(anillo, k);
        s[0] += (y0 - y1) * (z0 + z1);
        s[1] += (z0 - z1) * (x0 + x1);
        s[2] += (x0 - x1) * (y0 + y1);
    }
    return s;
}

} // namespace

const char* NombreVista(VistaConcha v) {
    return Nombres[int(v)];
}

std::optional<VistaConcha> VistaDeNombre(const std::string& nombre) {
    for (int k = 0; k < int(std::size(Nombres)); ++k)
        if (nombre == Nombres[k]) return VistaConcha(k);
    return std::nullopt;
}

GiroMatriz GiroDeVista(const Modelo& m, VistaConcha v) {
    const int ultimo = int(std::floor(std::max(0.0f, m.TotalAnillos)));
    const Vector apice = Centro(m, 0), boca = Centro(m, ultimo);
    // Along the axis, from the apex towards the other end: down the picture
    // when the apex is up.
    const double s = apice[1] > boca[1] ? 1 : -1;
    const Vector abajo{0, -s, 0};
    // From the axis out to the last ring's centre.
    const double l = std::hypot(boca[0], boca[2]);
    const Vector fuera = l > 0 ? Vector{boca[0] / l, 0, boca[2] / l} : Vector{0, 0, -1};
    // The way the coil grows at the last ring, across the axis and `fuera`:
    // the way its opening faces.
    Vector avance = Cruz(Vector{0, 1, 0}, fuera);
    if (ultimo > 0) {
        const Vector antes = Centro(m, ultimo - 1);
        const double paso = (boca[0] - antes[0]) * avance[0] + (boca[2] - antes[2]) * avance[2];
        if (paso < 0) avance = Menos(avance);
    }
    // The opening's plane parallel to the picture, as malacologists draw it:
    // seen along the last ring's own normal, laid level so that the axis
    // stays upright.
    Vector hacia = avance;
    const Vector normal = NormalDeAnillo(m, ultimo);
    const double h = std::hypot(normal[0], normal[2]);
    if (h > 1e-9 * std::hypot(h, normal[1])) {
        const double signo = normal[0] * avance[0] + normal[2] * avance[2] < 0 ? -1 : 1;
        hacia = {signo * normal[0] / h, 0, signo * normal[2] / h};
    }
    Vector x, y, z;
    switch (v) {
    case VistaConcha::Apertural:
        y = abajo, z = Menos(hacia);
        break;
    case VistaConcha::Abapertural:
        y = abajo, z = hacia;
        break;
    case VistaConcha::Apical:
        y = fuera, z = abajo;
        break;
    case VistaConcha::Umbilical:
        y = fuera, z = Menos(abajo);
        break;
    case VistaConcha::Lateral:
        y = abajo, z = Menos(fuera);
        break;
    }
    x = Cruz(y, z);
    return {x, y, z};
}

std::array<double, 3> AngulosDeGiro(const GiroMatriz& g) {
    // g = Rx(X) Ry(Y) Rz(Z): its first row is (cY cZ, cY sZ, sY), its last
    // column (sY, sX cY, cX cY).
    const double sY = std::clamp(g[0][2], -1.0, 1.0);
    double X, Y = std::asin(sY), Z;
    if (std::fabs(sY) < 1 - 1e-12) {
        X = std::atan2(g[1][2], g[2][2]);
        Z = std::atan2(g[0][1], g[0][0]);
    } else {
        // Y a quarter turn: only X - Z (or X + Z) counts; Z is taken as 0,
        // and then the second row is (-sX sY, cX, 0).
        Z = 0;
        X = std::atan2(-g[1][0] * sY, g[1][1]);
    }
    std::array<double, 3> grados{};
    const double r[3] = {X, Y, Z};
    for (int k = 0; k < 3; ++k) {
        double a = r[k] / FactorGiro;
        a = std::fmod(a, 360.0);
        if (a < 0) a += 360;
        if (!(a < 360)) a = 0;
        grados[std::size_t(k)] = a;
    }
    return grados;
}
