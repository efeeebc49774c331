// The timer controller's hot paths on a real box store file in a temporary folder: one
// tick of a running stopwatch (the elapsed update, the completion check and the minute
// check, as the 250 ms ticker runs it on the main thread), formattedTime read again with
// nothing changed (the cached text), and start() with its durable snapshot write (the
// disk's own sync included). Each reports its median beside the mean.

#include "app/features/screens/timer/timer_controller_rig.h"
#include "core/db/app_storage.h"
#include "core/db/hive_db.h"
#include "platform/async/clock.h"

#include <QApplication>
#include <QCoroTask>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <algorithm>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>
#include <vector>

using namespace kelvra;

namespace {

struct ControllerStores {
    QTemporaryDir dir;
    ControllerStores()
    {
        AppStorage::configure(dir.path());
        QCoro::waitFor(HiveDB::instance().init());
    }
    ~ControllerStores() { AppStorage::shutdown(); }
};

void reportMedianUs(benchmark::State &state, std::vector<double> &us)
{
    std::sort(us.begin(), us.end());
    state.counters["median_us"] = us.empty() ? 0 : us[us.size() / 2];
    state.counters["p90_us"] = us.empty() ? 0 : us[us.size() * 9 / 10];
}

void BM_Tick(benchmark::State &state)
{
    ControllerStores stores;
    ScopedFixedClock clock(QDateTime::currentDateTimeUtc());
    test::TimerRig rig;
    auto c = rig.make();
    c->start();
    std::vector<double> us;
    QElapsedTimer t;
    for (auto _ : state) {
        Clock::advance(std::chrono::milliseconds(250));
        if (c->milliseconds() > 7'000'000) { // stay below the cap
            state.PauseTiming();
            c->discard();
            c->start();
            state.ResumeTiming();
        }
        t.start();
        c->tick();
        us.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    reportMedianUs(state, us);
}
BENCHMARK(BM_Tick)->Iterations(kelvra::bench::iterations(20000));

void BM_FormattedTimeCached(benchmark::State &state)
{
    ControllerStores stores;
    ScopedFixedClock clock(QDateTime::currentDateTimeUtc());
    test::TimerRig rig;
    auto c = rig.make();
    c->start();
    Clock::advance(std::chrono::milliseconds(61'250));
    c->tick();
    (void)c->formattedTime();
    for (auto _ : state)
        benchmark::DoNotOptimize(c->formattedTime().size());
}
BENCHMARK(BM_FormattedTimeCached);

void BM_StartWithDurableWrite(benchmark::State &state)
{
    ControllerStores stores;
    ScopedFixedClock clock(QDateTime::currentDateTimeUtc());
    test::TimerRig rig;
    auto c = rig.make();
    std::vector<double> us;
    QElapsedTimer t;
    for (auto _ : state) {
        state.PauseTiming();
        c->discard();
        Clock::advance(std::chrono::milliseconds(1000));
        state.ResumeTiming();
        t.start();
        c->start();
        us.push_back(double(t.nsecsElapsed()) / 1000.0);
    }
    reportMedianUs(state, us);
}
BENCHMARK(BM_StartWithDurableWrite)->Iterations(kelvra::bench::iterations(200));

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
