// The timer store on a real box store file in a temporary folder (the disk's own sync cost
// included): addSession into a box of 1000 sessions, each addition a later start, so
// every call checks validity and the id, commits durably and trims the earliest; the read
// of the 1000 sessions, newest first; and one running message from the general pool.
// Each benchmark reports the median of its calls beside the mean.

#include "core/db/app_storage.h"
#include "core/db/hive_db.h"
#include "core/services/timer_cache_service.h"
#include "features/screens/timer/utils/motivational_messages.h"
#include "platform/async/clock.h"

#include <QCoroTask>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>
#include <vector>

using namespace kelvra;

namespace {

TimerSessionEntry benchSession(int i)
{
    TimerSessionEntry e;
    e.id = QStringLiteral("00000000-0000-4000-8000-%1").arg(i, 12, 10, QLatin1Char('0'));
    e.startedAt = Clock::now().addSecs(-10 * 86400 + qint64(i) * 30).toLocalTime();
    e.durationSeconds = 1500;
    e.mode = TimerMode::pomodoro;
    e.activityType = QStringLiteral("estudo");
    e.savedAt = e.startedAt.addSecs(1500);
    e.tags = {QStringLiteral("física"), QStringLiteral("lista")};
    e.notes = QStringLiteral("revisão de cinemática");
    e.pomodoroSessionNumber = 1 + i % 4;
    return e;
}

struct TimerStores {
    QTemporaryDir dir;
    TimerStores()
    {
        AppStorage::configure(dir.path());
        QCoro::waitFor(HiveDB::instance().init());
        std::vector<std::pair<QString, BoxValue>> rows;
        for (int i = 0; i < TimerCacheService::kMaxSessions; ++i)
            rows.emplace_back(benchSession(i).id, BoxValue::record(benchSession(i)));
        HiveDB::instance().sessions().putAll(rows);
    }
    ~TimerStores() { AppStorage::shutdown(); }
};

void reportMedian(benchmark::State &state, std::vector<double> &ms)
{
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
    state.counters["max_ms"] = ms.empty() ? 0 : ms.back();
}

void BM_AddSessionIntoFullBox(benchmark::State &state)
{
    TimerStores stores;
    const TimerCacheService cache;
    std::vector<double> ms;
    int next = TimerCacheService::kMaxSessions;
    QElapsedTimer t;
    for (auto _ : state) {
        const TimerSessionEntry e = benchSession(next++);
        t.start();
        QCoro::waitFor(cache.addSession(e));
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    if (HiveDB::instance().sessions().count() != TimerCacheService::kMaxSessions)
        state.SkipWithError("the box did not stay at 1000 sessions");
    reportMedian(state, ms);
}

void BM_GetThousandSessions(benchmark::State &state)
{
    TimerStores stores;
    const TimerCacheService cache;
    std::vector<double> ms;
    QElapsedTimer t;
    for (auto _ : state) {
        t.start();
        const auto sessions = QCoro::waitFor(cache.getSessions());
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
        if (sessions.size() != std::size_t(TimerCacheService::kMaxSessions))
            state.SkipWithError("not 1000 sessions");
        benchmark::DoNotOptimize(sessions.data());
    }
    reportMedian(state, ms);
}

void BM_RunningMessageFromThePool(benchmark::State &state)
{
    qint64 seed = 1784131200;
    for (auto _ : state) {
        // Step 4: no milestone list, so the general pool is built and drawn.
        const TimerMotivMsg m = MotivationalMessages::getRunningMessage(20, false, seed++, 500);
        benchmark::DoNotOptimize(m.text.constData());
    }
}

} // namespace

BENCHMARK(BM_AddSessionIntoFullBox)->Unit(benchmark::kMillisecond)->Iterations(kelvra::bench::iterations(200));
BENCHMARK(BM_GetThousandSessions)->Unit(benchmark::kMillisecond)->Iterations(kelvra::bench::iterations(50));
BENCHMARK(BM_RunningMessageFromThePool)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv)
{
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
