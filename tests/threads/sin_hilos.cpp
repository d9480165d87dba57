// ---------------------------------------------------------------------------
// EnParalelo when the system cannot start the threads asked for: an address
// space limit leaves room for few thread stacks or none, and every task still
// runs once, on the threads that could start. A process of its own, so that
// no thread of an earlier test is there; exits 0 when all is well.
// ---------------------------------------------------------------------------
#include "hilos.h"

#include <sys/resource.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

// The process's address space now, in bytes.
long long Ocupado() {
    std::ifstream f("/proc/self/status");
    for (std::string l; std::getline(f, l);)
        if (l.starts_with("VmSize:")) return std::stoll(l.substr(7)) * 1024;
    return -1;
}

// tareas tasks asked of 16 threads; how many distinct threads ran them, -1
// when a task did not run exactly once.
int Reparte(int tareas) {
    std::vector<std::atomic<int>> vistas(static_cast<std::size_t>(tareas));
    std::mutex cerrojo;
    std::set<std::thread::id> hilos;
    EnParalelo(16, tareas, [&](int k) {
        ++vistas[std::size_t(k)];
        std::this_thread::sleep_for(std::chrono::microseconds(300));
        const std::lock_guard<std::mutex> l(cerrojo);
        hilos.insert(std::this_thread::get_id());
    });
    for (const auto& v : vistas)
        if (v != 1) return -1;
    return int(hilos.size());
}

} // namespace

int main() {
    if (HilosDisponibles() < 2) {
        std::fprintf(stderr, "the test needs two CPUs\n");
        return 1;
    }
    // Room for about one thread's stack (8 MiB) beyond what the process holds.
    std::vector<char> reserva(1 << 20, 1); // what the tasks' bookkeeping will need
    reserva = {};
    const long long ahora = Ocupado();
    const rlimit limite{rlim_t(ahora + (12 << 20)), rlim_t(ahora + (12 << 20))};
    if (ahora < 0 || setrlimit(RLIMIT_AS, &limite) != 0) {
        std::perror("setrlimit");
        return 1;
    }
    const int primera = Reparte(400);
    // A second call finds the threads that started and none of the rest.
    const int segunda = Reparte(400);
    std::printf("threads: %d, then %d of 16\n", primera, segunda);
    return primera >= 1 && primera < 16 && segunda == primera ? 0 : 1;
}
