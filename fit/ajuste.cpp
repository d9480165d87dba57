// ---------------------------------------------------------------------------
// The fit: a start from the self-similarity of the surface (its normals are
// square to the field of a spiral similarity, a linear problem), a search of
// the generating ellipse on the shell unrolled by that similarity, then one
// robust least-squares refinement of every value and each point's place on
// the surface, and the distances of all points to the fitted surface.
// ---------------------------------------------------------------------------
#include "ajuste.h"

#include <Eigen/Dense>
#include <ceres/ceres.h>
#include <ceres/rotation.h>
#include <nanoflann.hpp>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <numeric>
#include <random>

namespace {

using V3 = Eigen::Vector3d;
constexpr double DosPi = 2 * M_PI;

struct Nube {
    const std::vector<V3>& p;
    std::size_t kdtree_get_point_count() const { return p.size(); }
    double kdtree_get_pt(std::size_t i, std::size_t d) const { return p[i][int(d)]; }
    template <class B> bool kdtree_get_bbox(B&) const { return false; }
};
using Arbol =
    nanoflann::KDTreeSingleIndexAdaptor<nanoflann::L2_Simple_Adaptor<double, Nube>, Nube, 3>;

// The plane of a point's k nearest neighbours: its normal.
V3 Normal(const std::vector<V3>& p, const Arbol& arbol, const V3& q, std::size_t k) {
    std::vector<std::uint32_t> idx(k);
    std::vector<double> d2(k);
    k = arbol.knnSearch(q.data(), k, idx.data(), d2.data());
    V3 m = V3::Zero();
    for (std::size_t i = 0; i < k; ++i)
        m += p[idx[i]];
    m /= double(k);
    Eigen::Matrix3d c = Eigen::Matrix3d::Zero();
    for (std::size_t i = 0; i < k; ++i)
        c += (p[idx[i]] - m) * (p[idx[i]] - m).transpose();
    Eigen::SelfAdjointEigenSolver<Eigen::Matrix3d> s(c);
    return s.eigenvectors().col(0);
}

double Mediana(std::vector<double> v) {
    if (v.empty()) return 0;
    std::nth_element(v.begin(), v.begin() + long(v.size() / 2), v.end());
    return v[v.size() / 2];
}

double Cuantil(std::vector<double> v, double q) {
    if (v.empty()) return 0;
    const std::size_t i = std::min(v.size() - 1, std::size_t(q * double(v.size())));
    std::nth_element(v.begin(), v.begin() + long(i), v.end());
    return v[i];
}

// The spiral similarity whose field v(p) = w x p + l p + c is most nearly
// tangent to the surface: n . v = 0 at every point, by reweighted least squares.
struct Similitud {
    V3 w, c;
    double l;
};

Similitud SimilitudDe(const std::vector<V3>& p, const std::vector<V3>& n) {
    std::vector<Eigen::Matrix<double, 7, 1>> m(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
        m[i].segment<3>(0) = p[i].cross(n[i]);
        m[i](3) = n[i].dot(p[i]);
        m[i].segment<3>(4) = n[i];
    }
    std::vector<double> w(p.size(), 1.0), e(p.size());
    Eigen::Matrix<double, 7, 1> x;
    for (int vuelta = 0; vuelta < 6; ++vuelta) {
        Eigen::Matrix<double, 7, 7> a = Eigen::Matrix<double, 7, 7>::Zero();
        for (std::size_t i = 0; i < p.size(); ++i)
            a += w[i] * m[i] * m[i].transpose();
        Eigen::SelfAdjointEigenSolver<Eigen::Matrix<double, 7, 7>> s(a);
        x = s.eigenvectors().col(0);
        for (std::size_t i = 0; i < p.size(); ++i)
            e[i] = std::abs(m[i].dot(x));
        const double sigma = 1.4826 * Mediana(e) + 1e-12;
        for (std::size_t i = 0; i < p.size(); ++i)
            w[i] = 1 / (1 + std::pow(e[i] / (2 * sigma), 2));
    }
    if (x(3) < 0) x = -x;
    return {x.segment<3>(0), x.segment<3>(4), x(3)};
}

// The least of f near x, by Nelder and Mead's simplex from steps paso.
template <int N, class F>
Eigen::Matrix<double, N, 1> Simplex(F f, Eigen::Matrix<double, N, 1> x,
                                    const Eigen::Matrix<double, N, 1>& paso, int evaluaciones) {
    using Vn = Eigen::Matrix<double, N, 1>;
    std::array<Vn, N + 1> v;
    std::array<double, N + 1> fv;
    v[0] = x, fv[0] = f(x);
    for (int i = 0; i < N; ++i) {
        v[i + 1] = x, v[i + 1](i) += paso(i);
        fv[i + 1] = f(v[i + 1]);
    }
    for (int e = N + 1; e < evaluaciones;) {
        std::array<int, N + 1> o;
        std::iota(o.begin(), o.end(), 0);
        std::sort(o.begin(), o.end(), [&](int a, int b) { return fv[a] < fv[b]; });
        const int peor = o[N], mejor = o[0], segundo = o[N - 1];
        Vn centro = Vn::Zero();
        for (int i = 0; i < N; ++i)
            centro += v[o[i]] / N;
        const Vn r = centro + (centro - v[peor]);
        const double fr = f(r);
        ++e;
        if (fr < fv[mejor]) {
            const Vn x2 = centro + 2 * (centro - v[peor]);
            const double f2 = f(x2);
            ++e;
            if (f2 < fr)
                v[peor] = x2, fv[peor] = f2;
            else
                v[peor] = r, fv[peor] = fr;
        } else if (fr < fv[segundo]) {
            v[peor] = r, fv[peor] = fr;
        } else {
            const Vn c = centro + 0.5 * (v[peor] - centro);
            const double fc = f(c);
            ++e;
            if (fc < fv[peor]) {
                v[peor] = c, fv[peor] = fc;
            } else {
                for (int i = 1; i <= N; ++i) {
                    v[o[i]] = v[mejor] + 0.5 * (v[o[i]] - v[mejor]);
                    fv[o[i]] = f(v[o[i]]);
                    ++e;
                }
            }
        }
    }
    return v[std::size_t(std::min_element(fv.begin(), fv.end()) - fv.begin())];
}

// How far a map of the scan falls from the scan: each point's image's
// distance to the nearest point, at the point's own scale (times
// escala), squared and capped at tope squared; the mean.
template <class M>
double Lejania(const std::vector<V3>& p, const Arbol& arbol, M mapa, double escala, double tope) {
    double suma = 0;
    for (const V3& q : p) {
        const V3 m = mapa(q);
        std::uint32_t k;
        double d2;
        arbol.knnSearch(m.data(), 1, &k, &d2);
        suma += std::min(d2 * escala * escala, tope * tope);
    }
    return suma / double(p.size());
}

// Raup's surface in its own frame, the apex at the origin and the axis y:
// ring psi has r = s 0.25 W^(psi / 2 pi); z mirrored by manoZ.
template <class T>
void PuntoRaup(const T* forma, const T& psi, const T& theta, double s, double manoZ, T* x) {
    const T r = s * 0.25 * exp(forma[0] * psi / DosPi);
    const T c = r * (1.0 + forma[1]) / (1.0 - forma[1]);
    const T rho = c + r * cos(theta);
    x[0] = rho * cos(psi);
    x[1] = forma[2] * c + forma[3] * r * sin(theta);
    x[2] = manoZ * rho * sin(psi);
}

struct Residuo {
    V3 p;
    double s, manoZ;
    template <class T>
    bool operator()(const T* giro, const T* t, const T* forma, const T* lugar, T* res) const {
        T x[3], y[3];
        PuntoRaup(forma, lugar[0], lugar[1], s, manoZ, x);
        ceres::AngleAxisRotatePoint(giro, x, y);
        for (int i = 0; i < 3; ++i)
            res[i] = T(p[i]) - (y[i] + t[i]);
        return true;
    }
};

// A start: the frame, the values and each point's place on the surface.
struct Arranque {
    Eigen::Matrix3d R; // columns: x, the axis, z
    V3 apice;
    double manoZ, s, lnW, D, T, S, coste;
    std::vector<double> psi, theta;
};

struct Malla {
    double g, T, S;
};

// A point's distance to the ellipse of semi-axes 1 and S, to first order,
// from its coordinates a, b scaled to the unit circle: the level of
// hypot(a, b) - 1 over its gradient's length. Scaled by the shorter axis
// alone, a tall ellipse would seem nearer the points than it is.
double DistanciaElipse(double a, double b, double S) {
    const double h = std::hypot(a, b);
    return std::abs(h - 1) * h / std::max(std::hypot(a, b / S), 1e-12);
}

// Frame of axis up: local coordinates of p (apex at origin).
Eigen::Matrix3d Marco(const V3& arriba) {
    V3 x = arriba.unitOrthogonal();
    return (Eigen::Matrix3d() << x, arriba, x.cross(arriba)).finished();
}

// The cuantos best ellipses on the unrolled shell for frame (R, apice,
// hand), one for each D, T and S, by a search over those and the scale
// within one whorl.
std::vector<Arranque> Busca(const std::vector<V3>& p, const Eigen::Matrix3d& R, const V3& apice,
                            double manoZ, double lnW, double tope, std::size_t cuantos) {
    const std::size_t n = p.size();
    std::vector<double> rho(n), y(n), f(n), q(n);
    double maximo = 0;
    for (std::size_t i = 0; i < n; ++i) {
        const V3 l = R.transpose() * (p[i] - apice);
        const double z = manoZ * l.z();
        double phi = std::atan2(z, l.x());
        if (phi < 0) phi += DosPi;
        f[i] = std::exp(lnW * phi / DosPi);
        rho[i] = std::hypot(l.x(), z) / f[i];
        y[i] = l.y() / f[i];
        q[i] = std::hypot(rho[i], y[i]);
        maximo = std::max(maximo, q[i]);
    }
    const double W = std::exp(lnW);
    // Where the unrolled points lie, a little widened: the last two whorls
    // of a start must run there, or the points left unexplained cost it.
    constexpr int Lado = 96;
    double yLo = 0, yHi = 0;
    for (std::size_t i = 0; i < n; ++i)
        yLo = std::min(yLo, y[i]), yHi = std::max(yHi, y[i]);
    const double celda = std::max(maximo, yHi - yLo) / (Lado - 4);
    std::vector<char> ocupado(Lado * Lado, 0);
    auto casilla = [&](double a, double b) {
        return std::pair<int, int>(int(a / celda) + 2, int((b - yLo) / celda) + 2);
    };
    for (std::size_t i = 0; i < n; ++i) {
        const auto [cx, cy] = casilla(rho[i], y[i]);
        for (int dx = -2; dx <= 2; ++dx)
            for (int dy = -2; dy <= 2; ++dy) {
                const int x = cx + dx, yy = cy + dy;
                if (x >= 0 && x < Lado && yy >= 0 && yy < Lado)
                    ocupado[std::size_t(yy * Lado + x)] = 1;
            }
    }
    auto falta = [&](double a, double b) {
        const auto [x, yy] = casilla(a, b);
        return x < 0 || x >= Lado || yy < 0 || yy >= Lado || !ocupado[std::size_t(yy * Lado + x)];
    };
    constexpr int Muestras = 32;
    const double penaliza = double(n) * tope * tope / (2 * Muestras);
    static const double Ds[] = {0, 0.05, 0.1, 0.15, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8};
    static const double Ts[] = {0, 0.2, 0.4, 0.6, 0.8, 1, 1.25, 1.5, 1.75,
                                2, 2.5, 3,   3.5, 4,   5, 6,    7,   8};
    static const double Ss[] = {0.5, 0.65, 0.8, 0.9, 1, 1.1, 1.25, 1.4, 1.6, 1.8, 2.1, 2.5};
    constexpr int Fases = 16;
    std::vector<Arranque> mejores; // sorted by cost
    for (double D : Ds)
        for (double T : Ts)
            for (double S : Ss) {
                const double g = (1 + D) / (1 - D);
                const double emax = g * std::hypot(1.0, T) + std::max(1.0, S);
                const double emin = std::max(g * std::hypot(1.0, T) - std::max(1.0, S), 0.02);
                double costeMejor = mejores.size() < cuantos ? INFINITY : mejores.back().coste,
                       r0Mejor = 0;
                for (int u = 0; u < Fases; ++u) {
                    const double r0 = maximo / emax * std::pow(W, -double(u) / Fases);
                    double coste = 0;
                    for (int k = 0; k >= -1; --k) {
                        const double e = r0 * std::pow(W, k);
                        for (int j = 0; j < Muestras; ++j) {
                            const double th = DosPi * j / Muestras;
                            coste += falta(e * (g + std::cos(th)), e * (T * g + S * std::sin(th))) *
                                     penaliza;
                        }
                    }
                    for (std::size_t i = 0; i < n && coste < costeMejor; ++i) {
                        const int kmin = int(std::ceil(std::log(q[i] / (r0 * emax)) / lnW - 1e-9));
                        const int kmax =
                            std::min(kmin + 8, int(std::floor(std::log(q[i] / (r0 * emin)) / lnW)));
                        double d = tope;
                        for (int k = kmin; k <= kmax; ++k) {
                            const double e = r0 * std::pow(W, k);
                            const double a = rho[i] / e - g, b = (y[i] / e - T * g) / S;
                            d = std::min(d, DistanciaElipse(a, b, S) * e * f[i]);
                        }
                        coste += d * d;
                    }
                    if (coste < costeMejor) costeMejor = coste, r0Mejor = r0;
                }
                if (r0Mejor == 0) continue;
                Arranque a;
                a.R = R, a.apice = apice, a.manoZ = manoZ, a.lnW = lnW, a.s = 4 * r0Mejor;
                a.D = D, a.T = T, a.S = S, a.coste = costeMejor;
                mejores.insert(std::upper_bound(mejores.begin(), mejores.end(), a,
                                                [](const Arranque& x, const Arranque& y) {
                                                    return x.coste < y.coste;
                                                }),
                               a);
                if (mejores.size() > cuantos) mejores.pop_back();
            }
    return mejores;
}

// Each point's place on the start's surface: its whorl, the nearest of
// those its distance from the apex allows, and its angle on that ellipse.
void Lugares(const std::vector<V3>& p, Arranque& a) {
    const double W = std::exp(a.lnW), r0 = a.s / 4, g = (1 + a.D) / (1 - a.D);
    const double emax = g * std::hypot(1.0, a.T) + std::max(1.0, a.S);
    a.psi.resize(p.size());
    a.theta.resize(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
        const V3 l = a.R.transpose() * (p[i] - a.apice);
        const double z = a.manoZ * l.z();
        double phi = std::atan2(z, l.x());
        if (phi < 0) phi += DosPi;
        const double f = std::exp(a.lnW * phi / DosPi);
        const double rho = std::hypot(l.x(), z) / f, y = l.y() / f;
        const double q = std::hypot(rho, y);
        const int kmin =
            int(std::clamp(std::ceil(std::log(q / (r0 * emax)) / a.lnW - 1e-9), -40.0, 40.0));
        double dmin = INFINITY;
        a.psi[i] = phi, a.theta[i] = 0;
        for (int k = kmin; k <= kmin + 8; ++k) {
            const double e = r0 * std::pow(W, k);
            const double u = rho / e - g, v = (y / e - a.T * g) / a.S;
            const double d = DistanciaElipse(u, v, a.S) * e;
            if (d < dmin) {
                dmin = d;
                a.psi[i] = phi + DosPi * k;
                a.theta[i] = std::atan2(v, u);
            }
        }
    }
}

struct Refinado {
    double giro[3], t[3], forma[4];
    std::vector<std::array<double, 2>> lugar;
    double s, manoZ, coste;
    double desde = 0, hasta = 0; // the rings its feet lie on, set by RefinaPorPies
    double parte;                // share of the points within twice the loss's scale
    int iteraciones;
    Eigen::Matrix<double, 10, 10> covarianza;
};

Refinado Refina(const std::vector<V3>& p, const Arranque& a, double escalaPerdida,
                int iteraciones) {
    Refinado r;
    r.s = a.s;
    r.manoZ = a.manoZ;
    ceres::RotationMatrixToAngleAxis(a.R.data(), r.giro);
    for (int i = 0; i < 3; ++i)
        r.t[i] = a.apice[i];
    r.forma[0] = a.lnW, r.forma[1] = a.D, r.forma[2] = a.T, r.forma[3] = a.S;
    r.lugar.resize(p.size());
    ceres::Problem::Options po;
    po.loss_function_ownership = ceres::DO_NOT_TAKE_OWNERSHIP;
    ceres::Problem problema(po);
    ceres::CauchyLoss perdida(escalaPerdida);
    std::vector<ceres::CostFunction*> costes;
    for (std::size_t i = 0; i < p.size(); ++i) {
        r.lugar[i] = {a.psi[i], a.theta[i]};
        auto* c = new ceres::AutoDiffCostFunction<Residuo, 3, 3, 3, 4, 2>(
            new Residuo{p[i], r.s, r.manoZ});
        problema.AddResidualBlock(c, &perdida, r.giro, r.t, r.forma, r.lugar[i].data());
        // A point far off may be thrown far along the growth, where the
        // surface overflows: it stays within a whorl of its start.
        problema.SetParameterLowerBound(r.lugar[i].data(), 0, a.psi[i] - DosPi);
        problema.SetParameterUpperBound(r.lugar[i].data(), 0, a.psi[i] + DosPi);
    }
    problema.SetParameterLowerBound(r.forma, 0, 0.1);
    problema.SetParameterUpperBound(r.forma, 0, std::log(1e6));
    problema.SetParameterLowerBound(r.forma, 1, 0);
    problema.SetParameterUpperBound(r.forma, 1, 0.95);
    problema.SetParameterLowerBound(r.forma, 2, 0);
    problema.SetParameterUpperBound(r.forma, 2, 30);
    problema.SetParameterLowerBound(r.forma, 3, 0.05);
    problema.SetParameterUpperBound(r.forma, 3, 5);
    ceres::Solver::Options so;
    so.linear_solver_type = ceres::DENSE_SCHUR;
    so.max_num_iterations = iteraciones;
    so.num_threads = 1;
    so.function_tolerance = 1e-8;
    ceres::Solver::Summary sum;
    ceres::Solve(so, &problema, &sum);
    r.coste = sum.final_cost;
    std::size_t cerca = 0;
    std::vector<ceres::ResidualBlockId> bloques;
    problema.GetResidualBlocks(&bloques);
    for (ceres::ResidualBlockId id : bloques) {
        double e; // half the squared distance
        problema.EvaluateResidualBlock(id, false, &e, nullptr, nullptr);
        cerca += e <= 2 * escalaPerdida * escalaPerdida;
    }
    r.parte = double(cerca) / double(std::max<std::size_t>(1, p.size()));
    r.iteraciones = int(sum.iterations.size());

    // The values' covariance: each point's place eliminated from its own
    // three equations (a Schur complement), the rest summed and inverted.
    Eigen::Matrix<double, 10, 10> h = Eigen::Matrix<double, 10, 10>::Zero();
    double suma = 0;
    std::size_t usados = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        double res[3];
        Eigen::Matrix<double, 3, 3, Eigen::RowMajor> j0, j1;
        Eigen::Matrix<double, 3, 4, Eigen::RowMajor> j2;
        Eigen::Matrix<double, 3, 2, Eigen::RowMajor> j3;
        double* js[] = {j0.data(), j1.data(), j2.data(), j3.data()};
        const double* ps[] = {r.giro, r.t, r.forma, r.lugar[i].data()};
        Residuo f{p[i], r.s, r.manoZ};
        ceres::AutoDiffCostFunction<Residuo, 3, 3, 3, 4, 2> c(new Residuo(f));
        c.Evaluate(ps, res, js);
        const double d2 = res[0] * res[0] + res[1] * res[1] + res[2] * res[2];
        if (d2 > 9 * escalaPerdida * escalaPerdida) continue; // an outlier weighs nothing
        Eigen::Matrix<double, 3, 10> jg;
        jg << j0, j1, j2;
        const Eigen::Matrix2d ll = j3.transpose() * j3 + 1e-12 * Eigen::Matrix2d::Identity();
        const Eigen::Matrix3d proy =
            Eigen::Matrix3d::Identity() - j3 * ll.inverse() * j3.transpose();
        h += jg.transpose() * proy * jg;
        suma += d2;
        ++usados;
    }
    const double libres = std::max(1.0, double(usados) - 10);
    const double sigma2 = suma / libres; // one degree of freedom a point: the normal distance
    r.covarianza = sigma2 * h.completeOrthogonalDecomposition().pseudoInverse();
    return r;
}

