// 10,000 box writes (each its own transaction, as the features write them), 10,000
// reads, one 10,000-entry putAll, and settings writes with their save, on real files.

#include "platform/storage/box_store.h"
#include "platform/storage/settings_store.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {
constexpr int kEntries = 10000;

BoxValue entryValue(int i)
{
    return BoxMap{{QStringLiteral("t"), qint64(1767225600000) + i},
                  {QStringLiteral("l"), qint64(86400000)},
                  {QStringLiteral("d"), BoxMap{{QStringLiteral("id"), QStringLiteral("q-%1").arg(i)},
                                               {QStringLiteral("score"), i * 0.5},
                                               {QStringLiteral("tags"), BoxList{QStringLiteral("enem"), QStringLiteral("física")}}}}};
}

QString keyOf(int i)
{
    return QStringLiteral("cache_question_%1_v1").arg(i);
}

void BM_Put10kEachCommitted(benchmark::State &state)
{
    for (auto _ : state) {
        state.PauseTiming();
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
    box.putAll(rows);
    for (auto _ : state) {
        for (int i = 0; i < kEntries; ++i)
            benchmark::DoNotOptimize(box.get(keyOf(i)));
    }
    state.SetItemsProcessed(state.iterations() * kEntries);
}

void BM_PutAll10kOneTransaction(benchmark::State &state)
{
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

// A settings write followed by its save: the cost of one flush of a 200-key file.
void BM_SettingsSetAndFlush(benchmark::State &state)
{
    QTemporaryDir dir;
    SettingsStore store(dir.filePath(QStringLiteral("settings.json")));
    for (int i = 0; i < 200; ++i)
        store.setString(QStringLiteral("key_%1").arg(i), QString(100, QLatin1Char('x')));
    int n = 0;
    for (auto _ : state) {
        store.setInt(QStringLiteral("counter"), ++n);
        benchmark::DoNotOptimize(store.flush());
    }
}
} // namespace

BENCHMARK(BM_Put10kEachCommitted)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_Get10k)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PutAll10kOneTransaction)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BM_SettingsSetAndFlush)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
