// The cycle library's search over loopback on 5,000 published cycles: a first page with a
// query (and the per-category counts every search answers), and a category's second page.
// Per-call latency percentiles as counters. Run on one core: taskset -c 7 bench_cycle_library

#include "bench_backend_client.h"
#include "platform/json/json.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <algorithm>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>
#include <vector>

namespace {

using kelvra::Json;

// Measures one search procedure of a local backend, call by call, with two sets of parameters. The
// first benchmark to run creates the Library, which starts the backend and fills it; the other
// finds it ready, so the filling is paid once and outside the timed loop. measure() times each
// call itself and turns the list into percentile counters beside the benchmark's own figure.
struct Library : kelvra::bench::BenchBackendClient {
    Library()
    {
        // Anything but 5000 inserted cycles counts as a failure, because times on a smaller
        // library would not compare.
        ok = start(QStringLiteral("bench-biblioteca@kelvra.test"))
            && send("/__test/study_cycle_library_bulk", Json{{"count", 5000}}, "PUT").value("inserted", 0) == 5000;
    }
    bool ok = false;
};

Library &library()
{
    // Never deleted, so no backend or network object is torn down at exit, after main's
    // QCoreApplication has gone.
    static Library *l = new Library;
    return *l;
}

void measure(benchmark::State &state, const Json &params)
{
    Library &l = library();
    if (!l.ok) {
        state.SkipWithError("the library did not fill");
        return;
    }
    std::vector<double> micros;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        int status = 0;
        (void)l.rpc("search_study_cycle_library", params, &status);
        micros.push_back(double(t.nsecsElapsed()) / 1000.0);
        if (status >= 300) {
            state.SkipWithError("a call failed");
            return;
        }
    }
    std::sort(micros.begin(), micros.end());
    // Picks from the sorted times by position: with 200 calls, 0.90 takes index 180. The min keeps
    // a q of 1 inside the list.
    auto at = [&](double q) { return micros.empty() ? 0.0 : micros[std::min(micros.size() - 1, size_t(q * double(micros.size())))]; };
    state.counters["p50_ms"] = at(0.50) / 1000.0;
    state.counters["p90_ms"] = at(0.90) / 1000.0;
}

void BM_SearchWithQuery(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    measure(state, Json{{"p_query", "enem"}, {"p_category", nullptr}, {"p_tag", nullptr}, {"p_verified_only", false},
                        {"p_sort", "popular"}, {"p_offset", 0}, {"p_limit", 20}});
}

void BM_SearchCategoryPage(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    measure(state, Json{{"p_query", nullptr}, {"p_category", "olimpiada"}, {"p_tag", nullptr}, {"p_verified_only", false},
                        {"p_sort", "recent"}, {"p_offset", 20}, {"p_limit", 20}});
}

} // namespace

BENCHMARK(BM_SearchWithQuery)->Unit(benchmark::kMillisecond)->MinTime(kelvra::bench::minTime(2.0));
BENCHMARK(BM_SearchCategoryPage)->Unit(benchmark::kMillisecond)->MinTime(kelvra::bench::minTime(2.0));

int main(int argc, char **argv)
{
    // Must exist before the first call, which waits for its reply in an event loop.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
