// ---------------------------------------------------------------------------
// conchwright-cli measure run as a user runs it: its rows, its refusals, and
// its volume against the printable mesh that export writes, read by assimp.
// ---------------------------------------------------------------------------
#include <assimp/Importer.hpp>
#include <assimp/postprocess.h>
#include <assimp/scene.h>
#include <gtest/gtest.h>

#include <sys/wait.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <numbers>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

namespace fs = std::filesystem;

struct Salida {
    int codigo = -1;
    std::string salida, error;
};

std::string LeeTodo(const fs::path& p) {
    std::ifstream f(p, std::ios::binary);
    std::stringstream s;
    s << f.rdbuf();
    return s.str();
}

class Mide : public ::testing::Test {
  protected:
    void SetUp() override {
        carpeta_ = fs::temp_directory_path() /
                   ("mide-" + std::to_string(::getpid()) + "-" +
                    ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(carpeta_);
    }
    void TearDown() override { fs::remove_all(carpeta_); }

    // The arguments are plain words: no quoting needed.
    Salida Ejecuta(const std::string& args) {
        const fs::path out = carpeta_ / "stdout", err = carpeta_ / "stderr";
        const std::string orden =
            std::string(PROGRAMA_CLI) + " " + args + " >" + out.string() + " 2>" + err.string();
        const int estado = std::system(orden.c_str());
        return {WIFEXITED(estado) ? WEXITSTATUS(estado) : -1, LeeTodo(out), LeeTodo(err)};
    }

    fs::path carpeta_;
};

std::vector<std::string> Campos(const std::string& linea) {
    std::vector<std::string> c;
    std::stringstream s(linea);
    for (std::string t; std::getline(s, t, ',');)
        c.push_back(t);
    if (!linea.empty() && linea.back() == ',') c.push_back("");
    return c;
}

// The CSV's value of column `nombre`.
double Valor(const std::string& csv, const std::string& nombre) {
    std::stringstream s(csv);
    std::string cabecera, fila;
    std::getline(s, cabecera);
    std::getline(s, fila);
    const auto c = Campos(cabecera), v = Campos(fila);
    for (std::size_t i = 0; i < c.size() && i < v.size(); ++i)
        if (c[i] == nombre) return std::stod(v[i]);
    ADD_FAILURE() << "no column " << nombre;
    return std::nan("");
}

TEST_F(Mide, PrintsOneRowUnderTheHeaderOrOneJsonLine) {
    const Salida csv = Ejecuta("measure --model raup -W 2 -D 0.5 --revolutions 3");
    ASSERT_EQ(csv.codigo, 0) << csv.error;
    EXPECT_EQ(csv.error, "");
    std::stringstream s(csv.salida);
    std::string cabecera, fila, resto;
    std::getline(s, cabecera);
    std::getline(s, fila);
    EXPECT_FALSE(std::getline(s, resto));
    EXPECT_EQ(Campos(cabecera).size(), 29u);
    EXPECT_EQ(Campos(fila).size(), 29u);
    EXPECT_EQ(Campos(cabecera)[7], "coiling");
    // D = 1 / W: the whorls touch.
    EXPECT_EQ(Campos(fila)[7], "touching");

    const Salida json = Ejecuta("measure --model raup -W 2 -D 0.5 --revolutions 3 --json");
    ASSERT_EQ(json.codigo, 0) << json.error;
    EXPECT_TRUE(json.salida.starts_with("{\"tube_volume\":")) << json.salida;
    EXPECT_TRUE(json.salida.ends_with(",\"Wh/Dm\":0.2928932188,\"method\":\"equations\"}\n")) << json.salida;
    EXPECT_NE(json.salida.find("\"coiling\":\"touching\""), std::string::npos);

    // Rows append to a file given as standard output; -o writes a file.
    const fs::path tabla = carpeta_ / "tabla.csv";
    ASSERT_EQ(std::system((std::string(PROGRAMA_CLI) + " measure >" + tabla.string() + "; " +
                           PROGRAMA_CLI + " measure -W 2 >>" + tabla.string())
                              .c_str()),
              0);
    const std::string filas = LeeTodo(tabla);
    EXPECT_EQ(std::count(filas.begin(), filas.end(), '\n'), 4);
    const fs::path salida = carpeta_ / "m.json";
    ASSERT_EQ(Ejecuta("measure --json -o " + salida.string()).codigo, 0);
    EXPECT_TRUE(LeeTodo(salida).starts_with("{\"tube_volume\":"));
}

TEST_F(Mide, BadInputIsOneLine) {
    const fs::path vel = carpeta_ / "shell.vel";
    std::ofstream(vel) << "0.2\r\n2\r\n1.5\r\n1\r\n2\r\n10\r\n30\r\n";
    const struct {
        const char* nombre;
        std::string args;
        int codigo;
        const char* dice;
    } casos[] = {
        {"raup W beyond 1e6", "measure --model raup -W 2e6", 1, "-W 2e6: 2000000 is outside W's"},
        {"raup D of 1", "measure --model raup -D 1", 1, "-D 1: 1 is outside D's range 0..0.99"},
        {"raup S of 0", "render --model raup -S 0 -o x.png", 1, "-S 0: 0 is outside S's range"},
        {"native W beyond 1e4", "measure -W 20000", 1, "-W 20000: 20000 is outside W's range"},
        {"native T beyond 10 from the file's shell", "export " + vel.string() + " -T 11 -o x.stl",
         1, "-T 11"},
        {"a NaN", "measure -D nan", 2, "-D needs a number, not 'nan'"},
        {"an unknown model", "measure --model Raup", 2, "--model is native, raup or tube, not 'Raup'"},
        {"an unknown hand", "render --hand up -o x.png", 2, "--hand is right or left, not 'up'"},
        {"save in Raup's model", "save --model raup -o x.vel", 2, "a .vel file cannot hold"},
        {"an accuracy of 0", "measure --accuracy 0", 2, "--accuracy needs"},
        {"a wall of 1", "measure --wall 1", 2, "--wall needs"},
        {"the orientation", "measure --orientation 0 10 0", 2, "--orientation applies"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        const Salida s = Ejecuta(c.args);
        EXPECT_EQ(s.codigo, c.codigo) << s.error;
        EXPECT_EQ(s.salida, "");
        EXPECT_NE(s.error.find(c.dice), std::string::npos) << s.error;
        // One line, and for a bad command line one more that points to the help.
        EXPECT_EQ(std::count(s.error.begin(), s.error.end(), '\n'), c.codigo == 2 ? 2 : 1);
    }
    EXPECT_FALSE(fs::exists("x.vel"));
}

TEST_F(Mide, ShortOfATurnHasNoCoilingAndSinglesReadAsTyped) {
    // 29 rings a turn make 28.999998 rings, so the last is dropped and the
    // shell spans 28/29 of a turn: no whorl before the aperture.
    const std::string forma = "measure --model raup -W 2 -D 0.3 --revolutions 1 --rings 29";
    const Salida csv = Ejecuta(forma);
    ASSERT_EQ(csv.codigo, 0) << csv.error;
    const auto fila = Campos(csv.salida.substr(csv.salida.find('\n') + 1));
    ASSERT_EQ(fila.size(), 29u);
    EXPECT_EQ(fila[5], "");     // whorl_gap
    EXPECT_EQ(fila[7], "");     // coiling
    EXPECT_EQ(fila[18], "0.3"); // raup_D, the single D as it was typed
    const Salida json = Ejecuta(forma + " --json -S 1.7");
    ASSERT_EQ(json.codigo, 0) << json.error;
    EXPECT_NE(json.salida.find("\"whorl_gap\":null,"), std::string::npos) << json.salida;
    EXPECT_NE(json.salida.find("\"coiling\":null,"), std::string::npos) << json.salida;
    EXPECT_NE(json.salida.find("\"raup_D\":0.3,"), std::string::npos) << json.salida;
    EXPECT_NE(json.salida.find("\"raup_S\":1.7,"), std::string::npos) << json.salida;
}

TEST_F(Mide, HelpListsWhatEachCommandTakesWithUnitsAndBothModelsRanges) {
    // --orientation turns the view: the pictures, meshes and batches take it.
    for (const char* c : {"render", "export", "sheet", "batch", "measure", "sweep", "save"}) {
        SCOPED_TRACE(c);
        const Salida h = Ejecuta(std::string(c) + " --help");
        ASSERT_EQ(h.codigo, 0) << h.error;
        const std::string_view u(c);
        const bool gira = u == "render" || u == "export" || u == "sheet" || u == "batch";
        EXPECT_EQ(h.salida.find("--orientation X Y Z") != std::string::npos, gira);
        for (const char* linea :
             {"-D VALUE             gap growth, 0..1.5; raup 0..0.99\n",
              "-W VALUE             whorl expansion rate, 1..10000; raup 1..1000000\n",
              "-T VALUE             translation along the axis, 0..10; raup 0..100\n",
              "-S VALUE             shape of the generating curve, 0..2; raup 0.05..20\n"})
            EXPECT_NE(h.salida.find(linea), std::string::npos) << linea;
        // A batch's shells come from its table's rows, not from a FILE.
        EXPECT_EQ(h.salida.find("Without FILE") != std::string::npos, u != "batch");
    }
    // Each column with its unit, as it stands under --size.
    const Salida h = Ejecuta("measure --help");
    const struct {
        const char* columna;
        const char* unidad;
    } unidades[] = {
        {"tube_volume ", "[mm^3]"},    {"volume ", "[mm^3]"},         {"wall_volume ", "[mm^3]"},
        {"area ", "[mm^2]"},           {"area_to_volume ", "[1/mm]"}, {"whorl_gap ", "[mm]"},
        {"whorl_overlap ", "[1]"},     {"coiling ", "[1]"},           {"umbilicus ", "[mm]"},
        {"height, diameter ", "[mm]"}, {"Dm, H, Wh, U ", "[mm]"},     {"U/Dm, H/Dm, Wh/Dm ", "[1]"},
    };
    for (const auto& u : unidades) {
        const std::size_t en = h.salida.find(std::string("\n  ") + u.columna);
        ASSERT_NE(en, std::string::npos) << u.columna;
        const std::size_t fin = h.salida.find('\n', en + 1);
        EXPECT_NE(h.salida.substr(en, fin - en).find(std::string(" ") + u.unidad + " "),
                  std::string::npos)
            << u.columna;
    }
    EXPECT_NE(h.salida.find("with it as an OBJ or glb export stands: y up, apex up"),
              std::string::npos);
    // The sweep's recipes use the D range that the README uses.
    const Salida b = Ejecuta("sweep --help");
    EXPECT_EQ(b.salida.find("--vary D 0 0.9 "), std::string::npos);
    EXPECT_NE(b.salida.find("--vary D 0 0.99 "), std::string::npos);
}

struct Centro {
    double volumen = 0, x = 0, y = 0, z = 0;
};

// The volume and the centre of volume of a closed mesh: tetrahedra from the
// origin to each triangle.
Centro CentroAssimp(const std::string& ruta) {
    Assimp::Importer imp;
    const aiScene* s = imp.ReadFile(ruta, aiProcess_ValidateDataStructure);
    Centro c;
    if (!s) {
        ADD_FAILURE() << imp.GetErrorString();
        return c;
    }
    for (unsigned k = 0; k < s->mNumMeshes; ++k) {
        const aiMesh* m = s->mMeshes[k];
        for (unsigned f = 0; f < m->mNumFaces; ++f) {
            const aiFace& t = m->mFaces[f];
            const aiVector3D &a = m->mVertices[t.mIndices[0]], &b = m->mVertices[t.mIndices[1]],
                             &d = m->mVertices[t.mIndices[2]];
            const double v = (double(a.x) * (double(b.y) * d.z - double(b.z) * d.y) -
                              double(a.y) * (double(b.x) * d.z - double(b.z) * d.x) +
                              double(a.z) * (double(b.x) * d.y - double(b.y) * d.x)) /
                             6;
            c.volumen += v;
            c.x += v * (double(a.x) + b.x + d.x) / 4;
            c.y += v * (double(a.y) + b.y + d.y) / 4;
            c.z += v * (double(a.z) + b.z + d.z) / 4;
        }
    }
    c.x /= c.volumen, c.y /= c.volumen, c.z /= c.volumen;
    return c;
}

TEST_F(Mide, SizedCentroidIsThatOfTheUprightExport) {
    // A leaning, open spire: nothing about it is symmetric. The OBJ stands
    // y up, apex up, as the measures with --size say they do.
    const std::string forma = "-W 3 -D 0.3 -T 2 -S 1.4 --revolutions 3 --rings 120 --size 50";
    const Salida medida = Ejecuta("measure " + forma);
    ASSERT_EQ(medida.codigo, 0) << medida.error;
    const fs::path obj = carpeta_ / "s.obj";
    const Salida e =
        Ejecuta("export " + forma + " --solid --pose upright --resolution 40 -o " + obj.string());
    ASSERT_EQ(e.codigo, 0) << e.error;
    const Centro c = CentroAssimp(obj.string());
    EXPECT_NEAR(Valor(medida.salida, "centroid_x"), c.x, 0.1);
    EXPECT_NEAR(Valor(medida.salida, "centroid_y"), c.y, 0.1);
    EXPECT_NEAR(Valor(medida.salida, "centroid_z"), c.z, 0.1);
}

// The signed volume of a closed mesh, summed over its triangles.
double VolumenAssimp(const std::string& ruta) {
    Assimp::Importer imp;
    const aiScene* s = imp.ReadFile(ruta, aiProcess_ValidateDataStructure);
    if (!s) {
        ADD_FAILURE() << imp.GetErrorString();
        return 0;
    }
    double v = 0;
    for (unsigned k = 0; k < s->mNumMeshes; ++k) {
        const aiMesh* m = s->mMeshes[k];
        for (unsigned f = 0; f < m->mNumFaces; ++f) {
            const aiFace& c = m->mFaces[f];
            const aiVector3D& a = m->mVertices[c.mIndices[0]];
            const aiVector3D& b = m->mVertices[c.mIndices[1]];
            const aiVector3D& d = m->mVertices[c.mIndices[2]];
            v += (double(a.x) * (double(b.y) * d.z - double(b.z) * d.y) -
                  double(a.y) * (double(b.x) * d.z - double(b.z) * d.x) +
                  double(a.z) * (double(b.x) * d.y - double(b.y) * d.x)) /
                 6;
        }
    }
    return v;
}

TEST_F(Mide, VolumeIsTheLimitOfTheSolidMeshAsResolutionRises) {
    // A tall open spire (T 4 > S 1), so that its height is its largest extent
    // and its lowest and highest points (theta 270 and 90 degrees) are mesh
    // points at every resolution that is a multiple of 4: the export without
    // a size then scales the model by the 3D Studio factor, the single nearest
    // 50 / (height + 0.01), whatever pose it prints in. 360 rings a turn make
    // the steps along the tube negligible, and each section becomes an
    // inscribed regular n-gon: n sin(2 pi / n) / (2 pi) of its area, about its
    // own centre, so of its volume too.
    const std::string forma = "-W 2 -D 0.2 -T 4 -S 1 --revolutions 3 --rings 360";
    const Salida medida = Ejecuta("measure " + forma);
    ASSERT_EQ(medida.codigo, 0) << medida.error;
    ASSERT_NE(medida.salida.find(",open,"), std::string::npos) << medida.salida;
    const double s = float(50 / (Valor(medida.salida, "height") + 0.01));
    ASSERT_GT(Valor(medida.salida, "height"), Valor(medida.salida, "diameter"));
    const double volumen = s * s * s * Valor(medida.salida, "volume");
    double anterior = INFINITY;
    for (int n : {8, 16, 40}) {
        SCOPED_TRACE(n);
        const fs::path stl = carpeta_ / "s.stl";
        const Salida e = Ejecuta("export " + forma + " --solid --resolution " + std::to_string(n) +
                                 " -o " + stl.string());
        ASSERT_EQ(e.codigo, 0) << e.error;
        const double malla = VolumenAssimp(stl.string());
        const double poligono = n * std::sin(2 * std::numbers::pi / n) / (2 * std::numbers::pi);
        EXPECT_NEAR(malla / volumen, poligono, 1e-3);
        const double error = std::fabs(malla - volumen) / volumen;
        EXPECT_LT(error, anterior);
        anterior = error;
    }
    EXPECT_LT(anterior, 5e-3);
}

} // namespace
