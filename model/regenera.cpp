// ---------------------------------------------------------------------------
// RegeneraConcha.
// ---------------------------------------------------------------------------
#include "regenera.h"

#include "ajusta.h"
#include "genera.h"
#include "gira.h"

void RegeneraConcha(Modelo& m) {
    GeneraConcha(m);
    GiraConcha(m);
    AjustaVista(m);
}