// Whether D, T or S of a refinement ended on the bound Refina sets it: a
// value held there is not fitted, and the start that led there was wrong.
bool AlTope(const double* forma) {
    return forma[1] >= 0.95 - 1e-6 || forma[2] >= 30 - 1e-6 || forma[3] >= 5 - 1e-6;
}

// A refined fit's surface in the unit frame.
struct Superficie {
    Eigen::Matrix3d R;
    V3 t;
    double forma[4], s, manoZ;
    explicit Superficie(const Refinado& r) : t(r.t[0], r.t[1], r.t[2]), s(r.s), manoZ(r.manoZ) {
        ceres::AngleAxisToRotationMatrix(r.giro, R.data());
        std::copy(r.forma, r.forma + 4, forma);
    }
    V3 operator()(double psi, double theta) const {
        double x[3];
        PuntoRaup(forma, psi, theta, s, manoZ, x);
        return R * V3(x[0], x[1], x[2]) + t;
    }
};

// Each point's foot on the surface between rings desde and hasta: the
// nearest of a sample of it (anillos rings a revolution, puntos a ring),
// then a few Gauss-Newton steps on its place; its distance and the
// surface's unit normal there.
struct Pies {
    std::vector<std::array<double, 2>> lugar;
    std::vector<double> d;
    std::vector<V3> normal;
};

