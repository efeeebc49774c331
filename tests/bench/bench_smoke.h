#pragma once
// The two ways a benchmark runs, and the one line each figure is printed in.
//
// Measured (`make bench`, or the program run by hand): fixed iteration counts, repetitions
// and frame loops as written. Smoke (KELVRA_BENCH_SMOKE=1, as CTest runs every benchmark):
// each of them turned down to one, so the run only shows that the program starts, times its
// work and exits 0. The same counts are written kelvra::bench::iterations(30) and so on, so
// a benchmark reads as it did.
//
// A figure with a budget is printed as one line that scripts/bench-table collects:
//     KELVRA_FIGURE name=liga.scope_change.1440x900 value_ms=9.81 budget_ms=16 floor_ms=4.2
// (floor_ms is left out where the benchmark has no floor). A smoke run prints its figures
// too, but no one compares them with their budgets.

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace kelvra::bench {

// The cap on every fixed count: 0 when measuring, 1 in a smoke run. KELVRA_BENCH_SMOKE=N
// caps them at N instead: a short run past the first-time costs, to profile under callgrind.
inline int smokeCap()
{
    static const int cap = [] {
        const char *v = std::getenv("KELVRA_BENCH_SMOKE");
        if (!v || !*v || *v == '0')
            return 0;
        const int n = std::atoi(v);
        return n > 1 ? n : 1;
    }();
    return cap;
}

// Whether this is a smoke run.
inline bool smokeRun()
{
    return smokeCap() > 0;
}

// A fixed count of iterations, frames or samples: one in a smoke run.
inline int iterations(int measured)
{
    return smokeRun() && measured > smokeCap() ? smokeCap() : measured;
}

inline int repetitions(int measured)
{
    return smokeRun() ? 1 : measured;
}

// Google Benchmark's MinTime: as little as one iteration takes in a smoke run.
inline double minTime(double seconds)
{
    return smokeRun() ? 1e-9 : seconds;
}

// Prints one figure with its budget (and its floor: the same frame with the work left out,
// NAN where there is none). name is one word: letters, digits, '.', '_', 'x'.
inline void figure(const char *name, double valueMs, double budgetMs, double floorMs = NAN)
{
    if (std::isnan(floorMs))
        std::printf("KELVRA_FIGURE name=%s value_ms=%.3f budget_ms=%g\n", name, valueMs, budgetMs);
    else
        std::printf("KELVRA_FIGURE name=%s value_ms=%.3f budget_ms=%g floor_ms=%.3f\n", name, valueMs, budgetMs,
                    floorMs);
    std::fflush(stdout);
}

} // namespace kelvra::bench
