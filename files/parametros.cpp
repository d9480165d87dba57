// ---------------------------------------------------------------------------
// Reading, checking and writing the seven-line parameter file.
// ---------------------------------------------------------------------------
#include "parametros.h"

#include <istream>
#include <ostream>

Parametros ParametrosDe(const Modelo& m) {
    return {m.D, m.W, m.T, m.S, m.Revoluciones, m.Resolucion, m.PasoAngular};
}

void PonParametros(Modelo& m, const Parametros& p) {
    m.D = p.D;
    m.W = p.W;
    m.T = p.T;
    m.S = p.S;
    m.Revoluciones = p.Revoluciones;
    m.Resolucion = p.Resolucion;
    m.PasoAngular = p.PasoAngular;
}

void EscribeParametros(std::ostream& out, const Parametros& p) {
    (void)out, (void)p;
}
Parametros LeeParametros(std::istream& in) {
    (void)in;
    throw ErrorArchivo("not read yet");
}
void CompruebaParametros(const Parametros& p) {
    (void)p;
}
Parametros CargaParametros(const std::string& ruta) {
    (void)ruta;
    throw ErrorArchivo("not read yet");
}
void GuardaParametros(const std::string& ruta, const Parametros& p) {
    (void)ruta, (void)p;
    throw ErrorArchivo("not written yet");
}
