// The session saver against a local backend on its own thread (Google Benchmark, not run by
// CTest): a retry of 200 queued sessions sent as one batch, the same retry when the batch
// request fails and all 200 go one by one, and a save with 1000 sessions stored, timed up
// to its upload request leaving (the call's synchronous part: local store, trim, queue,
// request). Every iteration uses new ids, and the server's rows are deleted between them.
// Run: taskset -c 2-7 bench_session_upload --benchmark_repetitions=5
//   --benchmark_report_aggregates_only=true

#include "core/db/app_storage.h"
#include "core/db/hive_db.h"
#include "core/supabase/auth_service.h"
#include "core/supabase/supabase_backend.h"
#include "features/screens/timer/services/timer_sync_service.h"
#include "core/db/timer_upload_queue.h"
#include "local_backend/threaded_local_backend.h"
#include "platform/async/clock.h"
#include "platform/async/timer_source.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>
#include <QUuid>
#include <algorithm>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

using namespace kelvra;

namespace {

// Measures how quickly saved sessions are sent, over one shared signed-in world. The retry
// benchmarks fill the local box and the upload queue, then time the queue being emptied; the save
// benchmark times only the part of a save that runs before control comes back. They share the same
// box, queue and server table, so leftovers are cleared before measuring. main releases the client
// and the storage once the benchmarks are done.
constexpr int kQueued = 200;
constexpr int kStored = 1000;

// ok turns true only after the backend, storage, client and sign-up have all succeeded, and uid is
// set just then, so callers check ok before using the rest.
struct UploadWorld {
    UploadWorld()
    {
        backend::LocalBackendOptions options;
        options.passwordIterations = 2;
        options.testControls = true;
        engine = std::make_unique<backend::ThreadedLocalBackend>(options);
        if (!engine->start())
            return;
        AppStorage::configure(dir.path());
        if (test::runTask(HiveDB::instance().init()).failed())
            return;
        backend_client::BackendClientOptions clientOptions;
        clientOptions.requestTimeout = std::chrono::seconds(30);
        if (test::runTask(SupabaseBackend::initialize({engine->baseUrl(), engine->publishableKey()}, clientOptions)).failed())
            return;
        AuthService auth;
        auto signedUp = test::runTask(auth.signUp(QStringLiteral("bench-envio@kelvra.test"), QStringLiteral("senha-forte-42")));
        ok = !signedUp.failed() && signedUp.value().user;
        if (ok)
            uid = signedUp.value().user->id;
    }

    // n sessions of 5 minutes, one every 10 minutes back from an hour ago: 12 hours a day at most.
    static std::vector<TimerSessionEntry> sessions(int n)
    {
        std::vector<TimerSessionEntry> out;
        const QDateTime now = Clock::now();
        // The newest session starts an hour ago and has therefore ended by now. 200 sessions reach
        // back about 34 hours and 1,200 about 8 days. Fresh ids on every call keep one iteration's
        // rows apart from another's.
        for (int i = 0; i < n; ++i) {
            TimerSessionEntry e;
            e.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
            e.startedAt = now.addSecs(-3600 - qint64(i) * 600).toLocalTime();
            e.durationSeconds = 300;
            e.activityType = QStringLiteral("estudo");
            e.savedAt = e.startedAt.addSecs(300);
            out.push_back(std::move(e));
        }
        return out;
    }

    void queue(const std::vector<TimerSessionEntry> &list) const
    {
        Box &box = HiveDB::instance().sessions();
        box.clear();
        // The queue is given only the session's id and its owner, so the session itself has to be
        // in the box for a retry to send it.
        for (const TimerSessionEntry &e : list) {
            box.putRecord(e.id, e);
            TimerUploadQueue::enqueue(e.id, uid);
        }
    }

    void emptyServer() const
    {
        auto query = SupabaseBackend::client().from(QStringLiteral("timer_sessions"));
        // The delete relies on remove() and eq() changing query in place, since their result is
        // not kept. The filter limits it to the benchmark user's rows.
        query.remove().eq(QStringLiteral("user_id"), uid);
        (void)test::runTask(query.execute());
    }

