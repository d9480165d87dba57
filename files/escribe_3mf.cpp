// ---------------------------------------------------------------------------
// Escribe3mf: the 3MF core package written by hand: the content types, the
// relationship to the model part, and the model: one named, coloured mesh
// object in millimetres (its vertices' colours, if any, as a colour group)
// and one build item; zipped plainly (EmpaquetaZip).
// ---------------------------------------------------------------------------
#include "binario.h"
#include "fecha.h"
#include "mallas.h"
#include "nombres.h"
#include "paquete_zip.h"

#include <algorithm>
#include <cstdio>

#include <charconv>
#include <ctime>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <vector>

namespace {

// Builds a 3MF package in memory and hands it to the stream in one piece. Escribe3mf refuses a
// mesh without faces, reads the clock once, has Modelo3mf turn the mesh into XML and packs that
// text with the two constant parts. Modelo3mf starts from Cabecera's text, enlarges the string,
// then writes through a raw pointer that each small helper advances and returns, and finally cuts
// the string at that pointer.
constexpr std::string_view TiposDeContenido =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Types xmlns=\"http://schemas.openxmlformats.org/package/2006/content-types\">"
    "<Default Extension=\"rels\" "
    "ContentType=\"application/vnd.openxmlformats-package.relationships+xml\"/>"
    "<Default Extension=\"model\" "
    "ContentType=\"application/vnd.ms-package.3dmanufacturing-3dmodel+xml\"/></Types>\n";

// The target has to match the name of the model entry that Escribe3mf packs, apart from the
// leading slash, or a reader cannot find the model.
constexpr std::string_view Relaciones =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<Relationships xmlns=\"http://schemas.openxmlformats.org/package/2006/relationships\">"
    "<Relationship Target=\"/3D/3dmodel.model\" Id=\"rel0\" "
    "Type=\"http://schemas.microsoft.com/3dmanufacturing/2013/01/3dmodel\"/></Relationships>\n";

// The shortest decimal that reads back as the same float; whole numbers as such.
char* PonNumero(char* p, float v) {
    // No terminator is written; the returned end is where the next text begins. A float's shortest
    // form takes at most 15 characters, so the error code is not looked at.
    return std::to_chars(p, p + 32, v).ptr;
}
char* PonEntero(char* p, std::uint32_t v) {
    return std::to_chars(p, p + 16, v).ptr;
}
// Returns the end of the copy, so calls nest: Pon writes the label and PonNumero or PonEntero goes
// on right behind it.
char* Pon(char* p, std::string_view s) {
    return std::copy(s.begin(), s.end(), p);
}

// The mesh's distinct vertex colours as a materials colour group (id 3), in
// the order they first come, and each vertex's index into it; none without
// Colores.
std::string GrupoDeColores(const MallaTriangulos& malla, std::vector<std::uint32_t>& indice) {
    const std::size_t V = malla.Vertices();
    if (V == 0 || malla.Colores.size() != 3 * V) return {};
    std::unordered_map<std::uint32_t, std::uint32_t> visto;
    std::string g = "  <m:colorgroup id=\"3\">";
    indice.resize(V);
    for (std::size_t v = 0; v < V; ++v) {
        const std::uint8_t* c = &malla.Colores[3 * v];
        const std::uint32_t rgb = std::uint32_t(c[0]) << 16 | std::uint32_t(c[1]) << 8 | c[2];
        const auto [it, nuevo] = visto.try_emplace(rgb, std::uint32_t(visto.size()));
        if (nuevo) {
            char texto[8];
            std::snprintf(texto, sizeof texto, "#%06X", unsigned(rgb));
            g += std::string("<m:color color=\"") + texto + "\"/>";
        }
        indice[v] = it->second;
    }
    return g + "</m:colorgroup>\n";
}

std::string Cabecera(const Objeto& objeto, std::time_t fecha, const std::string& grupo) {
    char dia[16];
    std::tm t{};
    gmtime_r(&fecha, &t);
    std::strftime(dia, sizeof dia, "%Y-%m-%d", &t);
    char color[8];
    std::snprintf(color, sizeof color, "#%06X", unsigned(objeto.Color & 0xFFFFFF));
    const std::string nombre = TextoXml(objeto.Nombre);
    return std::string("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
                       "<model unit=\"millimeter\" xml:lang=\"en-US\" "
                       "xmlns=\"http://schemas.microsoft.com/3dmanufacturing/core/2015/02\"") +
           (grupo.empty() ? ""
                          : " xmlns:m=\"http://schemas.microsoft.com/3dmanufacturing/"
                            "material/2015/02\"") +
           ">\n"
           " <metadata name=\"Title\">" +
           nombre +
           "</metadata>\n"
           " <metadata name=\"Application\">Conchwright</metadata>\n"
           " <metadata name=\"CreationDate\">" +
           dia +
           "</metadata>\n"
           " <resources>\n"
           "  <basematerials id=\"1\"><base name=\"" +
           nombre + "\" displaycolor=\"" + color + "\"/></basematerials>\n" + grupo +
           "  <object id=\"2\" type=\"model\" name=\"" + nombre +
           "\" pid=\"1\" pindex=\"0\">\n"
           "   <mesh>\n"
           "    <vertices>\n";
}

} // namespace

