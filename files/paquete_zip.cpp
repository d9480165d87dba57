// ---------------------------------------------------------------------------
// EmpaquetaZip: libzip writing into a buffer source, which is then read out.
// ---------------------------------------------------------------------------
#include "paquete_zip.h"

#include "error_archivo.h"

#include <zip.h>

#include <cassert>
#include <memory>
#include <new>

namespace {

[[noreturn]] void Falla(zip_error_t* e) {
    if (zip_error_code_zip(e) == ZIP_ER_MEMORY) throw std::bad_alloc();
    throw ErrorArchivo(std::string("cannot form the ZIP package: ") + zip_error_strerror(e));
}

struct Fuente {
    zip_source_t* s;
    ~Fuente() { zip_source_free(s); }
};

// The bytes a source holds, from its start.
std::string Lee(zip_source_t* s) {
    if (zip_source_open(s) != 0) Falla(zip_source_error(s));
    std::string b;
    char trozo[1 << 16];
    zip_int64_t n;
    while ((n = zip_source_read(s, trozo, sizeof trozo)) > 0)
        b.append(trozo, std::size_t(n));
    const bool bien = n == 0;
    zip_source_close(s);
    if (!bien) Falla(zip_source_error(s));
    return b;
}

} // namespace

std::string EmpaquetaZip(const std::vector<EntradaZip>& entradas, int nivel, std::time_t fecha) {
    assert(nivel >= 1 && nivel <= 9 && entradas.size() < 0xFFFF);
    zip_error_t error;
    zip_error_init(&error);
    Fuente archivo{zip_source_buffer_create(nullptr, 0, 0, &error)};
    if (!archivo.s) Falla(&error);
    zip_t* z = zip_open_from_source(archivo.s, ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z) Falla(&error);
    zip_source_keep(archivo.s); // the archive's bytes stay for Lee after zip_close
    const auto Deja = [&] {
        zip_error_t e;
        zip_error_init(&e);
        zip_error_set(&e, zip_error_code_zip(zip_get_error(z)),
                      zip_error_code_system(zip_get_error(z)));
        zip_discard(z);
        Falla(&e);
    };
    for (const EntradaZip& e : entradas) {
        assert(e.datos.size() < 0xFFFFFFFFu);
        zip_source_t* s = zip_source_buffer(z, e.datos.data(), e.datos.size(), 0);
        if (!s) Deja();
        const zip_int64_t i = zip_file_add(z, e.nombre.c_str(), s, ZIP_FL_ENC_UTF_8);
        if (i < 0) {
            zip_source_free(s);
            Deja();
        }
        if (zip_set_file_compression(z, zip_uint64_t(i), ZIP_CM_DEFLATE, zip_uint32_t(nivel)) !=
                0 ||
            zip_file_set_mtime(z, zip_uint64_t(i), fecha, 0) != 0)
            Deja();
    }
    if (zip_close(z) != 0) Deja();
    return Lee(archivo.s);
}
