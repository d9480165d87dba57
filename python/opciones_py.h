// ---------------------------------------------------------------------------
// The module's keywords for pictures, meshes and measures as the jobs'
// options, each refused with a message that names the keyword.
// ---------------------------------------------------------------------------
#pragma once

#include "mallas.h"
#include "medidas.h"
#include "retrato.h"

#include <optional>
#include <string>

using Numero = std::optional<double>;
using Texto = std::optional<std::string>;

// kind ("surface", "solid", "wall"), thickness (wall only), size, pose and
// min_feature. Throws ErrorValorPy.
OpcionesExporta OpcionesMallaPy(const std::string& tipo, Numero grosor, Numero tamano,
                                const Texto& pose, Numero detalle);

// The picture's keywords. Throws ErrorValorPy.
struct PinturaPy {
    std::optional<int> lado;
    Texto estilo, fondo, color, modo, vista;
    bool espiral = false, eje = false;
};
OpcionesRetrato OpcionesRetratoPy(const PinturaPy& p);

// accuracy, wall and size. Throws ErrorValorPy.
OpcionesMedida OpcionesMedidaPy(Numero precision, Numero pared, Numero tamano);

// The mesh format of a file's name, as export takes it. Throws ErrorValorPy.
FormatoMalla FormatoDeRutaPy(const std::string& ruta);
