// ---------------------------------------------------------------------------
// MideConcha: the cheap measures from the aperture and the last whorl, the
// tube's volume by quadrature along psi, and one quadrature over the
// half-planes of the last turn for the union of the whorls.
// ---------------------------------------------------------------------------
#include "medidas.h"

#include "contorno.h"
#include "distancias.h"
#include "integra.h"
#include "largo_mayor.h"
#include "mide_malla.h"
#include "mide_seccion.h"
#include "ornamento.h"
#include "numeros.h"
#include "tubo.h"
#include "union_discos.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>
#include <stdexcept>
#include <vector>

namespace {

constexpr double Pi = std::numbers::pi;
constexpr double Vuelta = 2 * Pi;
// A native turn of rings is 6.283184 radians, 1.3e-6 short of 2 pi: a shell of
// one such turn still has the whorl before its aperture, found a hair before
// its first ring by the same equations.
constexpr double HolguraVuelta = 1e-5;

void CompruebaOpciones(const Modelo& m, TipoModelo t, const OpcionesMedida& o) {
    if (auto e = ValorFueraDeRango(m, t)) throw std::invalid_argument(*e);
    if (!(o.Precision >= 1e-12 && o.Precision <= 0.1))
        throw std::invalid_argument("the accuracy must be within 1e-12..0.1");
    if (!(o.Pared > 0 && o.Pared < 1)) throw std::invalid_argument("the wall must be within 0..1");
    if (!(o.Tamano >= 0 && std::isfinite(o.Tamano)))
        throw std::invalid_argument("the size must be a positive number");
}

double TuboVolumen(const Tubo& t, double rel) {
    const double S = t.S();
    const auto f = [&](double psi) {
        const Seccion s = t.En(psi);
        return std::array<double, 1>{Pi * S * s.r * s.r * s.c};
    };
    return Integra<1>(f, {t.Inicio(), t.Fin()}, rel)[0];
}

// |d/dpsi x d/dtheta| of the surface at (psi, theta) for the section s.
double Elemento(const Seccion& s, double S, double theta) {
    const double ct = std::cos(theta), st = std::sin(theta);
    const double a = -s.r * st, b = S * s.r * ct; // d(rho, y)/d theta
    const double rho = s.c + s.r * ct;
    const double dRho = s.dc + s.dr * ct, dY = s.dh + S * s.dr * st;
    const double n = a * dY - b * dRho;
    return std::sqrt(n * n + rho * rho * (a * a + b * b));
}

// What one half-plane adds: volume, outer area, inner volume, and the
// moments of x, y and z (each per unit of the angle phi).
using Aporte = std::array<double, 6>;

struct PasoUnion {
    const Tubo& t;
    double pared, rel;
    std::vector<Seccion> secciones;
    std::vector<Disco> fuera, dentro;
    std::vector<Arco> arcos;

    Aporte operator()(double phi) {
        const double S = t.S();
        secciones.clear();
        fuera.clear();
        dentro.clear();
        for (double psi = phi; psi >= t.Inicio(); psi -= Vuelta) {
            const Seccion s = t.En(psi);
            secciones.push_back(s);
            // Scaled by 1 / S along the axis every section is a disc.
            const double y = S > 0 ? s.h / S : 0;
            fuera.push_back({s.c, y, s.r});
            dentro.push_back({s.c, y, (1 - pared) * s.r});
        }
        Aporte v{};
        const int n = int(fuera.size());
        // A flat section (S 0) covers nothing and has no inside.
        if (S > 0)
            ArcosDeUnion(fuera.data(), n, arcos);
        else
            ArcosTodos(n);
        for (const Arco& a : arcos) {
            const Momentos m = MomentosDeArco(fuera[a.disco], a.t0, a.t1);
            v[0] += S * m.p;
            v[3] += S * m.p2 * std::cos(phi);
            v[4] += S * S * m.pq;
            v[5] += S * m.p2 * std::sin(phi);
            const Seccion& s = secciones[a.disco];
            const auto f = [&](double th) { return std::array<double, 1>{Elemento(s, S, th)}; };
            // Relative to what such an arc of the section adds, not to its own
            // value: by the axis the element falls to rounding noise, which
            // no number of pieces brings within a part of itself.
            const double piso = (a.t1 - a.t0) / Vuelta * s.r * (s.c + s.r) * std::max(1.0, S);
            v[1] += Integra<1>(f, {a.t0, a.t1}, rel, 1, piso)[0];
        }
        if (S > 0) {
            ArcosDeUnion(dentro.data(), n, arcos);
            for (const Arco& a : arcos)
                v[2] += S * MomentosDeArco(dentro[a.disco], a.t0, a.t1).p;
        }
        return v;
    }

