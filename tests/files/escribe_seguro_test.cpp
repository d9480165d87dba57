// ---------------------------------------------------------------------------
// EscribeSeguro: modes, replacing, devices and FIFOs written in place, links
// kept, and no temporary file left behind.
// ---------------------------------------------------------------------------
#include "ayuda_archivos.h"
#include "escribe_seguro.h"
#include "llamadas_sistema.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

mode_t Modo(const std::string& ruta) {
    struct stat st {};
    if (::lstat(ruta.c_str(), &st) != 0) throw std::runtime_error("cannot stat " + ruta);
    return st.st_mode;
}

// Other system calls for the scope of a test.
struct ConLlamadas {
    LlamadasSistema antes;
    explicit ConLlamadas(LlamadasSistema nuevas) : antes(Llamadas()) { Llamadas() = nuevas; }
    ~ConLlamadas() { Llamadas() = antes; }
};

// What the fakes below saw, in order: "fsync 5", "close 5", "rename".
std::vector<std::string> vistas;

int FsyncFalla(int) {
    errno = EIO;
    return -1;
}
// As NFS does: the descriptor is gone, and a write that failed late is told now.
int CloseFalla(int fd) {
    ::close(fd);
    errno = EDQUOT;
    return -1;
}
int RenameFalla(const char*, const char*) {
    errno = EXDEV;
    return -1;
}
int FsyncAnota(int fd) {
    vistas.push_back("fsync " + std::to_string(fd));
    return ::fsync(fd);
}
int CloseAnota(int fd) {
    vistas.push_back("close " + std::to_string(fd));
    return ::close(fd);
}
int RenameAnota(const char* de, const char* a) {
    vistas.push_back("rename");
    return ::rename(de, a);
}

struct Umask {
    mode_t antes;
    explicit Umask(mode_t m) : antes(::umask(m)) {}
    ~Umask() { ::umask(antes); }
};

} // namespace

TEST(EscribeSeguro, NewFileFollowsTheUmaskAndAReplacedFileKeepsItsMode) {
    CarpetaTemporal carpeta;
    const std::string nuevo = carpeta.Ruta("new.3ds"), viejo = carpeta.Ruta("old.vel");
    EscribeArchivo(viejo, std::string(1000, 'x'));
    ASSERT_EQ(::chmod(viejo.c_str(), 0604), 0);
    {
        Umask mascara(027);
        EscribeSeguro(nuevo, "abc");
        EscribeSeguro(viejo, "short");
    }
    EXPECT_EQ(Modo(nuevo) & 07777, 0640u);
    EXPECT_EQ(Modo(viejo) & 07777, 0604u);
    EXPECT_EQ(LeeArchivo(nuevo), "abc");
    EXPECT_EQ(LeeArchivo(viejo), "short");
    EXPECT_EQ(carpeta.Nombres(), (std::set<std::string>{"new.3ds", "old.vel"}));
}

TEST(EscribeSeguro, ABareNameIsWrittenInTheCurrentFolder) {
    CarpetaTemporal carpeta;
    const auto antes = std::filesystem::current_path();
    std::filesystem::current_path(carpeta.Ruta());
    EscribeSeguro("shell.vel", "1\r\n");
    std::filesystem::current_path(antes);
    EXPECT_EQ(LeeArchivo(carpeta.Ruta("shell.vel")), "1\r\n");
    EXPECT_EQ(carpeta.Nombres(), std::set<std::string>{"shell.vel"});
}

