// ---------------------------------------------------------------------------
// The picture job: one shell drawn in its style and encoded as its format.
// ---------------------------------------------------------------------------
#pragma once

#include "descripcion.h"
#include "prepara.h"
#include "retrato.h"

#include <QByteArray>

// RegeneraEnVista in model t and r.vista, then PintaRetrato with r.
// Preconditions: PreparaConcha ran on m; a QGuiApplication exists.
// Throws ErrorEntrada "error: ..." for the geometry's and the drawing's faults.
QByteArray PintaModelo(Modelo& m, TipoModelo t, const OpcionesRetrato& r);

// The picture of d turned by giro, on a model of its own. Preconditions as
// PreparaConcha's; a QGuiApplication exists. Throws ErrorEntrada.
QByteArray PintaConcha(const Descripcion& d, const Giro& giro, const OpcionesRetrato& r);