std::string Modelo3mf(const MallaTriangulos& malla, const Objeto& objeto, std::time_t fecha) {
    const std::size_t V = malla.Vertices(), F = malla.Triangulos();
    std::vector<std::uint32_t> color;
    std::string b = Cabecera(objeto, fecha, GrupoDeColores(malla, color));
    const std::size_t cabeza = b.size();
    // Each line's longest form, so the text is written in place and cut once.
    b.resize(cabeza + V * (21 + 3 * 16) + F * (33 + 3 * 11 + (color.empty() ? 0 : 24 + 3 * 11)) +
             256);
    char* p = b.data() + cabeza;
    for (std::size_t v = 0; v < V; ++v) {
        const float* x = &malla.Posiciones[3 * v];
        p = PonNumero(Pon(p, "     <vertex x=\""), x[0]);
        p = PonNumero(Pon(p, "\" y=\""), x[1]);
        p = PonNumero(Pon(p, "\" z=\""), x[2]);
        p = Pon(p, "\"/>\n");
    }
    p = Pon(p, "    </vertices>\n    <triangles>\n");
    for (std::size_t t = 0; t < F; ++t) {
        const std::uint32_t* i = &malla.Indices[3 * t];
        p = PonEntero(Pon(p, "     <triangle v1=\""), i[0]);
        p = PonEntero(Pon(p, "\" v2=\""), i[1]);
        p = PonEntero(Pon(p, "\" v3=\""), i[2]);
        // Each corner its vertex's colour, which readers blend across the face.
        if (!color.empty()) {
            p = PonEntero(Pon(p, "\" pid=\"3\" p1=\""), color[i[0]]);
            p = PonEntero(Pon(p, "\" p2=\""), color[i[1]]);
            p = PonEntero(Pon(p, "\" p3=\""), color[i[2]]);
        }
        p = Pon(p, "\"/>\n");
    }
    p = Pon(p, "    </triangles>\n   </mesh>\n  </object>\n </resources>\n"
               " <build>\n  <item objectid=\"2\"/>\n </build>\n</model>\n");
    b.resize(std::size_t(p - b.data()));
    return b;
}

void Escribe3mf(std::ostream& out, const MallaTriangulos& malla, const Objeto& objeto) {
    if (malla.Triangulos() == 0) throw ErrorArchivo("the mesh has no faces for a 3MF file");
    std::optional<std::time_t> fijada;
    try {
        fijada = FechaFijada();
    } catch (const std::invalid_argument& e) {
        throw ErrorArchivo(e.what());
    }
    const std::time_t ahora = fijada.value_or(std::time(nullptr));
    const std::string modelo = Modelo3mf(malla, objeto, ahora);
    // A ZIP entry's time is the clock's, in local time: a fixed date is
    // written as its UTC clock, the same bytes in any time zone.
    std::time_t reloj = ahora;
    if (fijada) {
        std::tm t{};
        gmtime_r(&ahora, &t);
        t.tm_isdst = -1;
        reloj = std::mktime(&t);
    }
    Vuelca(out, EmpaquetaZip({{"[Content_Types].xml", TiposDeContenido},
                              {"_rels/.rels", Relaciones},
                              {"3D/3dmodel.model", modelo}},
                             NivelZip, reloj));
}