TEST(EscribeSeguro, AFifoIsWrittenInPlaceNotReplaced) {
    CarpetaTemporal carpeta;
    const std::string fifo = carpeta.Ruta("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    // A reader must exist first, or opening the FIFO for writing would wait.
    const int lector = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(lector, 0);
    EscribeSeguro(fifo, "through the pipe");
    char buf[64] = {};
    const ssize_t n = ::read(lector, buf, sizeof buf);
    ::close(lector);
    EXPECT_EQ(std::string(buf, n > 0 ? std::size_t(n) : 0), "through the pipe");
    EXPECT_TRUE(S_ISFIFO(Modo(fifo)));
    EXPECT_EQ(carpeta.Nombres(), std::set<std::string>{"pipe"});
}

// A pipe or a socket of the process, by whichever name leads to it: each is
// written through, and no temporary file is tried beside it (/proc/self/fd/N
// of a pipe links to "pipe:[N]", which is no folder).
TEST(EscribeSeguro, APipeOrASocketIsWrittenInPlaceWhateverLinkLeadsToIt) {
    CarpetaTemporal carpeta;
    const struct {
        const char* nombre;
        bool enchufe;                                      // a socket pair, else a pipe
        std::string (*ruta)(int fd, const std::string& c); // the name given for fd
    } casos[] = {
        {"a pipe as /proc/self/fd/N", false,
         [](int fd, const std::string&) { return "/proc/self/fd/" + std::to_string(fd); }},
        {"a pipe as /dev/fd/N", false,
         [](int fd, const std::string&) { return "/dev/fd/" + std::to_string(fd); }},
        {"a socket as /proc/self/fd/N", true,
         [](int fd, const std::string&) { return "/proc/self/fd/" + std::to_string(fd); }},
        {"a link of ours to a pipe's /proc/self/fd/N", false,
         [](int fd, const std::string& c) {
             const std::string enlace = c + "/out.stl";
             const std::string a = "/proc/self/fd/" + std::to_string(fd);
             if (::symlink(a.c_str(), enlace.c_str()) != 0) throw std::runtime_error("symlink");
             return enlace;
         }},
    };
    for (const auto& c : casos) {
        int par[2];
        ASSERT_EQ(c.enchufe ? ::socketpair(AF_UNIX, SOCK_STREAM, 0, par) : ::pipe(par), 0);
        const int lector = par[0], escritor = par[1];
        std::filesystem::remove(carpeta.Ruta("out.stl"));
        const std::string ruta = c.ruta(escritor, carpeta.Ruta());
        try {
            EscribeSeguro(ruta, "through it");
        } catch (const ErrorArchivo& e) {
            ADD_FAILURE() << c.nombre << ": " << e.what();
        }
        ::close(escritor); // the end of the data
        std::string leido;
        char buf[64];
        for (ssize_t n; (n = ::read(lector, buf, sizeof buf)) > 0;)
            leido.append(buf, std::size_t(n));
        ::close(lector);
        EXPECT_EQ(leido, "through it") << c.nombre;
    }
    EXPECT_EQ(carpeta.Nombres(), std::set<std::string>{"out.stl"});
}

TEST(EscribeSeguro, ALinkStaysAndTheFileItNamesIsReplaced) {
    CarpetaTemporal carpeta;
    const std::string destino = carpeta.Ruta("real.vel"), enlace = carpeta.Ruta("link.vel");
    EscribeArchivo(destino, "old");
    ASSERT_EQ(::symlink("real.vel", enlace.c_str()), 0);
    EscribeSeguro(enlace, "new");
    EXPECT_TRUE(S_ISLNK(Modo(enlace)));
    EXPECT_EQ(LeeArchivo(destino), "new");
    EXPECT_EQ(carpeta.Nombres(), (std::set<std::string>{"link.vel", "real.vel"}));
}

TEST(EscribeSeguro, RefusesAFolderAndAnEmptyName) {
    CarpetaTemporal carpeta;
    std::filesystem::create_directory(carpeta.Ruta("sub"));
    EXPECT_EQ(Falla([&] { EscribeSeguro(carpeta.Ruta("sub"), "x"); }).linea, 0);
    Falla([] { EscribeSeguro("", "x"); });
    EXPECT_TRUE(std::filesystem::is_directory(carpeta.Ruta("sub")));
    EXPECT_EQ(carpeta.Nombres(), std::set<std::string>{"sub"});
}

TEST(EscribeSeguro, ALinkToAFileNotYetThereIsFollowed) {
    CarpetaTemporal carpeta;
    const std::string enlace = carpeta.Ruta("link.vel");
    ASSERT_EQ(::symlink("missing.vel", enlace.c_str()), 0);
    EscribeSeguro(enlace, "new");
    EXPECT_TRUE(S_ISLNK(Modo(enlace)));
    EXPECT_EQ(LeeArchivo(carpeta.Ruta("missing.vel")), "new");
}

TEST(EscribeSeguro, AFifoWithoutAReaderFailsInsteadOfWaiting) {
    CarpetaTemporal carpeta;
    const std::string fifo = carpeta.Ruta("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    Falla([&] { EscribeSeguro(fifo, "nobody listens"); });
    EXPECT_TRUE(S_ISFIFO(Modo(fifo)));
}

// Two links naming each other. The write runs in a child process with an
// alarm, so that following the links for ever fails the test, not the suite.
TEST(EscribeSeguro, ALinkLoopFailsWithTheReasonAndLeavesTheLinks) {
    CarpetaTemporal carpeta;
    const std::string a = carpeta.Ruta("a.vel"), b = carpeta.Ruta("b.vel");
    ASSERT_EQ(::symlink("b.vel", a.c_str()), 0);
    ASSERT_EQ(::symlink("a.vel", b.c_str()), 0);
    int tubo[2];
    ASSERT_EQ(::pipe(tubo), 0);
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        ::close(tubo[0]);
        ::alarm(10);
        std::string mensaje = "(no error)";
        try {
            EscribeSeguro(a, "never");
        } catch (const ErrorArchivo& e) {
            mensaje = e.what();
        }
        (void)!::write(tubo[1], mensaje.data(), mensaje.size());
        ::_exit(0);
    }
    ::close(tubo[1]);
    std::string mensaje;
    char buf[256];
    for (ssize_t n; (n = ::read(tubo[0], buf, sizeof buf)) > 0;)
        mensaje.append(buf, std::size_t(n));
    ::close(tubo[0]);
    int estado = 0;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFEXITED(estado)) << "the write did not return within 10 s";
    EXPECT_EQ(mensaje, "cannot follow the link: " + std::string(std::strerror(ELOOP)));
    EXPECT_TRUE(S_ISLNK(Modo(a)));
    EXPECT_TRUE(S_ISLNK(Modo(b)));
    EXPECT_EQ(carpeta.Nombres(), (std::set<std::string>{"a.vel", "b.vel"}));
}

