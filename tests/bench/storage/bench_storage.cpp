// 10,000 box writes (each its own transaction, as the features write them), 10,000
// reads, one 10,000-entry putAll, and settings writes with their save, on real files.

#include "platform/storage/box_store.h"
#include "platform/storage/settings_store.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>
#include <vector>

using namespace kelvra;

namespace {
// Times a box store and a settings store on files in temporary folders, using numbered sample keys
// and values from two small helpers. The two box-writing benchmarks make a new store for each
// pass, so a pass starts with none of the keys present, while the read benchmark fills one store
// before its loop and reads the same rows on each pass. The settings benchmark keeps its own list
// of timings because it reports percentiles.
constexpr int kEntries = 10000;

// Three levels of nesting, with the time, id and score depending on i: entry 3 holds
// 1767225600003, "q-3" and 1.5.
BoxValue entryValue(int i)
{
    return BoxMap{{QStringLiteral("t"), qint64(1767225600000) + i},
                  {QStringLiteral("l"), qint64(86400000)},
                  {QStringLiteral("d"), BoxMap{{QStringLiteral("id"), QStringLiteral("q-%1").arg(i)},
                                               {QStringLiteral("score"), i * 0.5},
                                               {QStringLiteral("tags"), BoxList{QStringLiteral("enem"), QStringLiteral("física")}}}}};
}

// Writers and readers must both take their keys from here, or the reads in BM_Get10k would miss
// the rows it stored.
QString keyOf(int i)
{
    return QStringLiteral("cache_question_%1_v1").arg(i);
}

void BM_Put10kEachCommitted(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
        // The folder is declared before the store, so it is destroyed after it and the database
        // file outlives the store that uses it.
        QTemporaryDir dir;
        BoxStore store(dir.filePath(QStringLiteral("boxes.sqlite")));
        Box &box = store.openBox(QStringLiteral("app_cache"));
        state.ResumeTiming();
        for (int i = 0; i < kEntries; ++i)
            box.put(keyOf(i), entryValue(i));
        state.PauseTiming();
        store.close();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}

void BM_Get10k(benchmark::State &state)
{
    QTemporaryDir dir;
    BoxStore store(dir.filePath(QStringLiteral("boxes.sqlite")));
    Box &box = store.openBox(QStringLiteral("app_cache"));
    std::vector<std::pair<QString, BoxValue>> rows;
    for (int i = 0; i < kEntries; ++i)
        rows.emplace_back(keyOf(i), entryValue(i));
    // Filling happens before the loop, so the writes are no part of the read figure.
    box.putAll(rows);
    for (auto _ : state) {
        for (int i = 0; i < kEntries; ++i)
            benchmark::DoNotOptimize(box.get(keyOf(i)));
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}

void BM_PutAll10kOneTransaction(benchmark::State &state)
{
    // The rows are built once, outside the timed part, which leaves key and value construction out
    // of the figure. BM_Put10kEachCommitted builds them inside its timed loop, so the two figures
    // differ by that work too.
    std::vector<std::pair<QString, BoxValue>> rows;
    for (int i = 0; i < kEntries; ++i)
        rows.emplace_back(keyOf(i), entryValue(i));
    for (auto _ : state) {
        state.PauseTiming();
        QTemporaryDir dir;
        BoxStore store(dir.filePath(QStringLiteral("boxes.sqlite")));
        Box &box = store.openBox(QStringLiteral("app_cache"));
        state.ResumeTiming();
        box.putAll(rows);
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}

// A settings write followed by its save, in a 200-key store that also holds three cached
// exam rooms (~470 KB of values the write does not touch); p50 and p90 of one write in
// microseconds, against the 2 ms a write may take on the interface thread.
void BM_SettingsSetAndFlush(benchmark::State &state)
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("settings.json")));
    for (int i = 0; i < 200; ++i)
        store.setString(QStringLiteral("key_%1").arg(i), QString(100, QLatin1Char('x')));
    for (int room = 0; room < 3; ++room)
        store.setString(QStringLiteral("sim_q_cache_room-%1").arg(room), QString(160000, QLatin1Char('q')));
    (void)store.flush();
    // The counter makes each written value differ from the one before ("q1", then "q2"), so no
    // pass stores what is already there.
    int n = 0;
    std::vector<double> micros;
    for (auto _ : state) {
        QElapsedTimer t;
        t.start();
        store.setString(QStringLiteral("sim_book_room-0"), QStringLiteral(R"({"answers":{"q%1":"B"}})").arg(++n));
        benchmark::DoNotOptimize(store.flush());
        micros.push_back(double(t.nsecsElapsed()) / 1e3);
    }
    // Percentiles are read by index from the sorted list: 1,000 samples give indexes 500 and 900,
    // and a single sample gives index 0 for both.
    std::sort(micros.begin(), micros.end());
    state.counters["p50_us"] = micros[micros.size() / 2];
    state.counters["p90_us"] = micros[micros.size() * 9 / 10];
    state.counters["budget_us"] = 2000;
    // The same p90 in milliseconds, next to a budget in that unit: 1,500 µs is reported as 1.5
    // against 2.
    state.counters["figure_ms"] = micros[micros.size() * 9 / 10] / 1e3;
    state.counters["budget_ms"] = 2;
}
} // namespace

BENCHMARK(BM_Put10kEachCommitted)->Unit(benchmark::kMillisecond)->Iterations(kelvra::bench::iterations(3));
BENCHMARK(BM_Get10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PutAll10kOneTransaction)->Unit(benchmark::kMillisecond)->Iterations(kelvra::bench::iterations(3));
BENCHMARK(BM_SettingsSetAndFlush)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
