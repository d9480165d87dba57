// ---------------------------------------------------------------------------
// Fuzz target: the seven parameters, the three angles, the mesh mode and the
// overlays, through the capacity guard, the regeneration, the drawing, the
// grids' own 3D Studio export and a mesh (surface, solid or wall) written in
// one of the mesh formats, all in memory, with the invariants each promises.
// ---------------------------------------------------------------------------
#include "controles.h"
#include "dibuja.h"
#include "exporta.h"
#include "genera.h"
#include "malla.h"
#include "mallas.h"
#include "parametros.h"
#include "regenera.h"

#include <fuzzer/FuzzedDataProvider.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace {

void Exige(bool condicion) {
    if (!condicion) std::abort();
}

// A surface that only checks: every coordinate finite.
class SuperficieFinita : public Superficie {
  public:
    void Limpia() override {}
    void Linea(float x1, float y1, float x2, float y2, std::int32_t) override {
        Exige(std::isfinite(x1) && std::isfinite(y1) && std::isfinite(x2) && std::isfinite(y2));
    }
    void Circulo(float x, float y, float radio, std::int32_t) override {
        Exige(std::isfinite(x) && std::isfinite(y) && std::isfinite(radio));
    }
};

// A value as its control would set it (a scroll position over the factor), or
// any float at all. Positions are spread evenly over their magnitude, not
// over the range: small shells are quick, so far more of them get tried,
// and every position stays reachable.
float Valor(FuzzedDataProvider& d, const ControlParametro& c) {
    if (d.ConsumeBool()) return d.ConsumeFloatingPoint<float>();
    const unsigned tramo = unsigned(c.maximo - c.minimo);
    const int bits = d.ConsumeIntegralInRange<int>(0, std::bit_width(tramo));
    const unsigned hasta = std::min(tramo, (1u << bits) - 1);
    return float((c.minimo + int(d.ConsumeIntegralInRange<unsigned>(0, hasta))) / c.factor);
}

std::uint16_t U16(const std::string& b, std::size_t k) {
    return std::uint16_t(std::uint8_t(b[k]) | std::uint8_t(b[k + 1]) << 8);
}
std::uint32_t U32(const std::string& b, std::size_t k) {
    return U16(b, k) | std::uint32_t(U16(b, k + 2)) << 16;
}

// Read back independently: six chunks that all end at the end of the file,
// N vertices, F faces, 45 + 12 N + 8 F bytes, every face index below N.
// Returns N and F.
std::pair<std::size_t, std::size_t> Lee3ds(const std::string& b) {
    Exige(b.size() >= 45);
    const std::size_t total = b.size();
    const struct {
        std::size_t inicio;
        std::uint16_t id;
    } envolventes[] = {{0, 0x4D4D}, {6, 0x3D3D}, {12, 0x4000}, {23, 0x4100}};
    for (const auto& c : envolventes) {
        Exige(U16(b, c.inicio) == c.id);
        Exige(U32(b, c.inicio + 2) == total - c.inicio);
    }
    Exige(std::memcmp(b.data() + 18, "VELL", 5) == 0);
    Exige(U16(b, 29) == 0x4110);
    const std::size_t N = U16(b, 35);
    Exige(U32(b, 31) == 8 + 12 * N);
    const std::size_t caras = 29 + 8 + 12 * N;
    Exige(total >= caras + 8);
    Exige(U16(b, caras) == 0x4120);
    const std::size_t F = U16(b, caras + 6);
    Exige(U32(b, caras + 2) == 8 + 8 * F);
    Exige(total == 45 + 12 * N + 8 * F);
    for (std::size_t k = 0; k < N; ++k)
        for (int e = 0; e < 3; ++e) {
            float v;
            const std::uint32_t bits = U32(b, 37 + 12 * k + 4 * std::size_t(e));
            std::memcpy(&v, &bits, 4);
            Exige(std::isfinite(v));
        }
    for (std::size_t k = 0; k < F; ++k)
        for (int e = 0; e < 3; ++e)
            Exige(U16(b, caras + 8 + 8 * k + 2 * std::size_t(e)) < N);
    return {N, F};
}