// Root may write anything, so the refusal is tried as an ordinary user in a
// child process.
TEST(EscribeSeguro, AReadOnlyFileIsNotReplaced) {
    CarpetaTemporal carpeta;
    const std::string ruta = carpeta.Ruta("keep.vel");
    EscribeArchivo(ruta, "old");
    ASSERT_EQ(::chmod(ruta.c_str(), 0444), 0);
    ASSERT_EQ(::chmod(carpeta.Ruta().c_str(), 0777), 0);
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        if (::geteuid() == 0 && (::setgid(65534) != 0 || ::setuid(65534) != 0)) ::_exit(3);
        try {
            EscribeSeguro(ruta, "new");
        } catch (const ErrorArchivo&) {
            ::_exit(0);
        }
        ::_exit(1);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 0) << "1: replaced, 3: could not become another user";
    EXPECT_EQ(LeeArchivo(ruta), "old");
    EXPECT_EQ(carpeta.Nombres(), std::set<std::string>{"keep.vel"});
}

// A child process rewrites a large file again and again, so that a temporary
// file is pending nearly all the time; the signal comes once one is seen.
TEST(EscribeSeguro, AnEndingSignalRemovesThePendingTemporaryFile) {
    const struct {
        const char* nombre;
        int senal;
    } casos[] = {{"SIGTERM", SIGTERM},         {"SIGINT", SIGINT},     {"SIGHUP", SIGHUP},
                 {"SIGQUIT", SIGQUIT},         {"SIGUSR1", SIGUSR1},   {"SIGALRM", SIGALRM},
                 {"SIGXCPU", SIGXCPU},         {"SIGUSR2", SIGUSR2},   {"SIGSTKFLT", SIGSTKFLT},
                 {"SIGVTALRM", SIGVTALRM},     {"SIGPROF", SIGPROF},   {"SIGIO", SIGIO},
                 {"SIGPWR", SIGPWR},           {"SIGRTMIN", SIGRTMIN}, {"SIGRTMAX", SIGRTMAX},
                 {"SIGRTMIN+5", SIGRTMIN + 5}, {"SIGABRT", SIGABRT},   {"SIGSYS", SIGSYS},
                 {"SIGTRAP", SIGTRAP}};
    const std::string nuevo(32 << 20, 'n');
    for (const auto& c : casos) {
        CarpetaTemporal carpeta;
        const std::string ruta = carpeta.Ruta("shell.3ds");
        EscribeArchivo(ruta, "old");
        const pid_t hijo = ::fork();
        ASSERT_GE(hijo, 0);
        if (hijo == 0) {
            // SIGQUIT, SIGABRT and the like would dump a core of the test otherwise.
            const rlimit sinCore{0, 0};
            ::setrlimit(RLIMIT_CORE, &sinCore);
            PreparaSenales();
            for (;;)
                EscribeSeguro(ruta, nuevo);
        }
        bool visto = false;
        for (int k = 0; k < 20000 && !visto; ++k) {
            for (const auto& n : carpeta.Nombres())
                visto = visto || n.starts_with(".conchwright-");
            if (!visto) ::usleep(500);
        }
        EXPECT_TRUE(visto) << c.nombre;
        ::kill(hijo, c.senal);
        int estado = 0;
        ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
        ASSERT_TRUE(WIFSIGNALED(estado)) << c.nombre;
        EXPECT_EQ(WTERMSIG(estado), c.senal) << c.nombre;
        EXPECT_EQ(carpeta.Nombres(), std::set<std::string>{"shell.3ds"}) << c.nombre;
        const std::string queda = LeeArchivo(ruta);
        EXPECT_TRUE(queda == "old" || queda == nuevo)
            << c.nombre << ": " << queda.size() << " bytes";
    }
}