Pies PiesDe(const std::vector<V3>& p, const Superficie& sup, double desde, double hasta,
            int anillos, int puntos) {
    std::vector<V3> muestra;
    std::vector<std::array<double, 2>> lugarMuestra;
    for (double psi = desde; psi <= hasta; psi += DosPi / anillos)
        for (int j = 0; j < puntos; ++j) {
            const double th = DosPi * j / puntos;
            muestra.push_back(sup(psi, th));
            lugarMuestra.push_back({psi, th});
        }
    const Nube nube{muestra};
    Arbol arbol(3, nube, nanoflann::KDTreeSingleIndexAdaptorParams(16));
    arbol.buildIndex();
    Pies f;
    f.lugar.resize(p.size()), f.d.resize(p.size()), f.normal.resize(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
        std::uint32_t k;
        double d2;
        arbol.knnSearch(p[i].data(), 1, &k, &d2);
        double u = lugarMuestra[k][0], v = lugarMuestra[k][1];
        V3 r = p[i] - sup(u, v);
        V3 du, dv;
        for (int paso = 0; paso < 4; ++paso) {
            constexpr double h = 1e-6;
            du = (sup(u + h, v) - sup(u - h, v)) / (2 * h);
            dv = (sup(u, v + h) - sup(u, v - h)) / (2 * h);
            Eigen::Matrix<double, 3, 2> j;
            j << du, dv;
            const Eigen::Vector2d delta = (j.transpose() * j).ldlt().solve(j.transpose() * r);
            if (!delta.allFinite()) break;
            const double un = std::clamp(u + delta(0), desde, hasta), vn = v + delta(1);
            const V3 rn = p[i] - sup(un, vn);
            if (rn.norm() >= r.norm()) break;
            u = un, v = vn, r = rn;
        }
        f.lugar[i] = {u, v};
        f.d[i] = r.norm();
        const V3 n = du.cross(dv);
        f.normal[i] = n.norm() > 0 ? V3(n.normalized()) : V3::UnitX();
    }
    return f;
}