    void ArcosTodos(int n) {
        arcos.clear();
        for (int i = 0; i < n; ++i)
            arcos.push_back({i, 0, Vuelta});
    }
};

// The union over the last turn's half-planes (or the whole shell, if shorter),
// cut where a whorl begins.
Aporte Union(const Tubo& t, double pared, double rel) {
    const double largo = t.Fin() - t.Inicio();
    std::vector<double> cortes;
    if (largo < Vuelta) {
        cortes = {t.Inicio(), t.Fin()};
    } else {
        const double a = t.Fin() - Vuelta;
        cortes.push_back(a);
        for (double c = t.Inicio(); c < t.Fin(); c += Vuelta)
            if (c > a) cortes.push_back(c);
        cortes.push_back(t.Fin());
    }
    PasoUnion paso{t, pared, rel / 4, {}, {}, {}, {}};
    return Integra<6>(std::ref(paso), cortes, rel, 3);
}

} // namespace

const char* TextoDeEnrollamiento(Enrollamiento e) {
    switch (e) {
    case Enrollamiento::Solapado:
        return "overlapping";
    case Enrollamiento::Tocando:
        return "touching";
    case Enrollamiento::Abierto:
        return "open";
    default:
        return "";
    }
}

Medidas MideConcha(const Modelo& m, TipoModelo tipo, const OpcionesMedida& o) {
    if (tipo == TipoModelo::Tubo) return MideTubo(m, o);
    CompruebaOpciones(m, tipo, o);
    const Tubo t(m, tipo);
    const double S = t.S(), nan = std::nan("");
    Medidas x;
    x.tube_volume = TuboVolumen(t, o.Precision);

    const Seccion boca = t.En(t.Fin());
    x.aperture_area = Pi * S * boca.r * boca.r;
    x.aperture_width = 2 * boca.r;
    x.aperture_height = 2 * S * boca.r;

    // The whorl one turn before the aperture, in the same half-plane.
    const Seccion antes = t.En(t.Fin() - Vuelta);
    x.whorl_gap = x.whorl_overlap = nan;
    x.coiling = Enrollamiento::Ninguno;
    if (t.Fin() - t.Inicio() >= Vuelta - HolguraVuelta) {
        x.coiling = Enrollamiento::Abierto;
        const double R = boca.r + antes.r;
        x.whorl_gap = DistanciaAElipse(boca.c - antes.c, boca.h - antes.h, R, S * R);
        // Scaled by 1 / S along the axis both sections are discs.
        const double d = S > 0 ? std::hypot(boca.c - antes.c, (boca.h - antes.h) / S) : nan;
        if (S > 0) x.whorl_overlap = AreaComun(boca.r, antes.r, d) / (Pi * boca.r * boca.r);
        // Touching within the accuracy, relative to the two sections' size.
        if (std::fabs(x.whorl_gap) <= o.Precision * R)
            x.coiling = Enrollamiento::Tocando;
        else if (x.whorl_gap < 0)
            x.coiling = Enrollamiento::Solapado;
    }

    // The inner edge c - r and both extremes of h -+ S r move monotonically
    // along psi in both models, so the ends of their stretch bound them.
    const Seccion primera = t.En(t.Inicio());
    const Seccion vuelta = t.En(std::max(t.Inicio(), t.Fin() - Vuelta));
    x.umbilicus = vuelta.c - vuelta.r;
    const double alto = std::max(primera.h + S * primera.r, boca.h + S * boca.r);
    const double bajo = std::min(primera.h - S * primera.r, boca.h - S * boca.r);
    x.height = alto - bajo;
    x.diameter = Diametro(t);

    // In Raup's model these are the shell's own values; the equations give
    // them back only to the rounding of the ring counts.
    x.raupPropios = tipo == TipoModelo::Raup;
    x.raup_W = x.raupPropios ? double(m.W) : boca.r / antes.r;
    x.raup_D = x.raupPropios ? double(m.D) : (boca.c - boca.r) / (boca.c + boca.r);
    x.raup_T = x.raupPropios ? double(m.T) : boca.h / boca.c;
    x.raup_S = S;

    // The diameter through the aperture: its far end is the whorl half a
    // turn back, across the axis.
    x.H = 2 * boca.r;
    x.Wh = 2 * S * boca.r;
    x.Dm = x.U = nan;
    if (t.Fin() - t.Inicio() >= Pi - HolguraVuelta) {
        const Seccion medio = t.En(t.Fin() - Pi);
        x.Dm = (boca.c + boca.r) + (medio.c + medio.r);
        x.U = (boca.c - boca.r) + (medio.c - medio.r);
    }
    x.U_Dm = x.U / x.Dm;
    x.H_Dm = x.H / x.Dm;
    x.Wh_Dm = x.Wh / x.Dm;

    x.volume = x.wall_volume = x.area = x.area_to_volume = nan;
    x.centroid_x = x.centroid_y = x.centroid_z = nan;
    // A curved section's union is not the discs' (MideSeccion leaves it empty).
    if (o.Union && !m.Curva) {
        const Aporte u = Union(t, o.Pared, o.Precision);
        x.volume = u[0];
        x.area = u[1];
        x.wall_volume = u[0] - u[2];
        x.area_to_volume = u[1] / u[0];
        x.centroid_x = u[3] / u[0];
        x.centroid_y = u[4] / u[0];
        x.centroid_z = u[5] / u[0];
    }

    if (m.Curva) MideSeccion(*m.Curva, t, o, x);
    if ((m.Curva && o.Union) || (m.Adorno && !m.Adorno->Vacio())) MideMalla(m, t, o, x);

    if (o.Tamano > 0) {
        // As an export places its mesh: the box centred on the axis, its lowest
        // point at 0, its greatest length Tamano.
        const double xMax = Apoyo(t, 0), xMin = -Apoyo(t, Pi);
        const double zMax = Apoyo(t, Pi / 2), zMin = -Apoyo(t, -Pi / 2);
        const double k = o.Tamano / LargoMayor(t);
        for (double* l : {&x.whorl_gap, &x.umbilicus, &x.aperture_width, &x.aperture_height,
                          &x.height, &x.diameter, &x.Dm, &x.H, &x.Wh, &x.U})
            *l *= k;
        for (double* a : {&x.area, &x.aperture_area})
            *a *= k * k;
        for (double* v : {&x.tube_volume, &x.volume, &x.wall_volume})
            *v *= k * k * k;
        x.area_to_volume /= k;
        // Standing apex up as a y-up export does, (x, -y, -z): the model's
        // highest point is then the lowest.
        x.centroid_x = (x.centroid_x - (xMax + xMin) / 2) * k;
        x.centroid_y = (alto - x.centroid_y) * k;
        x.centroid_z = ((zMax + zMin) / 2 - x.centroid_z) * k;
    }

    for (double v : {x.tube_volume, x.aperture_area, x.height, x.diameter, x.raup_W, x.raup_D})
        Doble(v);
    return x;
}