// Whoever started the program ignores the signal (nohup, a background job):
// it stays ignored, and the write goes on to the end.
TEST(EscribeSeguro, AnIgnoredSignalStaysIgnored) {
    CarpetaTemporal carpeta;
    const std::string ruta = carpeta.Ruta("shell.vel");
    const pid_t hijo = ::fork();
    ASSERT_GE(hijo, 0);
    if (hijo == 0) {
        std::signal(SIGHUP, SIG_IGN);
        PreparaSenales();
        ::raise(SIGHUP);
        EscribeSeguro(ruta, "written");
        ::_exit(0);
    }
    int estado = 0;
    ASSERT_EQ(::waitpid(hijo, &estado, 0), hijo);
    ASSERT_TRUE(WIFEXITED(estado));
    EXPECT_EQ(WEXITSTATUS(estado), 0);
    EXPECT_EQ(LeeArchivo(ruta), "written");
}

// A failure of any call that finishes the write is reported with its reason,
// and the earlier file stays, with no temporary file beside it.
TEST(EscribeSeguro, AFailedFsyncCloseOrRenameKeepsTheEarlierFile) {
    const struct {
        const char* nombre;
        LlamadasSistema llamadas;
        std::string mensaje;
    } casos[] = {
        {"fsync",
         {FsyncFalla, ::close, ::rename},
         "cannot write the file: " + std::string(std::strerror(EIO))},
        {"close",
         {::fsync, CloseFalla, ::rename},
         "cannot write the file: " + std::string(std::strerror(EDQUOT))},
        {"rename",
         {::fsync, ::close, RenameFalla},
         "cannot replace the file: " + std::string(std::strerror(EXDEV))},
    };
    for (const auto& c : casos) {
        CarpetaTemporal carpeta;
        const std::string ruta = carpeta.Ruta("shell.stl");
        EscribeArchivo(ruta, "old");
        std::string mensaje = "(no error)";
        {
            ConLlamadas cambio(c.llamadas);
            try {
                EscribeSeguro(ruta, "new");
            } catch (const ErrorArchivo& e) {
                mensaje = e.what();
            }
        }
        EXPECT_EQ(mensaje, c.mensaje) << c.nombre;
        EXPECT_EQ(LeeArchivo(ruta), "old") << c.nombre;
        EXPECT_EQ(carpeta.Nombres(), std::set<std::string>{"shell.stl"}) << c.nombre;
    }
}

// The temporary file reaches the disk before it is closed and renamed over
// the target, so that a crash leaves the old file or the new one, whole.
TEST(EscribeSeguro, TheTemporaryFileIsSyncedThenClosedThenRenamed) {
    CarpetaTemporal carpeta;
    const std::string ruta = carpeta.Ruta("shell.stl");
    EscribeArchivo(ruta, "old");
    vistas.clear();
    {
        ConLlamadas cambio({FsyncAnota, CloseAnota, RenameAnota});
        EscribeSeguro(ruta, "new");
    }
    ASSERT_EQ(vistas.size(), 3u);
    EXPECT_TRUE(vistas[0].starts_with("fsync ")) << vistas[0];
    EXPECT_EQ(vistas[1], "close " + vistas[0].substr(6));
    EXPECT_EQ(vistas[2], "rename");
    EXPECT_EQ(LeeArchivo(ruta), "new");
}

// A FIFO is written in place; a close that reports a late failure is still a failure.
TEST(EscribeSeguro, AFailedCloseOfAFifoIsReported) {
    CarpetaTemporal carpeta;
    const std::string fifo = carpeta.Ruta("pipe");
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    const int lector = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK);
    ASSERT_GE(lector, 0);
    std::string mensaje = "(no error)";
    {
        ConLlamadas cambio({::fsync, CloseFalla, ::rename});
        try {
            EscribeSeguro(fifo, "through the pipe");
        } catch (const ErrorArchivo& e) {
            mensaje = e.what();
        }
    }
    ::close(lector);
    EXPECT_EQ(mensaje, "cannot write the file: " + std::string(std::strerror(EDQUOT)));
}
