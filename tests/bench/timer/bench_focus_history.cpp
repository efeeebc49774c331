// The focus history's views over a local backend on its own thread (Google Benchmark, not
// run by CTest): the desktop page built at 1440×900 with a loaded dashboard and 25 sessions,
// 200 sessions grouped into the desktop table, and the phone "Sessões" list of 200 scrolled
// frame by frame (each step's layout and paint); the time chart's drawing for its longest
// series (three years by month, 90 days by week) and a tap's hit test.
// Run: QT_QPA_PLATFORM=offscreen taskset -c 2 bench_focus_history --benchmark_repetitions=5
//   --benchmark_report_aggregates_only=true

#include "core/db/app_storage.h"
#include "core/db/hive_db.h"
#include "core/supabase/auth_service.h"
#include "core/supabase/supabase_backend.h"
#include "features/screens/timer/history/controllers/history_controller.h"
#include "features/screens/timer/history/views/focus_dashboard_views.h"
#include "features/screens/timer/history/widgets/dashboard/focus_sessions_table.h"
#include "features/screens/timer/history/widgets/dashboard/focus_time_chart.h"
#include "features/screens/timer/history/widgets/focus_session_days.h"
#include "local_backend/threaded_local_backend.h"
#include "platform/ui/list_scroll_handle.h"
#include "platform/ui/tab_selection.h"
#include "platform/ui/virtual_list.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTemporaryDir>
#include <algorithm>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>
#include <memory>

using namespace kelvra;

namespace {

// Measures how fast the focus history's views are built, scrolled and painted. The page and scroll
// benchmarks share one signed-in world, whose constructor starts a backend, opens local storage,
// signs up, requests fixture sessions and initialises a controller; an early return leaves ok
// false, and those benchmarks then skip. The table, grouping and chart benchmarks make their own
// data and need no backend. Registration order matters, because the scroll loads more sessions
// into the shared controller after the desktop page has been measured.
struct HistoryBenchWorld {
    HistoryBenchWorld()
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
        auto signedUp = test::runTask(auth.signUp(QStringLiteral("bench-historico@kelvra.test"), QStringLiteral("senha-forte-42")));
        if (signedUp.failed() || !signedUp.value().user)
            return;
        // The fixture belongs to the new user's id and has to be in place before the controller's
        // init below loads the dashboard.
        test::callControl(engine->baseUrl(), "PUT", QStringLiteral("/__test/focus_fixture"),
                          Json{{"user_id", signedUp.value().user->id}, {"sessions", 400}});
        controller = std::make_unique<HistoryController>();
        controller->setPeriod(HistoryPeriod::quarter90);
        // Finishing in time is not enough: the benchmarks dereference dashboard(), so ok also
        // requires that it holds a value.
        ok = test::runTask(controller->init(), 30000).finished() && controller->dashboard().has_value();
    }
    QTemporaryDir dir;
    std::unique_ptr<backend::ThreadedLocalBackend> engine;
    std::unique_ptr<HistoryController> controller;
    bool ok = false;
};

HistoryBenchWorld &historyWorld()
{
    // Built on the first call, from inside a benchmark body, when the QApplication already exists.
    // A failed set-up is kept and not tried again.
    static HistoryBenchWorld world;
    return world;
}

void BM_DesktopPage25(benchmark::State &state)
{
    HistoryBenchWorld &w = historyWorld();
    if (!w.ok) {
        state.SkipWithError("no local backend");
        return;
    }
    for (auto _ : state) {
        // Creation and deletion are both inside the timed loop, so the figure covers a page's
        // whole lifetime. The loop does not return to the event loop, so grab() is what forces
        // layout and painting.
        auto *view = new FocusDashboardDesktopView(w.controller.get(), *w.controller->dashboard(), {});
        view->resize(1440, 900);
        view->show();
        view->grab(); // layout and one frame
        delete view;
    }
}
BENCHMARK(BM_DesktopPage25)->Unit(benchmark::kMillisecond);

std::vector<TimerSessionEntry> historyBenchSessions(int n)
{
    std::vector<TimerSessionEntry> out;
    // One session every 90 minutes, newest first: 200 of them fall on 13 calendar days, 14 of them
    // on the last day (20:00 back to 00:30). Lengths run from 25 to 55 minutes, so no two overlap.
    const QDateTime start(QDate(2025, 3, 31), QTime(20, 0));
    for (int i = 0; i < n; ++i) {
        TimerSessionEntry e;
        e.id = QString::number(i);
        e.startedAt = start.addSecs(-qint64(i) * 5400);
        e.durationSeconds = 1500 + (i % 7) * 300;
        e.activityType = i % 5 == 4 ? QStringLiteral("pausa") : QStringLiteral("estudo");
        e.tags = {QStringLiteral("física"), QStringLiteral("revisão")};
        e.source = i % 3 ? QStringLiteral("app") : QStringLiteral("web");
        out.push_back(std::move(e));
    }
    return out;
}