// The rings a refined fit's points lie on, a little widened.
std::pair<double, double> Anillos(const Refinado& r) {
    std::vector<double> psis;
    for (const auto& l : r.lugar)
        psis.push_back(l[0]);
    const double hasta = Cuantil(psis, 0.998) + 0.3;
    return {std::max(Cuantil(psis, 0.002) - 0.5, hasta - DosPi * (MaximoVueltas + 4)), hasta};
}

Arranque ArranqueDe(const Refinado& r) {
    Arranque a;
    ceres::AngleAxisToRotationMatrix(r.giro, a.R.data());
    a.apice = V3(r.t[0], r.t[1], r.t[2]);
    a.manoZ = r.manoZ, a.s = r.s;
    a.lnW = r.forma[0], a.D = r.forma[1], a.T = r.forma[2], a.S = r.forma[3];
    a.coste = r.coste;
    return a;
}

// Rounds of: each point to its nearest foot on the surface, whatever its
// whorl, then the values and the feet refined together. A start's whorl
// for a point is only a guess; the nearest foot may lie on another. The
// rings searched are those the previous round's feet lay on.
// Points on whorls not five times thicker than the noise are left out: a
// tube fitted to a blob of noise comes out too thick, and pulls the rest.
Refinado RefinaPorPies(const std::vector<V3>& p, Refinado r, int rondas, int iteraciones,
                       int anillos, int puntos, int& total) {
    auto [desde, hasta] = r.hasta > r.desde ? std::pair(r.desde, r.hasta) : Anillos(r);
    for (int ronda = 0; ronda < rondas; ++ronda) {
        const Pies f = PiesDe(p, Superficie(r), desde, hasta, anillos, puntos);
        const double ruido = 1.4826 * Mediana(f.d);
        Arranque a = ArranqueDe(r);
        std::vector<V3> q;
        for (std::size_t i = 0; i < p.size(); ++i) {
            const double grueso = r.s * 0.25 * std::exp(r.forma[0] * f.lugar[i][0] / DosPi) *
                                  std::min(1.0, r.forma[3]);
            if (grueso < 5 * ruido) continue;
            q.push_back(p[i]);
            a.psi.push_back(f.lugar[i][0]), a.theta.push_back(f.lugar[i][1]);
        }
        if (q.size() < p.size() / 4) { // a start too poor to judge the noise by
            q = p, a.psi.clear(), a.theta.clear();
            for (const auto& l : f.lugar)
                a.psi.push_back(l[0]), a.theta.push_back(l[1]);
        }
        Refinado n = Refina(q, a, 0.01, iteraciones);
        total += n.iteraciones;
        double cambio = 0;
        for (int k = 0; k < 4; ++k)
            cambio = std::max(cambio, std::abs(n.forma[k] - r.forma[k]));
        r = std::move(n);
        std::vector<double> psis;
        for (const auto& l : f.lugar)
            psis.push_back(l[0]);
        hasta = Cuantil(psis, 0.998) + 0.3;
        desde = std::max(Cuantil(psis, 0.002) - 0.5, hasta - DosPi * (MaximoVueltas + 4));
        if (cambio < 1e-4) break;
    }
    r.desde = desde, r.hasta = hasta;
    return r;
}

