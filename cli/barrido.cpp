// ---------------------------------------------------------------------------
// sweep: the measures of every shell of a grid, on every core, in grid order,
// kept row by row in OUT.part so that an interrupted sweep can be resumed.
// ---------------------------------------------------------------------------
#include "ordenes.h"

#include "escribe_seguro.h"
#include "hoja.h"
#include "medidas_orden.h"
#include "numeros.h"
#include "texto.h"

#include <atomic>
#include <cerrno>
#include <charconv>
#include <chrono>
#include <condition_variable>
#include <cstring>
#include <fcntl.h>
#include <memory>
#include <mutex>
#include <optional>
#include <ostream>
#include <thread>
#include <unistd.h>

namespace {

struct Rejilla {
    std::vector<const EjeOrden*> ejes;
    std::vector<std::vector<double>> valores; // of each axis
    std::size_t total = 1;
    std::size_t desde = 0, hasta = 0; // the shard's cells
};

Rejilla RejillaDe(const Orden& o) {
    Rejilla r;
    for (const EjeOrden& e : o.ejes) {
        r.ejes.push_back(&e);
        r.valores.push_back(ValoresEje(e.desde, e.hasta, e.n, e.logaritmico));
        r.total *= std::size_t(e.n);
    }
    // The I-th of N slices, as equal as whole cells allow, in order.
    r.desde = r.total * std::size_t(o.parte - 1) / std::size_t(o.partes);
    r.hasta = r.total * std::size_t(o.parte) / std::size_t(o.partes);
    return r;
}

// The value of each axis at cell i: the last axis varies fastest.
std::vector<double> ValoresDeCelda(const Rejilla& r, std::size_t i) {
    std::vector<double> v(r.ejes.size());
    for (std::size_t k = r.ejes.size(); k-- > 0;) {
        v[k] = r.valores[k][i % r.valores[k].size()];
        i /= r.valores[k].size();
    }
    return v;
}

// The shortest text that reads back as the single the model holds.
std::string TextoExacto(double v) {
    char buf[32];
    const auto res = std::to_chars(buf, buf + sizeof buf, EnSencillo(v));
    return std::string(buf, res.ptr);
}

// The command with the cell's values set last, and its name for messages:
// "cell W 2, D 0.5".
Orden OrdenDeCelda(const Orden& o, const Rejilla& r, std::size_t i, std::string& nombre) {
    const std::vector<double> v = ValoresDeCelda(r, i);
    nombre = "cell ";
    for (std::size_t k = 0; k < v.size(); ++k)
        nombre += (k ? ", " : "") + r.ejes[k]->nombre + " " + TextoDeNumero(EnSencillo(v[k]));
    Orden c = o;
    for (std::size_t k = 0; k < v.size(); ++k)
        c.ajustes.push_back({r.ejes[k]->campo, v[k], nombre});
    return c;
}

// The grid's values of cell i as its row starts: "2,0.5,".
std::string InicioDeFila(const Rejilla& r, std::size_t i) {
    std::string t;
    for (double v : ValoresDeCelda(r, i))
        t += TextoExacto(v) + ",";
    return t;
}

std::string Cabecera(const Rejilla& r) {
    std::string t;
    for (const EjeOrden* e : r.ejes)
        t += e->nombre + ",";
    return t + CabeceraDeMedidas() + "\n";
}

std::string FilaDeCelda(const Orden& o, const Rejilla& r, std::size_t i, Modelo& m) {
    std::string nombre;
    const Orden c = OrdenDeCelda(o, r, i, nombre);
    PreparaNombrado(c, nombre, m);
    try {
        return InicioDeFila(r, i) + FilaDeMedidas(c, m) + "\n";
    } catch (const ErrorEntrada& e) {
        std::string mensaje = e.what();
        if (mensaje.starts_with("error: ")) mensaje.erase(0, 7);
        throw ErrorEntrada(nombre + ": " + mensaje);
    }
}

std::string Razon(const std::string& ruta, const char* que) {
    return ruta + ": " + que + ": " + std::strerror(errno);
}

// OUT.part, written row by row; a kill leaves at most one row cut short.
// For -o -, standard output itself.
class Parcial {
  public:
    Parcial(const std::string& ruta, bool conserva) : ruta_(ruta) {
        fd_ = ruta == "-" ? STDOUT_FILENO
                          : ::open(ruta.c_str(),
                                   O_RDWR | O_CREAT | O_CLOEXEC | (conserva ? 0 : O_TRUNC), 0666);
        if (fd_ < 0) throw ErrorEntrada(Razon(ruta, "cannot open the file"));
    }
    ~Parcial() {
        if (fd_ != STDOUT_FILENO) ::close(fd_);
    }
    Parcial(const Parcial&) = delete;
    Parcial& operator=(const Parcial&) = delete;

