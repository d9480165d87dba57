// ---------------------------------------------------------------------------
// Escribe3mf: a 3MF package through lib3mf's C interface; one mesh object,
// one build item, millimetres.
// ---------------------------------------------------------------------------
#include "binario.h"
#include "mallas.h"

#include <Model/COM/NMR_DLLInterfaces.h>

#include <vector>

namespace {

using namespace NMR;

// Releases a lib3mf object when it goes out of scope.
struct Suelta {
    PLib3MFBase* p = nullptr;
    ~Suelta() {
        if (p) lib3mf_release(p);
    }
};

void Comprueba(LIB3MFRESULT r, const char* que) {
    if (r != LIB3MF_OK) throw ErrorArchivo(std::string("cannot form the 3MF file: ") + que);
}

} // namespace

void Escribe3mf(std::ostream& out, const MallaTriangulos& malla) {
    const std::size_t V = malla.Vertices(), F = malla.Triangulos();
    if (F == 0) throw ErrorArchivo("the mesh has no faces for a 3MF file");
    if (V > 0xFFFFFFFFu || F > 0xFFFFFFFFu)
        throw ErrorArchivo("the mesh is too large for a 3MF file");
    std::vector<MODELMESHVERTEX> vertices(V);
    for (std::size_t v = 0; v < V; ++v)
        for (int e = 0; e < 3; ++e)
            vertices[v].m_fPosition[e] = malla.Posiciones[3 * v + e];
    std::vector<MODELMESHTRIANGLE> triangulos(F);
    for (std::size_t t = 0; t < F; ++t)
        for (int k = 0; k < 3; ++k)
            triangulos[t].m_nIndices[k] = malla.Indices[3 * t + k];

    Suelta modelo, objeto, item, escritor;
    Comprueba(lib3mf_createmodel(reinterpret_cast<PLib3MFModel**>(&modelo.p)), "model");
    Comprueba(lib3mf_model_setunit(modelo.p, MODELUNIT_MILLIMETER), "unit");
    Comprueba(
        lib3mf_model_addmeshobject(modelo.p, reinterpret_cast<PLib3MFModelMeshObject**>(&objeto.p)),
        "mesh object");
    Comprueba(lib3mf_object_setnameutf8(objeto.p, "Shell"), "name");
    Comprueba(lib3mf_meshobject_setgeometry(objeto.p, vertices.data(), DWORD(V), triangulos.data(),
                                            DWORD(F)),
              "geometry");
    Comprueba(lib3mf_model_addbuilditem(modelo.p, objeto.p, nullptr,
                                        reinterpret_cast<PLib3MFModelBuildItem**>(&item.p)),
              "build item");
    Comprueba(lib3mf_model_querywriter(modelo.p, "3mf",
                                       reinterpret_cast<PLib3MFModelWriter**>(&escritor.p)),
              "writer");
    ULONG64 largo = 0;
    Comprueba(lib3mf_writer_getstreamsize(escritor.p, &largo), "size");
    std::string bytes(std::size_t(largo), '\0');
    Comprueba(lib3mf_writer_writetobuffer(escritor.p, reinterpret_cast<BYTE*>(bytes.data()), largo),
              "package");
    Vuelca(out, bytes);
}
