// Interface-thread costs on the large cycle (Google Benchmark, smoke-run by CTest): the large
// engine fixture (5 groups, 150 subjects, 3,000 topics, a 120-block round) served by a
// local backend on its own thread.
// - newStatePublishedAndStored: each iteration empties the service, reads the state with
//   force, and waits until it is published and its disk copy is in the settings store
//   (saved). The time is the interface thread's own CPU time over that span, so the
//   engine's work on its thread and the copy's encoding on the pool do not count; wall
//   time is a counter.
// - homeDataEveryMemberOnce: the cycle home's view model built from that state, round and
//   agenda, every member read once (the budget is 1 ms).
// Run: taskset -c 2-7 bench_cycle_service --benchmark_repetitions=15
//   --benchmark_report_aggregates_only=true
#include "core/db/app_storage.h"
#include "core/db/hive_db.h"
#include "core/supabase/auth_service.h"
#include "core/supabase/supabase_backend.h"
#include "features/screens/study_cycle/models/cycle_home_data.h"
#include "features/screens/study_cycle/services/study_cycle_service.h"
#include "local_backend/threaded_local_backend.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>
#include <ctime>
#include <memory>

using namespace kelvra;

namespace {

qint64 threadCpuNs()
{
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return qint64(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

struct World {
    World()
    {
        backend::LocalBackendOptions options;
        options.passwordIterations = 2;
        options.testControls = true;
        engine = std::make_unique<backend::ThreadedLocalBackend>(options);
        if (!engine->start())
            return;
        AppStorage::configure(dir.path());
        if (auto hive = test::runTask(HiveDB::instance().init()); hive.failed())
            return;
        backend_client::BackendClientOptions clientOptions;
        clientOptions.requestTimeout = std::chrono::seconds(30);
        if (test::runTask(SupabaseBackend::initialize({engine->baseUrl(), engine->publishableKey()}, clientOptions)).failed())
            return;
        AuthService auth;
        auto signedUp = test::runTask(auth.signUp(QStringLiteral("bench-servico@kelvra.test"), QStringLiteral("senha-forte-42")));
        if (signedUp.failed() || !signedUp.value().user)
            return;
        uid = signedUp.value().user->id;
        ok = test::callControl(engine->baseUrl(), "PUT", QStringLiteral("/__test/study_cycle_fixture"),
                               Json{{"user_id", uid}, {"preset", "large"}})
                 .status
            == 200;
    }

    QTemporaryDir dir;
    std::unique_ptr<backend::ThreadedLocalBackend> engine;
    QString uid;
    bool ok = false;
};

World &world()
{
    static World w;
    return w;
}

void newStatePublishedAndStored(benchmark::State &state)
{
    World &w = world();
    if (!w.ok) {
        state.SkipWithError("the engine or the session did not start");
        return;
    }
    auto &service = StudyCycleService::instance();
    SettingsStore &settings = AppStorage::settings();
    const QString key = StudyCycleDiskCopy::textKey(w.uid);
    qint64 wallNs = 0;
    for (auto _ : state) {
        service.reset(); // no fingerprint held: the engine sends the whole state
        settings.remove(key);
        settings.flush();
        QElapsedTimer wall;
        wall.start();
        const qint64 cpu = threadCpuNs();
        auto read = test::startTask(service.getState(true));
        (void)test::waitUntil([&] { return read.finished() && settings.contains(key); }, 60000);
        settings.flush();
        state.SetIterationTime(double(threadCpuNs() - cpu) / 1e9);
        wallNs += wall.nsecsElapsed();
        if (!read.finished() || read.failed() || !read.value() || read.value()->groups.size() != 5) {
            state.SkipWithError("the state did not arrive");
            return;
        }
    }
    state.counters["wall_ms"] = benchmark::Counter(double(wallNs) / 1e6 / double(state.iterations()));
}
BENCHMARK(newStatePublishedAndStored)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kelvra::bench::iterations(5));

// Every member a rebuild of the home reads, once.
int readEveryMember(const CycleHomeData &home)
{
    int sum = home.totalCount() + home.doneCount() + home.pendingCount() + home.timerDoneCount() + home.roundMinutesLeft();
    sum += int(home.hasRound()) + int(home.roundComplete()) + int(home.multiGroup()) + int(home.showToday());
    sum += int(home.readyButEmpty()) + int(home.onlyLists()) + int(home.setupStep()) + home.todayDoneMinutes();
    sum += int(home.nextInRound().has_value()) + int(home.now().has_value());
    sum += int(home.subjectColors().size() + home.slices().size() + home.listNext().size() + home.wheelBlocks().size());
    sum += int(home.todayUpcoming().size() + home.todayOverflow().size() + home.groups().size() + home.deadlineGroups().size());
    return sum;
}

void homeDataEveryMemberOnce(benchmark::State &state)
{
    World &w = world();
    if (!w.ok) {
        state.SkipWithError("the engine or the session did not start");
        return;
    }
    auto &service = StudyCycleService::instance();
    auto cycle = test::runTask(service.getState(true), 60000);
    auto blocks = test::runTask(service.getWeekBlocks(true), 60000);
    auto today = test::runTask(service.getToday(true), 60000);
    if (cycle.failed() || blocks.failed() || today.failed() || !cycle.value() || !blocks.value() || !today.value()) {
        state.SkipWithError("the cycle did not arrive");
        return;
    }
    const StudyCycleStatePtr held = cycle.value();
    const StudyCycleRoundBlocksPtr round = blocks.value();
    const StudyCycleTodayPtr agenda = today.value();
    for (auto _ : state) {
        const CycleHomeData home(*held, round.get(), agenda.get());
        benchmark::DoNotOptimize(readEveryMember(home));
    }
    state.counters["blocks"] = double(round->blocks.size());
    state.counters["subjects"] = double(CycleHomeData(*held, round.get(), agenda.get()).slices().size());
}
BENCHMARK(homeDataEveryMemberOnce)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    SupabaseBackend::resetForTests();
    AppStorage::shutdown();
    return 0;
}
