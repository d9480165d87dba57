// ---------------------------------------------------------------------------
// EnParalelo: every task once on any number of threads, the first error
// passed on, the threads numbered, a call within a task on its caller alone.
// ---------------------------------------------------------------------------
#include "hilos.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

TEST(EnParalelo, EveryTaskOnceAndTheFirstErrorPassedOn) {
    for (const int hilos : {1, 3, 16}) {
        std::vector<std::atomic<int>> vistas(100);
        EnParalelo(hilos, 100, [&](int k) { ++vistas[std::size_t(k)]; });
        for (const auto& v : vistas)
            EXPECT_EQ(v.load(), 1) << hilos;
        EXPECT_THROW(EnParalelo(hilos, 100,
                                [](int k) {
                                    if (k == 50) throw std::runtime_error("task 50");
                                }),
                     std::runtime_error);
    }
}

TEST(EnParalelo, EachThreadItsNumberAndACallWithinATaskRunsAlone) {
    for (const int hilos : {2, 5}) {
        ASSERT_EQ(HilosDe(hilos, 40), std::min(hilos, HilosDisponibles()));
        ASSERT_EQ(HilosDe(hilos, 1), 1);
        ASSERT_EQ(HilosDe(hilos, 0), 0);
        std::vector<std::atomic<bool>> ocupado(static_cast<std::size_t>(hilos));
        std::vector<std::atomic<int>> vistas(40);
        std::atomic<int> solapes{0}, dentro{0};
        EnParaleloPorHilo(hilos, 40, [&](int k, int hilo) {
            ASSERT_GE(hilo, 0);
            ASSERT_LT(hilo, hilos);
            // A number is one thread's: no two tasks hold it at once.
            solapes += ocupado[std::size_t(hilo)].exchange(true);
            dentro += HilosDe(hilos, 10) == 1;
            int propias = 0;
            EnParalelo(hilos, 10, [&](int) { ++propias; });
            ++vistas[std::size_t(k)];
            ocupado[std::size_t(hilo)] = false;
            EXPECT_EQ(propias, 10); // a plain count: the calling thread alone
        });
        EXPECT_EQ(solapes.load(), 0) << hilos;
        EXPECT_EQ(dentro.load(), 40) << hilos;
        for (const auto& v : vistas)
            EXPECT_EQ(v.load(), 1) << hilos;
    }
    // Two callers at once: the second does not wait for the first's threads.
    std::atomic<int> hechas{0};
    std::thread otro([&] { EnParalelo(3, 200, [&](int) { ++hechas; }); });
    EnParalelo(3, 200, [&](int) { ++hechas; });
    otro.join();
    EXPECT_EQ(hechas.load(), 400);
}

} // namespace