void BM_Table200(benchmark::State &state)
{
    const auto sessions = historyBenchSessions(200);
    for (auto _ : state) {
        FocusSessionsTable table(sessions, {}, {});
        benchmark::DoNotOptimize(table.rows().size());
    }
}
BENCHMARK(BM_Table200)->Unit(benchmark::kMillisecond);

void BM_Group200(benchmark::State &state)
{
    const auto sessions = historyBenchSessions(200);
    for (auto _ : state)
        benchmark::DoNotOptimize(groupFocusSessionsByDay(sessions).size());
}
BENCHMARK(BM_Group200)->Unit(benchmark::kMicrosecond);

void BM_PhoneSessionsScroll(benchmark::State &state)
{
    HistoryBenchWorld &w = historyWorld();
    if (!w.ok) {
        state.SkipWithError("no local backend");
        return;
    }
    // Paging is done before the timed loop. It stops at 200 sessions or when there are no more,
    // and the rows counter at the end reports how many were really loaded.
    while (w.controller->hasMoreSessions() && w.controller->sessions().size() < 200)
        (void)test::runTask(w.controller->loadMoreSessions(), 30000);
    ui::TabSelection tabs(2, 1);
    ui::ListScrollHandle handle;
    FocusDashboardMobileView view(w.controller.get(), *w.controller->dashboard(), &tabs, &handle, {});
    view.resize(390, 780);
    view.show();
    view.grab();
    std::vector<double> frames;
    for (auto _ : state) {
        // Cleared on each pass, so p95 describes the last pass only, while Google Benchmark's time
        // is for a whole scroll. A pass stops at the list's end or after 120 steps of 48 pixels,
        // 5,760 at most.
        frames.clear();
        handle.jumpTo(0);
        for (int step = 0; step < 120 && handle.offset() < handle.maxExtent(); ++step) {
            QElapsedTimer t;
            t.start();
            handle.jumpTo(handle.offset() + 48);
            view.grab();
            frames.push_back(double(t.nsecsElapsed()) / 1e6);
        }
    }
    std::sort(frames.begin(), frames.end());
    // With 120 frames the index is 119 × 0.95 = 113.05, cut to 113, the 114th smallest. A list too
    // short to scroll leaves no frames and sets no counter.
    if (!frames.empty())
        state.counters["p95_ms"] = frames[size_t(double(frames.size() - 1) * 0.95)];
    state.counters["rows"] = double(w.controller->sessions().size());
}
BENCHMARK(BM_PhoneSessionsScroll)->Unit(benchmark::kMillisecond)->Iterations(kelvra::bench::iterations(3));

// A dashboard of the grain over [from, to] with focus in every bucket and a weekly goal.
FocusDashboard timeChartDashboard(FocusGrain grain, QDate from, QDate to)
{
    FocusDashboard d;
    d.range.grain = grain;
    d.range.from = from;
    d.range.to = to;
    d.week.goalMinutes = 600;
    int i = 0;
    // The index cycles the values so that neighbouring buckets differ and none is empty: focus
    // runs from 3 to 11 hours, in seconds, and i = 10 gives 14,400, 4 and 3.
    for (QDate b = focusBucketOf(from, grain); b <= to; b = focusNextBucket(b, grain), ++i)
        d.series.push_back({b, 3600 * (3 + i % 9), 4 + i % 5, 2 + i % 3});
    return d;
}

void BM_TimeChartPaint(benchmark::State &state)
{
    const QDate today(2025, 3, 31);
    const FocusDashboard d = state.range(0) == 0 ? timeChartDashboard(FocusGrain::month, today.addYears(-3), today)
                                                 : timeChartDashboard(FocusGrain::week, today.addDays(-89), today);
    FocusTimeChart chart(d, today, 296);
    chart.resize(900, 296);
    QImage image(chart.size(), QImage::Format_ARGB32_Premultiplied);
    for (auto _ : state) {
        // Without this fill each pass would draw its antialiased edges over the previous ones; its
        // cost is part of the timing. The painter is local to the pass, so it has ended before the
        // image is filled again.
        image.fill(Qt::transparent);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        chart.drawChart(p);
    }
    state.counters["buckets"] = double(chart.model().series.size());
}
BENCHMARK(BM_TimeChartPaint)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_TimeChartHitTest(benchmark::State &state)
{
    const QDate today(2025, 3, 31);
    FocusTimeChart chart(timeChartDashboard(FocusGrain::month, today.addYears(-3), today), today, 296);
    chart.resize(900, 296);
    qreal x = 40;
    for (auto _ : state) {
        benchmark::DoNotOptimize(chart.hitTest(QPointF(x, 150)));
        // The tap moves 7 pixels at a time from 40 to 887 and then returns to 40, which tries 122
        // positions across the 900-pixel chart instead of one point over and over.
        x = x > 880 ? 40 : x + 7;
    }
}
BENCHMARK(BM_TimeChartHitTest)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
