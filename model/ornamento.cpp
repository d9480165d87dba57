// ---------------------------------------------------------------------------
// Ornamento: the profiles of ribs, cords, nodules, varices and lip, summed
// into one displacement along the section's normal.
// ---------------------------------------------------------------------------
#include "ornamento.h"

#include "tubo_crecimiento.h"

#include <algorithm>
#include <cmath>

namespace {

// A bump of width w (a fraction of its period) at the whole numbers of x:
// round (1 - 4 t^2)^2, smooth at its feet and with no trigonometry to pay
// for at every point, or a sharp triangle; 1 at the crest, 0 beyond w / 2.
// Their means over the width are 8 / 15 and 1 / 2.
double Bulto(double x, double w, Perfil p) {
    x -= std::floor(x + 0.5);
    if (!(w > 0) || std::fabs(x) >= w / 2) return 0;
    const double t = x / w; // -1/2 .. 1/2
    if (p == Perfil::Agudo) return 1 - 2 * std::fabs(t);
    const double c = 1 - 4 * t * t;
    return c * c;
}

// Bulto(x, w, p) for w > 0 and mitad = w / 2: the same numbers, with no call
// (std::floor is one on plain x86-64) and no branch, so that a loop over a
// ring's points is vectorised (this file is built without trapping math for
// it). floor(y) is y rounded to a whole number by adding and taking away
// 2^52, less one where that went up; from 2^52 on, y is whole already.
template <Perfil p> inline double BultoSinSalto(double x, double w, double mitad) {
    const double y = x + 0.5;
    const double m = std::copysign(0x1p52, y), redondo = (y + m) - m;
    const double abajo = redondo - (redondo > y ? 1.0 : 0.0);
    const double r = x - (std::fabs(y) < 0x1p52 ? abajo : y);
    const double t = r / w;
    double alto;
    if constexpr (p == Perfil::Agudo) {
        alto = 1 - 2 * std::fabs(t);
    } else {
        const double c = 1 - 4 * t * t;
        alto = c * c;
    }
    return std::fabs(r) >= mitad ? 0.0 : alto;
}

// The leaning ribs' heights at a ring's n points, from a = its turn times the
// rib count, each point moved by b.desvio; w > 0.
template <Perfil p>
void Inclinadas(const BaseOrnamento& b, double a, double w, int n, Columna& costilla) {
    const double mitad = w / 2;
    for (int j = 0; j < n; ++j)
        costilla[std::size_t(j)] = BultoSinSalto<p>(a + b.desvio[std::size_t(j)], w, mitad);
}

} // namespace

bool Ornamento::Vacio() const {
    return !(costillas.cuenta > 0 && costillas.altura != 0) &&
           !(cordones.cuenta > 0 && cordones.altura != 0) &&
           !(nodulos.altura != 0 && costillas.cuenta > 0 && cordones.cuenta > 0) &&
           !(varices.cada > 0 && varices.altura != 0) && !(labio.altura != 0);
}

BaseOrnamento BaseDe(const Ornamento& o, const Columna& u, const Columna& v, int n,
                     float resolucion, double S) {
    BaseOrnamento b;
    // A whole Resolucion closes its ring at point Q - 1, so point Q is point 0
    // again; the neighbours of an end point are found round the loop.
    const int q = std::max(1, int(std::floor(resolucion)));
    for (int j = 0; j < n; ++j) {
        const int a = (j + q - 1) % q, c = (j + 1) % q;
        const double du = u[std::size_t(c)] - u[std::size_t(a)];
        const double dv = S * (v[std::size_t(c)] - v[std::size_t(a)]);
        const double l = std::hypot(du, dv);
        // Anticlockwise in (u, S v): outward is the tangent turned clockwise.
        b.normalU[std::size_t(j)] = l > 0 ? dv / l : 1;
        b.normalV[std::size_t(j)] = l > 0 ? -du / l : 0;
        const double f = double(j + 1) / double(resolucion);
        b.fraccion[std::size_t(j)] = f;
        b.desvio[std::size_t(j)] = o.costillas.inclinacion * f;
        // A flat section (S 0) has no height to push.
        b.normalVS[std::size_t(j)] = S != 0 ? b.normalV[std::size_t(j)] / S : 0;
        b.cordon[std::size_t(j)] =
            o.cordones.cuenta > 0
                ? Bulto(f * o.cordones.cuenta, o.cordones.anchura, Perfil::Redondo)
                : 0;
    }
    return b;
}

namespace {

// What every point of a ring at `grados` shares: the varices and the lip.
double Comun(const Ornamento& o, double grados, double gradosFin) {
    double comun = 0;
    if (o.varices.cada > 0) {
        // Counted back from the aperture, whose lip the last varix is.
        const double x = (gradosFin - grados) / o.varices.cada;
        comun += o.varices.altura * Bulto(x, o.varices.anchura / o.varices.cada, Perfil::Redondo);
    }
    if (o.labio.altura != 0 && o.labio.anchura > 0) {
        const double t = std::clamp(1 - (gradosFin - grados) / o.labio.anchura, 0.0, 1.0);
        comun += o.labio.altura * t * t * (3 - 2 * t);
    }
    return comun;
}

double Suma(const Ornamento& o, double comun, double costilla, double cordon) {
    return comun + o.costillas.altura * costilla + o.cordones.altura * cordon +
           o.nodulos.altura * costilla * cordon;
}

} // namespace

