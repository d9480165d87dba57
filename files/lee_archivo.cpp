// ---------------------------------------------------------------------------
// LeeArchivo: open without blocking, refuse a folder, read to a limit.
// ---------------------------------------------------------------------------
#include "lee_archivo.h"

#include "descriptor.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

std::string LeeArchivo(const std::string& ruta, std::size_t tope,
                       const std::function<bool(std::string_view)>& basta) {
    // Non-blocking open: a FIFO with no writer would otherwise hang the program
    // here; it reads as an empty file instead.
    const int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) throw ErrorArchivo("cannot open the file: " + std::string(std::strerror(errno)));
    struct Cierre {
        int fd;
        ~Cierre() { ::close(fd); }
    } cierre{fd};
    const int banderas = ::fcntl(fd, F_GETFL);
    if (banderas < 0 || ::fcntl(fd, F_SETFL, banderas & ~O_NONBLOCK) != 0)
        throw ErrorArchivo("cannot open the file: " + std::string(std::strerror(errno)));
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
        throw ErrorArchivo("the name is that of a folder, not of a file");

    return LeeDescriptor(
        fd, [&](const std::string& datos) { return datos.size() > tope || basta(datos); });
}
