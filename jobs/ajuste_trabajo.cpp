// ---------------------------------------------------------------------------
// The fit job and its report.
// ---------------------------------------------------------------------------
#include "ajuste_trabajo.h"

#include "errores_trabajo.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

// Runs the fit on a specimen already in memory or on one read from a path, and turns the result
// into text. Both entries end in AjustaRaup, and an ErrorEjemplar from checking or reading the
// specimen is rethrown as ErrorEntrada with the same message. The result then feeds two writers: a
// coloured PLY of the distances, which also needs the specimen that was fitted, and a report in
// JSON or CSV whose rows come from one shared table.
ResultadoAjuste AjustaPuntos(const Ejemplar& e, const std::string& nombre,
                             const OpcionesAjuste& o) {
    try {
        CompruebaEjemplar(e, nombre);
    } catch (const ErrorEjemplar& x) {
        throw ErrorEntrada(x.what());
    }
    // Outside the try, so whatever the fit itself throws reaches the caller unchanged.
    return AjustaRaup(e, o);
}

Ejemplar LeeEjemplarEntrada(const std::string& ruta) {
    try {
        return LeeEjemplar(ruta);
    } catch (const ErrorEjemplar& x) {
        throw ErrorEntrada(x.what());
    }
}

ResultadoAjuste AjustaArchivo(const std::string& ruta, const OpcionesAjuste& o) {
    return AjustaRaup(LeeEjemplarEntrada(ruta), o);
}

// r must come from a fit of this same e: distancias is read by point index, one distance for each
// point.
std::string TextoDeResiduos(const Ejemplar& e, const ResultadoAjuste& r) {
    std::string t =
        "ply\nformat ascii 1.0\ncomment distance to the fitted shell\nelement vertex " +
        std::to_string(e.puntos.size()) +
        "\nproperty double x\nproperty double y\nproperty double z\nproperty uchar red\n"
        "property uchar green\nproperty uchar blue\nelement face " +
        std::to_string(e.caras.size()) + "\nproperty list uchar int vertex_indices\nend_header\n";
    char b[128];
    for (std::size_t i = 0; i < e.puntos.size(); ++i) {
        // Blue at distance 0, green at the tolerance, red from twice the tolerance up. At half the
        // tolerance x is 0.25, which gives red 0, green 127, blue 128.
        const double x = std::clamp(r.distancias[i] / (2 * r.tolerancia), 0.0, 1.0);
        const int rojo = int(std::lround(255 * std::max(0.0, 2 * x - 1)));
        const int azul = int(std::lround(255 * std::max(0.0, 1 - 2 * x)));
        // At most one of red and blue is above zero, so green stays within 0..255 and the three
        // sum to 255.
        const int verde = 255 - rojo - azul;
        std::snprintf(b, sizeof b, "%.9g %.9g %.9g %d %d %d\n", e.puntos[i][0], e.puntos[i][1],
                      e.puntos[i][2], rojo, verde, azul);
        t += b;
    }
    for (const auto& c : e.caras)
        t += "3 " + std::to_string(c[0]) + " " + std::to_string(c[1]) + " " + std::to_string(c[2]) +
             "\n";
    return t;
}

namespace {

// The rows in report order, for both formats; a NAN error marks a figure that carries no standard
// error.
std::vector<FilaInforme> Filas(const ResultadoAjuste& r) {
    std::vector<FilaInforme> f = {
        {"W", r.W, r.errorW, ""},
        {"D", r.D, r.errorD, ""},
        {"T", r.T, r.errorT, ""},
        {"S", r.S, r.errorS, ""},
        {"scale", r.escala, r.errorEscala, "specimen"},
    };
    const char* ejes[] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i)
        f.push_back({std::string("axis_") + ejes[i], r.eje[std::size_t(i)],
                     r.errorEje[std::size_t(i)], ""});
    for (int i = 0; i < 3; ++i)
        f.push_back({std::string("apex_") + ejes[i], r.apice[std::size_t(i)],
                     r.errorApice[std::size_t(i)], "specimen"});
    // A size of zero makes both shares NaN, so they print as unknown rather than as a division by
    // zero.
    const double t = r.tamano > 0 ? r.tamano : NAN;
    f.push_back({"rms", r.rms, NAN, "specimen"});
    f.push_back({"rms_share", r.rms / t, NAN, "size"});
    f.push_back({"p95", r.p95, NAN, "specimen"});
    f.push_back({"p95_share", r.p95 / t, NAN, "size"});
    f.push_back({"size", r.tamano, NAN, "specimen"});
    f.push_back({"tolerance", r.tolerancia, NAN, "specimen"});
    f.push_back({"explained", r.explicado, NAN, "share"});
    f.push_back({"covered", r.cubierto, NAN, "share"});
    f.push_back({"iterations", double(r.iteraciones), NAN, ""});
    f.push_back({"seconds", r.segundos, NAN, "s"});
    return f;
}

} // namespace

std::string TextoDeAjuste(const ResultadoAjuste& r, bool json) {
    const char* mano = NombreDeMano(r.descripcion.mano);
    const char* veredicto = r.aceptable ? "shell" : "poor";
    std::string t;
    if (json) {
        t = "{\"model\":\"raup\",\"hand\":\"" + std::string(mano) + "\",\"fit\":\"" + veredicto +
            "\"";
        for (const FilaInforme& f : Filas(r)) {
            const std::string v = NumeroDeInforme(f.valor), e = NumeroDeInforme(f.error);
            t += ",\"" + f.nombre + "\":" + (v.empty() ? "null" : v);
            // W, D, T and S keep their error key even when it is unknown, as "T_error":null;
            // longer names such as rms drop the key.
            if (std::isfinite(f.error) || f.nombre.size() == 1)
                t += ",\"" + f.nombre + "_error\":" + (e.empty() ? "null" : e);
        }
        return t + "}\n";
    }
    t = "name,value,error,unit\nmodel,raup,,\nhand," + std::string(mano) + ",,\nfit," + veredicto +
        ",,\n";
    for (const FilaInforme& f : Filas(r))
        t += f.nombre + "," + NumeroDeInforme(f.valor) + "," + NumeroDeInforme(f.error) + "," +
             f.unidad + "\n";
    return t;
}

// Six significant digits, so 0.0123456789 gives 0.0123457. NaN and infinities give an empty
// string, which the CSV leaves as an empty field and the JSON turns into null.
std::string NumeroDeInforme(double v) {
    if (!std::isfinite(v)) return "";
    char b[32];
    std::snprintf(b, sizeof b, "%.6g", v);
    return b;
}
