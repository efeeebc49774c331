#pragma once
// Google Benchmark's console report, plus one KELVRA_FIGURE line (bench_smoke.h) for every
// benchmark with a budget: a run whose counters hold budget_ms. Its figure is the counter
// figure_ms where the benchmark sets one (a percentile of its own samples), else the run's
// time per iteration; floor_ms is passed on. With repetitions, the median of them is the figure.

#include "bench/bench_smoke.h"

#include <benchmark/benchmark.h>

#include <string>

namespace kelvra::bench {

class FigureReporter : public benchmark::ConsoleReporter {
public:
    void ReportRuns(const std::vector<Run> &runs) override
    {
        ConsoleReporter::ReportRuns(runs);
        for (const Run &run : runs) {
            const auto budget = run.counters.find("budget_ms");
            if (budget == run.counters.end() || run.error_occurred)
                continue;
            if (run.run_type == Run::RT_Aggregate ? run.aggregate_name != "median" : run.repetitions > 1)
                continue;
            const auto figure = run.counters.find("figure_ms");
            const auto floor = run.counters.find("floor_ms");
            const double value = figure != run.counters.end()
                ? figure->second.value
                : run.GetAdjustedRealTime() * 1e3 / benchmark::GetTimeUnitMultiplier(run.time_unit);
            std::string name = run.run_name.str();
            for (char &c : name)
                if (c == '/' || c == ':' || c == ' ')
                    c = '.';
            kelvra::bench::figure(name.c_str(), value, budget->second.value,
                                  floor != run.counters.end() ? floor->second.value : NAN);
        }
    }
};

// In place of benchmark::RunSpecifiedBenchmarks(): the same run, reported with the figures.
inline void runBenchmarks()
{
    FigureReporter reporter;
    benchmark::RunSpecifiedBenchmarks(&reporter);
}

} // namespace kelvra::bench

// BENCHMARK_MAIN() with the figures reported.
#define KELVRA_BENCHMARK_MAIN()                                                                    \
    int main(int argc, char **argv)                                                                \
    {                                                                                              \
        benchmark::Initialize(&argc, argv);                                                        \
        if (benchmark::ReportUnrecognizedArguments(argc, argv))                                    \
            return 1;                                                                              \
        kelvra::bench::runBenchmarks();                                                            \
        benchmark::Shutdown();                                                                     \
        return 0;                                                                                  \
    }
