// ---------------------------------------------------------------------------
// The outline fit: both silhouettes brought to one frame by their own
// moments (centroid, area), a coarse search of the values and the turn,
// then Nelder-Mead on finer masks, and the outlines' distances at the end.
// ---------------------------------------------------------------------------
#include "silueta.h"

#include "ejemplar.h"

#include <Eigen/Dense>
#include <nanoflann.hpp>

#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cmath>
#include <limits>
#include <span>
#include <system_error>
#include <thread>
#include <tuple>

namespace {

constexpr double DosPi = 2 * M_PI;

// ---- the photograph's mask -------------------------------------------------

int Otsu(const std::vector<double>& h) {
    double total = 0, suma = 0;
    for (int i = 0; i < 256; ++i)
        total += h[std::size_t(i)], suma += i * h[std::size_t(i)];
    double w0 = 0, s0 = 0, mejor = -1;
    int umbral = 0;
    for (int t = 1; t < 256; ++t) {
        w0 += h[std::size_t(t - 1)], s0 += (t - 1) * h[std::size_t(t - 1)];
        const double w1 = total - w0;
        if (w0 <= 0 || w1 <= 0) continue;
        const double m0 = s0 / w0, m1 = (suma - s0) / w1;
        const double v = w0 * w1 * (m0 - m1) * (m0 - m1);
        if (v > mejor) mejor = v, umbral = t;
    }
    return umbral; // classes [0, umbral) and [umbral, 255]
}

// The pieces of value `valor` connected to seed, marked `marca` in etiqueta;
// their size. Eight neighbours for the shell, four for the background.
std::size_t Inunda(const Mascara& m, std::vector<int>& etiqueta, std::size_t semilla, int marca,
                   std::uint8_t valor, bool ocho, bool& tocaBorde) {
    std::vector<std::size_t> pila{semilla};
    etiqueta[semilla] = marca;
    std::size_t n = 0;
    tocaBorde = false;
    while (!pila.empty()) {
        const std::size_t i = pila.back();
        pila.pop_back();
        ++n;
        const int x = int(i % std::size_t(m.ancho)), y = int(i / std::size_t(m.ancho));
        if (x == 0 || y == 0 || x == m.ancho - 1 || y == m.alto - 1) tocaBorde = true;
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx) {
                if ((dx == 0 && dy == 0) || (!ocho && dx != 0 && dy != 0)) continue;
                const int u = x + dx, v = y + dy;
                if (u < 0 || v < 0 || u >= m.ancho || v >= m.alto) continue;
                const std::size_t j = std::size_t(v) * std::size_t(m.ancho) + std::size_t(u);
                if (etiqueta[j] == 0 && m.dentro[j] == valor) {
                    etiqueta[j] = marca;
                    pila.push_back(j);
                }
            }
    }
    return n;
}

// ---- masks on a common frame -----------------------------------------------

// Samples of the frame [-k, k]^2 (the silhouette's centroid at 0, its area
// 1): n x n cells of ss x ss samples each.
struct Rejilla {
    int n, ss;
    double k;
    int detalle; // the candidates' mesh: GeneraSilueta's
    int ladoMomentos;
    int Lado() const { return n * ss; }
    double Celda() const { return 2 * k / n; }
};

struct Momentos {
    double area = 0, cx = 0, cy = 0;
};

// Sample (i, j) of a lado x lado grid is inside where its centre (i + 0.5,
// j + 0.5) is in a triangle mapped by x' = a x + b, y' = a y + c.
void Rellena(const Triangulos2& t, double a, double bx, double by, int lado,
             std::vector<std::uint8_t>& g) {
    g.assign(std::size_t(lado) * std::size_t(lado), 0);
    for (const auto& q : t) {
        const double x0 = a * q[0] + bx, y0 = a * q[1] + by, x1 = a * q[2] + bx, y1 = a * q[3] + by,
                     x2 = a * q[4] + bx, y2 = a * q[5] + by;
        const double area = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
        if (!(std::abs(area) > 0)) continue;
        const double sg = area > 0 ? 1 : -1;
        const int i0 = std::max(0, int(std::floor(std::min({x0, x1, x2}) - 0.5)));
        const int i1 = std::min(lado - 1, int(std::ceil(std::max({x0, x1, x2}) - 0.5)));
        const int j0 = std::max(0, int(std::floor(std::min({y0, y1, y2}) - 0.5)));
        const int j1 = std::min(lado - 1, int(std::ceil(std::max({y0, y1, y2}) - 0.5)));
        for (int j = j0; j <= j1; ++j) {
            const double py = j + 0.5;
            for (int i = i0; i <= i1; ++i) {
                const double px = i + 0.5;
                const double e0 = sg * ((x1 - x0) * (py - y0) - (y1 - y0) * (px - x0));
                const double e1 = sg * ((x2 - x1) * (py - y1) - (y2 - y1) * (px - x1));
                const double e2 = sg * ((x0 - x2) * (py - y2) - (y0 - y2) * (px - x2));
                if (e0 >= 0 && e1 >= 0 && e2 >= 0)
                    g[std::size_t(j) * std::size_t(lado) + std::size_t(i)] = 1;
            }
        }
    }
}