    std::string Lee() {
        std::string datos;
        char buf[65536];
        ::lseek(fd_, 0, SEEK_SET);
        for (;;) {
            const ssize_t n = ::read(fd_, buf, sizeof buf);
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw ErrorEntrada(Razon(ruta_, "cannot read the file"));
            if (n == 0) return datos;
            datos.append(buf, std::size_t(n));
        }
    }

    // Keeps the first largo bytes and writes after them.
    void Recorta(std::size_t largo) {
        if (::ftruncate(fd_, off_t(largo)) != 0 || ::lseek(fd_, off_t(largo), SEEK_SET) < 0)
            throw ErrorEntrada(Razon(ruta_, "cannot write the file"));
    }

    void Escribe(std::string_view t) {
        while (!t.empty()) {
            const ssize_t n = ::write(fd_, t.data(), t.size());
            if (n < 0 && errno == EINTR) continue;
            if (n < 0) throw ErrorEntrada(Razon(ruta_, "cannot write the file"));
            t.remove_prefix(std::size_t(n));
        }
    }

  private:
    std::string ruta_;
    int fd_;
};

// With --resume: the rows that OUT.part already holds, each checked to be
// this sweep's, and the bytes they fill. A row cut short is dropped.
std::size_t FilasHechas(const std::string& datos, const Orden& o, const Rejilla& r,
                        const std::string& ruta, std::size_t& largo) {
    std::size_t hechas = 0, pos = 0;
    int linea = 1;
    largo = 0;
    const std::string cabecera = Cabecera(r);
    if (o.cabecera) {
        if (!datos.starts_with(cabecera)) {
            if (datos.size() < cabecera.size() && cabecera.starts_with(datos)) return 0;
            throw ErrorEntrada(ruta + ": line 1 is not this sweep's header; remove the file "
                                      "or leave out --resume");
        }
        pos = largo = cabecera.size();
        ++linea;
    }
    for (;;) {
        const std::size_t fin = datos.find('\n', pos);
        if (fin == std::string::npos) return hechas;
        const std::size_t i = r.desde + hechas;
        if (i >= r.hasta || !std::string_view(datos).substr(pos).starts_with(InicioDeFila(r, i)))
            throw ErrorEntrada(ruta + ": line " + std::to_string(linea) +
                               " is not this sweep's row; remove the file or leave out --resume");
        pos = largo = fin + 1;
        ++hechas;
        ++linea;
    }
}

// "1234/10000 shells, 812 shells/s, 0:11 left", over itself.
void MuestraAvance(std::ostream& err, std::size_t hechas, std::size_t total, double segundos) {
    const double ritmo = segundos > 0 ? double(hechas) / segundos : 0;
    const long resta = ritmo > 0 ? long(double(total - hechas) / ritmo + 0.5) : 0;
    char t[128];
    std::snprintf(t, sizeof t, "\r%zu/%zu shells, %.0f shells/s, %ld:%02ld left ", hechas, total,
                  ritmo, resta / 60, resta % 60);
    err << t << std::flush;
}

// The rows desde..hasta measured on `hilos` threads and handed to `escribe`
// in order. Each thread has its own model; a thread runs at most Ventana
// rows ahead of the writer. The first failure in grid order stops the rest.
class Trabajo {
  public:
    Trabajo(const Orden& o, const Rejilla& r, std::size_t desde, unsigned hilos)
        : o_(o), r_(r), siguiente_(desde), escrita_(desde), hilos_(hilos) {}

    void Corre(const std::function<void(const std::string&)>& escribe) {
        std::vector<std::thread> hilos;
        for (unsigned k = 0; k < hilos_; ++k)
            hilos.emplace_back([this] { Mide(); });
        try {
            Escribe(escribe);
        } catch (...) {
            Para();
            for (std::thread& h : hilos)
                h.join();
            throw;
        }
        for (std::thread& h : hilos)
            h.join();
        if (error_) throw ErrorEntrada(*error_);
    }

  private:
    static constexpr std::size_t Ventana = 1024;

    void Mide() {
        auto m = std::make_unique<Modelo>();
        for (;;) {
            const std::size_t i = siguiente_.fetch_add(1);
            if (i >= r_.hasta) return;
            {
                std::unique_lock l(mutex_);
                cambio_.wait(l, [&] { return parar_ || i < escrita_ + Ventana; });
                if (parar_) return;
            }
            std::string fila;
            std::optional<std::string> fallo;
            try {
                fila = FilaDeCelda(o_, r_, i, *m);
            } catch (const ErrorEntrada& e) {
                fallo = e.what();
            } catch (const std::bad_alloc&) {
                fallo = "error: out of memory";
            }
            std::lock_guard l(mutex_);
            Casilla& c = casillas_[i % Ventana];
            c.fila = std::move(fila);
            c.fallo = std::move(fallo);
            c.lista = true;
            cambio_.notify_all();
        }
    }