std::array<double, 2> RelieveDeAnillo(const Ornamento& o, double vueltas, double vueltasFin) {
    const Costillas& k = o.costillas;
    const double costilla = k.cuenta > 0 ? Bulto(vueltas * k.cuenta, k.anchura, k.perfil) : 0;
    return {Comun(o, 360 * vueltas, 360 * vueltasFin) + k.altura * costilla,
            o.cordones.altura + o.nodulos.altura * costilla};
}

double PerfilCordon(const Ornamento& o, double f) {
    return o.cordones.cuenta > 0 ? Bulto(f * o.cordones.cuenta, o.cordones.anchura, Perfil::Redondo)
                                 : 0;
}

double Relieve(const Ornamento& o, double vueltas, double vueltasFin, double f) {
    const Costillas& k = o.costillas;
    const double costilla =
        k.cuenta > 0 ? Bulto(vueltas * k.cuenta + k.inclinacion * f, k.anchura, k.perfil) : 0;
    const double cordon = o.cordones.cuenta > 0
                              ? Bulto(f * o.cordones.cuenta, o.cordones.anchura, Perfil::Redondo)
                              : 0;
    return Suma(o, Comun(o, 360 * vueltas, 360 * vueltasFin), costilla, cordon);
}

void ColumnasOrnamentadas(const Ornamento& o, const BaseOrnamento& b, int i, int ultimo,
                          double anillosPorVuelta, int n, const Columna& u, const Columna& v,
                          Columna& uo, Columna& vo) {
    const double vueltas = double(i + 1) / anillosPorVuelta;
    const double grados = 360 * vueltas, gradosFin = 360 * double(ultimo + 1) / anillosPorVuelta;
    const Costillas& k = o.costillas;
    const double comun = Comun(o, grados, gradosFin);
    // Ribs that do not lean are the same all round the ring.
    const double recta = k.cuenta > 0 ? Bulto(vueltas * k.cuenta, k.anchura, k.perfil) : 0;
    Columna costilla;
    if (!(k.cuenta > 0 && k.inclinacion != 0 && k.anchura > 0))
        std::fill_n(costilla.begin(), n, recta); // a rib of no width is 0, as recta is
    else if (k.perfil == Perfil::Agudo)
        Inclinadas<Perfil::Agudo>(b, vueltas * k.cuenta, k.anchura, n, costilla);
    else
        Inclinadas<Perfil::Redondo>(b, vueltas * k.cuenta, k.anchura, n, costilla);
    const double altura = k.altura, alturaCordon = o.cordones.altura,
                 alturaNodulo = o.nodulos.altura;
    for (int j = 0; j < n; ++j) {
        const std::size_t e = std::size_t(j);
        const double cordon = b.cordon[e];
        const double d = comun + altura * costilla[e] + alturaCordon * cordon +
                         alturaNodulo * costilla[e] * cordon;
        uo[e] = u[e] + d * b.normalU[e];
        vo[e] = v[e] + d * b.normalVS[e];
    }
}

Adornador::Adornador(const Modelo& m, const Columna& u, const Columna& v, int n)
    : adorno_(m.Adorno && !m.Adorno->Vacio() ? m.Adorno.get() : nullptr) {
    if (!adorno_) return;
    base_ = BaseDe(*adorno_, u, v, n, m.Resolucion, m.S);
    ultimo_ = m.TotalAnillos >= 0 ? int(std::floor(m.TotalAnillos)) : 0;
}

void Adornador::GeneraOrnamentado(Modelo& m, int i, int n, const Anillo& a, const Columna& u,
                                  const Columna& v) const {
    Columna uo, vo; // the first n are written, and only they are read
    ColumnasOrnamentadas(*adorno_, base_, i, ultimo_, m.AnillosPorVuelta, n, u, v, uo, vo);
    GeneraAnillo(m, i, n, a, uo, vo);
}

void AplicaDetalle(Modelo& m, double detalle) {
    if (!m.Adorno || m.Adorno->Vacio() || !(detalle > 0)) return;
    if (m.Tubo) return AplicaDetalleTubo(m, detalle);
    const double porVuelta = 360.0 / double(m.PasoAngular);
    double n = std::min({AnillosQuePide(*m.Adorno) * detalle, 360.0,
                         std::floor(double(MaxAnillo) / double(m.Revoluciones))});
    if (n > porVuelta) m.PasoAngular = float(360.0 / double(float(std::floor(n))));
    const double q = std::min(PuntosQuePide(*m.Adorno) * detalle, double(MaxPunto));
    if (q > m.Resolucion && m.Resolucion == std::floor(m.Resolucion))
        m.Resolucion = float(std::floor(q));
    CalculaAnillos(m);
    // The step's rounding must not take the count past the grids.
    while (!CabeEnMalla(m)) {
        m.PasoAngular = float(360.0 / std::floor(360.0 / double(m.PasoAngular) - 1));
        CalculaAnillos(m);
    }
}

double AnillosQuePide(const Ornamento& o) {
    double n = 0;
    if (o.costillas.cuenta > 0) n = std::max(n, 8.0 * o.costillas.cuenta);
    if (o.varices.cada > 0 && o.varices.anchura > 0) n = std::max(n, 6 * 360.0 / o.varices.anchura);
    return n;
}

double PuntosQuePide(const Ornamento& o) {
    return o.cordones.cuenta > 0 ? 4.0 * o.cordones.cuenta : 0;
}
