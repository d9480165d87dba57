// ---------------------------------------------------------------------------
// A 3MF package read by the 3MF consortium's lib3mf, strictly: its unit, the
// first mesh object's name, vertices and triangles, the first base colour.
// ---------------------------------------------------------------------------
#pragma once

#include <Model/COM/NMR_DLLInterfaces.h>

#include <cstdint>
#include <string>
#include <vector>

struct Leido3mf {
    std::string error, nombre;
    unsigned unidad = 99;
    std::uint32_t color = 0; // 0xRRGGBB
    std::vector<float> pos;
    std::vector<std::uint32_t> ind;
};

inline Leido3mf LeeConLib3mf(const std::string& ruta) {
    using namespace NMR;
    Leido3mf r;
    std::vector<PLib3MFBase*> sueltos;
    struct Suelta {
        std::vector<PLib3MFBase*>& v;
        ~Suelta() {
            for (auto* p : v)
                lib3mf_release(p);
        }
    } suelta{sueltos};
    const auto Guarda = [&](auto* p) {
        sueltos.push_back(p);
        return p;
    };
    PLib3MFModel* modelo = nullptr;
    PLib3MFModelReader* lector = nullptr;
    if (lib3mf_createmodel(&modelo) != LIB3MF_OK) return r.error = "no model", r;
    Guarda(modelo);
    if (lib3mf_model_queryreader(modelo, "3mf", &lector) != LIB3MF_OK) return r.error = "no reader", r;
    Guarda(lector);
    lib3mf_reader_setstrictmodeactive(lector, true);
    if (lib3mf_reader_readfromfileutf8(lector, ruta.c_str()) != LIB3MF_OK)
        return r.error = "lib3mf cannot read it", r;
    DWORD avisos = 0;
    lib3mf_reader_getwarningcount(lector, &avisos);
    if (avisos) return r.error = std::to_string(avisos) + " lib3mf warnings", r;
    DWORD unidad = 0;
    lib3mf_model_getunit(modelo, &unidad);
    r.unidad = unidad;

    PLib3MFModelResourceIterator* it = nullptr;
    BOOL hay = false;
    PLib3MFModelResource* recurso = nullptr;
    if (lib3mf_model_getbasematerials(modelo, &it) == LIB3MF_OK) {
        Guarda(it);
        if (lib3mf_resourceiterator_movenext(it, &hay) == LIB3MF_OK && hay &&
            lib3mf_resourceiterator_getcurrent(it, &recurso) == LIB3MF_OK) {
            Guarda(recurso);
            BYTE rojo = 0, verde = 0, azul = 0, alfa = 0;
            lib3mf_basematerial_getdisplaycolor(recurso, 0, &rojo, &verde, &azul, &alfa);
            r.color = std::uint32_t(rojo) << 16 | std::uint32_t(verde) << 8 | azul;
        }
    }
    it = nullptr, hay = false, recurso = nullptr;
    if (lib3mf_model_getmeshobjects(modelo, &it) != LIB3MF_OK) return r.error = "no objects", r;
    Guarda(it);
    if (lib3mf_resourceiterator_movenext(it, &hay) != LIB3MF_OK || !hay ||
        lib3mf_resourceiterator_getcurrent(it, &recurso) != LIB3MF_OK)
        return r.error = "no mesh object", r;
    Guarda(recurso);
    ULONG largo = 0;
    lib3mf_object_getnameutf8(recurso, nullptr, 0, &largo);
    std::string nombre(largo + 1, '\0');
    lib3mf_object_getnameutf8(recurso, nombre.data(), ULONG(nombre.size()), &largo);
    nombre.resize(largo);
    r.nombre = nombre;
    DWORD V = 0, F = 0;
    lib3mf_meshobject_getvertexcount(recurso, &V);
    lib3mf_meshobject_gettrianglecount(recurso, &F);
    std::vector<MODELMESHVERTEX> v(V);
    std::vector<MODELMESHTRIANGLE> t(F);
    if (lib3mf_meshobject_getvertices(recurso, v.data(), V, nullptr) != LIB3MF_OK ||
        lib3mf_meshobject_gettriangleindices(recurso, t.data(), F, nullptr) != LIB3MF_OK)
        return r.error = "no geometry", r;
    for (const auto& x : v)
        r.pos.insert(r.pos.end(), {x.m_fPosition[0], x.m_fPosition[1], x.m_fPosition[2]});
    for (const auto& x : t)
        r.ind.insert(r.ind.end(), {x.m_nIndices[0], x.m_nIndices[1], x.m_nIndices[2]});
    return r;
}
