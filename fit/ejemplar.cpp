// ---------------------------------------------------------------------------
// The scan readers: only what a fit needs, the points and the triangles.
// ---------------------------------------------------------------------------
#include "ejemplar.h"

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <map>
#include <sstream>

namespace {

// Ends the read by throwing ErrorEjemplar with the file's path, or the specimen's name, before the
// reason. Being noreturn, it lets callers such as the valor lambda in LePly go on after a failed
// test without returning a dummy value.
[[noreturn]] void Falla(const std::string& ruta, const std::string& razon) {
    throw ErrorEjemplar(ruta + ": " + razon);
}

// The text after the last dot in lower case, so "Scan.STL" gives "stl"; a path without a dot gives
// "", which LeeEjemplar refuses. The cast to unsigned char is needed because tolower is undefined
// for negative char values.
std::string Extension(const std::string& ruta) {
    const auto punto = ruta.find_last_of('.');
    std::string e = punto == std::string::npos ? "" : ruta.substr(punto + 1);
    for (char& c : e)
        c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    return e;
}

// Binary mode keeps every byte as stored, which the byte offsets in LeeStl and LePly depend on. An
// empty file gives an empty string and is left for the readers to refuse.
std::string LeeTodo(const std::string& ruta) {
    std::ifstream f(ruta, std::ios::binary);
    if (!f) Falla(ruta, std::string("cannot open: ") + std::strerror(errno));
    std::ostringstream s;
    s << f.rdbuf();
    if (f.bad()) Falla(ruta, "cannot read");
    return s.str();
}

// Three numbers of a text line, "nan" and "inf" as strtod reads them.
bool TresNumeros(std::istream& s, std::array<double, 3>& p) {
    // Each word is read whole and then converted, since stream extraction into a double does not
    // accept "nan". Such values are kept here and refused later by CompruebaEjemplar, with its own
    // message. On false, p may be partly overwritten.
    for (double& x : p) {
        std::string palabra;
        if (!(s >> palabra)) return false;
        char* fin = nullptr;
        x = std::strtod(palabra.c_str(), &fin);
        // The whole word must be a number: "1.5mm" stops strtod at the m and is refused.
        if (fin == palabra.c_str() || *fin) return false;
    }
    return true;
}

// Reads one T at offset i and moves i past it, so successive calls walk the file. memcpy is used
// because the offset need not be aligned for T; the bytes are taken in the machine's own order.
template <class T> T Lee(const std::string& d, std::size_t& i, const std::string& ruta) {
    if (d.size() < i + sizeof(T)) Falla(ruta, "the file ends early");
    T v;
    std::memcpy(&v, d.data() + i, sizeof(T));
    i += sizeof(T);
    return v;
}

// Three floats a corner; corners of the same value are one point, or each
// would count six times and its neighbours would be copies of itself.
Ejemplar LeeStl(const std::string& d, const std::string& ruta) {
    Ejemplar e;
    // A binary header may begin with "solid" too, so that word alone does not decide: "facet" must
    // also occur somewhere in the file.
    const bool ascii = d.compare(0, 5, "solid") == 0 && d.find("facet") != std::string::npos;
    if (ascii) {
        std::istringstream s(d);
        std::string palabra;
        while (s >> palabra) {
            // Only the words after "vertex" matter; normals, loops and names are passed over, and
            // the corners come in threes by their order in the file.
            if (palabra != "vertex") continue;
            std::array<double, 3> p;
            if (!TresNumeros(s, p)) Falla(ruta, "a vertex without three numbers");
            e.puntos.push_back(p);
        }
        if (e.puntos.size() % 3) Falla(ruta, "a facet without three vertices");
    } else {
        // The binary layout is an 80-byte header, a 32-bit triangle count, then 50 bytes a
        // triangle: 12 of normal, 36 of corners, 2 of attributes. Two triangles therefore need 84
        // + 100 = 184 bytes.
        std::size_t i = 80;
        const std::uint32_t n = Lee<std::uint32_t>(d, i, ruta);
        // Checked before the reserve, so a damaged count cannot ask for memory the file does not
        // justify. The product is taken in size_t because 32 bits would overflow at about 86
        // million triangles.
        if (d.size() < 84 + std::size_t(n) * 50) Falla(ruta, "the file ends early");
        e.puntos.reserve(std::size_t(n) * 3);
        for (std::uint32_t t = 0; t < n; ++t) {
            i += 12;
            for (int k = 0; k < 3; ++k) {
                std::array<double, 3> p;
                for (double& x : p)
                    x = Lee<float>(d, i, ruta);
                e.puntos.push_back(p);
            }
            i += 2;
        }
    }
    // Maps each distinct corner to its place in unicos, and cual gives that place for each
    // original corner. Corners A B C, C B D become points A B C D and faces {0, 1, 2}, {2, 1, 3}.
    // Only exactly equal coordinates merge; there is no tolerance.
    std::map<std::array<double, 3>, int> indice;
    std::vector<std::array<double, 3>> unicos;
    std::vector<int> cual(e.puntos.size());
    for (std::size_t i = 0; i < e.puntos.size(); ++i) {
        const auto [it, nuevo] = indice.try_emplace(e.puntos[i], int(unicos.size()));
        if (nuevo) unicos.push_back(e.puntos[i]);
        cual[i] = it->second;
    }
    for (std::size_t t = 0; t + 2 < e.puntos.size(); t += 3)
        e.caras.push_back({cual[t], cual[t + 1], cual[t + 2]});
    e.puntos = std::move(unicos);
    return e;
}

// Keeps only the "v" and "f" lines. Numbers after the third on a "v" line, such as colours, are
// ignored.
Ejemplar LeeObj(const std::string& d, const std::string& ruta) {
    Ejemplar e;
    std::istringstream s(d);
    std::string linea;
    while (std::getline(s, linea)) {
        std::istringstream l(linea);
        std::string clave;
        l >> clave;
        if (clave == "v") {
            std::array<double, 3> p;
            if (!TresNumeros(l, p)) Falla(ruta, "a vertex without three numbers");
            e.puntos.push_back(p);
        } else if (clave == "f") {
            std::vector<int> idx;
            std::string esquina;
            while (l >> esquina) {
                // strtol stops at the first slash, so "3/1/2" gives 3. Positive indices count from
                // 1, and negative ones back from the last point read so far: with ten points, -1
                // becomes 9. A 0 or a word that is no number becomes -1, which CompruebaEjemplar
                // refuses.
                const long v = std::strtol(esquina.c_str(), nullptr, 10);
                idx.push_back(int(v < 0 ? long(e.puntos.size()) + v : v - 1));
            }
            // Cuts the polygon into a fan around its first corner: 0 1 2 3 gives {0, 1, 2} and {0,
            // 2, 3}. Fewer than three corners give no triangle.
            for (std::size_t k = 2; k < idx.size(); ++k)
                e.caras.push_back({idx[0], idx[k - 1], idx[k]});
        }
    }
    return e;
}

struct PropiedadPly {
    std::string tipo, nombre, tipoCuenta; // tipoCuenta for a list
};

// Bytes of a PLY type under its old or its sized name, 0 when unknown. LePly refuses a 0 while
// reading the header, so LeeBinario gets only known types; no size may exceed its 8-byte buffer.
std::size_t TamanoPly(const std::string& t) {
    if (t == "char" || t == "uchar" || t == "int8" || t == "uint8") return 1;
    if (t == "short" || t == "ushort" || t == "int16" || t == "uint16") return 2;
    if (t == "int" || t == "uint" || t == "float" || t == "int32" || t == "uint32" ||
        t == "float32")
        return 4;
    if (t == "double" || t == "float64") return 8;
    return 0;
}

// Reads one value of type t at i, moves i past it and widens it to double, which holds each of
// these types exactly.
double LeeBinario(const std::string& d, std::size_t& i, const std::string& t, bool grande,
                  const std::string& ruta) {
    const std::size_t n = TamanoPly(t);
    if (d.size() < i + n) Falla(ruta, "the file ends early");
    unsigned char b[8];
    std::memcpy(b, d.data() + i, n);
    i += n;
    // Reverses the bytes of big-endian data; the copy below then reads them as a little-endian
    // machine does. The uint16 bytes 01 02 become 02 01, that is 258.
    if (grande)
        for (std::size_t k = 0; k < n / 2; ++k)
            std::swap(b[k], b[n - 1 - k]);
    // The argument serves only for its type, which fixes how many bytes are copied and how they
    // are read.
    auto como = [&](auto v) {
        std::memcpy(&v, b, sizeof v);
        return double(v);
    };
    if (t == "char" || t == "int8") return como(std::int8_t{});
    if (t == "uchar" || t == "uint8") return como(std::uint8_t{});
    if (t == "short" || t == "int16") return como(std::int16_t{});
    if (t == "ushort" || t == "uint16") return como(std::uint16_t{});
    if (t == "int" || t == "int32") return como(std::int32_t{});
    if (t == "uint" || t == "uint32") return como(std::uint32_t{});
    if (t == "float" || t == "float32") return como(float{});
    return como(double{});
}

Ejemplar LePly(const std::string& d, const std::string& ruta) {
    const auto fin = d.find("end_header");
    if (d.compare(0, 3, "ply") != 0 || fin == std::string::npos) Falla(ruta, "not a PLY file");
    std::istringstream cab(d.substr(0, fin));
    std::string linea, formato;
    struct Elemento {
        std::string nombre;
        std::size_t cuenta = 0;
        std::vector<PropiedadPly> props;
    };
    std::vector<Elemento> elementos;
    while (std::getline(cab, linea)) {
        std::istringstream l(linea);
        std::string clave;
        l >> clave;
        if (clave == "format")
            l >> formato;
        else if (clave == "element") {
            Elemento el;
            l >> el.nombre >> el.cuenta;
            elementos.push_back(el);
        } else if (clave == "property" && !elementos.empty()) {
            PropiedadPly p;
            l >> p.tipo;
            // In "property list uchar int name" the first type is that of the count and the second
            // that of the items, so tipo ends as the item type for lists and scalars alike.
            if (p.tipo == "list") l >> p.tipoCuenta >> p.tipo;
            l >> p.nombre;
            if (!TamanoPly(p.tipo) || (!p.tipoCuenta.empty() && !TamanoPly(p.tipoCuenta)))
                Falla(ruta, "a property of unknown type");
            elementos.back().props.push_back(p);
        }
    }
    for (const Elemento& el : elementos)
        if (el.nombre == "vertex") {
            int ejes = 0;
            for (const PropiedadPly& pr : el.props)
                ejes += pr.nombre == "x" || pr.nombre == "y" || pr.nombre == "z";
            if (ejes != 3) Falla(ruta, "vertices without x, y and z");
        }
    const bool ascii = formato == "ascii";
    const bool grande = formato == "binary_big_endian";
    if (!ascii && !grande && formato != "binary_little_endian") Falla(ruta, "unknown PLY format");
    // The data begin after the line break that ends the end_header line, so a carriage return
    // before it is skipped too.
    std::size_t i = d.find('\n', fin);
    if (i == std::string::npos) Falla(ruta, "the file ends early");
    ++i;
    std::istringstream texto(ascii ? d.substr(i) : std::string());
    // The next value of the body, from the text stream or from the bytes at i. Both only move
    // forward, so every declared property must be read in header order, even an unwanted one, or
    // all later values would shift.
    auto valor = [&](const std::string& tipo) {
        if (!ascii) return LeeBinario(d, i, tipo, grande, ruta);
        std::string palabra;
        if (!(texto >> palabra)) Falla(ruta, "the file ends early");
        char* fin = nullptr;
        const double v = std::strtod(palabra.c_str(), &fin);
        if (fin == palabra.c_str() || *fin) Falla(ruta, "not a number: " + palabra);
        return v;
    };
    Ejemplar e;
    for (const Elemento& el : elementos) {
        for (std::size_t k = 0; k < el.cuenta; ++k) {
            std::array<double, 3> p{0, 0, 0};
            int ejes = 0;
            for (const PropiedadPly& pr : el.props) {
                if (pr.tipoCuenta.empty()) {
                    const double v = valor(pr.tipo);
                    if (el.nombre == "vertex" && pr.nombre.size() == 1 && pr.nombre[0] >= 'x' &&
                        pr.nombre[0] <= 'z') {
                        p[pr.nombre[0] - 'x'] = v;
                        ++ejes;
                    }
                    continue;
                }
                const double n = valor(pr.tipoCuenta);
                // Written as a negated range so that NaN fails too; the upper bound also keeps the
                // conversion to int valid.
                if (!(n >= 0 && n < 1e6)) Falla(ruta, "a list of impossible length");
                std::vector<int> idx;
                for (int j = 0; j < int(n); ++j)
                    idx.push_back(int(valor(pr.tipo)));
                if (el.nombre == "face")
                    for (std::size_t j = 2; j < idx.size(); ++j)
                        e.caras.push_back({idx[0], idx[j - 1], idx[j]});
            }
            if (el.nombre == "vertex") {
                // The header test counted names only; this one counts the scalar values really
                // read, so a list property named x is refused here.
                if (ejes != 3) Falla(ruta, "vertices without x, y and z");
                e.puntos.push_back(p);
            }
        }
    }
    return e;
}

// Takes the first three columns of each line as a point and ignores the rest. Separators become
// spaces so that TresNumeros can split the line.
Ejemplar LeeCsv(const std::string& d, const std::string& ruta) {
    Ejemplar e;
    std::istringstream s(d);
    std::string linea;
    std::size_t n = 0;
    while (std::getline(s, linea)) {
        ++n;
        for (char& c : linea)
            if (c == ',' || c == ';' || c == '\t') c = ' ';
        std::istringstream l(linea);
        std::array<double, 3> p;
        // Blank lines are skipped anywhere, while a line that is not three numbers is forgiven
        // only as the first, where it is taken for a heading.
        if (TresNumeros(l, p))
            e.puntos.push_back(p);
        else if (linea.find_first_not_of(" \r") == std::string::npos ||
                 (n == 1 && e.puntos.empty()))
            continue;
        else
            Falla(ruta, "line " + std::to_string(n) + ": not three numbers");
    }
    return e;
}

} // namespace

