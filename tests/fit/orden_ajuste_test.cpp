// ---------------------------------------------------------------------------
// conchwright-cli fit: a shell made here written as a scan and fitted; shapes
// no shell explains; input that cannot be fitted.
// ---------------------------------------------------------------------------
#include "ajuste_orden.h"
#include "archivo_concha.h"
#include "ejemplar_prueba.h"

#include <QImage>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace {

namespace fs = std::filesystem;

// Runs the fit command inside the test process through EjecutaAjuste, with string streams in place
// of the terminal, and judges it by exit status, report and files written. A test makes a Carpeta,
// writes its scan there, calls Ajusta, then reads values back from the CSV report with ValorDe or
// from the .conch file with CargaConcha. Status 0 goes with a fitted shell, 3 with a poor fit, 1
// with input that cannot be used, 2 with bad arguments. Carpeta removes its directory when it goes
// out of scope, also after a failed ASSERT, so files must be checked before the test body ends.
struct Carpeta {
    // The process id and the test's name keep apart tests run at the same time.
    // current_test_info() is null when no test is running, so a Carpeta can be made only inside
    // one.
    fs::path ruta = fs::temp_directory_path() /
                    ("ajuste-" + std::to_string(::getpid()) + "-" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
    Carpeta() { fs::create_directories(ruta); }
    ~Carpeta() { fs::remove_all(ruta); }
    std::string operator/(const std::string& n) const { return (ruta / n).string(); }
};

void EscribeStl(const std::string& ruta, const Ejemplar& e) {
    std::ofstream f(ruta, std::ios::binary);
    // Zeros, so that the header cannot be taken for the word "solid" that opens a text STL.
    char cabeza[80] = {};
    f.write(cabeza, 80);
    const std::uint32_t n = std::uint32_t(e.caras.size());
    f.write(reinterpret_cast<const char*>(&n), 4);
    for (const auto& c : e.caras) {
        // v[0] to v[2], the facet normal, stay zero. Corner k fills v[3 + 3k] to v[5 + 3k], so the
        // last corner ends at v[11]: 48 bytes, and with the two below 50 a face.
        float v[12] = {};
        for (int k = 0; k < 3; ++k)
            for (int j = 0; j < 3; ++j)
                v[3 + 3 * k + j] = float(e.puntos[std::size_t(c[std::size_t(k)])][std::size_t(j)]);
        f.write(reinterpret_cast<const char*>(v), 48);
        f.write("\0\0", 2);
    }
}

// The stream's default six significant digits move a coordinate near 1 by at most 0.000005, far
// below the 0.004 noise that Forma adds.
void EscribeCsv(const std::string& ruta, const std::vector<Eigen::Vector3d>& p) {
    std::ofstream f(ruta);
    f << "x,y,z\n";
    for (const auto& q : p)
        f << q.x() << ',' << q.y() << ',' << q.z() << '\n';
}

struct Salida {
    int estado;
    std::string out, err;
};

// args starts at the scan's path, with no program or subcommand name before it.
Salida Ajusta(const std::vector<std::string>& args) {
    std::ostringstream out, err;
    const int e = EjecutaAjuste(args, out, err);
    return {e, out.str(), err.str()};
}

// The comma in the prefix keeps "W" from matching a longer name. stod stops at the next comma, so
// the later columns are ignored. A missing row records a failure and gives NAN, and the test goes
// on.
double ValorDe(const std::string& informe, const std::string& nombre) {
    std::istringstream s(informe);
    std::string linea;
    while (std::getline(s, linea))
        if (linea.rfind(nombre + ",", 0) == 0) return std::stod(linea.substr(nombre.size() + 1));
    ADD_FAILURE() << nombre << " not in the report:\n" << informe;
    return NAN;
}

TEST(OrdenAjuste, UnaConchaEscaneadaVuelveASusValores) {
    Carpeta c;
    std::mt19937 azar(7);
    // The turns are chosen so that W^turns = 60: at W = 2.2 about 5.2 turns, over which the tube's
    // radius grows sixtyfold.
    const ConchaPrueba verdad{2.2, 0.1, 2.0, 1.2, std::log(60.0) / std::log(2.2), true};
    const EjemplarPrueba ep = HazEjemplar(verdad, azar, 37, 0.005, 20000, Rotura::Apice);
    EscribeStl(c / "caracol.stl", ep.e);
    const Salida s = Ajusta({c / "caracol.stl", "-o", c / "caracol.conch"});
    ASSERT_EQ(s.estado, 0) << s.err << s.out;
    const Descripcion d = CargaConcha(c / "caracol.conch");
    EXPECT_EQ(d.modelo, TipoModelo::Raup);
    EXPECT_EQ(d.mano, Mano::Derecha);
    // The tolerances are 2 % of W, an absolute 0.02 for D, 5 % of T and 3 % of S: 0.044, 0.02, 0.1
    // and 0.036.
    EXPECT_NEAR(d.W, 2.2, 0.044);
    EXPECT_NEAR(d.D, 0.1, 0.02);
    EXPECT_NEAR(d.T, 2.0, 0.1);
    EXPECT_NEAR(d.S, 1.2, 0.036);
    EXPECT_NEAR(ValorDe(s.out, "W"), 2.2, 0.044);
    EXPECT_GT(ValorDe(s.out, "explained"), 0.9);
    EXPECT_LT(ValorDe(s.out, "rms_share"), 0.01);
    EXPECT_GT(ValorDe(s.out, "iterations"), 0);
    const Salida j =
        Ajusta({c / "caracol.stl", "-o", c / "otra.conch", "--json", "--residuals", c / "r.ply"});
    // Every point, coloured; few beyond twice the tolerance (pure red).
    std::ifstream ply(c / "r.ply");
    std::string linea;
    std::size_t vertices = 0, rojos = 0, filas = 0;
    bool cuerpo = false;
    while (std::getline(ply, linea)) {
        // The count begins after the 15 characters of "element vertex ".
        if (linea.rfind("element vertex ", 0) == 0) vertices = std::stoul(linea.substr(15));
        // cuerpo is set at the foot of the loop, so the end_header line itself is not parsed as a
        // point. The bound on filas leaves out whatever follows the points.
        if (cuerpo && filas < vertices) {
            std::istringstream l(linea);
            double x, y, z;
            int r, g, b;
            ASSERT_TRUE(l >> x >> y >> z >> r >> g >> b) << linea;
            EXPECT_EQ(r + g + b, 255);
            // With the three channels summing to 255, a red of 255 leaves nothing for green and
            // blue: pure red.
            rojos += r == 255;
            ++filas;
        }
        cuerpo = cuerpo || linea == "end_header";
    }
    EXPECT_GT(vertices, 5000u);
    EXPECT_EQ(filas, vertices);
    EXPECT_LT(rojos, vertices / 20);
    EXPECT_EQ(j.estado, 0);
    // Position 0 means that the output starts with this text, which also fixes the order of the
    // first keys.
    EXPECT_EQ(j.out.find("{\"model\":\"raup\",\"hand\":\"right\",\"fit\":\"shell\",\"W\":"), 0u)
        << j.out;
}

// A scan with no noise and nothing broken is fitted all but exactly: in its
// overlay, in every view, the points (red) lie on the fitted shell (a pixel
// with green in it), not beside it (pure red on the black ground).
TEST(OrdenAjuste, ElSuperpuestoPoneLosPuntosSobreLaConcha) {
    Carpeta c;
    std::mt19937 azar(5);
    const ConchaPrueba verdad{2.5, 0.15, 1.5, 1.1, 4, false};
    const EjemplarPrueba ep = HazEjemplar(verdad, azar, 12, 0, 20000, Rotura::Ninguna);
    EscribeStl(c / "entera.stl", ep.e);
    for (const char* vista : {"apertural", "apical", "lateral"}) {
        const std::string png = c / (std::string(vista) + ".png");
        const Salida s =
            Ajusta({c / "entera.stl", "-o", c / "f.conch", "--overlay", png, "--view", vista});
        ASSERT_EQ(s.estado, 0) << s.err;
        QImage imagen(QString::fromStdString(png));
        ASSERT_FALSE(imagen.isNull()) << vista;
        imagen = imagen.convertToFormat(QImage::Format_RGB32);
        std::size_t puntos = 0, dentro = 0, concha = 0;
        for (int y = 0; y < imagen.height(); ++y)
            for (int x = 0; x < imagen.width(); ++x) {
                const QRgb p = imagen.pixel(x, y);
                // By example: (255, 0, 0) counts in puntos alone, (255, 90, 80) in puntos and
                // dentro, (120, 110, 100) in concha, and black in none.
                const bool rojo = qRed(p) == 255 && qGreen(p) <= 127 && qBlue(p) <= 127;
                puntos += rojo;
                dentro += rojo && qGreen(p) > 0;
                concha += !rojo && qGreen(p) > 0;
            }
        EXPECT_GT(puntos, 2000u) << vista;
        EXPECT_GT(concha, puntos / 10) << vista; // the shell shows between the points
        EXPECT_GT(double(dentro) / double(puntos), 0.98) << vista;
    }
    // f.conch is already there from the runs above, so only the absent picture can show that
    // nothing was drawn for an unknown view.
    EXPECT_EQ(Ajusta({c / "entera.stl", "-o", c / "f.conch", "--overlay", c / "x.png", "--view",
                      "sideways"})
                  .estado,
              2);
    EXPECT_FALSE(fs::exists(c / "x.png"));
}

// A shell made apart from the program (helicoespiral.py, NumPy): a round
// tube swept along a logarithmic helicospiral that grows 2.4 times a turn and
// drops 1.6 times its distance from the axis, right-handed, about -z from the
// origin. Its section is square to the centre line, not in the plane
// through the axis, so the model only nearly holds it; the growth, the drop,
// the hand, the axis and the apex it does fix.
TEST(OrdenAjuste, UnaConchaHechaAparteVuelveASuEspiral) {
    Carpeta c;
    const std::string orden =
        std::string("/usr/bin/python3 ") + HELICOESPIRAL + " " + (c / "helico.stl");
    // A missing interpreter or a script that fails stops the test here, before it could pass for a
    // bad fit.
    ASSERT_EQ(std::system(orden.c_str()), 0) << orden;
    const Salida s = Ajusta({c / "helico.stl", "-o", c / "h.conch"});
    ASSERT_EQ(s.estado, 0) << s.err << s.out;
    EXPECT_NE(s.out.find("hand,right,,"), std::string::npos) << s.out;
    EXPECT_NEAR(ValorDe(s.out, "W"), 2.4, 0.048);
    EXPECT_NEAR(ValorDe(s.out, "T"), 1.6, 0.08);
    // For a unit axis the z component is -cos of its angle from -z, so a margin of 1 - cos(1
    // degree), about 0.00015, allows one degree of tilt.
    EXPECT_NEAR(ValorDe(s.out, "axis_z"), -1, 1 - std::cos(M_PI / 180));
    const double tamano = ValorDe(s.out, "size");
    // The true apex is the origin, so the length of the fitted one is its error, held to 1 % of
    // the size.
    EXPECT_LT(
        std::hypot(ValorDe(s.out, "apex_x"), ValorDe(s.out, "apex_y"), ValorDe(s.out, "apex_z")),
        0.01 * tamano);
    EXPECT_GT(ValorDe(s.out, "explained"), 0.95);
    EXPECT_LT(ValorDe(s.out, "rms_share"), 0.005);
}

// Points on shapes of no shell, 0.2 % noise.
std::vector<Eigen::Vector3d> Forma(const std::string& nombre) {
    std::mt19937 azar(3);
    std::uniform_real_distribution<double> u(-1, 1);
    std::normal_distribution<double> ruido(0, 0.004);
    std::vector<Eigen::Vector3d> p;
    // Counts the points kept, not the draws: the disc drops those outside the unit circle, about
    // 21 in 100.
    while (p.size() < 20000) {
        Eigen::Vector3d q(u(azar), u(azar), u(azar));
        // On the cube the count picks the axis by its remainder by 3 and the side by its remainder
        // by 2. Points 0 to 5 get x = -1, y = 1, z = -1, x = 1, y = -1, z = 1, so any six in a row
        // touch all six faces.
        if (nombre == "sphere")
            q.normalize();
        else if (nombre == "cube")
            q[int(p.size() % 3)] = p.size() % 2 ? 1 : -1;
        else if (nombre == "disc") {
            if (q.head<2>().norm() > 1) continue;
            // Two flat faces 0.1 apart, filled in turn, with no rim between them.
            q.z() = p.size() % 2 ? 0.05 : -0.05;
        }
        p.push_back(q + Eigen::Vector3d(ruido(azar), ruido(azar), ruido(azar)));
    }
    return p;
}

TEST(OrdenAjuste, LoQueNingunaConchaExplicaSaleConTres) {
    Carpeta c;
    for (const char* nombre : {"sphere", "cube", "disc"}) {
        EscribeCsv(c / (std::string(nombre) + ".csv"), Forma(nombre));
        const Salida s = Ajusta({c / (std::string(nombre) + ".csv"), "-o", c / "f.conch"});
        // Unlike refused input, a poor fit still prints its whole report, which the lines below
        // read.
        EXPECT_EQ(s.estado, 3) << nombre << "\n" << s.out << s.err;
        // A tangle of thin whorls comes near most points of any cloud; it is
        // the share of the fitted surface near the scan that gives it away.
        EXPECT_LT(std::min(ValorDe(s.out, "explained"), ValorDe(s.out, "covered")), 0.5) << nombre;
        EXPECT_NE(s.out.find("fit,poor,,"), std::string::npos) << nombre;
    }
}

// The writers are temporaries or sit in blocks of their own, so each file is closed before Ajusta
// opens it. vacia.stl is a zero header and a face count of 0, 80 + 4 bytes; falta.stl is never
// written.
TEST(OrdenAjuste, LaEntradaMalaDaUnaLineaYNadaEscrito) {
    Carpeta c;
    { std::ofstream(c / "vacia.stl", std::ios::binary).write(std::string(84, '\0').data(), 84); }
    { std::ofstream(c / "nan.obj") << "v 0 0 0\nv 1 nan 0\nv 0 1 0\nf 1 2 3\n"; }
    {
        std::ofstream f(c / "pocos.csv");
        // Rows 0 to 98 make 99 points, one short of the limit named in the message.
        for (int i = 0; i < 99; ++i)
            f << i << ',' << i * i << ',' << 1 << '\n';
    }
    {
        std::ofstream(c / "roto.ply")
            << "ply\nformat ascii 1.0\nelement vertex 300\nproperty float x\nend_header\n";
    }
    { std::ofstream(c / "basura.stl") << "solid x\nfacet normal 0 0 1\n vertex 1 2\n"; }
    struct Caso {
        const char* archivo;
        const char* mensaje;
    };
    for (const Caso& k : {Caso{"vacia.stl", "no points"}, Caso{"nan.obj", "not finite"},
                          Caso{"pocos.csv", "99 points, fewer than the 100"},
                          Caso{"roto.ply", "without x, y and z"},
                          Caso{"basura.stl", "three numbers"}, Caso{"falta.stl", "cannot open"}}) {
        const Salida s = Ajusta({c / k.archivo, "-o", c / "f.conch", "--residuals", c / "f.ply"});
        EXPECT_EQ(s.estado, 1) << k.archivo;
        EXPECT_FALSE(fs::exists(c / "f.ply")) << k.archivo;
        // Exactly one newline: the error is a single, finished line.
        EXPECT_EQ(std::count(s.err.begin(), s.err.end(), '\n'), 1) << s.err;
        EXPECT_NE(s.err.find(k.mensaje), std::string::npos) << s.err;
        EXPECT_EQ(s.out, "");
        EXPECT_FALSE(fs::exists(c / "f.conch")) << k.archivo;
    }
    // The same file gives 1 above for its few points; here the missing -o gives 2, so bad
    // arguments win over a bad scan.
    EXPECT_EQ(Ajusta({c / "pocos.csv"}).estado, 2);
    EXPECT_EQ(Ajusta({c / "pocos.csv", "-o", c / "f.conch", "--model", "tube"}).estado, 2);
}

} // namespace