    void Escribe(const std::function<void(const std::string&)>& escribe) {
        while (escrita_ < r_.hasta) {
            std::string fila;
            {
                std::unique_lock l(mutex_);
                Casilla& c = casillas_[escrita_ % Ventana];
                cambio_.wait(l, [&] { return c.lista; });
                if (c.fallo) {
                    error_ = c.fallo;
                    parar_ = true;
                    cambio_.notify_all();
                    return;
                }
                fila = std::move(c.fila);
                c.lista = false;
            }
            escribe(fila);
            std::lock_guard l(mutex_);
            ++escrita_;
            cambio_.notify_all();
        }
    }

    void Para() {
        std::lock_guard l(mutex_);
        parar_ = true;
        cambio_.notify_all();
    }

    struct Casilla {
        std::string fila;
        std::optional<std::string> fallo;
        bool lista = false;
    };

    const Orden& o_;
    const Rejilla& r_;
    std::atomic<std::size_t> siguiente_;
    std::size_t escrita_; // rows handed to the writer, guarded by mutex_
    unsigned hilos_;
    std::mutex mutex_;
    std::condition_variable cambio_;
    std::array<Casilla, Ventana> casillas_;
    bool parar_ = false;
    std::optional<std::string> error_;
};

unsigned Hilos(const Orden& o) {
    if (o.hilos > 0) return unsigned(o.hilos);
    return std::max(1u, std::thread::hardware_concurrency());
}

// Every cell checked before any is measured: a bad one stops the sweep at
// once, and every shard of it alike.
void CompruebaCeldas(const Orden& o, const Rejilla& r) {
    auto m = std::make_unique<Modelo>();
    std::string nombre;
    for (std::size_t i = 0; i < r.total; ++i)
        PreparaNombrado(OrdenDeCelda(o, r, i, nombre), nombre, *m);
}

// The rows from desde on into salida, with the progress line on a terminal.
void MideFilas(const Orden& o, const Rejilla& r, std::size_t desde, Parcial& salida,
               std::ostream& err) {
    const bool avance = ::isatty(STDERR_FILENO) == 1;
    const auto inicio = std::chrono::steady_clock::now();
    auto ultima = inicio;
    std::size_t escritas = 0;
    const std::size_t total = r.hasta - desde;
    Trabajo(o, r, desde, Hilos(o)).Corre([&](const std::string& fila) {
        salida.Escribe(fila);
        ++escritas;
        const auto ahora = std::chrono::steady_clock::now();
        if (avance && (ahora - ultima > std::chrono::milliseconds(200) || escritas == total)) {
            ultima = ahora;
            MuestraAvance(err, escritas, total,
                          std::chrono::duration<double>(ahora - inicio).count());
        }
    });
    if (avance && total > 0) err << '\n';
}

} // namespace

std::string TextoDeBarrido(const Orden& o) {
    const Rejilla r = RejillaDe(o);
    CompruebaCeldas(o, r);
    std::string texto = o.cabecera ? Cabecera(r) : "";
    Trabajo(o, r, r.desde, Hilos(o)).Corre([&](const std::string& fila) { texto += fila; });
    return texto;
}

// The parameter file read once, not at every shell. Precondition: it passed
// ParametrosDeOrden.
Orden ConBase(const Orden& o) {
    Orden c = o;
    if (!o.entrada.empty() && !o.base) c.base = CargaDescripcion(o.entrada);
    return c;
}

int EjecutaBarrido(const Orden& orden, std::ostream& err) {
    try {
        ParametrosDeOrden(orden);
        const Orden o = ConBase(orden);
        const Rejilla r = RejillaDe(o);
        CompruebaCeldas(o, r);
        if (o.salida == "-") {
            Parcial salida("-", false);
            if (o.cabecera) salida.Escribe(Cabecera(r));
            MideFilas(o, r, r.desde, salida, err);
            return 0;
        }
        const std::string ruta = o.salida + ".part";
        Parcial parcial(ruta, o.reanuda);
        std::size_t largo = 0;
        const std::size_t hechas = o.reanuda ? FilasHechas(parcial.Lee(), o, r, ruta, largo) : 0;
        parcial.Recorta(largo);
        if (largo == 0 && o.cabecera) parcial.Escribe(Cabecera(r));
        MideFilas(o, r, r.desde + hechas, parcial, err);
        // The whole file through the safe-write path, so OUT.csv is never partial.
        const std::string datos = parcial.Lee();
        try {
            EscribeSeguro(o.salida, datos);
        } catch (const ErrorArchivo& e) {
            throw ErrorEntrada(o.salida + ": " + SinLinea(e));
        }
        ::unlink(ruta.c_str());
        return 0;
    } catch (const ErrorEntrada& e) {
        InformaError(err, e);
        return 1;
    }
}
