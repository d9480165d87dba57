// ---------------------------------------------------------------------------
// A 3MF package read by the 3MF consortium's lib3mf, strictly: its unit, the
// first mesh object's name, vertices and triangles, the first base colour,
// the colour group's colour at each triangle's corners.
// lib3mf 1.8.1 leaks the libzip sources of every package it reads, so it
// reads in a child process, which leaves without the leak check, and sends
// what it read back through a pipe: our own use of libzip stays checked.
// ---------------------------------------------------------------------------
#pragma once

#include <Model/COM/NMR_DLLInterfaces.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>
#include <string>
#include <vector>

// Carries one package's reading from lib3mf to the test. LeeConLib3mf forks, the child fills this
// struct in LeeEnEsteProceso and flattens it with Empaqueta, and the parent rebuilds it with
// Desempaqueta. An empty error means the reading went through; otherwise the other fields hold
// only what was read before it stopped. A new field has to be added to both packing functions, at
// the same place, or it is lost in the pipe.
struct Leido3mf {
    std::string error, nombre;
    // Stays 99 when reading stops before the unit is known.
    unsigned unidad = 99;
    std::uint32_t color = 0; // 0xRRGGBB
    std::vector<float> pos;
    std::vector<std::uint32_t> ind;
    std::vector<std::uint32_t> esquinas; // 0xRRGGBB, 3 a triangle; empty without a colour group
};

inline Leido3mf LeeEnEsteProceso(const std::string& ruta) {
    using namespace NMR;
    Leido3mf r;
    std::vector<PLib3MFBase*> sueltos;
    // Releases every handle on whichever return is taken. It refers to the vector rather than
    // copying it, so handles added later are released too, and it is declared after the vector so
    // that it runs while the vector still exists.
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
    // The comma sets the message first and then returns r, here and in the refusals below.
    if (lib3mf_createmodel(&modelo) != LIB3MF_OK) return r.error = "no model", r;
    Guarda(modelo);
    if (lib3mf_model_queryreader(modelo, "3mf", &lector) != LIB3MF_OK)
        return r.error = "no reader", r;
    Guarda(lector);
    lib3mf_reader_setstrictmodeactive(lector, true);
    if (lib3mf_reader_readfromfileutf8(lector, ruta.c_str()) != LIB3MF_OK)
        return r.error = "lib3mf cannot read it", r;
    DWORD avisos = 0;
    lib3mf_reader_getwarningcount(lector, &avisos);
    // A file that was read but drew warnings is refused as well.
    if (avisos) return r.error = std::to_string(avisos) + " lib3mf warnings", r;
    DWORD unidad = 0;
    lib3mf_model_getunit(modelo, &unidad);
    r.unidad = unidad;

    PLib3MFModelResourceIterator* it = nullptr;
    BOOL hay = false;
    PLib3MFModelResource* recurso = nullptr;
    // Base materials are optional: without any, the colour stays 0 and reading goes on.
    if (lib3mf_model_getbasematerials(modelo, &it) == LIB3MF_OK) {
        Guarda(it);
        if (lib3mf_resourceiterator_movenext(it, &hay) == LIB3MF_OK && hay &&
            lib3mf_resourceiterator_getcurrent(it, &recurso) == LIB3MF_OK) {
            Guarda(recurso);
            BYTE rojo = 0, verde = 0, azul = 0, alfa = 0;
            lib3mf_basematerial_getdisplaycolor(recurso, 0, &rojo, &verde, &azul, &alfa);
            // Red goes to the top byte and alpha is dropped: FF, FF, F0 gives 0xFFFFF0.
            r.color = std::uint32_t(rojo) << 16 | std::uint32_t(verde) << 8 | azul;
        }
    }
    // Cleared so that the mesh search cannot take the material iterator's results for its own.
    it = nullptr, hay = false, recurso = nullptr;
    if (lib3mf_model_getmeshobjects(modelo, &it) != LIB3MF_OK) return r.error = "no objects", r;
    Guarda(it);
    if (lib3mf_resourceiterator_movenext(it, &hay) != LIB3MF_OK || !hay ||
        lib3mf_resourceiterator_getcurrent(it, &recurso) != LIB3MF_OK)
        return r.error = "no mesh object", r;
    Guarda(recurso);
    ULONG largo = 0;
    // The first call has no buffer and asks only for the length. For "shell" that is 5, so the
    // buffer gets 6 bytes with the terminator, and the resize cuts it back to 5.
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
    PLib3MFPropertyHandler* propiedades = nullptr;
    if (lib3mf_meshobject_createpropertyhandler(recurso, &propiedades) != LIB3MF_OK)
        return r.error = "no property handler", r;
    Guarda(propiedades);
    eModelPropertyType tipo = MODELPROPERTYTYPE_NONE;
    // Triangle 0 decides for the whole mesh, so a mesh without triangles must not be asked. With
    // another property type esquinas stays empty, which is not an error.
    if (F > 0 && lib3mf_propertyhandler_getpropertytype(propiedades, 0, &tipo) == LIB3MF_OK &&
        tipo == MODELPROPERTYTYPE_COLOR) {
        std::vector<MODELMESH_TRIANGLECOLOR_SRGB> c(F);
        if (lib3mf_propertyhandler_getcolorarray(propiedades, c.data()) != LIB3MF_OK)
            return r.error = "no colours", r;
        // Keeps the order of ind: corner e of triangle t is at 3 t + e in both.
        for (const auto& x : c)
            for (const MODELMESHCOLOR_SRGB& e : x.m_Colors)
                r.esquinas.push_back(std::uint32_t(e.m_Red) << 16 | std::uint32_t(e.m_Green) << 8 |
                                     e.m_Blue);
    }
    return r;
}

