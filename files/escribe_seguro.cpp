// ---------------------------------------------------------------------------
// EscribeSeguro: a temporary file beside the target, renamed over it when
// complete; devices and FIFOs are written in place.
// ---------------------------------------------------------------------------
#include "escribe_seguro.h"

#include "descriptor.h"
#include "llamadas_sistema.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <climits>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

std::string Causa(int error) {
    return std::strerror(error);
}

// The temporary file being written, for the signal handler: a fixed buffer,
// as a handler may not allocate, and a flag that says whether it holds a name.
char rutaPendiente[PATH_MAX];
std::atomic<bool> hayPendiente{false};
static_assert(std::atomic<bool>::is_always_lock_free);

// Every signal whose default action ends the process, but SIGPIPE and
// SIGXFSZ, which are ignored, and SIGKILL and SIGSTOP, which cannot be caught;
// the real-time ones are added at run time. Faults (SIGSEGV and the like) are
// among them, so that a crash leaves no temporary file either.
constexpr int SenalesDeFin[] = {SIGHUP,  SIGINT,    SIGQUIT, SIGILL,  SIGTRAP, SIGABRT, SIGBUS,
                                SIGFPE,  SIGUSR1,   SIGSEGV, SIGUSR2, SIGALRM, SIGTERM, SIGSTKFLT,
                                SIGXCPU, SIGVTALRM, SIGPROF, SIGIO,   SIGPWR,  SIGSYS};

// The ending signals as a set.
sigset_t ConjuntoDeFin() {
    sigset_t fin;
    sigemptyset(&fin);
    for (const int s : SenalesDeFin)
        sigaddset(&fin, s);
    for (int s = SIGRTMIN; s <= SIGRTMAX; ++s)
        sigaddset(&fin, s);
    return fin;
}

// Holds the ending signals back while the pending name and the file on disk
// change together, so that a handler never sees one without the other.
class SinSenales {
  public:
    SinSenales() {
        static const sigset_t fin = ConjuntoDeFin();
        pthread_sigmask(SIG_BLOCK, &fin, &antes_);
    }
    SinSenales(const SinSenales&) = delete;
    SinSenales& operator=(const SinSenales&) = delete;
    ~SinSenales() { pthread_sigmask(SIG_SETMASK, &antes_, nullptr); }

  private:
    sigset_t antes_;
};

extern "C" void AlTerminar(int senal) {
    const int error = errno;
    BorraPendiente();
    errno = error;
    // SA_RESETHAND has restored the default action; the signal, held back
    // while this handler runs, then ends the process as it would have.
    ::raise(senal);
}

// Closes the descriptor on every path out, and removes the temporary file
// unless the rename has taken it.
class Temporal {
  public:
    // Creates the file from the plantilla (...XXXXXX); fd() < 0 when that failed.
    explicit Temporal(std::string plantilla) : nombre_(std::move(plantilla)) {
        SinSenales bloqueo;
        fd_ = ::mkostemp(nombre_.data(), O_CLOEXEC);
        if (fd_ < 0) {
            error_ = errno;
            nombre_.clear();
            return;
        }
        // A name too long for the buffer cannot be opened either, so it never gets here.
        if (nombre_.size() < sizeof rutaPendiente) {
            std::memcpy(rutaPendiente, nombre_.c_str(), nombre_.size() + 1);
            hayPendiente.store(true);
        }
    }
    Temporal(const Temporal&) = delete;
    Temporal& operator=(const Temporal&) = delete;
    ~Temporal() {
        if (fd_ >= 0) ::close(fd_);
        if (!nombre_.empty()) {
            SinSenales bloqueo;
            ::unlink(nombre_.c_str());
            hayPendiente.store(false);
        }
    }
    int fd() const { return fd_; }
    int error() const { return error_; } // why the file could not be created
    // close() can report a write that failed late (NFS, quotas), so it is checked.
    void Cierra() {
        const int fd = fd_;
        fd_ = -1;
        if (Llamadas().close(fd) != 0) throw ErrorArchivo("cannot write the file: " + Causa(errno));
    }
    // Renames the file over destino; from then on it is no longer ours to remove.
    void Renombra(const std::string& destino) {
        SinSenales bloqueo;
        if (Llamadas().rename(nombre_.c_str(), destino.c_str()) != 0)
            throw ErrorArchivo("cannot replace the file: " + Causa(errno));
        nombre_.clear();
        hayPendiente.store(false);
    }

  private:
    int fd_ = -1, error_ = 0;
    std::string nombre_;
};

// A device or a FIFO written in place: only the descriptor to close.
struct Descriptor {
    int fd;
    explicit Descriptor(int f) : fd(f) {}
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    void Cierra() {
        const int f = fd;
        fd = -1;
        if (Llamadas().close(f) != 0) throw ErrorArchivo("cannot write the file: " + Causa(errno));
    }
};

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

// Where the symbolic link at ruta leads, as a path; empty if ruta is no link.
std::string Enlace(const std::string& ruta) {
    struct stat lst {};
    if (::lstat(ruta.c_str(), &lst) != 0 || !S_ISLNK(lst.st_mode)) return {};
    std::string destino(PATH_MAX, '\0');
    const ssize_t n = ::readlink(ruta.c_str(), destino.data(), destino.size());
    if (n < 0) throw ErrorArchivo("cannot follow the link: " + Causa(errno));
    destino.resize(static_cast<std::size_t>(n));
    const std::size_t barra = ruta.rfind('/');
    if (destino.front() != '/' && barra != std::string::npos)
        destino = ruta.substr(0, barra + 1) + destino;
    return destino;
}