// The grids' own export: (R + 1) P vertices for rings 0..R, points 0..P - 1.
void Comprueba3ds(const std::string& b, const Modelo& m) {
    const long R = long(std::floor(m.TotalAnillos));
    const long P = m.Resolucion >= 1 ? long(std::floor(m.Resolucion)) + 1 : 1;
    Exige(long(Lee3ds(b).first) == (R + 1) * P);
}

// Each format read back far enough to see that it holds this mesh.
void CompruebaFormato(FormatoMalla f, const std::string& b, const MallaTriangulos& t) {
    const std::size_t V = t.Vertices(), T = t.Triangulos();
    switch (f) {
    case FormatoMalla::Tds: {
        const auto [n, caras] = Lee3ds(b);
        Exige(n == V && caras == T);
        break;
    }
    case FormatoMalla::Stl: // header, count, a 50-byte facet each
        Exige(b.size() == 84 + 50 * T && U32(b, 80) == T);
        break;
    case FormatoMalla::Ply: {
        const std::size_t fin = b.find("end_header\n");
        Exige(fin != std::string::npos);
        const std::size_t cuerpo = fin + 11;
        Exige(b.size() == cuerpo + 12 * V + 13 * T);
        for (std::size_t k = 0; k < T; ++k) {
            const std::size_t c = cuerpo + 12 * V + 13 * k;
            Exige(b[c] == 3);
            for (std::size_t e = 0; e < 3; ++e)
                Exige(U32(b, c + 1 + 4 * e) < V);
        }
        break;
    }
    case FormatoMalla::Obj: {
        std::istringstream in(b);
        std::string linea;
        std::size_t v = 0, caras = 0;
        while (std::getline(in, linea)) {
            if (linea.starts_with("v ")) ++v;
            if (!linea.starts_with("f ")) continue;
            ++caras;
            std::istringstream campos(linea.substr(2));
            unsigned long i = 0;
            int n = 0;
            while (campos >> i) {
                Exige(i >= 1 && i <= V);
                ++n;
                campos.ignore(64, ' '); // any /vt/vn after the vertex
            }
            Exige(n == 3);
        }
        Exige(v == V && caras == T);
        break;
    }
    case FormatoMalla::Glb: // the binary container: magic, version 2, whole length
        Exige(b.size() >= 12 && b.compare(0, 4, "glTF") == 0 && U32(b, 4) == 2 &&
              U32(b, 8) == b.size());
        break;
    case FormatoMalla::Tmf: // a zip package
        Exige(b.size() >= 4 && b.compare(0, 4, "PK\x03\x04") == 0);
        break;
    }
}