// The child's findings as bytes: counts and sizes before each part.
inline std::string Empaqueta(const Leido3mf& r) {
    std::string b;
    // Sizes go out in the machine's own byte order, which suits a parent and child of the same
    // program.
    const auto Pon = [&](const void* p, std::size_t n) {
        b.append(reinterpret_cast<const char*>(&n), sizeof n);
        b.append(static_cast<const char*>(p), n);
    };
    // Desempaqueta takes the blocks in this same order.
    Pon(r.error.data(), r.error.size());
    Pon(r.nombre.data(), r.nombre.size());
    Pon(&r.unidad, sizeof r.unidad);
    Pon(&r.color, sizeof r.color);
    // Sizes are in bytes, at 4 a number: one triangle's three indices make a block of 12.
    Pon(r.pos.data(), 4 * r.pos.size());
    Pon(r.ind.data(), 4 * r.ind.size());
    Pon(r.esquinas.data(), 4 * r.esquinas.size());
    return b;
}

inline Leido3mf Desempaqueta(const std::string& b) {
    Leido3mf r;
    std::size_t i = 0;
    // Steps over one block. With n null the block must be exactly max bytes long; otherwise any
    // length is accepted and reported in n, and max is ignored. A false return may leave i past
    // the size, so callers stop there.
    const auto Toma = [&](void* p, std::size_t max, std::size_t* n) {
        std::size_t m = 0;
        if (i + sizeof m > b.size()) return false;
        std::memcpy(&m, b.data() + i, sizeof m);
        i += sizeof m;
        if (i + m > b.size() || (!n && m != max)) return false;
        if (n) *n = m;
        if (p) std::memcpy(p, b.data() + i, m);
        i += m;
        return true;
    };
    std::size_t n = 0;
    // Toma moves i, so the block's start is kept to find its contents. With 8-byte sizes, an empty
    // error fills bytes 0 to 7, and the name "shell" starts its block at 8 and its text at 16.
    const std::size_t inicio = i;
    if (!Toma(nullptr, 0, &n)) return r.error = "no answer from the lib3mf reader", r;
    r.error = b.substr(inicio + sizeof n, n);
    const std::size_t otro = i;
    if (!Toma(nullptr, 0, &n)) return r.error = "a short answer", r;
    r.nombre = b.substr(otro + sizeof n, n);
    if (!Toma(&r.unidad, sizeof r.unidad, nullptr) || !Toma(&r.color, sizeof r.color, nullptr))
        return r.error = "a short answer", r;
    const std::size_t p0 = i;
    if (!Toma(nullptr, 0, &n)) return r.error = "a short answer", r;
    r.pos.resize(n / 4);
    std::memcpy(r.pos.data(), b.data() + p0 + sizeof n, n);
    const std::size_t i0 = i;
    if (!Toma(nullptr, 0, &n)) return r.error = "a short answer", r;
    r.ind.resize(n / 4);
    std::memcpy(r.ind.data(), b.data() + i0 + sizeof n, n);
    const std::size_t e0 = i;
    if (!Toma(nullptr, 0, &n)) return r.error = "a short answer", r;
    r.esquinas.resize(n / 4);
    // An empty block is the normal case without a colour group.
    if (n > 0) std::memcpy(r.esquinas.data(), b.data() + e0 + sizeof n, n);
    return r;
}

inline Leido3mf LeeConLib3mf(const std::string& ruta) {
    int tubo[2];
    if (::pipe(tubo) != 0) return Leido3mf{"no pipe", {}, 99, 0, {}, {}, {}};
    const pid_t hijo = ::fork();
    if (hijo == 0) {
        ::close(tubo[0]);
        const std::string b = Empaqueta(LeeEnEsteProceso(ruta));
        // A pipe may take only part of the bytes at a time, so the rest is offered again.
        for (std::size_t hecho = 0; hecho < b.size();) {
            const ssize_t n = ::write(tubo[1], b.data() + hecho, b.size() - hecho);
            // The non-zero status makes the parent discard the partial answer.
            if (n <= 0) ::_exit(1);
            hecho += std::size_t(n);
        }
        ::_exit(0);
    }
    ::close(tubo[1]);
    std::string b;
    char trozo[1 << 16];
    ssize_t n;
    // Reads to the end before waiting: a child with more to send than the pipe holds would block
    // in write, and a parent already in waitpid would never drain it. The end is seen only because
    // the parent closed its own writing end.
    while ((n = ::read(tubo[0], trozo, sizeof trozo)) > 0)
        b.append(trozo, std::size_t(n));
    ::close(tubo[0]);
    int estado = 0;
    // The failed fork is tested first, as waitpid with -1 would wait for any child. A child killed
    // by a signal, such as a crash inside lib3mf, becomes an error here instead of ending the test
    // program.
    if (hijo < 0 || ::waitpid(hijo, &estado, 0) != hijo || !WIFEXITED(estado) ||
        WEXITSTATUS(estado) != 0)
        return Leido3mf{"the lib3mf reader failed", {}, 99, 0, {}, {}, {}};
    return Desempaqueta(b);
}