// The candidate's centroid and area, from its raster over its own box.
Momentos MomentosDe(const Triangulos2& t, int lado, std::vector<std::uint8_t>& g) {
    double x0 = INFINITY, y0 = INFINITY, x1 = -INFINITY, y1 = -INFINITY;
    for (const auto& q : t)
        for (int v = 0; v < 3; ++v) {
            if (!std::isfinite(q[2 * v]) || !std::isfinite(q[2 * v + 1])) return {};
            x0 = std::min(x0, q[2 * v]), x1 = std::max(x1, q[2 * v]);
            y0 = std::min(y0, q[2 * v + 1]), y1 = std::max(y1, q[2 * v + 1]);
        }
    const double lado0 = std::max(x1 - x0, y1 - y0);
    if (!(lado0 > 0)) return {};
    const double a = (lado - 2) / lado0;
    Rellena(t, a, 1 - a * x0, 1 - a * y0, lado, g);
    double n = 0, sx = 0, sy = 0;
    for (int j = 0; j < lado; ++j)
        for (int i = 0; i < lado; ++i)
            if (g[std::size_t(j) * std::size_t(lado) + std::size_t(i)])
                n += 1, sx += i + 0.5, sy += j + 0.5;
    if (n == 0) return {};
    return {n / (a * a), (sx / n - (1 - a * x0)) / a, (sy / n - (1 - a * y0)) / a};
}

struct Celdas {
    std::vector<float> v; // coverage of each cell, 0..1
    double fuera = 0;     // area outside the frame, as a share of the whole
};

void Promedia(const std::vector<std::uint8_t>& g, const Rejilla& r, Celdas& c) {
    const int L = r.Lado();
    c.v.assign(std::size_t(r.n) * std::size_t(r.n), 0);
    for (int j = 0; j < L; ++j)
        for (int i = 0; i < L; ++i)
            if (g[std::size_t(j) * std::size_t(L) + std::size_t(i)])
                c.v[std::size_t(j / r.ss) * std::size_t(r.n) + std::size_t(i / r.ss)] += 1;
    const float inv = 1.0f / float(r.ss * r.ss);
    double suma = 0;
    for (float& x : c.v)
        x *= inv, suma += x;
    c.fuera = std::max(0.0, 1 - suma * r.Celda() * r.Celda());
}

// The candidate's cells: its own moments set the frame.
bool CeldasCandidato(const Triangulos2& t, const Rejilla& r, int ladoMomentos, Celdas& c,
                     Momentos& m) {
    std::vector<std::uint8_t> g;
    m = MomentosDe(t, ladoMomentos, g);
    if (!(m.area > 0)) return false;
    const double s = std::sqrt(m.area);
    const double a = r.Lado() / (2 * r.k * s);
    Rellena(t, a, r.k * r.Lado() / (2 * r.k) - a * m.cx, r.k * r.Lado() / (2 * r.k) - a * m.cy,
            r.Lado(), g);
    Promedia(g, r, c);
    return true;
}

// The photograph's cells, turned by giro and mirrored left to right with
// espejo, in its own moments' frame.
void CeldasFoto(const Mascara& f, const Momentos& m, double giro, bool espejo, const Rejilla& r,
                Celdas& c) {
    const int L = r.Lado();
    const double s = std::sqrt(m.area), paso = 2 * r.k / L, co = std::cos(giro),
                 si = std::sin(giro);
    std::vector<std::uint8_t> g(std::size_t(L) * std::size_t(L), 0);
    for (int j = 0; j < L; ++j)
        for (int i = 0; i < L; ++i) {
            double u = -r.k + (i + 0.5) * paso;
            const double v = -r.k + (j + 0.5) * paso;
            if (espejo) u = -u;
            const double px = m.cx + s * (co * u - si * v), py = m.cy + s * (si * u + co * v);
            const int x = int(std::floor(px)), y = int(std::floor(py));
            if (x >= 0 && y >= 0 && x < f.ancho && y < f.alto)
                g[std::size_t(j) * std::size_t(L) + std::size_t(i)] =
                    f.dentro[std::size_t(y) * std::size_t(f.ancho) + std::size_t(x)];
        }
    Promedia(g, r, c);
}

