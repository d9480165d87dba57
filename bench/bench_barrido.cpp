// ---------------------------------------------------------------------------
// Speed of sweep: 10,000 typical shells (3 revolutions, the default accuracy)
// measured on 1, 2, 4 and every core, and the same shells as one process
// each (measure), the floor that a shell script looping over single runs gives. The
// processes are a sample of 200, scaled to 10,000.
// ---------------------------------------------------------------------------
#include "suelo.h"

#include <benchmark/benchmark.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

constexpr int Lado = 100; // 100 x 100 shells
constexpr int Muestra = 200;

const std::vector<std::string> Rejilla = {
    "--vary", "W",   "1.5",           "4",   std::to_string(Lado),
    "--vary", "D",   "0.05",          "0.5", std::to_string(Lado),
    "-T",     "1.5", "--revolutions", "3"};

std::string Carpeta() {
    static const std::string c = [] {
        std::string p = (std::filesystem::temp_directory_path() / "barrido-XXXXXX").string();
        if (!::mkdtemp(p.data())) std::abort();
        return p;
    }();
    return c;
}

// The processor time that finished children have used, user and system.
double SegundosHijos() {
    rusage u{};
    ::getrusage(RUSAGE_CHILDREN, &u);
    return double(u.ru_utime.tv_sec + u.ru_stime.tv_sec) +
           double(u.ru_utime.tv_usec + u.ru_stime.tv_usec) * 1e-6;
}

// The program with these arguments; false when it fails.
bool Corre(const std::vector<std::string>& args) {
    const pid_t pid = ::fork();
    if (pid == 0) {
        std::vector<char*> argv{const_cast<char*>(PROGRAMA_CLI)};
        for (const std::string& a : args)
            argv.push_back(const_cast<char*>(a.c_str()));
        argv.push_back(nullptr);
        ::execv(PROGRAMA_CLI, argv.data());
        ::_exit(127);
    }
    int estado = 0;
    ::waitpid(pid, &estado, 0);
    return WIFEXITED(estado) && WEXITSTATUS(estado) == 0;
}

// The whole grid in one process, which starts in a few milliseconds of the
// seconds it measures for.
void BM_Barrido(benchmark::State& st) {
    std::vector<std::string> args{"sweep"};
    args.insert(args.end(), Rejilla.begin(), Rejilla.end());
    args.insert(args.end(), {"--jobs", std::to_string(st.range(0)), "-o", Carpeta() + "/s.csv"});
    const double antes = SegundosHijos();
    for (auto _ : st)
        if (!Corre(args)) st.SkipWithError("sweep failed");
    // On a busy machine the threads wait for cores: the processor time per
    // shell tells the work that threading adds, apart from that wait.
    st.counters["cpu_ms/shell"] = (SegundosHijos() - antes) * 1e3 / double(Lado * Lado) /
                                  double(st.iterations());
    st.counters["shells/s"] =
        benchmark::Counter(double(Lado * Lado), benchmark::Counter::kIsIterationInvariantRate);
}

// The last of 1000 shards: its 10 cells and the grid's corners are all it
// checks, so it takes a small part of the whole sweep's time.
void BM_UltimaParte(benchmark::State& st) {
    std::vector<std::string> args{"sweep"};
    args.insert(args.end(), Rejilla.begin(), Rejilla.end());
    args.insert(args.end(),
                {"--jobs", "1", "--shard", "1000/1000", "-o", Carpeta() + "/parte.csv"});
    for (auto _ : st)
        if (!Corre(args)) st.SkipWithError("sweep failed");
}

// One process per shell, the values of a grid cell each, Muestra of them in
// a row; the time is scaled to the whole grid.
void BM_Procesos(benchmark::State& st) {
    for (auto _ : st) {
        const auto inicio = std::chrono::steady_clock::now();
        for (int k = 0; k < Muestra; ++k) {
            const int i = k * (Lado * Lado / Muestra);
            const double w = 1.5 + 2.5 * (i / Lado) / (Lado - 1);
            const double d = 0.05 + 0.45 * (i % Lado) / (Lado - 1);
            const std::string ws = std::to_string(w);
            if (!Corre({"measure", "-W", ws, "-D", std::to_string(d), "-T", "1.5", "--revolutions",
                        "3", "-o", Carpeta() + "/uno.csv"}))
                st.SkipWithError("a run failed");
        }
        const double s =
            std::chrono::duration<double>(std::chrono::steady_clock::now() - inicio).count();
        st.SetIterationTime(s * (Lado * Lado) / Muestra);
    }
    st.counters["shells/s"] =
        benchmark::Counter(double(Lado * Lado), benchmark::Counter::kIsIterationInvariantRate);
}

int Nucleos() {
    return int(std::max(1u, std::thread::hardware_concurrency()));
}

} // namespace

BENCHMARK(BM_Procesos)
    ->Unit(benchmark::kMillisecond)
    ->UseManualTime()
    ->Iterations(1)
    ->Repetitions(3);
BENCHMARK(BM_UltimaParte)->Unit(benchmark::kMillisecond)->UseRealTime()->Repetitions(3);
BENCHMARK(BM_Barrido)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(1)
    ->Repetitions(3)
    ->Arg(1)
    ->Arg(2)
    ->Arg(4)
    ->Arg(Nucleos());

int main(int argc, char** argv) {
    // The goal: a speed-up of at least 0.8 x the cores, up to 8, against one core.
    std::vector<Suelo> suelos;
    for (int n : {2, 4, Nucleos()}) {
        const double meta = 1 / (0.8 * std::min(n, 8));
        suelos.push_back({"BM_Barrido/" + std::to_string(n) + "/iterations:1/repeats:3/real_time",
                          "BM_Barrido/1/iterations:1/repeats:3/real_time", meta});
    }
    suelos.push_back({"BM_Barrido/1/iterations:1/repeats:3/real_time",
                      "BM_Procesos/iterations:1/repeats:3/manual_time", 0});
    // A thousandth of the cells, in a twentieth of the whole sweep's time at most.
    suelos.push_back({"BM_UltimaParte/repeats:3/real_time",
                      "BM_Barrido/1/iterations:1/repeats:3/real_time", 0.05});
    const int r = CorreConSuelos(argc, argv, suelos);
    std::filesystem::remove_all(Carpeta());
    return r;
}
