// ---------------------------------------------------------------------------
// EmpaquetaZip: each entry deflated by DeflactaEnParalelo and handed to
// libzip as a source that says so (method, sizes, CRC), which libzip copies
// as it is; the archive written into a buffer source, then read out.
// ---------------------------------------------------------------------------
#include "paquete_zip.h"

#include "deflacta.h"
#include "error_archivo.h"

#include <zip.h>

#include <algorithm>
#include <cassert>
#include <memory>
#include <new>
#include <optional>
#include <utility>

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

// An entry already deflated: libzip stores a source whose stat gives the
// method, both sizes and the CRC without compressing it again.
struct Deflactada {
    Deflactado d;
    std::uint64_t largo = 0; // of the data before deflate
    std::size_t leido = 0;
    zip_error_t error;
};

zip_int64_t Responde(void* estado, void* datos, zip_uint64_t largo, zip_source_cmd_t orden) {
    Deflactada& e = *static_cast<Deflactada*>(estado);
    switch (orden) {
    case ZIP_SOURCE_OPEN:
        e.leido = 0;
        return 0;
    case ZIP_SOURCE_READ: {
        const std::size_t n = std::min(std::size_t(largo), e.d.bytes.size() - e.leido);
        std::copy_n(e.d.bytes.data() + e.leido, n, static_cast<char*>(datos));
        e.leido += n;
        return zip_int64_t(n);
    }
    case ZIP_SOURCE_CLOSE:
    case ZIP_SOURCE_FREE:
        return 0;
    case ZIP_SOURCE_STAT: {
        zip_stat_t* st = ZIP_SOURCE_GET_ARGS(zip_stat_t, datos, largo, &e.error);
        if (!st) return -1;
        zip_stat_init(st);
        st->valid = ZIP_STAT_SIZE | ZIP_STAT_COMP_SIZE | ZIP_STAT_COMP_METHOD | ZIP_STAT_CRC |
                    ZIP_STAT_ENCRYPTION_METHOD;
        st->size = e.largo;
        st->comp_size = e.d.bytes.size();
        st->comp_method = ZIP_CM_DEFLATE;
        st->crc = e.d.crc;
        st->encryption_method = ZIP_EM_NONE;
        return sizeof *st;
    }
    case ZIP_SOURCE_ERROR:
        return zip_error_to_data(&e.error, datos, largo);
    case ZIP_SOURCE_SUPPORTS:
        return zip_source_make_command_bitmap(ZIP_SOURCE_OPEN, ZIP_SOURCE_READ, ZIP_SOURCE_CLOSE,
                                              ZIP_SOURCE_STAT, ZIP_SOURCE_ERROR, ZIP_SOURCE_FREE,
                                              -1);
    default:
        zip_error_set(&e.error, ZIP_ER_OPNOTSUPP, 0);
        return -1;
    }
}

} // namespace

std::string EmpaquetaZip(const std::vector<EntradaZip>& entradas, int nivel, std::time_t fecha,
                         int hilos) {
    assert(nivel >= 1 && nivel <= 9 && entradas.size() < 0xFFFF);
    // Deflated before libzip starts, and kept until it has closed.
    std::vector<Deflactada> listas(entradas.size());
    for (std::size_t k = 0; k < entradas.size(); ++k) {
        assert(entradas[k].datos.size() < 0xFFFFFFFFu);
        std::optional<Deflactado> d = DeflactaEnParalelo(entradas[k].datos, nivel, hilos);
        if (!d) throw ErrorArchivo("the data could not be deflated");
        listas[k].d = std::move(*d);
        listas[k].largo = entradas[k].datos.size();
        zip_error_init(&listas[k].error);
    }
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
    for (std::size_t k = 0; k < entradas.size(); ++k) {
        zip_source_t* s = zip_source_function(z, Responde, &listas[k]);
        if (!s) Deja();
        const zip_int64_t i = zip_file_add(z, entradas[k].nombre.c_str(), s, ZIP_FL_ENC_UTF_8);
        if (i < 0) {
            zip_source_free(s);
            Deja();
        }
        if (zip_file_set_mtime(z, zip_uint64_t(i), fecha, 0) != 0) Deja();
    }
    if (zip_close(z) != 0) Deja();
    return Lee(archivo.s);
}