double Diferencia(const Celdas& a, const Celdas& b, const Rejilla& r) {
    double d = 0;
    for (std::size_t i = 0; i < a.v.size(); ++i)
        d += std::abs(a.v[i] - b.v[i]);
    return d * r.Celda() * r.Celda() + a.fuera + b.fuera;
}

// ---- the search ------------------------------------------------------------

// f(0) .. f(n - 1) on a few threads; what a thread that cannot start
// leaves undone runs here. f must not throw.
void EnParalelo(std::size_t n, const std::function<void(std::size_t)>& f) {
    std::atomic<std::size_t> siguiente{0};
    auto trabaja = [&] {
        for (std::size_t i; (i = siguiente++) < n;)
            f(i);
    };
    const unsigned hilos = std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
    std::vector<std::thread> t;
    for (unsigned h = 1; h < hilos && h < n; ++h) {
        try {
            t.emplace_back(trabaja);
        } catch (const std::system_error&) {
            break;
        }
    }
    trabaja();
    for (std::thread& x : t)
        x.join();
}

// The free values as a point: ln W, D, T, ln S, revolutions, the turn.
using Punto = std::vector<double>;

struct Limites {
    double lo, hi;
};
// W within coiled shells' range: far beyond it the shell is little but its
// opening, whose outline, seen face on, is any ellipse or disc.
const Limites LimitesForma[] = {
    {std::log(1.05), std::log(50)}, {0, 0.95}, {0, 30}, {std::log(0.1), std::log(10)}, {1, 10}};

struct Problema {
    const Mascara& foto;
    Momentos mf;
    const GeneraSilueta& genera;
    bool fijaTS, derecha;
    int evaluaciones = 0;
    Triangulos2 t;

    FormaSilueta Forma(const Punto& x) const {
        FormaSilueta f;
        f.W = std::exp(x[0]);
        f.D = x[1];
        if (fijaTS) f.T = x[2], f.S = std::exp(x[3]);
        f.vueltas = x[fijaTS ? 4 : 2];
        f.derecha = derecha;
        return f;
    }
    double Giro(const Punto& x) const { return x.back(); }

    // The mismatch at x, values held within their ranges (a step beyond
    // one costs its distance).
    double Coste(Punto x, const Rejilla& r) {
        double castigo = 0;
        for (std::size_t i = 0; i + 1 < x.size(); ++i) {
            const Limites l = LimitesForma[fijaTS ? i : (i < 2 ? i : 4)];
            const double y = std::clamp(x[i], l.lo, l.hi);
            castigo += std::abs(y - x[i]);
            x[i] = y;
        }
        Celdas c, p;
        Momentos m;
        ++evaluaciones;
        try {
            genera(Forma(x), r.detalle, t);
        } catch (const std::exception&) {
            return 2 + castigo;
        }
        if (!CeldasCandidato(t, r, r.ladoMomentos, c, m)) return 2 + castigo;
        CeldasFoto(foto, mf, Giro(x), false, r, p);
        return Diferencia(c, p, r) + castigo;
    }
};

// Nelder and Mead's simplex from x with the given first steps.
Punto NelderMead(const std::function<double(const Punto&)>& f, Punto x, const Punto& paso,
                 int evaluaciones, double& mejor) {
    const std::size_t n = x.size();
    std::vector<Punto> s(n + 1, x);
    std::vector<double> v(n + 1);
    for (std::size_t i = 0; i < n; ++i)
        s[i + 1][i] += paso[i];
    for (std::size_t i = 0; i <= n; ++i)
        v[i] = f(s[i]);
    int usadas = int(n + 1);
    while (usadas < evaluaciones) {
        std::vector<std::size_t> o(n + 1);
        for (std::size_t i = 0; i <= n; ++i)
            o[i] = i;
        std::sort(o.begin(), o.end(), [&](std::size_t a, std::size_t b) { return v[a] < v[b]; });
        const std::size_t b = o[0], w = o[n], sw = o[n - 1];
        if (v[w] - v[b] < 1e-7) break;
        Punto c(n, 0);
        for (std::size_t i = 0; i <= n; ++i)
            if (i != w)
                for (std::size_t k = 0; k < n; ++k)
                    c[k] += s[i][k] / double(n);
        auto hacia = [&](double t) {
            Punto y(n);
            for (std::size_t k = 0; k < n; ++k)
                y[k] = c[k] + t * (s[w][k] - c[k]);
            return y;
        };
        const Punto xr = hacia(-1);
        const double fr = f(xr);
        ++usadas;
        if (fr < v[b]) {
            const Punto xe = hacia(-2);
            const double fe = f(xe);
            ++usadas;
            if (fe < fr)
                s[w] = xe, v[w] = fe;
            else
                s[w] = xr, v[w] = fr;
        } else if (fr < v[sw]) {
            s[w] = xr, v[w] = fr;
        } else {
            const Punto xc = hacia(fr < v[w] ? -0.5 : 0.5);
            const double fc = f(xc);
            ++usadas;
            if (fc < std::min(fr, v[w])) {
                s[w] = xc, v[w] = fc;
            } else {
                for (std::size_t i = 0; i <= n; ++i)
                    if (i != b) {
                        for (std::size_t k = 0; k < n; ++k)
                            s[i][k] = s[b][k] + 0.5 * (s[i][k] - s[b][k]);
                        v[i] = f(s[i]);
                        ++usadas;
                    }
            }
        }
    }
    const std::size_t b = std::size_t(std::min_element(v.begin(), v.end()) - v.begin());
    mejor = v[b];
    return s[b];
}

