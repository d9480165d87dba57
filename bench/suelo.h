// ---------------------------------------------------------------------------
// Measures against floors: every benchmark of the program runs 31 times in a
// random interleaved order, and each measure is printed as a ratio of the
// median of its floor, measured in the same run.
// ---------------------------------------------------------------------------
#pragma once

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>
#include <vector>

// A measured benchmark, the benchmark that is its floor, and the largest ratio
// we aim for (0: none, the ratio is only shown). Names as Google Benchmark
// prints them, arguments included.
struct Suelo {
    std::string medida, suelo;
    double meta;
};

namespace suelo_detalle {

// The console report, plus the medians it has seen, in seconds.
class Reporte : public benchmark::ConsoleReporter {
  public:
    std::map<std::string, double> medianas;
    void ReportRuns(const std::vector<Run>& runs) override {
        for (const Run& r : runs)
            if (r.run_type == Run::RT_Aggregate && r.aggregate_name == "median")
                medianas[r.run_name.str()] =
                    r.GetAdjustedRealTime() / benchmark::GetTimeUnitMultiplier(r.time_unit);
        ConsoleReporter::ReportRuns(runs);
    }
};

} // namespace suelo_detalle

// Runs the registered benchmarks (arguments on the command line override the
// defaults) and prints one line per measure: its median, its floor's median,
// the ratio and the goal. Returns 0, or 1 when a goal is missed.
inline int CorreConSuelos(int argc, char** argv, const std::vector<Suelo>& suelos) {
    std::vector<char*> args{argv[0]};
    static char rep[] = "--benchmark_repetitions=31";
    static char mezcla[] = "--benchmark_enable_random_interleaving=true";
    static char solo[] = "--benchmark_report_aggregates_only=true";
    args.insert(args.end(), {rep, mezcla, solo});
    args.insert(args.end(), argv + 1, argv + argc);
    int n = int(args.size());
    benchmark::Initialize(&n, args.data());
    if (benchmark::ReportUnrecognizedArguments(n, args.data())) return 2;
    suelo_detalle::Reporte reporte;
    benchmark::RunSpecifiedBenchmarks(&reporte);
    benchmark::Shutdown();

    int fallos = 0;
    std::printf("\n%-52s %12s %12s %8s %8s\n", "measure / floor (medians)", "now", "floor", "ratio",
                "goal");
    for (const Suelo& s : suelos) {
        const auto a = reporte.medianas.find(s.medida), b = reporte.medianas.find(s.suelo);
        if (a == reporte.medianas.end() || b == reporte.medianas.end()) continue; // filtered out
        const double razon = a->second / b->second;
        const bool bien = s.meta == 0 || razon <= s.meta;
        fallos += !bien;
        const std::string meta = s.meta == 0 ? "-" : std::to_string(s.meta).substr(0, 4) + "x";
        std::printf("%-52s %9.3f ms %9.3f ms %7.2fx %8s%s\n", (s.medida + " / " + s.suelo).c_str(),
                    a->second * 1e3, b->second * 1e3, razon, meta.c_str(), bien ? "" : "  MISSED");
    }
    return fallos ? 1 : 0;
}
