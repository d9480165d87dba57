// ---------------------------------------------------------------------------
// BytesDeFormato and ExportaFormato: the mesh built for a format, its bytes,
// and their safe write.
// ---------------------------------------------------------------------------
#include "escribe_seguro.h"
#include "exporta.h"
#include "largo_mayor.h"
#include "mallas.h"

#include <filesystem>

namespace {

// The mesh a format asks for: its axes and unit, the pose resolved.
OpcionesMalla OpcionesPara(FormatoMalla f, const OpcionesExporta& o) {
    OpcionesMalla om;
    om.Tipo = o.Tipo;
    om.Grosor = o.Grosor;
    om.Eje = EjeDe(f);
    om.Tamano = o.Tamano;
    if (f == FormatoMalla::Tds) return om; // the 3D Studio numbers, as they always were
    const Postura pose =
        o.Pose.value_or(o.Tipo == TipoMalla::Superficie ? Postura::Erguida : Postura::Tumbada);
    // Upright with a size is what Libre does; without one, the 3D Studio numbers stay.
    om.Pose = pose == Postura::Tumbada ? Postura::Tumbada : Postura::Libre;
    om.DetalleMinimo = o.DetalleMinimo;
    om.Base = o.Base;
    om.Huella = o.Huella;
    if (f == FormatoMalla::Glb) {
        // glTF counts in metres, and a viewer puts the model where it stands.
        om.Tamano /= 1000;
        om.DetalleMinimo /= 1000;
        om.Base /= 1000;
        om.Huella /= 1e6;
        om.Unidad = 0.001;
        if (om.Pose == Postura::Libre) om.Pose = Postura::Erguida;
    }
    return om;
}

void CompruebaTamano(const OpcionesExporta& o) {
    if (o.Tamano != 0 && !(o.Tamano >= TamanoMinimo && o.Tamano <= TamanoMaximo))
        throw ErrorMalla("the size must be from 0.01 to 10000 millimetres");
}

// The mesh of ConstruyeMallaDe; a surface without its normals unless normales.
void Construye(Modelo& m, FormatoMalla f, const OpcionesExporta& o, MallaTriangulos& malla,
               bool normales) {
    CompruebaTamano(o);
    OpcionesMalla om = OpcionesPara(f, o);
    om.Normales = normales;
    if (f != FormatoMalla::Tds && om.Tamano > 0) om.Largo = LargoMayor(m, o.Ecuaciones);
    ConstruyeMalla(m, om, malla);
    malla.Colores.clear();
    if (o.Colorea && f != FormatoMalla::Tds) o.Colorea(malla);
    // STL readers drop faces of no area; the others then count the same. The
    // .3ds keeps them, as it always has.
    if (f != FormatoMalla::Tds) QuitaCarasNulas(malla);
}

} // namespace

OpcionesMalla OpcionesDeFormato(FormatoMalla f, const OpcionesExporta& o) {
    return OpcionesPara(f, o);
}

void ConstruyeMallaDe(Modelo& m, FormatoMalla f, const OpcionesExporta& o, MallaTriangulos& malla) {
    Construye(m, f, o, malla, true);
}

std::string BytesDeFormato(Modelo& m, FormatoMalla f, const OpcionesExporta& o) {
    CompruebaTamano(o);
    if (f == FormatoMalla::Tds && o.Tipo == TipoMalla::Superficie && !(o.Tamano > 0))
        return BytesDeMalla(m);
    MallaTriangulos malla;
    // OBJ and PLY write no normals; a pattern's colouring may look at them.
    Construye(m, f, o, malla, !(f == FormatoMalla::Obj || f == FormatoMalla::Ply) || o.Colorea);

    Objeto objeto;
    if (!o.Nombre.empty()) objeto.Nombre = o.Nombre;
    if (o.Color) objeto.Color = *o.Color, objeto.ColorDado = true;
    if (f == FormatoMalla::Obj) objeto.Materiales = o.Materiales;
    return BytesDeEscritor(malla, f, objeto);
}

void ExportaFormato(Modelo& m, const std::string& ruta, FormatoMalla f, const OpcionesExporta& o) {
    OpcionesExporta nombrada = o;
    const std::filesystem::path camino(ruta);
    if (nombrada.Nombre.empty()) nombrada.Nombre = camino.stem().string();
    // An OBJ holds no colour of its own: a .mtl beside it does, written once
    // the OBJ's bytes are ready.
    const bool mtl = f == FormatoMalla::Obj && o.Color;
    if (mtl) nombrada.Materiales = camino.stem().string() + ".mtl";
    const std::string bytes = BytesDeFormato(m, f, nombrada);
    if (mtl) {
        Objeto objeto;
        objeto.Nombre = nombrada.Nombre;
        objeto.Color = *o.Color;
        EscribeSeguro(std::filesystem::path(camino).replace_extension(".mtl").string(),
                      MaterialObj(objeto));
    }
    EscribeSeguro(ruta, bytes);
}