// The extension alone chooses the reader and is tested before the file is opened. Whatever the
// reader, the result passes CompruebaEjemplar before it is returned, so the readers leave finite
// values and face indices unchecked.
Ejemplar LeeEjemplar(const std::string& ruta) {
    const std::string ext = Extension(ruta);
    if (ext != "stl" && ext != "ply" && ext != "obj" && ext != "csv" && ext != "xyz")
        Falla(ruta, "a specimen is .stl, .ply, .obj, .csv or .xyz");
    const std::string d = LeeTodo(ruta);
    Ejemplar e = ext == "stl"   ? LeeStl(d, ruta)
                 : ext == "ply" ? LePly(d, ruta)
                 : ext == "obj" ? LeeObj(d, ruta)
                                : LeeCsv(d, ruta);
    CompruebaEjemplar(e, ruta);
    return e;
}

// Throws at the first rule broken and returns quietly when all hold, as AjustaRaup requires. A
// cloud without faces passes.
void CompruebaEjemplar(const Ejemplar& e, const std::string& nombre) {
    if (e.puntos.empty()) Falla(nombre, "no points");
    for (const auto& p : e.puntos)
        for (double x : p)
            if (!std::isfinite(x)) Falla(nombre, "a point that is not finite");
    // For an STL this counts the points left after equal corners are merged, not three per
    // triangle.
    if (e.puntos.size() < MinimoPuntos)
        Falla(nombre, std::to_string(e.puntos.size()) + " points, fewer than the " +
                          std::to_string(MinimoPuntos) + " a fit needs");
    // Checked once all points are known, so a face may come before its points in the file.
    for (const auto& c : e.caras)
        for (int v : c)
            if (v < 0 || std::size_t(v) >= e.puntos.size()) Falla(nombre, "a face names no point");
}
