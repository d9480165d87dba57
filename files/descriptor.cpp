// ---------------------------------------------------------------------------
// LeeDescriptor and EscribeDescriptor over read() and write().
// ---------------------------------------------------------------------------
#include "descriptor.h"

#include <cerrno>
#include <cstring>
#include <poll.h>
#include <unistd.h>

namespace {

// Moves whole contents through a descriptor, looping because one read() or write() may carry only
// part of them. Both loops retry on EINTR and turn other failures into ErrorArchivo, with the
// system's reason from Razon.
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
        // An empty basta counts as false, so by default reading runs to the end.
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
                // The wait has no time limit; if poll itself fails, its errno is the one reported
                // below.
                if (::poll(&espera, 1, -1) >= 0 || errno == EINTR) continue;
            }
            throw ErrorArchivo(Razon("cannot write the file", errno));
        }
        // Without this a write that takes nothing would repeat forever.
        if (n == 0) throw ErrorArchivo("cannot write the file: the device took no data");
        datos.remove_prefix(std::size_t(n));
    }
}
