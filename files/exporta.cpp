// ---------------------------------------------------------------------------
// ExportaMalla and its six chunk writers.
// ---------------------------------------------------------------------------
#include "exporta.h"

#include <ostream>

std::int32_t EscribeBloquePrincipal(std::ostream& out) {
    return (void)out, 6;
}
std::int32_t EscribeBloqueEditor(std::ostream& out) {
    return (void)out, 6;
}
std::int32_t EscribeBloqueObjeto(std::ostream& out, std::string_view nombre) {
    return (void)out, std::int32_t(7 + nombre.size());
}
std::int32_t EscribeBloqueMalla(std::ostream& out) {
    return (void)out, 6;
}
std::int32_t EscribeVertices(std::ostream& out, Modelo& m) {
    return (void)out, (void)m, 8;
}
std::int32_t EscribeCaras(std::ostream& out, const Modelo& m) {
    return (void)out, (void)m, 8;
}
void ExportaMalla(Modelo& m, const std::string& ruta) {
    (void)m, (void)ruta;
    throw ErrorArchivo("not written yet");
}