// How badly a fit explains a scan, both ways: the share of points farther
// than tau from the surface (softly: squared and capped at 1), plus the
// share of the surface, over the whorls the near points lie on and weighed
// by its area, that is farther than twice tau from every point of the
// scan. A wrong shell that runs near the points, a tangle of thin whorls
// or a flat coil of the other hand, mostly runs where the scan is not.
double Puntua(const std::vector<V3>& p, const Arbol& escaneo, const Refinado& r, double tau) {
    const Superficie sup(r);
    const Pies f = PiesDe(p, sup, r.desde, r.hasta, 48, 24);
    double lejos = 0;
    std::vector<double> cerca;
    for (std::size_t i = 0; i < p.size(); ++i) {
        lejos += std::min(1.0, std::pow(f.d[i] / tau, 2));
        if (f.d[i] <= tau) cerca.push_back(f.lugar[i][0]);
    }
    if (cerca.empty()) return 2;
    const double desde = Cuantil(cerca, 0.01), hasta = Cuantil(cerca, 0.99);
    double cubierto = 0, todo = 0;
    for (double psi = desde; psi <= hasta; psi += DosPi / 48) {
        const double area = std::exp(2 * r.forma[0] * psi / DosPi);
        for (int j = 0; j < 24; ++j) {
            const V3 q = sup(psi, DosPi * j / 24);
            std::uint32_t k;
            double d2;
            escaneo.knnSearch(q.data(), 1, &k, &d2);
            cubierto += area * (d2 <= 4 * tau * tau);
            todo += area;
        }
    }
    return lejos / double(p.size()) + (todo > 0 ? 1 - cubierto / todo : 1);
}

