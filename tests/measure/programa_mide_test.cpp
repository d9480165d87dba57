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
    EXPECT_EQ(Campos(cabecera).size(), 21u);
    EXPECT_EQ(Campos(fila).size(), 21u);
    EXPECT_EQ(Campos(cabecera)[7], "coiling");
    // D = 1 / W: the whorls touch.
    EXPECT_EQ(Campos(fila)[7], "touching");

    const Salida json = Ejecuta("measure --model raup -W 2 -D 0.5 --revolutions 3 --json");
    ASSERT_EQ(json.codigo, 0) << json.error;
    EXPECT_TRUE(json.salida.starts_with("{\"tube_volume\":")) << json.salida;
    EXPECT_TRUE(json.salida.ends_with(",\"raup_S\":1}\n")) << json.salida;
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
        {"an unknown model", "measure --model Raup", 2, "--model is native or raup, not 'Raup'"},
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
        const Salida e = Ejecuta("export " + forma + " --solid --resolution " +
                                 std::to_string(n) + " -o " + stl.string());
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