    QTemporaryDir dir;
    std::unique_ptr<backend::ThreadedLocalBackend> engine;
    QString uid;
    bool ok = false;
};

UploadWorld &uploadWorld()
{
    static UploadWorld w;
    return w;
}

TimerSyncService quietSync()
{
    return TimerSyncService(TimerSource::system(), TimerSyncFollowUps{});
}

// The median and the slowest of the timed calls beside Google Benchmark's mean.
void reportMedian(benchmark::State &state, std::vector<double> &ms)
{
    // Sorts the caller's samples in place. Of 10 samples the median is index 5, the sixth
    // smallest; with none, both counters are 0.
    std::sort(ms.begin(), ms.end());
    state.counters["median_ms"] = ms.empty() ? 0 : ms[ms.size() / 2];
    state.counters["max_ms"] = ms.empty() ? 0 : ms.back();
}

void runRetry(benchmark::State &state, bool failFirstRequest)
{
    UploadWorld &w = uploadWorld();
    if (!w.ok) {
        state.SkipWithError("the backend or the session did not start");
        return;
    }
    std::vector<double> ms;
    for (auto _ : state) {
        state.PauseTiming();
        w.emptyServer();
        w.queue(UploadWorld::sessions(kQueued));
        // Armed after emptyServer, whose delete goes to the same table's path and would use up the
        // single failure meant for the batch request.
        if (failFirstRequest)
            (void)test::callControl(w.engine->baseUrl(), "POST", QStringLiteral("/__test/failures"),
                                    Json{{"path", "/rest/v1/timer_sessions"}, {"count", 1}, {"status", 503}});
        state.ResumeTiming();
        QElapsedTimer t;
        t.start();
        // The temporary service lives to the end of this full expression, so it is still there
        // while runTask waits for the retry, up to 60 seconds.
        auto retry = test::runTask(quietSync().retryPendingUploads(), 60000);
        const double elapsed = double(t.nsecsElapsed()) / 1e6;
        state.PauseTiming();
        // A retry that timed out or left ids queued would give a misleading time, so it ends the
        // benchmark before its sample is stored.
        if (!retry.finished() || !TimerUploadQueue::read().ids.isEmpty()) {
            state.SkipWithError("the queue was not sent");
            return;
        }
        ms.push_back(elapsed);
        state.ResumeTiming();
    }
    reportMedian(state, ms);
}

void BM_RetryOf200AsOneBatch(benchmark::State &state)
{
    runRetry(state, false);
}
BENCHMARK(BM_RetryOf200AsOneBatch)->Unit(benchmark::kMillisecond)->Iterations(kelvra::bench::iterations(10));

void BM_RetryOf200OneByOne(benchmark::State &state)
{
    runRetry(state, true);
}
BENCHMARK(BM_RetryOf200OneByOne)->Unit(benchmark::kMillisecond)->Iterations(kelvra::bench::iterations(3));

void BM_SaveWith1000StoredUntilTheRequestLeaves(benchmark::State &state)
{
    UploadWorld &w = uploadWorld();
    if (!w.ok) {
        state.SkipWithError("the backend or the session did not start");
        return;
    }
    w.emptyServer();
    Box &box = HiveDB::instance().sessions();
    box.clear();
    HiveDB::instance().sync().clear();
    // Newest first: indexes 200 to 1199 become the 1,000 stored sessions, and 0 to 199 stay out of
    // the box as patterns for the saves. The patterns repeat after 200 saves, but each save gets a
    // new id and so counts as a new session.
    const std::vector<TimerSessionEntry> stored = UploadWorld::sessions(kStored + 200);
    for (int i = 200; i < kStored + 200; ++i) // older than anything saved below
        box.putRecord(stored[size_t(i)].id, stored[size_t(i)]);
    int next = 0;
    const TimerSyncService sync = quietSync(); // outlives each save it starts
    std::vector<double> ms;
    for (auto _ : state) {
        TimerSessionEntry e = stored[size_t(next++ % 200)];
        e.id = QUuid::createUuid().toString(QUuid::WithoutBraces);
        QElapsedTimer t;
        t.start();
        // startTask returns once the save first has to wait, so the time read next leaves out the
        // server's answer. The wait that closes the pass lets the upload finish before another
        // save starts.
        auto save = test::startTask(sync.saveSession(e));
        const qint64 elapsed = t.nsecsElapsed();
        // Google Benchmark takes seconds while the samples are milliseconds: 2,500,000 ns is
        // 0.0025 here and 2.5 below. Under UseManualTime its figure comes from this value alone,
        // without the closing wait.
        state.SetIterationTime(double(elapsed) / 1e9);
        ms.push_back(double(elapsed) / 1e6);
        (void)test::waitUntil([&] { return save.finished(); }, 30000);
    }
    reportMedian(state, ms);
}
BENCHMARK(BM_SaveWith1000StoredUntilTheRequestLeaves)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(kelvra::bench::iterations(50));

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    // The world is a static, so its backend and folder still exist here; the client and the
    // storage are let go before those are destroyed at exit.
    SupabaseBackend::resetForTests();
    AppStorage::shutdown();
    return 0;
}
