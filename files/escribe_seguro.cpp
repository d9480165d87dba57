// ---------------------------------------------------------------------------
// EscribeSeguro: a temporary file beside the target, renamed over it when
// complete; devices and FIFOs are written in place.
// ---------------------------------------------------------------------------
#include "escribe_seguro.h"

#include <cerrno>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Causa(int error) {
    return std::strerror(error);
}

// Closes the descriptor on every path out, and removes the temporary file
// unless the rename has taken it.
class Temporal {
  public:
    Temporal(int fd, std::string nombre) : fd_(fd), nombre_(std::move(nombre)) {}
    Temporal(const Temporal&) = delete;
    Temporal& operator=(const Temporal&) = delete;
    ~Temporal() {
        if (fd_ >= 0) ::close(fd_);
        if (!nombre_.empty()) ::unlink(nombre_.c_str());
    }
    int fd() const { return fd_; }
    const std::string& nombre() const { return nombre_; }
    // close() can report a write that failed late (NFS, quotas), so it is checked.
    void Cierra() {
        const int fd = fd_;
        fd_ = -1;
        if (::close(fd) != 0) throw ErrorArchivo("cannot write the file: " + Causa(errno));
    }
    void Conserva() { nombre_.clear(); }

  private:
    int fd_;
    std::string nombre_;
};

void EscribeTodo(int fd, std::string_view datos) {
    while (!datos.empty()) {
        const ssize_t n = ::write(fd, datos.data(), datos.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            throw ErrorArchivo("cannot write the file: " + Causa(errno));
        }
        if (n == 0) throw ErrorArchivo("cannot write the file: the device took no data");
        datos.remove_prefix(static_cast<std::size_t>(n));
    }
}

mode_t ModoNuevo() {
    // Read the umask without changing it: setting it, even for a moment, would
    // race with any other thread of the process that creates a file.
    if (FILE* f = std::fopen("/proc/self/status", "re")) {
        char linea[256];
        unsigned mascara = 0;
        bool leida = false;
        while (!leida && std::fgets(linea, sizeof linea, f))
            leida = std::sscanf(linea, "Umask: %o", &mascara) == 1;
        std::fclose(f);
        if (leida) return 0666 & ~mode_t(mascara);
    }
    const mode_t mascara = ::umask(0);
    ::umask(mascara);
    return 0666 & ~mascara;
}

// The file a symbolic link finally names, even when that file does not exist
// yet (realpath fails then).
std::string SigueEnlaces(std::string ruta) {
    for (int vueltas = 0; vueltas < 40; ++vueltas) {
        struct stat lst {};
        if (::lstat(ruta.c_str(), &lst) != 0 || !S_ISLNK(lst.st_mode)) return ruta;
        std::string destino(PATH_MAX, '\0');
        const ssize_t n = ::readlink(ruta.c_str(), destino.data(), destino.size());
        if (n < 0) throw ErrorArchivo("cannot follow the link: " + Causa(errno));
        destino.resize(static_cast<std::size_t>(n));
        const std::size_t barra = ruta.rfind('/');
        if (destino.front() != '/' && barra != std::string::npos)
            destino = ruta.substr(0, barra + 1) + destino;
        ruta = destino;
    }
    throw ErrorArchivo("cannot follow the link: " + Causa(ELOOP));
}

// A device or a FIFO: replacing it would destroy the node, so write into it.
void EscribeEnSuSitio(const std::string& ruta, std::string_view datos) {
    // Non-blocking open: a FIFO with no reader fails at once instead of
    // hanging the program; the writes themselves block as usual.
    const int fd = ::open(ruta.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) throw ErrorArchivo("cannot open the file for writing: " + Causa(errno));
    Temporal archivo(fd, "");
    const int banderas = ::fcntl(fd, F_GETFL);
    if (banderas < 0 || ::fcntl(fd, F_SETFL, banderas & ~O_NONBLOCK) != 0)
        throw ErrorArchivo("cannot open the file for writing: " + Causa(errno));
    EscribeTodo(fd, datos);
    archivo.Cierra();
}

} // namespace

void EscribeSeguro(const std::string& ruta, std::string_view datos) {
    if (ruta.empty()) throw ErrorArchivo("no file name was given");
    if (ruta.back() == '/') throw ErrorArchivo("the name is that of a folder, not of a file");

    // Renaming over a link would replace the link, not the file it names.
    const std::string destino = SigueEnlaces(ruta);

    struct stat st {};
    bool existe = false;
    if (::stat(destino.c_str(), &st) == 0) {
        existe = true;
        if (S_ISDIR(st.st_mode)) throw ErrorArchivo("the name is that of a folder, not of a file");
        if (!S_ISREG(st.st_mode)) return EscribeEnSuSitio(destino, datos);
        // The rename would replace a file that the user may not write.
        if (::faccessat(AT_FDCWD, destino.c_str(), W_OK, AT_EACCESS) != 0)
            throw ErrorArchivo("cannot write the file: " + Causa(errno));
    } else if (errno != ENOENT) {
        throw ErrorArchivo("cannot reach the file: " + Causa(errno));
    }

    const std::size_t barra = destino.rfind('/');
    std::string plantilla =
        (barra == std::string::npos ? std::string() : destino.substr(0, barra + 1)) +
        ".conchwright-XXXXXX";
    const int fd = ::mkostemp(plantilla.data(), O_CLOEXEC);
    if (fd < 0)
        throw ErrorArchivo("cannot create a temporary file in the file's folder: " + Causa(errno));
    Temporal temporal(fd, plantilla);

    if (::fchmod(fd, existe ? (st.st_mode & 07777) : ModoNuevo()) != 0)
        throw ErrorArchivo("cannot set the file's permissions: " + Causa(errno));
    EscribeTodo(fd, datos);
    // On disk before the rename, so a crash leaves the old file or the new one.
    if (::fsync(fd) != 0) throw ErrorArchivo("cannot write the file: " + Causa(errno));
    temporal.Cierra();
    if (::rename(temporal.nombre().c_str(), destino.c_str()) != 0)
        throw ErrorArchivo("cannot replace the file: " + Causa(errno));
    temporal.Conserva();
}