// The file a symbolic link finally names, even when that file does not exist
// yet (realpath fails then).
std::string SigueEnlaces(std::string ruta) {
    for (int vueltas = 0; vueltas < 40; ++vueltas) {
        std::string destino = Enlace(ruta);
        if (destino.empty()) return ruta;
        ruta = std::move(destino);
    }
    throw ErrorArchivo("cannot follow the link: " + Causa(ELOOP));
}

// N of "/proc/self/fd/N", "/dev/fd/N" and the like: one of our own
// descriptors, named; -1 for any other path.
int DescriptorNombrado(std::string_view ruta) {
    const std::string propio = "/proc/" + std::to_string(::getpid()) + "/fd/";
    for (const std::string_view carpeta :
         {std::string_view("/proc/self/fd/"), std::string_view("/proc/thread-self/fd/"),
          std::string_view("/dev/fd/"), std::string_view(propio)}) {
        if (!ruta.starts_with(carpeta)) continue;
        const std::string_view n = ruta.substr(carpeta.size());
        int fd = -1;
        const auto r = std::from_chars(n.data(), n.data() + n.size(), fd);
        return r.ec == std::errc() && r.ptr == n.data() + n.size() && !n.empty() ? fd : -1;
    }
    return -1;
}

// The descriptor that ruta, or a link on the way from it, names. A socket
// cannot be opened by name, and /proc/self/fd/1 of a pipe links to
// "pipe:[N]", which is no path.
int DescriptorDe(std::string ruta) {
    for (int vueltas = 0; vueltas < 40 && !ruta.empty(); ++vueltas) {
        if (const int fd = DescriptorNombrado(ruta); fd >= 0) return fd;
        ruta = Enlace(ruta);
    }
    return -1;
}

// A descriptor of our own, written as it is: its flags belong to whoever
// shares it, so a non-blocking one is waited on instead of changed.
void EscribeEnDescriptor(int propio, std::string_view datos) {
    Descriptor archivo(::fcntl(propio, F_DUPFD_CLOEXEC, 0));
    if (archivo.fd < 0) throw ErrorArchivo("cannot open the file for writing: " + Causa(errno));
    EscribeDescriptor(archivo.fd, datos);
    archivo.Cierra();
}

// A device, a FIFO or a socket: replacing it would destroy the node, so write into it.
void EscribeEnSuSitio(const std::string& ruta, std::string_view datos) {
    if (const int propio = DescriptorDe(ruta); propio >= 0)
        return EscribeEnDescriptor(propio, datos);
    // Non-blocking open: a FIFO with no reader fails at once instead of
    // hanging the program; the writes themselves block as usual.
    const int fd = ::open(ruta.c_str(), O_WRONLY | O_CLOEXEC | O_NOCTTY | O_NONBLOCK);
    if (fd < 0) throw ErrorArchivo("cannot open the file for writing: " + Causa(errno));
    Descriptor archivo(fd);
    const int banderas = ::fcntl(fd, F_GETFL);
    if (banderas < 0 || ::fcntl(fd, F_SETFL, banderas & ~O_NONBLOCK) != 0)
        throw ErrorArchivo("cannot open the file for writing: " + Causa(errno));
    EscribeDescriptor(fd, datos);
    archivo.Cierra();
}

} // namespace

LlamadasSistema& Llamadas() {
    static LlamadasSistema llamadas{::fsync, ::close, ::rename};
    return llamadas;
}

void EscribeSeguro(const std::string& ruta, std::string_view datos) {
    if (ruta.empty()) throw ErrorArchivo("no file name was given");
    if (ruta.back() == '/') throw ErrorArchivo("the name is that of a folder, not of a file");

    // Whatever link leads to it, a pipe, a device or a socket is written where it is.
    struct stat st {};
    if (::stat(ruta.c_str(), &st) == 0 && !S_ISREG(st.st_mode) && !S_ISDIR(st.st_mode))
        return EscribeEnSuSitio(ruta, datos);

    // Renaming over a link would replace the link, not the file it names.
    const std::string destino = SigueEnlaces(ruta);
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
    Temporal temporal(std::move(plantilla));
    const int fd = temporal.fd();
    if (fd < 0)
        throw ErrorArchivo("cannot create a temporary file in the file's folder: " +
                           Causa(temporal.error()));

    if (::fchmod(fd, existe ? (st.st_mode & 07777) : ModoNuevo()) != 0)
        throw ErrorArchivo("cannot set the file's permissions: " + Causa(errno));
    EscribeDescriptor(fd, datos);
    // On disk before the rename, so a crash leaves the old file or the new one.
    if (Llamadas().fsync(fd) != 0) throw ErrorArchivo("cannot write the file: " + Causa(errno));
    temporal.Cierra();
    temporal.Renombra(destino);
}

void PreparaSenales() {
    // A write past the file size limit or into a closed pipe then fails with
    // EFBIG or EPIPE and its message, instead of ending the program unseen.
    std::signal(SIGXFSZ, SIG_IGN);
    std::signal(SIGPIPE, SIG_IGN);
    struct sigaction fin {};
    fin.sa_handler = AlTerminar;
    fin.sa_flags = SA_RESETHAND;
    sigemptyset(&fin.sa_mask);
    const sigset_t todas = ConjuntoDeFin();
    for (int s = 1; s <= SIGRTMAX; ++s) {
        struct sigaction antes {};
        if (!sigismember(&todas, s) || ::sigaction(s, nullptr, &antes) != 0) continue;
        // A signal that whoever started us ignores (nohup, a background job)
        // stays ignored, and one that has a handler already (a sanitizer's)
        // keeps it.
        if (antes.sa_handler != SIG_DFL) continue;
        ::sigaction(s, &fin, nullptr);
    }
}

void BorraPendiente() noexcept {
    if (hayPendiente.load()) ::unlink(rutaPendiente);
}