// Every index in range, every position finite; a solid or a wall closed and
// 2-manifold: each directed edge once, and its reverse once.
void CompruebaMalla(const MallaTriangulos& t, bool cerrada) {
    const std::size_t n = t.Vertices();
    Exige(t.Posiciones.size() == 3 * n && t.Normales.size() == 3 * n);
    Exige(t.Indices.size() % 3 == 0);
    for (const float v : t.Posiciones)
        Exige(std::isfinite(v));
    for (const float v : t.Normales)
        Exige(std::isfinite(v));
    for (const std::uint32_t i : t.Indices)
        Exige(i < n);
    if (!cerrada) return;
    Exige(!t.Indices.empty());
    std::vector<std::uint64_t> aristas;
    aristas.reserve(t.Indices.size());
    for (std::size_t k = 0; k < t.Indices.size(); k += 3)
        for (int e = 0; e < 3; ++e) {
            const std::uint64_t a = t.Indices[k + std::size_t(e)];
            const std::uint64_t b = t.Indices[k + std::size_t(e + 1) % 3];
            Exige(a != b);
            aristas.push_back(a << 32 | b);
        }
    // Each directed edge once, and its reverse once: the sorted edges, with no
    // repeat, are the sorted reversed edges.
    std::vector<std::uint64_t> inversas(aristas.size());
    std::transform(aristas.begin(), aristas.end(), inversas.begin(),
                   [](std::uint64_t a) { return a << 32 | a >> 32; });
    std::sort(aristas.begin(), aristas.end());
    std::sort(inversas.begin(), inversas.end());
    Exige(std::adjacent_find(aristas.begin(), aristas.end()) == aristas.end());
    Exige(aristas == inversas);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* datos, std::size_t largo) {
    FuzzedDataProvider d(datos, largo);
    // One model for every run, as the window keeps one for every regeneration
    // (and allocating its grids would take most of a run's time).
    static const auto modelo = std::make_unique<Modelo>();
    Modelo* const m = modelo.get();
    ValoresIniciales(*m);
    Parametros p = ParametrosDe(*m);
    p.D = Valor(d, ControlDe(&Modelo::D));
    p.W = Valor(d, ControlDe(&Modelo::W));
    p.T = Valor(d, ControlDe(&Modelo::T));
    p.S = Valor(d, ControlDe(&Modelo::S));
    p.Revoluciones = Valor(d, ControlDe(&Modelo::Revoluciones));
    p.Resolucion = Valor(d, ControlDe(&Modelo::Resolucion));
    // As the Rings/Rev. controls set it: 360 / n, kept as a single.
    p.PasoAngular = float(360.0 / double(Valor(d, ControlDe(&Modelo::AnillosPorVuelta))));
    PonParametros(*m, p);
    m->GiroX = Valor(d, ControlDe(&Modelo::GiroX));
    m->GiroY = Valor(d, ControlDe(&Modelo::GiroY));
    m->GiroZ = Valor(d, ControlDe(&Modelo::GiroZ));
    OpcionesDibujo o;
    o.modo = ModoMalla(d.ConsumeIntegralInRange<int>(0, 4));
    o.espiral = d.ConsumeBool();
    o.eje = d.ConsumeBool();
    const TipoMalla tipo = TipoMalla(d.ConsumeIntegralInRange<int>(0, 2));
    const FormatoMalla formato = FormatoMalla(d.ConsumeIntegralInRange<int>(0, 5));
    const double grosor = d.ConsumeProbability<double>();
    const double tamano = d.ConsumeBool() ? 0 : d.ConsumeFloatingPointInRange<double>(0, 1000);
    const Postura pose = Postura(d.ConsumeIntegralInRange<int>(0, 2));
    const double detalle = d.ConsumeBool() ? 0.4 : d.ConsumeFloatingPointInRange<double>(0.01, 10);

    bool enRango = true;
    try {
        CompruebaParametros(p);
    } catch (const ErrorArchivo&) {
        enRango = false;
    }
    for (const float g : {m->GiroX, m->GiroY, m->GiroZ})
        enRango = enRango && g >= 0 && g <= 360;

    try {
        CalculaAnillos(*m);
        if (!CabeEnMalla(*m)) return 0; // the guard: the window stops here
        RegeneraConcha(*m);
        SuperficieFinita s;
        Dibuja(*m, s, o);
    } catch (const ErrorConcha&) {
        Exige(!enRango); // values the controls allow never fail
        return 0;
    }

    try {
        Comprueba3ds(BytesDeMalla(*m), *m);
    } catch (const ErrorArchivo&) {
        // The 3D Studio limits refuse a mesh before any byte: 32767 vertices or faces.
        const long R = long(std::floor(m->TotalAnillos));
        const long P = m->Resolucion >= 1 ? long(std::floor(m->Resolucion)) + 1 : 1;
        Exige(!enRango || (R + 1) * P > MaxVertices3ds || 2 * R * P > MaxCaras3ds);
    } catch (const ErrorConcha&) {
        Exige(!enRango);
    }

    MallaTriangulos t;
    OpcionesMalla om;
    om.Tipo = tipo;
    om.Grosor = grosor;
    om.Eje = EjeDe(formato);
    om.Tamano = tamano;
    om.Pose = pose;
    om.DetalleMinimo = detalle;
    try {
        ConstruyeMalla(*m, om, t);
    } catch (const ErrorMalla&) {
        return 0; // its own refusal: a shell that cannot close, or a bad thickness
    } catch (const ErrorConcha&) {
        Exige(!enRango);
        return 0;
    }
    CompruebaMalla(t, tipo != TipoMalla::Superficie);

    std::ostringstream out(std::ios::binary);
    try {
        EscribeFormato(out, t, formato, Objeto{});
    } catch (const ErrorArchivo&) {
        // Only the 3D Studio limits refuse a mesh that was built.
        Exige(formato == FormatoMalla::Tds && (t.Vertices() > std::size_t(MaxVertices3ds) ||
                                               t.Triangulos() > std::size_t(MaxCaras3ds)));
        return 0;
    }
    CompruebaFormato(formato, std::move(out).str(), t);
    return 0;
}