struct Arranque {
    double coste;
    FormaSilueta forma;
    double giro;
};

// The outline of a mask: its pixels with a neighbour outside, at their centres.
std::vector<std::array<double, 2>> Contorno(const Mascara& m) {
    std::vector<std::array<double, 2>> c;
    auto en = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < m.ancho && y < m.alto &&
               m.dentro[std::size_t(y) * std::size_t(m.ancho) + std::size_t(x)];
    };
    for (int y = 0; y < m.alto; ++y)
        for (int x = 0; x < m.ancho; ++x)
            if (en(x, y) && (!en(x - 1, y) || !en(x + 1, y) || !en(x, y - 1) || !en(x, y + 1)))
                c.push_back({x + 0.5, y + 0.5});
    return c;
}

struct Nube2 {
    const std::vector<std::array<double, 2>>& p;
    std::size_t kdtree_get_point_count() const { return p.size(); }
    double kdtree_get_pt(std::size_t i, std::size_t d) const { return p[i][d]; }
    template <class B> bool kdtree_get_bbox(B&) const { return false; }
};
using Arbol2 =
    nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<double, Nube2>, Nube2, 2>;

// Each of a's points' distance to the nearest of b's.
std::vector<double> Distancias(const std::vector<std::array<double, 2>>& a,
                               const std::vector<std::array<double, 2>>& b) {
    std::vector<double> d(a.size(), INFINITY);
    if (b.empty()) return d;
    const Nube2 nube{b};
    Arbol2 arbol(2, nube, nanoflann::KDTreeSingleIndexAdaptorParams(16));
    arbol.buildIndex();
    for (std::size_t i = 0; i < a.size(); ++i) {
        std::uint32_t k;
        double d2;
        arbol.knnSearch(a[i].data(), 1, &k, &d2);
        d[i] = std::sqrt(d2);
    }
    return d;
}

double Cuantil(std::vector<double> v, double q) {
    if (v.empty()) return NAN;
    const std::size_t i = std::min(v.size() - 1, std::size_t(q * double(v.size())));
    std::nth_element(v.begin(), v.begin() + long(i), v.end());
    return v[i];
}

} // namespace

