// Figures for the showcase service: a load answered from memory, and one answered from the
// disk cache (settings store read, JSON decode, showcase read, memory entry), for another
// user's reply of a year's heatmap and 40 emblems. No backend: both copies are fresh.
// Run pinned to one core:   taskset -c 7 bench_profile_showcase_load

#include "core/db/app_storage.h"
#include "features/user/profile/services/profile_cache_service.h"
#include "features/user/profile/services/profile_showcase_service.h"

#include <QCoreApplication>
#include <QCoroTask>
#include <QDate>
#include <QTemporaryDir>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

// Builds the reply the same way on every call except for the dates, which count back from the
// current day.
Json benchShowcaseReply()
{
    Json heatmap = Json::array();
    const QDate today = QDate::currentDate();
    // Oldest day first: d runs from 364 to 0, giving 365 pairs that end today. The count comes
    // from d, so d = 7 gives 259 % 250 = 9 and today gives 0.
    for (int d = 364; d >= 0; --d)
        heatmap.push_back(Json::array({today.addDays(-d).toString(Qt::ISODate).toStdString(), (d * 37) % 250}));
    Json rows = Json::array();
    // The tier cycles through 1 to 5: row 4 has tier 5 and row 5 is back at 1.
    for (int i = 0; i < 40; ++i)
        rows.push_back(Json{{"id", "a" + std::to_string(i)}, {"code", "c" + std::to_string(i)}, {"name", "Emblema " + std::to_string(i)},
                            {"category", "questions"}, {"description", "Responda questões."}, {"icon", "trophy"},
                            {"tier", 1 + i % 5}, {"is_unlocked", true}, {"unlocked_at", "2026-02-01T10:00:00Z"}});
    Json identity{{"user_id", "u-bench"}, {"username", "bench_user"}, {"name", "Aluna Bench"}, {"bio", "Rumo ao ouro."},
                  {"level", 12}, {"xp", 3100}, {"followers", 8}, {"following", 5}, {"is_following", false}};
    return Json{{"found", true},
                {"is_owner", false},
                {"identity", identity},
                {"visibility", Json{{"heatmap", true}, {"achievements", true}}},
                {"heatmap", heatmap},
                {"streak", Json{{"current", 4}, {"longest", 12}}},
                {"achievements", Json{{"unlocked", 40}, {"total", 60}, {"slots", 3}, {"showcase", Json::array()}, {"recent", rows}}}};
}

struct BenchStore {
    // As a member it exists before the constructor body runs, so its path is ready for
    // configure().
    QTemporaryDir dir;
    BenchStore()
    {
        // Storage is pointed at the temporary directory before the write, so that the copy lands
        // there and not in a user's data.
        AppStorage::configure(dir.path());
        ProfileCacheService::instance().writeOtherProfile(QStringLiteral("bench_user"), benchShowcaseReply());
    }
};

BenchStore &benchStore()
{
    // Built on the first call and shared by both benchmarks. It is destroyed after main returns,
    // so the directory outlives AppStorage::shutdown().
    static BenchStore store;
    return store;
}

void BM_LoadFromMemory(benchmark::State &state)
{
    (void)benchStore();
    ProfileShowcaseService &service = ProfileShowcaseService::instance();
    // Drops whatever an earlier benchmark left in memory, so the untimed load below starts from
    // the disk copy.
    service.clear();
    (void)QCoro::waitFor(service.load(QStringLiteral("bench_user"))); // fills memory from disk
    for (auto _ : state) {
        auto showcase = QCoro::waitFor(service.load(QStringLiteral("bench_user")));
        benchmark::DoNotOptimize(showcase);
    }
}

void BM_LoadFromDisk(benchmark::State &state)
{
    (void)benchStore();
    ProfileShowcaseService &service = ProfileShowcaseService::instance();
    for (auto _ : state) {
        // Inside the loop because each load fills memory again; without it, only the first turn
        // would read the disk. Its cost is part of the figure.
        service.clear();
        auto showcase = QCoro::waitFor(service.load(QStringLiteral("bench_user")));
        if (!showcase)
            state.SkipWithError("the disk copy did not read");
        benchmark::DoNotOptimize(showcase);
    }
}

} // namespace

BENCHMARK(BM_LoadFromMemory)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadFromDisk)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    // Must exist before any load, since QCoro::waitFor spins an event loop.
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    AppStorage::shutdown();
    return 0;
}
