// ---------------------------------------------------------------------------
// The mesh jobs: the triangles an export writes, and the export's file.
// ---------------------------------------------------------------------------
#pragma once

#include "descripcion.h"
#include "malla.h"
#include "mallas.h"
#include "prepara.h"

#include <string>

// RegeneraConcha in model t, then ExportaFormato at ruta through the
// safe-write path. Precondition: PreparaConcha ran on m. Throws ErrorEntrada
// (ErrorArchivoEntrada naming ruta); an earlier file at ruta is then intact.
void ExportaModelo(Modelo& m, TipoModelo t, const std::string& ruta, FormatoMalla f,
                   const OpcionesExporta& e);

// The same from d turned by giro, on a model of its own. Preconditions as
// PreparaConcha's. Throws ErrorEntrada.
void ExportaConcha(const Descripcion& d, const Giro& giro, const std::string& ruta, FormatoMalla f,
                   const OpcionesExporta& e);

// The mesh whose bytes export writes for f: the very vertices, triangles and
// normals of the file. Preconditions as PreparaConcha's. Throws ErrorEntrada.
void MallaDeConcha(const Descripcion& d, const Giro& giro, FormatoMalla f, const OpcionesExporta& e,
                   MallaTriangulos& malla);
