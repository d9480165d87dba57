// ---------------------------------------------------------------------------
// The part file: opened without following a link, and held by an exclusive
// lock, since two sweeps appending to one file would mix their rows.
// ---------------------------------------------------------------------------
#include "archivo_parcial.h"

#include "descriptor.h"
#include "ordenes.h"

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Razon(const std::string& ruta, const char* que) {
    return ruta + ": " + que + ": " + std::strerror(errno);
}

bool MismoArchivo(const struct stat& a, const struct stat& b) {
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// The file at ruta, locked. A sweep that ends removes its file while it holds
// the lock, so a file locked after that is gone from its name: open the name again.
int AbreBloqueado(const std::string& ruta) {
    for (;;) {
        const int fd = ::open(ruta.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0666);
        if (fd < 0 && errno == ELOOP)
            throw ErrorEntrada(ruta + ": a symbolic link, which sweep does not follow; remove it");
        if (fd < 0) throw ErrorEntrada(Razon(ruta, "cannot open the file"));
        if (::flock(fd, LOCK_EX | LOCK_NB) != 0) {
            const int causa = errno;
            ::close(fd);
            if (causa == EWOULDBLOCK)
                throw ErrorEntrada(ruta + ": another sweep is writing this file; wait for it "
                                          "or give another -o");
            errno = causa;
            throw ErrorEntrada(Razon(ruta, "cannot lock the file"));
        }
        struct stat abierto {
        }, nombrado{};
        if (::fstat(fd, &abierto) == 0 && ::lstat(ruta.c_str(), &nombrado) == 0 &&
            MismoArchivo(abierto, nombrado))
            return fd;
        ::close(fd);
    }
}

} // namespace

ArchivoParcial::ArchivoParcial(const std::string& ruta, bool conserva) : ruta_(ruta) {
    fd_ = ruta == "-" ? STDOUT_FILENO : AbreBloqueado(ruta);
    // Emptied only once locked: another sweep's rows are not ours to drop.
    if (!conserva && fd_ != STDOUT_FILENO) Recorta(0);
}

ArchivoParcial::~ArchivoParcial() {
    if (fd_ != STDOUT_FILENO) ::close(fd_);
}

std::string ArchivoParcial::Lee() {
    if (::lseek(fd_, 0, SEEK_SET) < 0) throw ErrorEntrada(Razon(ruta_, "cannot read the file"));
    try {
        return LeeDescriptor(fd_);
    } catch (const ErrorArchivo& e) {
        throw ErrorEntrada(ruta_ + ": " + e.what());
    }
}

void ArchivoParcial::Recorta(std::size_t largo) {
    if (::ftruncate(fd_, off_t(largo)) != 0 || ::lseek(fd_, off_t(largo), SEEK_SET) < 0)
        throw ErrorEntrada(Razon(ruta_, "cannot write the file"));
}

void ArchivoParcial::Escribe(std::string_view t) {
    try {
        EscribeDescriptor(fd_, t);
    } catch (const ErrorArchivo& e) {
        throw ErrorEntrada(ruta_ + ": " + e.what());
    }
}

void ArchivoParcial::Borra() {
    if (fd_ != STDOUT_FILENO) ::unlink(ruta_.c_str());
}
