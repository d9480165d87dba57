// ---------------------------------------------------------------------------
// RegeneraConcha.
// ---------------------------------------------------------------------------
#include "regenera.h"

#include "ajusta.h"
#include "genera.h"
#include "gira.h"

void RegeneraConcha(Modelo& m) {
    RegeneraConcha(m, TipoModelo::Propio);
}

void RegeneraConcha(Modelo& m, TipoModelo t) {
    GeneraConchaDe(m, t);
    // GiraConcha and AjustaVista, with the box taken as each ring is turned.
    GiraYCalculaLimites(m);
    AjustaEscala(m);
}
