// ---------------------------------------------------------------------------
// RegeneraConcha.
// ---------------------------------------------------------------------------
#include "regenera.h"

#include "ajusta.h"
#include "genera.h"
#include "gira.h"

void RegeneraConcha(Modelo& m) {
    GeneraConcha(m);
    // GiraConcha and AjustaVista, with the box taken as each ring is turned.
    GiraYCalculaLimites(m);
    AjustaEscala(m);
}
