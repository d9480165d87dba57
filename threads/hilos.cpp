// ---------------------------------------------------------------------------
// EnParalelo: a shared counter hands out the tasks to threads that are kept
// for the next call, since starting them costs as much as a small picture.
// ---------------------------------------------------------------------------
#include "hilos.h"

#include "cpus.h"

#include <malloc.h>
#include <pthread.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

namespace {

// A thread's stack under an address-space limit.
constexpr std::size_t PilaLimitada = std::size_t(2) << 20;

// Starts a thread running f, detached or kept in otros; false when the
// system cannot make one (no room for its stack, a limit on threads). Our
// own memory running out is not that: std::bad_alloc goes up.
template <class F> bool Arranca(F f, std::vector<std::thread>* otros = nullptr) {
    try {
        std::thread t(std::move(f));
        if (otros)
            otros->push_back(std::move(t));
        else
            t.detach();
        return true;
    } catch (const std::system_error&) {
        return false;
    }
}

// One call's tasks, taken in order by whichever thread is free.
class Reparto {
  public:
    Reparto(int tareas, const std::function<void(int, int)>& tarea)
        : tareas_(tareas), tarea_(tarea) {}

    void Trabaja(int hilo) {
        for (;;) {
            if (parar_.load(std::memory_order_relaxed)) return;
            const int k = siguiente_.fetch_add(1, std::memory_order_relaxed);
            if (k >= tareas_) return;
            try {
                tarea_(k, hilo);
            } catch (...) {
                const std::lock_guard<std::mutex> l(cerrojo_);
                if (!error_) error_ = std::current_exception();
                parar_ = true;
            }
        }
    }
    void Termina() const {
        if (error_) std::rethrow_exception(error_);
    }

  private:
    const int tareas_;
    const std::function<void(int, int)>& tarea_;
    std::atomic<int> siguiente_{0};
    std::atomic<bool> parar_{false};
    std::exception_ptr error_;
    std::mutex cerrojo_;
};

// Threads that wait for the next call. One call at a time: another that
// comes meanwhile starts threads of its own.
class Piscina {
  public:
    // Runs r on the caller and up to hilos - 1 kept threads, as many as
    // could be started; false, having done nothing, when the threads are
    // busy with another call.
    bool Corre(Reparto& r, int hilos) {
        std::unique_lock<std::mutex> uso(uso_, std::try_to_lock);
        if (!uso.owns_lock()) return false;
        hilos = 1 + Crece(hilos - 1);
        {
            const std::lock_guard<std::mutex> l(cerrojo_);
            reparto_ = &r;
            llamados_ = hilos - 1;
            pendientes_ = hilos - 1;
            ++vuelta_;
        }
        despierta_.notify_all();
        DentroDeTarea() = true;
        r.Trabaja(0);
        DentroDeTarea() = false;
        std::unique_lock<std::mutex> l(cerrojo_);
        terminado_.wait(l, [&] { return pendientes_ == 0; });
        reparto_ = nullptr;
        return true;
    }

    // True on a thread that runs a task of some call.
    static bool& DentroDeTarea() {
        thread_local bool dentro = false;
        return dentro;
    }

  private:
    // Up to n kept threads; how many there are.
    int Crece(int n) {
        for (; hilos_ < n; ++hilos_)
            if (!Arranca([this, numero = hilos_ + 1] { Espera(numero); })) break;
        return std::min(hilos_, n);
    }

    void Espera(int numero) {
        DentroDeTarea() = true;
        long visto = 0;
        for (;;) {
            Reparto* r;
            {
                std::unique_lock<std::mutex> l(cerrojo_);
                despierta_.wait(l, [&] { return vuelta_ != visto; });
                visto = vuelta_;
                if (numero > llamados_) continue;
                r = reparto_;
            }
            r->Trabaja(numero);
            const std::lock_guard<std::mutex> l(cerrojo_);
            if (--pendientes_ == 0) terminado_.notify_one();
        }
    }

    std::mutex uso_;
    int hilos_ = 0; // kept, numbered from 1
    std::mutex cerrojo_;
    std::condition_variable despierta_, terminado_;
    Reparto* reparto_ = nullptr;
    int llamados_ = 0, pendientes_ = 0;
    long vuelta_ = 0;
};

// Never destroyed: its threads wait until the program ends.
Piscina& LaPiscina() {
    static Piscina* p = new Piscina;
    return *p;
}

// Threads that live for this call alone, as many as could be started.
void CorreAparte(Reparto& r, int hilos) {
    std::vector<std::thread> otros;
    otros.reserve(std::size_t(hilos - 1)); // so that push_back cannot throw
    for (int h = 1; h < hilos; ++h)
        if (!Arranca(
                [&r, h] {
                    Piscina::DentroDeTarea() = true;
                    r.Trabaja(h);
                },
                &otros))
            break;
    const bool dentro = Piscina::DentroDeTarea();
    Piscina::DentroDeTarea() = true;
    r.Trabaja(0);
    Piscina::DentroDeTarea() = dentro;
    for (std::thread& t : otros)
        t.join();
}

} // namespace

int HilosDisponibles() {
    static const int cpus = [] {
        // Under an address space limit (ulimit -v, as batch schedulers set
        // it), each thread's own malloc arena would take 64 MiB of it: the
        // threads share the first one instead.
        // Each stack, too, takes its whole reserve (the stack limit, often
        // 8 MiB) from it up front: our tasks need a small part of that.
        rlimit limite{};
        if (getrlimit(RLIMIT_AS, &limite) == 0 && limite.rlim_cur != RLIM_INFINITY) {
            mallopt(M_ARENA_MAX, 1);
            pthread_attr_t atributos;
            if (pthread_getattr_default_np(&atributos) == 0) {
                std::size_t pila = 0;
                if (pthread_attr_getstacksize(&atributos, &pila) == 0 && pila > PilaLimitada &&
                    pthread_attr_setstacksize(&atributos, PilaLimitada) == 0)
                    pthread_setattr_default_np(&atributos);
                pthread_attr_destroy(&atributos);
            }
        }
        return CpusDelProceso();
    }();
    return cpus;
}

int HilosDe(int hilos, int tareas) {
    if (tareas <= 0) return 0;
    if (Piscina::DentroDeTarea()) return 1;
    const int cpus = HilosDisponibles();
    return std::min(hilos <= 0 ? cpus : std::min(hilos, cpus), tareas);
}

void EnParalelo(int hilos, int tareas, const std::function<void(int)>& tarea) {
    EnParaleloPorHilo(hilos, tareas, [&](int k, int) { tarea(k); });
}

void EnParaleloPorHilo(int hilos, int tareas, const std::function<void(int, int)>& tarea) {
    hilos = HilosDe(hilos, tareas);
    if (hilos == 0) return;
    Reparto r(tareas, tarea);
    if (hilos == 1)
        r.Trabaja(0);
    else if (!LaPiscina().Corre(r, hilos))
        CorreAparte(r, hilos);
    r.Termina();
}
