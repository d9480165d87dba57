// ---------------------------------------------------------------------------
// Escribe3mf: a 3MF package through lib3mf's C interface; one mesh object,
// one build item, millimetres. lib3mf is opened at the first 3MF file, not at
// start-up: loading it, with the ZIP and crypto libraries it brings and binds
// at once, took a few milliseconds of every start of the window.
// ---------------------------------------------------------------------------
#include "binario.h"
#include "mallas.h"

#include <Model/COM/NMR_DLLInterfaces.h>

#include <dlfcn.h>
#include <string>
#include <vector>

namespace {

using namespace NMR;

template <class F> F Funcion(void* biblioteca, const char* nombre) {
    void* f = dlsym(biblioteca, nombre);
    if (!f) throw ErrorArchivo(std::string("cannot form the 3MF file: lib3mf lacks ") + nombre);
    return reinterpret_cast<F>(f);
}

// The functions of lib3mf that the writer calls, as declared in its header.
struct Lib3mf {
#define CONCHA_FUNCION_3MF(n)                                                                      \
    decltype(&lib3mf_##n) n = Funcion<decltype(&lib3mf_##n)>(b, "lib3mf_" #n)
    void* b;
    CONCHA_FUNCION_3MF(release);
    CONCHA_FUNCION_3MF(createmodel);
    CONCHA_FUNCION_3MF(model_setunit);
    CONCHA_FUNCION_3MF(model_addmeshobject);
    CONCHA_FUNCION_3MF(object_setnameutf8);
    CONCHA_FUNCION_3MF(meshobject_setgeometry);
    CONCHA_FUNCION_3MF(model_addbuilditem);
    CONCHA_FUNCION_3MF(model_querywriter);
    CONCHA_FUNCION_3MF(writer_getstreamsize);
    CONCHA_FUNCION_3MF(writer_writetobuffer);
#undef CONCHA_FUNCION_3MF
};

void* AbreBiblioteca() {
    void* b = dlopen("lib3MF.so.1", RTLD_NOW | RTLD_LOCAL);
    if (!b) throw ErrorArchivo(std::string("cannot form the 3MF file: ") + dlerror());
    return b; // kept open for the rest of the run
}

// Opened once; a failure throws and the next 3MF file tries again.
const Lib3mf& L() {
    static const Lib3mf l{AbreBiblioteca()};
    return l;
}

// Releases a lib3mf object when it goes out of scope.
struct Suelta {
    PLib3MFBase* p = nullptr;
    ~Suelta() {
        if (p) L().release(p);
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

    const Lib3mf& l = L();
    Suelta modelo, objeto, item, escritor;
    Comprueba(l.createmodel(reinterpret_cast<PLib3MFModel**>(&modelo.p)), "model");
    Comprueba(l.model_setunit(modelo.p, MODELUNIT_MILLIMETER), "unit");
    Comprueba(
        l.model_addmeshobject(modelo.p, reinterpret_cast<PLib3MFModelMeshObject**>(&objeto.p)),
        "mesh object");
    Comprueba(l.object_setnameutf8(objeto.p, "Shell"), "name");
    Comprueba(
        l.meshobject_setgeometry(objeto.p, vertices.data(), DWORD(V), triangulos.data(), DWORD(F)),
        "geometry");
    Comprueba(l.model_addbuilditem(modelo.p, objeto.p, nullptr,
                                   reinterpret_cast<PLib3MFModelBuildItem**>(&item.p)),
              "build item");
    Comprueba(
        l.model_querywriter(modelo.p, "3mf", reinterpret_cast<PLib3MFModelWriter**>(&escritor.p)),
        "writer");
    ULONG64 largo = 0;
    Comprueba(l.writer_getstreamsize(escritor.p, &largo), "size");
    std::string bytes(std::size_t(largo), '\0');
    Comprueba(l.writer_writetobuffer(escritor.p, reinterpret_cast<BYTE*>(bytes.data()), largo),
              "package");
    Vuelca(out, bytes);
}