Mascara MascaraDeFoto(const std::vector<std::uint8_t>& rgb, int ancho, int alto,
                      const std::string& nombre) {
    if (ancho < 3 || alto < 3 || rgb.size() != std::size_t(ancho) * std::size_t(alto) * 3)
        throw ErrorEjemplar(nombre + ": the picture is too small to hold an outline");
    const std::size_t n = std::size_t(ancho) * std::size_t(alto);
    std::vector<std::size_t> borde;
    for (int x = 0; x < ancho; ++x)
        borde.push_back(std::size_t(x)),
            borde.push_back(std::size_t(alto - 1) * std::size_t(ancho) + std::size_t(x));
    for (int y = 1; y + 1 < alto; ++y)
        borde.push_back(std::size_t(y) * std::size_t(ancho)),
            borde.push_back(std::size_t(y) * std::size_t(ancho) + std::size_t(ancho - 1));
    int fondo[3];
    for (int k = 0; k < 3; ++k) {
        std::vector<int> v;
        for (std::size_t i : borde)
            v.push_back(rgb[3 * i + std::size_t(k)]);
        std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
        fondo[k] = v[v.size() / 2];
    }
    std::vector<std::uint8_t> d(n);
    std::vector<double> h(256, 0);
    for (std::size_t i = 0; i < n; ++i) {
        int m = 0;
        for (int k = 0; k < 3; ++k)
            m = std::max(m, std::abs(int(rgb[3 * i + std::size_t(k)]) - fondo[k]));
        d[i] = std::uint8_t(m);
        h[std::size_t(m)] += 1;
    }
    // A photograph's grain: each distance the median of its 3 x 3, which
    // keeps an edge where it is and drops specks.
    {
        std::vector<std::uint8_t> m(d);
        std::array<std::uint8_t, 9> v;
        for (int y = 1; y + 1 < alto; ++y)
            for (int x = 1; x + 1 < ancho; ++x) {
                int k = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        v[std::size_t(k++)] =
                            d[std::size_t(y + dy) * std::size_t(ancho) + std::size_t(x + dx)];
                std::nth_element(v.begin(), v.begin() + 4, v.end());
                m[std::size_t(y) * std::size_t(ancho) + std::size_t(x)] = v[4];
            }
        d.swap(m);
        std::fill(h.begin(), h.end(), 0);
        for (std::uint8_t x : d)
            h[x] += 1;
    }
    std::vector<int> ruido;
    for (std::size_t i : borde)
        ruido.push_back(d[i]);
    std::nth_element(ruido.begin(), ruido.begin() + long(ruido.size() / 2), ruido.end());
    const double sigma = 1.4826 * ruido[ruido.size() / 2];
    const int otsu = Otsu(h);
    // A third of Otsu's threshold: a shaded shell's rim, turned from the
    // light, is far darker than its body, and would otherwise be lost.
    const double umbral = std::max({5 * sigma, otsu / 3.0, 2.0});
    Mascara m{ancho, alto, std::vector<std::uint8_t>(n, 0)};
    std::size_t cuantos = 0;
    for (std::size_t i = 0; i < n; ++i)
        cuantos += m.dentro[i] = d[i] > umbral;
    if (otsu == 0 || cuantos < 16)
        throw ErrorEjemplar(nombre + ": no outline: the picture is all background");
    // The largest piece of shell, then its small holes filled.
    std::vector<int> etiqueta(n, 0);
    int marca = 0, mayor = 0;
    std::size_t tamMayor = 0;
    bool toca;
    for (std::size_t i = 0; i < n; ++i)
        if (m.dentro[i] && !etiqueta[i]) {
            const std::size_t t = Inunda(m, etiqueta, i, ++marca, 1, true, toca);
            if (t > tamMayor) tamMayor = t, mayor = marca;
        }
    for (std::size_t i = 0; i < n; ++i)
        m.dentro[i] = etiqueta[i] == mayor;
    std::fill(etiqueta.begin(), etiqueta.end(), 0);
    marca = 0;
    for (std::size_t i = 0; i < n; ++i)
        if (!m.dentro[i] && !etiqueta[i]) {
            const std::size_t t = Inunda(m, etiqueta, i, ++marca, 0, false, toca);
            if (!toca && double(t) < 1e-3 * double(tamMayor))
                for (std::size_t j = 0; j < n; ++j)
                    if (etiqueta[j] == marca) m.dentro[j] = 1;
        }
    return m;
}