std::array<double, 3> Arr(const V3& v) {
    return {v.x(), v.y(), v.z()};
}

} // namespace

std::array<double, 3> ResultadoAjuste::Superficie(double psi, double theta) const {
    const double forma[4] = {std::log(W), D, T, S};
    double x[3];
    PuntoRaup(forma, psi, theta, escalaInterna, manoZ, x);
    std::array<double, 3> y;
    for (int i = 0; i < 3; ++i)
        y[i] = rotacion[i] * x[0] + rotacion[3 + i] * x[1] + rotacion[6 + i] * x[2] + traslacion[i];
    return y;
}

ResultadoAjuste AjustaRaup(const Ejemplar& e, const OpcionesAjuste& o) {
    const auto inicio = std::chrono::steady_clock::now();
    ResultadoAjuste res;
    // Into a frame of unit size about the centroid, for the solver's sake.
    V3 lo = V3::Constant(INFINITY), hi = -lo, centro = V3::Zero();
    for (const auto& q : e.puntos) {
        const V3 v(q[0], q[1], q[2]);
        lo = lo.cwiseMin(v), hi = hi.cwiseMax(v), centro += v;
    }
    centro /= double(e.puntos.size());
    const double L = std::max((hi - lo).norm(), 1e-300);
    res.tamano = (hi - lo).norm();
    res.tolerancia = o.tolerancia * L;
    std::vector<V3> p;
    p.reserve(e.puntos.size());
    for (const auto& q : e.puntos)
        p.push_back((V3(q[0], q[1], q[2]) - centro) / L);

    const Nube nube{p};
    Arbol arbol(3, nube, nanoflann::KDTreeSingleIndexAdaptorParams(16));
    arbol.buildIndex();
    std::mt19937 azar(o.semilla);
    std::vector<std::size_t> orden(p.size());
    std::iota(orden.begin(), orden.end(), 0);
    std::shuffle(orden.begin(), orden.end(), azar);
    const std::size_t nNormales = std::min<std::size_t>(p.size(), 3000);
    std::vector<V3> pm, nm;
    for (std::size_t i = 0; i < nNormales; ++i) {
        pm.push_back(p[orden[i]]);
        nm.push_back(Normal(p, arbol, pm.back(), 24));
    }
    const Similitud sim = SimilitudDe(pm, nm);
    const double w = std::max(sim.w.norm(), 1e-12);
    const V3 ejeSimilitud = sim.w / w;
    double lnW = std::clamp(DosPi * sim.l / w, 0.05, std::log(1e4));
    V3 apice =
        -(sim.l * Eigen::Matrix3d::Identity() + (Eigen::Matrix3d() << 0, -sim.w.z(), sim.w.y(),
                                                 sim.w.z(), 0, -sim.w.x(), -sim.w.y(), sim.w.x(), 0)
                                                    .finished())
             .lu()
             .solve(sim.c);
    if (!apice.allFinite() || apice.norm() > 10) apice = V3::Zero();
    // The similarity's apex and growth, made good by the shell's own
    // symmetries: shrunk by W about its apex, a shell falls on itself, a
    // whorl on the one before; turned half a revolution about its axis and
    // shrunk by the root of W, too. The first alone is also met by W squared,
    // and nearly by a W near 1, which hardly moves a point; the second is
    // not.
    {
        const std::size_t nSimetria = std::min<std::size_t>(pm.size(), 500);
        const std::vector<V3> ps(pm.begin(), pm.begin() + long(nSimetria));
        const Eigen::AngleAxisd media(M_PI, sim.w / w);
        using V4 = Eigen::Matrix<double, 4, 1>;
        auto simetrias = [&](const V4& x) {
            const V3 c = x.head<3>();
            const double lw = std::clamp(x(3), 0.2, 3.0);
            const double f = std::exp(-lw), g = std::exp(-lw / 2);
            return Lejania(
                       ps, arbol, [&](const V3& q) { return V3(c + (q - c) * f); }, 1 / f, 0.03) +
                   Lejania(
                       ps, arbol, [&](const V3& q) { return V3(c + g * (media * (q - c))); }, 1 / g,
                       0.03);
        };
        double mejor = INFINITY;
        V4 elegido(apice.x(), apice.y(), apice.z(), lnW);
        for (double factor : {0.7, 0.85, 1.0, 1.2, 1.45}) {
            V4 x;
            x << apice, std::clamp(lnW * factor, 0.2, 3.0);
            x = Simplex<4>(simetrias, x, V4(0.03, 0.03, 0.03, 0.1 * x(3)), 100);
            const double f = simetrias(x);
            if (f < mejor) mejor = f, elegido = x;
        }
        apice = elegido.head<3>(), lnW = std::clamp(elegido(3), 0.2, 3.0);
    }
    const V3 eje = ejeSimilitud;

    // Both hands: up against the field's rotation is the generator's own.
    const std::size_t nBusca = std::min<std::size_t>(pm.size(), 300);
    const std::vector<V3> pb(pm.begin(), pm.begin() + long(nBusca));
    const std::size_t nRef = std::min<std::size_t>(pm.size(), o.muestra);
    const std::vector<V3> pr(pm.begin(), pm.begin() + long(nRef));
    // Several starts of each hand refined briefly on few points; the best
    // few of each refined by their feet on more and scored with their
    // normals; the best of all refined on the most.
    const std::size_t nMedio = std::min<std::size_t>(pm.size(), 800);
    const std::vector<V3> pmed(pm.begin(), pm.begin() + long(nMedio));
    int iteraciones = 0;
    Refinado mejor;
    double mejorPuntos = INFINITY;
    for (double manoZ : {1.0, -1.0}) {
        const V3 arriba = manoZ > 0 ? -eje : eje;
        std::vector<Arranque> arranques;
        for (double factor : {0.94, 1.0, 1.07}) {
            std::vector<Arranque> b = Busca(pb, Marco(arriba), apice, manoZ, lnW * factor, 0.03, 4);
            arranques.insert(arranques.end(), b.begin(), b.end());
        }
        std::vector<Refinado> candidatos;
        for (Arranque& a : arranques) {
            Lugares(pb, a);
            Refinado r = Refina(pb, a, 0.01, 15);
            iteraciones += r.iteraciones;
            candidatos.push_back(std::move(r));
        }
        std::sort(candidatos.begin(), candidatos.end(),
                  [](const Refinado& x, const Refinado& y) { return x.coste < y.coste; });
        for (std::size_t c = 0; c < std::min<std::size_t>(2, candidatos.size()); ++c) {
            Refinado r = RefinaPorPies(pmed, std::move(candidatos[c]), 3, 15, 48, 24, iteraciones);
            const double puntos = Puntua(pmed, arbol, r, 0.01);
            if (puntos < mejorPuntos) mejorPuntos = puntos, mejor = std::move(r);
        }
    }
    mejor = RefinaPorPies(pr, std::move(mejor), 4, 30, 96, 48, iteraciones);

    // Every point's distance to the fitted surface: the nearest of a dense
    // sample of it, then a few Gauss-Newton steps on its place.
    const double* forma = mejor.forma;
    Eigen::Matrix3d R;
    ceres::AngleAxisToRotationMatrix(mejor.giro, R.data());
    const V3 t(mejor.t[0], mejor.t[1], mejor.t[2]);
    const Superficie superficie(mejor);
    const double psiMin = mejor.desde + 0.5, psiMax = mejor.hasta - 0.3;
    const Pies pies = PiesDe(p, superficie, mejor.desde, mejor.hasta, 96, 48);
    res.distancias.resize(p.size());
    std::vector<double> lugarFinal(p.size());
    for (std::size_t i = 0; i < p.size(); ++i)
        res.distancias[i] = pies.d[i] * L, lugarFinal[i] = pies.lugar[i][0];
    // The whorls the scan shows: those of its explained points. A shell
    // of the model has at most MaximoVueltas of them; a point on an earlier
    // one is not explained by a shell.
    std::vector<double> cerca;
    for (std::size_t i = 0; i < p.size(); ++i)
        if (res.distancias[i] <= res.tolerancia) cerca.push_back(lugarFinal[i]);
    const double psiHasta = cerca.empty() ? psiMax : Cuantil(cerca, 0.999);
    const double psiDesde =
        std::max(cerca.empty() ? psiMin : Cuantil(cerca, 0.002), psiHasta - DosPi * MaximoVueltas);
    double suma = 0;
    // A whorl no thicker than twice the tolerance is a sheet or a thread to
    // the scan; a shell's last whorl, its thickest, must be more than that.
    // A coil of flat whorls lies within the tolerance of any disc.
    auto grosor = [&](double psi) {
        return 2 * std::min(1.0, forma[3]) * L * mejor.s * 0.25 * std::exp(forma[0] * psi / DosPi);
    };
    // Each point weighs the surface it stands for, the square of the
    // distance to its eighth nearest neighbour: a scan holds more points
    // where it bends most, on the small early whorls.
    std::vector<double> peso(p.size());
    for (std::size_t i = 0; i < p.size(); ++i) {
        std::uint32_t k[8];
        double d2[8];
        const std::size_t n = arbol.knnSearch(p[i].data(), 8, k, d2);
        peso[i] = n ? d2[n - 1] : 0;
    }
    double dentro = 0, pesoTotal = 0;
    for (std::size_t i = 0; i < p.size(); ++i) {
        suma += res.distancias[i] * res.distancias[i];
        pesoTotal += peso[i];
        if (res.distancias[i] <= res.tolerancia && lugarFinal[i] >= psiDesde - 0.1 &&
            grosor(lugarFinal[i]) > 2 * res.tolerancia)
            dentro += peso[i];
    }
    res.rms = std::sqrt(suma / double(p.size()));
    res.p95 = Cuantil(res.distancias, 0.95);
    res.explicado = pesoTotal > 0 ? dentro / pesoTotal : 0;
    // The other way: the share of the fitted surface over those whorls that
    // the scan is near. A tangle of thin whorls explains any cloud, but
    // mostly runs where the scan is not.
    std::size_t cubiertos = 0, todos = 0;
    for (double psi = psiDesde; psi <= psiHasta; psi += DosPi / 48)
        for (int j = 0; j < 24; ++j) {
            const V3 q = superficie(psi, DosPi * j / 24);
            std::uint32_t k;
            double d2;
            arbol.knnSearch(q.data(), 1, &k, &d2);
            cubiertos += std::sqrt(d2) * L <= res.tolerancia;
            ++todos;
        }
    res.cubierto = todos ? double(cubiertos) / double(todos) : 0;

    // The values, the frame in the scan's units, and their errors.
    const auto& c = mejor.covarianza;
    auto error = [&](int i) { return c(i, i) >= 0 ? std::sqrt(c(i, i)) : NAN; };
    res.W = std::exp(forma[0]), res.errorW = res.W * error(6);
    res.D = forma[1], res.errorD = error(7);
    res.T = forma[2], res.errorT = error(8);
    res.S = forma[3], res.errorS = error(9);
    const V3 arriba = R.col(1);
    const Eigen::Matrix3d cruz = (Eigen::Matrix3d() << 0, -arriba.z(), arriba.y(), arriba.z(), 0,
                                  -arriba.x(), -arriba.y(), arriba.x(), 0)
                                     .finished();
    const Eigen::Matrix3d cEje = cruz * c.block<3, 3>(0, 0) * cruz.transpose();
    res.eje = Arr(arriba);
    res.apice = Arr(centro + L * t);
    for (int i = 0; i < 3; ++i) {
        res.errorEje[std::size_t(i)] = std::sqrt(std::max(0.0, cEje(i, i)));
        res.errorApice[std::size_t(i)] = L * error(3 + i);
    }
    // As many revolutions as the scan shows; the model's last ring is
    // the scan's last.
    const double vueltas =
        std::clamp(std::ceil((psiHasta - psiDesde) / DosPi * 10) / 10, 1.0, double(MaximoVueltas));
    const double exceso = psiHasta / DosPi - vueltas;
    res.escala = L * mejor.s * std::pow(res.W, exceso);
    res.errorEscala = res.escala * std::abs(exceso) * error(6);
    res.rotacion = {R(0, 0), R(1, 0), R(2, 0), R(0, 1), R(1, 1),
                    R(2, 1), R(0, 2), R(1, 2), R(2, 2)};
    res.traslacion = res.apice;
    res.escalaInterna = L * mejor.s;
    res.aceptable = res.explicado >= ExplicadoMinimo && res.cubierto >= CubiertoMinimo &&
                    grosor(psiHasta) > 2 * res.tolerancia && !AlTope(forma);
    res.manoZ = mejor.manoZ;
    res.psiInicio = psiDesde;
    res.psiFinal = psiHasta;
    res.iteraciones = iteraciones;

    Descripcion& d = res.descripcion;
    d.modelo = TipoModelo::Raup;
    d.D = float(res.D), d.W = float(res.W), d.T = float(res.T), d.S = float(res.S);
    d.Revoluciones = float(vueltas);
    d.Resolucion = 24;
    d.PasoAngular = 12; // 30 rings a revolution
    d.mano = mejor.manoZ > 0 ? Mano::Izquierda : Mano::Derecha;
    res.segundos = std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
    return res;
}
