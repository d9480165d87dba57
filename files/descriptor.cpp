// ---------------------------------------------------------------------------
// LeeDescriptor, EscribeDescriptor and CargaTexto over read(), write() and a
// non-blocking open().
// ---------------------------------------------------------------------------
#include "descriptor.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Razon(const char* que, int error) {
    return std::string(que) + ": " + std::strerror(error);
}

} // namespace

std::string LeeDescriptor(int fd, const Basta& basta) {
    std::string datos;
    char buf[65536];
    for (;;) {
        const ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            throw ErrorArchivo(Razon("cannot read the file", errno));
        }
        if (n == 0) return datos;
        datos.append(buf, std::size_t(n));
        if (basta && basta(datos)) return datos;
    }
}

void EscribeDescriptor(int fd, std::string_view datos) {
    while (!datos.empty()) {
        const ssize_t n = ::write(fd, datos.data(), datos.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            if (errno == EAGAIN || errno == EWOULDBLOCK) {
                pollfd espera{fd, POLLOUT, 0};
                if (::poll(&espera, 1, -1) >= 0 || errno == EINTR) continue;
            }
            throw ErrorArchivo(Razon("cannot write the file", errno));
        }
        if (n == 0) throw ErrorArchivo("cannot write the file: the device took no data");
        datos.remove_prefix(std::size_t(n));
    }
}

std::string CargaTexto(const std::string& ruta, const Basta& basta) {
    // Non-blocking open: a FIFO with no writer would otherwise hang the
    // program here. The reads then block as usual.
    const int fd = ::open(ruta.c_str(), O_RDONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) throw ErrorArchivo(Razon("cannot open the file", errno));
    struct Cierre {
        int fd;
        ~Cierre() { ::close(fd); }
    } cierre{fd};
    const int banderas = ::fcntl(fd, F_GETFL);
    if (banderas < 0 || ::fcntl(fd, F_SETFL, banderas & ~O_NONBLOCK) != 0)
        throw ErrorArchivo(Razon("cannot open the file", errno));
    struct stat st {};
    if (::fstat(fd, &st) == 0 && S_ISDIR(st.st_mode))
        throw ErrorArchivo("the name is that of a folder, not of a file");
    return LeeDescriptor(fd, basta);
}
