// ---------------------------------------------------------------------------
// The replaceable allocation functions, on malloc, with one chosen failure.
// Every non-aligned form is replaced, so that new and delete always pair.
// ---------------------------------------------------------------------------
#include "falla_memoria.h"

#include <atomic>
#include <cstdlib>
#include <new>

namespace {
std::atomic<long> restantes{-1}; // allocations before the one that fails; -1: none
std::atomic<bool> fallida{false};

void* Asigna(std::size_t n) {
    if (restantes.load(std::memory_order_relaxed) >= 0 && restantes.fetch_sub(1) == 0) {
        fallida = true;
        throw std::bad_alloc();
    }
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
} // namespace

void FallaAsignacion(long k) {
    fallida = false;
    restantes = k;
}

bool AsignacionFallida() {
    return fallida;
}

void* operator new(std::size_t n) {
    return Asigna(n);
}
void* operator new[](std::size_t n) {
    return Asigna(n);
}
// Not counted: a caller of the nothrow forms has a way on without the memory
// (std::stable_sort without its buffer), so failing them shows nothing.
void* operator new(std::size_t n, const std::nothrow_t&) noexcept {
    return std::malloc(n ? n : 1);
}
void* operator new[](std::size_t n, const std::nothrow_t&) noexcept {
    return std::malloc(n ? n : 1);
}
void operator delete(void* p) noexcept {
    std::free(p);
}
void operator delete[](void* p) noexcept {
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept {
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept {
    std::free(p);
}
