// ---------------------------------------------------------------------------
// The fit job and its report.
// ---------------------------------------------------------------------------
#include "ajuste_trabajo.h"

#include "errores_trabajo.h"

#include <cmath>
#include <cstdio>
#include <vector>

ResultadoAjuste AjustaPuntos(const Especimen& e, const std::string& nombre, const OpcionesAjuste& o) {
    try {
        CompruebaEspecimen(e, nombre);
    } catch (const ErrorEspecimen& x) {
        throw ErrorEntrada(x.what());
    }
    return AjustaRaup(e, o);
}

ResultadoAjuste AjustaArchivo(const std::string& ruta, const OpcionesAjuste& o) {
    Especimen e;
    try {
        e = LeeEspecimen(ruta);
    } catch (const ErrorEspecimen& x) {
        throw ErrorEntrada(x.what());
    }
    return AjustaRaup(e, o);
}

namespace {

std::string Numero(double v) {
    if (!std::isfinite(v)) return "";
    char b[32];
    std::snprintf(b, sizeof b, "%.6g", v);
    return b;
}

struct Fila {
    std::string nombre;
    double valor, error;
    const char* unidad;
};

std::vector<Fila> Filas(const ResultadoAjuste& r) {
    std::vector<Fila> f = {
        {"W", r.W, r.errorW, ""}, {"D", r.D, r.errorD, ""}, {"T", r.T, r.errorT, ""},
        {"S", r.S, r.errorS, ""}, {"scale", r.escala, r.errorEscala, "specimen"},
    };
    const char* ejes[] = {"x", "y", "z"};
    for (int i = 0; i < 3; ++i)
        f.push_back({std::string("axis_") + ejes[i], r.eje[std::size_t(i)], r.errorEje[std::size_t(i)], ""});
    for (int i = 0; i < 3; ++i)
        f.push_back({std::string("apex_") + ejes[i], r.apice[std::size_t(i)], r.errorApice[std::size_t(i)], "specimen"});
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
        t = "{\"model\":\"raup\",\"hand\":\"" + std::string(mano) + "\",\"fit\":\"" + veredicto + "\"";
        for (const Fila& f : Filas(r)) {
            const std::string v = Numero(f.valor), e = Numero(f.error);
            t += ",\"" + f.nombre + "\":" + (v.empty() ? "null" : v);
            if (std::isfinite(f.error) || f.nombre.size() == 1)
                t += ",\"" + f.nombre + "_error\":" + (e.empty() ? "null" : e);
        }
        return t + "}\n";
    }
    t = "name,value,error,unit\nmodel,raup,,\nhand," + std::string(mano) + ",,\nfit," + veredicto + ",,\n";
    for (const Fila& f : Filas(r))
        t += f.nombre + "," + Numero(f.valor) + "," + Numero(f.error) + "," + f.unidad + "\n";
    return t;
}
