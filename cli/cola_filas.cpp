// ---------------------------------------------------------------------------
// The reorder queue: a ring of slots a window long, filled by the measuring
// threads in any order and emptied by the writer in row order.
// ---------------------------------------------------------------------------
#include "cola_filas.h"

#include "ordenes.h"

#include <array>
#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <vector>

namespace {

// The failure of a row as its message; a failure nobody foresaw must still
// reach the writer, or it would wait for that row for ever.
std::string FalloDe(const std::exception_ptr& p) {
    try {
        std::rethrow_exception(p);
    } catch (const ErrorEntrada& e) {
        return e.what();
    } catch (const std::bad_alloc&) {
        return "error: out of memory";
    } catch (const std::length_error&) {
        return "error: out of memory";
    } catch (const std::exception& e) {
        return std::string("error: ") + e.what();
    }
}

class Cola {
  public:
    Cola(std::size_t desde, std::size_t hasta, const MideFila& mide)
        : hasta_(hasta), mide_(mide), siguiente_(desde), escrita_(desde) {}

    // Measures rows until none is left or the writer stops; m is the thread's.
    void Mide(Modelo& m) {
        for (;;) {
            const std::size_t i = siguiente_.fetch_add(1);
            if (i >= hasta_) return;
            {
                std::unique_lock l(mutex_);
                cambio_.wait(l, [&] { return parar_ || i < escrita_ + Ventana; });
                if (parar_) return;
            }
            std::string fila;
            std::optional<std::string> fallo;
            try {
                fila = mide_(i, m);
            } catch (...) {
                fallo = FalloDe(std::current_exception());
            }
            std::lock_guard l(mutex_);
            Casilla& c = casillas_[i % Ventana];
            c.fila = std::move(fila);
            c.fallo = std::move(fallo);
            c.lista = true;
            cambio_.notify_all();
        }
    }

    // Hands the rows on in order; returns the first failure, if any.
    std::optional<std::string> Escribe(const EscribeFila& escribe) {
        while (escrita_ < hasta_) {
            std::string fila;
            {
                std::unique_lock l(mutex_);
                Casilla& c = casillas_[escrita_ % Ventana];
                cambio_.wait(l, [&] { return c.lista; });
                if (c.fallo) return c.fallo;
                fila = std::move(c.fila);
                c.lista = false;
            }
            escribe(fila);
            std::lock_guard l(mutex_);
            ++escrita_;
            cambio_.notify_all();
        }
        return std::nullopt;
    }

    void Para() {
        std::lock_guard l(mutex_);
        parar_ = true;
        cambio_.notify_all();
    }

  private:
    static constexpr std::size_t Ventana = 1024;

    struct Casilla {
        std::string fila;
        std::optional<std::string> fallo;
        bool lista = false;
    };

    const std::size_t hasta_;
    const MideFila& mide_;
    std::atomic<std::size_t> siguiente_;
    std::size_t escrita_; // rows handed to the writer, guarded by mutex_
    std::mutex mutex_;
    std::condition_variable cambio_;
    std::array<Casilla, Ventana> casillas_;
    bool parar_ = false;
};

// Every row on the calling thread, when no other could be started.
void MideAqui(std::size_t desde, std::size_t hasta, Modelo& m, const MideFila& mide,
              const EscribeFila& escribe) {
    for (std::size_t i = desde; i < hasta; ++i) {
        std::string fila;
        try {
            fila = mide(i, m);
        } catch (...) {
            throw ErrorEntrada(FalloDe(std::current_exception()));
        }
        escribe(fila);
    }
}

// The threads' models, as many as memory allows (at least one, or it throws
// std::bad_alloc).
std::vector<std::unique_ptr<Modelo>> Modelos(unsigned hilos) {
    std::vector<std::unique_ptr<Modelo>> modelos;
    modelos.reserve(hilos);
    for (unsigned k = 0; k < hilos; ++k) {
        try {
            modelos.push_back(std::make_unique<Modelo>());
        } catch (const std::bad_alloc&) {
            if (modelos.empty()) throw;
            break;
        }
    }
    return modelos;
}

} // namespace

void MideEnOrden(std::size_t desde, std::size_t hasta, unsigned hilos, const MideFila& mide,
                 const EscribeFila& escribe) {
    // No more threads than rows: each would hold a model for nothing.
    hilos = unsigned(std::min<std::size_t>(hilos, std::max<std::size_t>(hasta - desde, 1)));
    auto cola = std::make_unique<Cola>(desde, hasta, mide);
    const std::vector<std::unique_ptr<Modelo>> modelos = Modelos(hilos);
    std::vector<std::thread> trabajadores;
    trabajadores.reserve(modelos.size());
    for (const std::unique_ptr<Modelo>& m : modelos) {
        // A thread the system cannot give (a memory limit) is no failure.
        try {
            trabajadores.emplace_back([&cola, &m] { cola->Mide(*m); });
        } catch (const std::system_error&) {
            break;
        }
    }
    if (trabajadores.empty()) return MideAqui(desde, hasta, *modelos[0], mide, escribe);
    std::optional<std::string> fallo;
    try {
        fallo = cola->Escribe(escribe);
    } catch (...) {
        cola->Para();
        for (std::thread& t : trabajadores)
            t.join();
        throw;
    }
    cola->Para();
    for (std::thread& t : trabajadores)
        t.join();
    if (fallo) throw ErrorEntrada(*fallo);
}