ResultadoSilueta AjustaSilueta(const Mascara& foto, const GeneraSilueta& genera,
                               const OpcionesSilueta& o) {
    const auto inicio = std::chrono::steady_clock::now();
    ResultadoSilueta res;
    Problema pr{foto, {}, genera, o.fijaTS, false, 0, {}};
    double n = 0, sx = 0, sy = 0;
    int x0 = foto.ancho, y0 = foto.alto, x1 = -1, y1 = -1;
    for (int y = 0; y < foto.alto; ++y)
        for (int x = 0; x < foto.ancho; ++x)
            if (foto.dentro[std::size_t(y) * std::size_t(foto.ancho) + std::size_t(x)]) {
                n += 1, sx += x + 0.5, sy += y + 0.5;
                x0 = std::min(x0, x), x1 = std::max(x1, x), y0 = std::min(y0, y),
                y1 = std::max(y1, y);
            }
    pr.mf = {n, sx / n, sy / n};
    res.tamano = std::hypot(x1 - x0 + 1, y1 - y0 + 1);
    res.tolerancia = o.tolerancia * res.tamano;
    double radio = 0;
    for (int y : {y0, y1 + 1})
        for (int x : {x0, x1 + 1})
            radio = std::max(radio, std::hypot(x - pr.mf.cx, y - pr.mf.cy));
    // The frame holds the photograph's silhouette however it turns.
    const double k = 1.05 * radio / std::sqrt(n);
    const Rejilla gruesa{40, 2, k, 0, 160}, media{72, 2, k, 1, 320}, fina{128, 2, k, 2, 640};

    // The coarse search: every candidate against the photograph turned and
    // mirrored (a mirrored photograph is the other hand's).
    constexpr int Giros = 72;
    std::vector<Celdas> fotos(2 * Giros);
    for (int e = 0; e < 2; ++e)
        for (int g = 0; g < Giros; ++g)
            CeldasFoto(foto, pr.mf, DosPi * g / Giros, e == 1, gruesa,
                       fotos[std::size_t(e * Giros + g)]);
    static const double Ws[] = {1.15, 1.4, 1.8, 2.5, 3.5, 5, 8, 15, 40};
    static const double Ds[] = {0, 0.1, 0.2, 0.35, 0.5, 0.7};
    static const double Ts[] = {0, 0.4, 1, 1.8, 3, 5};
    static const double Ss[] = {0.6, 0.8, 1, 1.25, 1.6};
    static const double Uno[] = {1};
    std::vector<FormaSilueta> formas;
    for (double W : Ws) {
        std::vector<double> vueltas = W <= 2.5 ? std::vector<double>{3, 5.5, 8}
                                      : W <= 5 ? std::vector<double>{2.5, 5}
                                               : std::vector<double>{3};
        for (double V : vueltas)
            for (double D : Ds)
                for (double T :
                     o.fijaTS ? std::span<const double>(Ts) : std::span<const double>(Uno))
                    for (double S :
                         o.fijaTS ? std::span<const double>(Ss) : std::span<const double>(Uno))
                        formas.push_back({W, D, T, S, V, false});
    }
    std::vector<Arranque> arranques(formas.size(), Arranque{INFINITY, {}, 0});
    EnParalelo(formas.size(), [&](std::size_t i) {
        Celdas c;
        Momentos mc;
        Triangulos2 t;
        Arranque& a = arranques[i];
        a.forma = formas[i];
        try {
            genera(formas[i], gruesa.detalle, t);
        } catch (const std::exception&) {
            return;
        }
        if (!CeldasCandidato(t, gruesa, gruesa.ladoMomentos, c, mc)) return;
        for (int g = 0; g < 2 * Giros; ++g) {
            const double d = Diferencia(c, fotos[std::size_t(g)], gruesa);
            if (d < a.coste)
                a.coste = d, a.giro = DosPi * (g % Giros) / Giros, a.forma.derecha = g >= Giros;
        }
    });
    pr.evaluaciones += int(formas.size());
    std::erase_if(arranques, [](const Arranque& a) { return !std::isfinite(a.coste); });
    std::sort(arranques.begin(), arranques.end(),
              [](const Arranque& a, const Arranque& b) { return a.coste < b.coste; });
    if (arranques.empty()) {
        res.segundos =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        return res;
    }

    auto punto = [&](const FormaSilueta& f, double giro) {
        Punto x{std::log(f.W), f.D};
        if (o.fijaTS) x.push_back(f.T), x.push_back(std::log(f.S));
        x.push_back(f.vueltas);
        x.push_back(giro);
        return x;
    };
    auto pasos = [&](const FormaSilueta& f, double escala) {
        Punto p{0.15, 0.05};
        if (o.fijaTS) p.push_back(0.25 * std::max(0.4, f.T)), p.push_back(0.1);
        p.push_back(0.5);
        p.push_back(0.06);
        for (double& v : p)
            v *= escala;
        return p;
    };
    // The best few starts refined on finer masks, the best of them finer still.
    Punto mejorX;
    double mejorCoste = INFINITY;
    bool mejorDerecha = false;
    const std::size_t nMedia = std::min<std::size_t>(16, arranques.size());
    std::vector<Punto> xs(nMedia);
    std::vector<double> costes(nMedia);
    std::vector<int> usadas(nMedia);
    EnParalelo(nMedia, [&](std::size_t i) {
        Problema p = pr;
        p.derecha = arranques[i].forma.derecha;
        p.evaluaciones = 0;
        // Restarted once: the simplex of a start far off shrinks before
        // it arrives.
        xs[i] = punto(arranques[i].forma, arranques[i].giro);
        for (double escala : {1.0, 0.4})
            xs[i] = NelderMead([&](const Punto& x) { return p.Coste(x, media); }, xs[i],
                               pasos(p.Forma(xs[i]), escala), 260, costes[i]);
        usadas[i] = p.evaluaciones;
    });
    // The best few of those refined on the finest masks, for the coarser
    // meshes' facets pull the values a little, and the valleys of D and S
    // hold several minima.
    std::vector<std::size_t> orden(nMedia);
    for (std::size_t i = 0; i < nMedia; ++i)
        orden[i] = i, pr.evaluaciones += usadas[i];
    std::sort(orden.begin(), orden.end(),
              [&](std::size_t a, std::size_t b) { return costes[a] < costes[b]; });
    const std::size_t nFina = std::min<std::size_t>(4, nMedia);
    std::vector<Punto> xf(nFina);
    std::vector<double> costesFinos(nFina);
    EnParalelo(nFina, [&](std::size_t i) {
        Problema p = pr;
        p.derecha = arranques[orden[i]].forma.derecha;
        p.evaluaciones = 0;
        xf[i] = xs[orden[i]];
        for (double escala : {0.4, 0.12})
            xf[i] = NelderMead([&](const Punto& x) { return p.Coste(x, fina); }, xf[i],
                               pasos(p.Forma(xf[i]), escala), 200, costesFinos[i]);
        usadas[i] = p.evaluaciones;
    });
    for (std::size_t i = 0; i < nFina; ++i) {
        pr.evaluaciones += usadas[i];
        if (costesFinos[i] < mejorCoste)
            mejorCoste = costesFinos[i], mejorX = xf[i],
            mejorDerecha = arranques[orden[i]].forma.derecha;
    }
    pr.derecha = mejorDerecha;
    for (std::size_t i = 0; i + 1 < mejorX.size(); ++i) {
        const Limites l = LimitesForma[o.fijaTS ? i : (i < 2 ? i : 4)];
        mejorX[i] = std::clamp(mejorX[i], l.lo, l.hi);
    }
    res.forma = pr.Forma(mejorX);
    res.giro = std::remainder(pr.Giro(mejorX), DosPi);

    // Standard errors from the cells' residuals and their central
    // differences in W, D, T, S, the revolutions and the turn.
    {
        const std::size_t k = mejorX.size();
        Celdas c0, p0;
        Momentos m0;
        genera(res.forma, fina.detalle, pr.t);
        CeldasCandidato(pr.t, fina, fina.ladoMomentos, c0, m0);
        CeldasFoto(foto, pr.mf, pr.Giro(mejorX), false, fina, p0);
        const std::size_t nc = c0.v.size();
        Eigen::MatrixXd J(nc, k);
        std::vector<double> h(k), desplaza(k, 0);
        const double perimetro = std::max<double>(1, double(Contorno(foto).size()));
        for (std::size_t j = 0; j < k; ++j) {
            Punto a = mejorX, b = mejorX;
            h[j] = j + 1 == k ? 0.004 : 0.01;
            a[j] += h[j], b[j] -= h[j];
            Celdas ca, cb, pa, pb;
            Momentos ma, mb;
            for (auto [x, cc, pp, mm] :
                 {std::tuple{&a, &ca, &pa, &ma}, std::tuple{&b, &cb, &pb, &mb}}) {
                try {
                    genera(pr.Forma(*x), fina.detalle, pr.t);
                    if (!CeldasCandidato(pr.t, fina, fina.ladoMomentos, *cc, *mm))
                        cc->v.assign(nc, 0);
                } catch (const std::exception&) {
                    cc->v.assign(nc, 0);
                }
                if (j + 1 == k)
                    CeldasFoto(foto, pr.mf, pr.Giro(*x), false, fina, *pp);
                else
                    *pp = p0;
            }
            double mueve = 0;
            for (std::size_t i = 0; i < nc; ++i) {
                J(long(i), long(j)) = ((ca.v[i] - pa.v[i]) - (cb.v[i] - pb.v[i])) / (2 * h[j]);
                mueve += std::abs(ca.v[i] - cb.v[i]);
            }
            // The outline's mean shift, in pixels, for a step of the size
            // of the fit's tolerances on the values (2 % of W, 0.02 of D,
            // 5 % of T, 3 % of S, half a revolution).
            const double escalon[] = {0.02, 0.02,
                                      0.05 * std::max(1.0, mejorX[std::min<std::size_t>(2, k - 1)]),
                                      0.03, 0.5};
            if (j + 1 < k)
                desplaza[j] = mueve / 2 * fina.Celda() * fina.Celda() * pr.mf.area / perimetro *
                              escalon[o.fijaTS ? j : (j < 2 ? j : 4)] / h[j];
        }
        double suma = 0;
        std::size_t borde = 0;
        for (std::size_t i = 0; i < nc; ++i) {
            const double r = c0.v[i] - p0.v[i];
            suma += r * r;
            borde += (c0.v[i] > 0 && c0.v[i] < 1) || (p0.v[i] > 0 && p0.v[i] < 1) || r != 0;
        }
        // Never less than half a pixel's uncertainty at each edge cell: a
        // value that moves the outline by less is not seen, however well
        // the rest matches.
        const double pixelesCelda = fina.Celda() * std::sqrt(pr.mf.area);
        const double sigma2 = std::max(suma / std::max(1.0, double(borde) - double(k)),
                                       std::pow(0.5 / pixelesCelda, 2));
        // A value the silhouette does not see (the revolutions of a shell
        // whose first whorls are too small to show) has a column of zeros:
        // a whisker of ridge gives it a huge error and leaves the others'.
        Eigen::MatrixXd jtj = J.transpose() * J;
        jtj.diagonal().array() += 1e-10 * jtj.trace() / double(k) + 1e-300;
        const Eigen::MatrixXd cov =
            sigma2 * jtj.ldlt().solve(Eigen::MatrixXd::Identity(long(k), long(k)));
        auto e = [&](std::size_t i) {
            const double v = cov(long(i), long(i));
            return v >= 0 ? std::sqrt(v) : NAN;
        };
        res.error.fill(NAN);
        res.error[0] = res.forma.W * e(0);
        res.error[1] = e(1);
        if (o.fijaTS) res.error[2] = e(2), res.error[3] = res.forma.S * e(3);
        res.error[4] = e(o.fijaTS ? 4 : 2);
        const FormaSilueta& f = res.forma;
        // Fixed: a small standard error, and a step the size of the
        // tolerances moves the outline by a visible share of its size
        // (along the axis, D only shows through gaps between whorls).
        const double visible = 2e-4 * res.tamano;
        auto ve = [&](std::size_t i) {
            return desplaza[o.fijaTS ? i : (i < 2 ? i : 2)] >= visible;
        };
        res.fijado = {res.error[0] <= 0.05 * f.W && ve(0), res.error[1] <= 0.05 && ve(1),
                      o.fijaTS && res.error[2] <= 0.1 * std::max(0.5, f.T) && ve(2),
                      o.fijaTS && res.error[3] <= 0.05 * f.S && ve(3),
                      res.error[4] <= 0.5 && ve(4)};
    }

    // The fit's silhouette in the photograph's pixels, and both outlines.
    genera(res.forma, fina.detalle, pr.t);
    Celdas cf;
    Momentos mfit;
    CeldasCandidato(pr.t, fina, fina.ladoMomentos, cf, mfit);
    const double sC = std::sqrt(mfit.area), sP = std::sqrt(pr.mf.area);
    res.escala = sP / sC;
    const double co = std::cos(pr.Giro(mejorX)), si = std::sin(pr.Giro(mejorX));
    Triangulos2 t = pr.t;
    for (auto& q : t)
        for (int v = 0; v < 3; ++v) {
            const double u = (q[2 * v] - mfit.cx) / sC, w = (q[2 * v + 1] - mfit.cy) / sC;
            q[2 * v] = pr.mf.cx + sP * (co * u - si * w);
            q[2 * v + 1] = pr.mf.cy + sP * (si * u + co * w);
        }
    Mascara& a = res.ajustada;
    a.ancho = foto.ancho, a.alto = foto.alto;
    a.dentro.assign(foto.dentro.size(), 0);
    {
        // Rellena fills a square: the photograph's pixels are its corner.
        const int lado = std::max(foto.ancho, foto.alto);
        std::vector<std::uint8_t> g;
        Rellena(t, 1, 0, 0, lado, g);
        for (int y = 0; y < foto.alto; ++y)
            for (int x = 0; x < foto.ancho; ++x)
                a.dentro[std::size_t(y) * std::size_t(foto.ancho) + std::size_t(x)] =
                    g[std::size_t(y) * std::size_t(lado) + std::size_t(x)];
    }
    std::size_t xo = 0;
    for (std::size_t i = 0; i < a.dentro.size(); ++i)
        xo += a.dentro[i] != foto.dentro[i];
    res.diferencia = double(xo) / n;
    const auto cFoto = Contorno(foto), cFit = Contorno(a);
    const std::vector<double> dFoto = Distancias(cFoto, cFit), dFit = Distancias(cFit, cFoto);
    double suma = 0;
    std::size_t dentro = 0;
    for (double d : dFoto)
        suma += d * d, dentro += d <= res.tolerancia;
    res.rms = std::sqrt(suma / double(std::max<std::size_t>(1, dFoto.size())));
    res.p95 = Cuantil(dFoto, 0.95);
    res.explicado = double(dentro) / double(std::max<std::size_t>(1, dFoto.size()));
    dentro = 0;
    for (double d : dFit)
        dentro += d <= res.tolerancia;
    res.cubierto = dFit.empty() ? 0 : double(dentro) / double(dFit.size());
    res.aceptable =
        res.explicado >= ExplicadoMinimoSilueta && res.cubierto >= CubiertoMinimoSilueta;
    res.evaluaciones = pr.evaluaciones;
    res.segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    return res;
}
