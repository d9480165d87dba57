// ---------------------------------------------------------------------------
// EnParalelo: a shared counter hands out the tasks; threads live for one call.
// ---------------------------------------------------------------------------
#include "hilos.h"

#include <algorithm>
#include <atomic>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

// Runs numbered tasks on several threads, the calling thread working as number 0. EnParalelo only
// drops the thread number; both go through EnParaleloPorHilo, whose workers draw task numbers from
// one shared counter until it passes the count. The first exception kept stops further draws and
// is rethrown to the caller.
int HilosDisponibles() {
    return std::max(1, int(std::thread::hardware_concurrency()));
}

int HilosDe(int hilos, int tareas) {
    if (tareas <= 0) return 0;
    // Capped by the tasks, so no thread starts idle: 8 threads for 3 tasks gives 3.
    return std::min(hilos <= 0 ? HilosDisponibles() : hilos, tareas);
}

void EnParalelo(int hilos, int tareas, const std::function<void(int)>& tarea) {
    EnParaleloPorHilo(hilos, tareas, [&](int k, int) { tarea(k); });
}

void EnParaleloPorHilo(int hilos, int tareas, const std::function<void(int, int)>& tarea) {
    hilos = HilosDe(hilos, tareas);
    if (hilos == 0) return;
    std::atomic<int> siguiente{0};
    std::atomic<bool> parar{false};
    std::exception_ptr error;
    std::mutex cerrojo;
    const auto trabaja = [&](int hilo) {
        for (;;) {
            if (parar.load(std::memory_order_relaxed)) return;
            // Relaxed order is enough: fetch_add alone ensures that no two threads get the same k.
            const int k = siguiente.fetch_add(1, std::memory_order_relaxed);
            if (k >= tareas) return;
            try {
                tarea(k, hilo);
            } catch (...) {
                const std::lock_guard<std::mutex> l(cerrojo);
                if (!error) error = std::current_exception();
                parar = true;
            }
        }
    };
    std::vector<std::thread> otros;
    otros.reserve(std::size_t(hilos - 1));
    try {
        for (int h = 1; h < hilos; ++h)
            otros.emplace_back(trabaja, h);
    } catch (...) {
        // A thread that cannot start is the system's failure: the ones that
        // did start are stopped and joined before it goes up.
        parar = true;
        for (std::thread& t : otros)
            t.join();
        throw;
    }
    trabaja(0);
    // The joins must come before the read of error below, and before the locals that the threads
    // hold by reference go away.
    for (std::thread& t : otros)
        t.join();
    if (error) std::rethrow_exception(error);
}
