// The cycle dashboard's costs (Google Benchmark, smoke-run by CTest):
// - decodeYearOfALargeCycle: fromJson of a 52-week reply with 150 subjects and 300 topics
//   (budget 3 ms);
// - storeSnapshot: one snapshot of that dashboard put into the box (on the interface
//   thread, after the load answered; budget 5 ms);
// - procedureYearOnLargeFixture: "get_study_cycle_dashboard" for 52 weeks on the engine's
//   large fixture, served by a local backend on its own thread, round trip (median budget 40 ms);
// - buildWideScreen: the wide layout with every card built for that dashboard (budget 60 ms);
// (the painting benchmarks run at device pixel ratios 1 and 2)
// - paintAdherenceYear: the target chart of 52 weeks painted at 900 × 276 (budget 3 ms);
// - zoomPanFrame: one wheel-zoom or drag-pan step of that chart and its new frame (budget 4 ms);
// - paintWeekdayClock, paintGroupRings: the clock and five rings painted (budget 1 ms each).
// Run: bench_cycle_dashboard --benchmark_repetitions=9 --benchmark_report_aggregates_only=true

#include "core/db/app_storage.h"
#include "core/db/hive_db.h"
#include "core/supabase/auth_service.h"
#include "core/supabase/supabase_backend.h"
#include "features/screens/study_cycle/dashboard/controllers/study_cycle_dashboard_controller.h"
#include "features/screens/study_cycle/dashboard/study_cycle_dashboard_service.h"
#include "features/screens/study_cycle/dashboard/views/dashboard_desktop_view.h"
#include "features/screens/study_cycle/dashboard/widgets/charts/adherence_chart.h"
#include "features/screens/study_cycle/dashboard/widgets/charts/group_radial_chart.h"
#include "features/screens/study_cycle/dashboard/widgets/charts/weekday_clock.h"
#include "platform/ui/radial_bar_chart.h"
#include "local_backend/threaded_local_backend.h"
#include "platform/ui/fonts.h"
#include "support/backend_controls.h"
#include "support/coro_test.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QImage>
#include <QPainter>
#include <QTemporaryDir>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>
#include <memory>

using namespace kelvra;

namespace {

// Times the life of one dashboard, from a synthetic JSON reply through decoding and storing to
// building its widgets and painting its charts. The benchmarks start from the reply built here,
// except the procedure benchmark, which asks a local engine filled by its own fixture. Storing and
// the procedure share one lazily started world holding the engine, the box store and a signed-in
// user, and both must check its ok flag first. The painting benchmarks draw into an image scaled
// to the device pixel ratio and clear it on each pass. The main function has to create the
// application and load the fonts before the benchmarks run.
Json bcdLargeReply()
{
    Json weeks = Json::array(), days = Json::array(), subjects = Json::array(), topics = Json::array();
    // The dates have to agree with the fixed ones at the end of the reply: this Monday plus 7 × 51
    // days is 2026-06-01, the reply's week_start and the week marked as current.
    const QDate monday(2025, 6, 9);
    for (int w = 0; w < 52; ++w)
        weeks.push_back(Json{{"week_start", monday.addDays(7 * w).toString(Qt::ISODate)}, {"is_current", w == 51},
                             {"target_seconds", 36000}, {"invested_seconds", 30000 + 37 * w}, {"manual_seconds", 1200},
                             {"sessions_count", 14}, {"blocks_planned", 12}, {"blocks_done", 10}, {"blocks_skipped", 1},
                             {"topics_total", 20}, {"topics_completed", 8}});
    // 364 is 52 × 7, so each week has its seven days; the last is 2026-06-07, later than the
    // reply's "today" because the current week is filled to its end.
    for (int d = 0; d < 364; d += 1)
        days.push_back(Json{{"day", monday.addDays(d).toString(Qt::ISODate)}, {"invested_seconds", 3600 + d},
                            {"manual_seconds", 0}, {"sessions_count", 2}, {"blocks_done", 1}, {"blocks_skipped", 0}});
    // Invested time falls by one second per subject, from 90000 to 89851, so the list is in
    // descending order without ties.
    for (int s = 0; s < 150; ++s)
        subjects.push_back(Json{{"subject_id", "s" + std::to_string(s)}, {"name", "Matéria " + std::to_string(s)},
                                {"group_label", "Grupo"}, {"invested_seconds", 90000 - s}, {"target_seconds", 80000},
                                {"topics_total", 20}, {"topics_completed", 3}});
    for (int t = 0; t < 300; ++t)
        topics.push_back(Json{{"topic_id", "t" + std::to_string(t)}, {"name", "Conteúdo " + std::to_string(t)},
                              {"subject_name", "Matéria"}, {"group_label", "Grupo"}, {"group_color_hex", "#4CAF50"},
                              {"invested_seconds", 9000 - t}, {"target_seconds", 3000}, {"sessions_count", 4},
                              {"never_studied", false}, {"last_studied_at", "2026-06-01T12:00:00.000+00:00"}});
    Json groups = Json::array(), pace = Json::array();
    // Groups and pace entries are made in one loop so that they share the ids g0 to g4.
    for (int g = 0; g < 5; ++g) {
        groups.push_back(Json{{"group_id", "g" + std::to_string(g)}, {"label", "Grupo " + std::to_string(g)}, {"color_hex", "#8B45A3"},
                              {"icon_name", "target"}, {"is_active", true}, {"invested_seconds", 300000}, {"target_seconds", 360000},
                              {"blocks_done", 100}, {"blocks_planned", 120}});
        pace.push_back(Json{{"group_id", "g" + std::to_string(g)}, {"label", "Grupo"}, {"color_hex", "#8B45A3"},
                            {"target_date", "2026-11-08"}, {"days_until", 150}, {"weeks_left", 21}, {"topics_total", 60},
                            {"topics_never", 12}, {"coverage_ratio", 0.8}, {"current_week_seconds", 7200}});
    }
    Json weekday = Json::array();
    for (int i = 0; i < 7; ++i)
        weekday.push_back(Json{{"weekday", i}, {"invested_seconds", 200000}, {"active_days", 50}});
    // The totals follow from the weeks above: 52 × 36000 is the target of 1872000, 52 × 12 the 624
    // planned blocks and 52 × 10 the 520 done. The list of 300 topics goes in twice, as top and as
    // neglected, so a decode reads 600 topic entries.
    return Json{{"weeks_requested", 52}, {"week_start", "2026-06-01"}, {"range_from", "2025-06-09"}, {"today", "2026-06-02"},
                {"group_id", nullptr}, {"generated_at", "2026-06-02T12:00:00.000+00:00"},
                {"summary", {{"invested_seconds", 1600000}, {"target_seconds", 1872000}, {"blocks_planned", 624}, {"blocks_done", 520},
                             {"active_days", 300}, {"adherence", 0.85}, {"prev", {{"invested_seconds", 1400000}}}}},
                {"weeks", weeks}, {"days", days}, {"weekday", weekday}, {"groups", groups}, {"subjects", subjects},
                {"intents", Json::array({Json{{"intent", "teoria"}, {"seconds", 500000}}})},
                {"topics", {{"top", topics}, {"neglected", topics}}}, {"pace", pace},
                {"streak", {{"current", 12}, {"longest", 40}, {"last_day", "2026-06-01"}}}};
}

// The reply is built before the loop, so only the decoding is timed.
void decodeYearOfALargeCycle(benchmark::State &state)
{
    const Json reply = bcdLargeReply();
    for (auto _ : state)
        benchmark::DoNotOptimize(StudyCycleDashboard::fromJson(reply));
}
BENCHMARK(decodeYearOfALargeCycle)->Unit(benchmark::kMillisecond);

// Each step of the constructor needs the one before it, and a failed step returns early with ok
// still false. The engine must run before its address can be given to the client, and the sign-up
// must succeed before the fixture can be loaded for that user's id.
struct BcdWorld {
    BcdWorld()
    {
        backend::LocalBackendOptions options;
        options.passwordIterations = 2;
        options.testControls = true;
        engine = std::make_unique<backend::ThreadedLocalBackend>(options);
        if (!engine->start())
            return;
        // The storage folder is set before the boxes are opened, which puts them in the temporary
        // folder.
        AppStorage::configure(dir.path());
        if (test::runTask(HiveDB::instance().init()).failed())
            return;
        backend_client::BackendClientOptions clientOptions;
        clientOptions.requestTimeout = std::chrono::seconds(30);
        if (test::runTask(SupabaseBackend::initialize({engine->baseUrl(), engine->publishableKey()}, clientOptions)).failed())
            return;
        AuthService auth;
        auto signedUp = test::runTask(auth.signUp(QStringLiteral("bench-painel@kelvra.test"), QStringLiteral("senha-forte-42")));
        // The user is checked as well as the result because its id is dereferenced in the next
        // call.
        if (signedUp.failed() || !signedUp.value().user)
            return;
        // Only a 200 reply from the fixture call sets ok, so a world without its large data set
        // counts as not started.
        ok = test::callControl(engine->baseUrl(), "PUT", QStringLiteral("/__test/study_cycle_fixture"),
                               Json{{"user_id", signedUp.value().user->id}, {"preset", "large"}})
                 .status
            == 200;
    }
    // Declared before the engine, so the folder is removed after the engine has been destroyed.
    QTemporaryDir dir;
    std::unique_ptr<backend::ThreadedLocalBackend> engine;
    bool ok = false;
};

// The static is built on the first call, so a run filtered to the decoding or painting benchmarks
// starts no engine. A failed start is kept as well: later callers see the same ok value and there
// is no second try.
BcdWorld &bcdWorld()
{
    static BcdWorld w;
    return w;
}

void storeSnapshot(benchmark::State &state)
{
    if (!bcdWorld().ok) {
        state.SkipWithError("the box store did not start");
        return;
    }
    const StudyCycleDashboard d = StudyCycleDashboard::fromJson(bcdLargeReply());
    Box &box = HiveDB::instance().cycleDashboard();
    // The key is the same on each pass, so after the first one a pass replaces the stored snapshot
    // and the box does not grow. Making the snapshot, with its current time, is part of the timed
    // work.
    for (auto _ : state)
        box.putRecord(QStringLiteral("bench_52_all"), StudyCycleDashboardSnapshot{1, QDateTime::currentDateTime(), d});
}
BENCHMARK(storeSnapshot)->Unit(benchmark::kMillisecond);

void procedureYearOnLargeFixture(benchmark::State &state)
{
    if (!bcdWorld().ok) {
        state.SkipWithError("the engine or the session did not start");
        return;
    }
    // The null group id is sent explicitly as a JSON null, and the parameters are built once
    // outside the timed loop.
    const Json params{{"p_weeks", 52}, {"p_group_id", nullptr}};
    for (auto _ : state) {
        // The wait of 30000 matches the client's request timeout of 30 seconds set in BcdWorld.
        // The value is read only after both checks pass; otherwise the benchmark is marked as
        // skipped and left at once.
        auto r = test::runTask(SupabaseBackend::client().rpc(QStringLiteral("get_study_cycle_dashboard"), params), 30000);
        if (!r.finished() || r.failed()) {
            state.SkipWithError("the procedure failed");
            return;
        }
        benchmark::DoNotOptimize(r.value());
    }
}
BENCHMARK(procedureYearOnLargeFixture)->Unit(benchmark::kMillisecond);

void buildWideScreen(benchmark::State &state)
{
    const StudyCycleDashboard d = StudyCycleDashboard::fromJson(bcdLargeReply());
    // One controller serves the views of all passes, so its construction is not timed; it is
    // declared outside the loop and outlives each view that points to it.
    StudyCycleDashboardController controller(std::nullopt, DashboardRange::w52);
    for (auto _ : state) {
        // The view is a local of the loop body, so a pass covers its destruction as well as its
        // construction.
        DashboardDesktopView view(&controller, d, CycleDashActions{}, false);
        view.resize(1440, 900);
        // The view is never shown, so polishing and the size hint are asked for explicitly to
        // bring style and layout work into the figure.
        view.ensurePolished();
        benchmark::DoNotOptimize(view.sizeHint());
    }
}
BENCHMARK(buildWideScreen)->Unit(benchmark::kMillisecond);

// Clears the frame with the painter: QImage::fill hands large images to worker threads,
// whose wake-ups would be counted as painting.
void bcdClear(QPainter &p, const QImage &image)
{
    // Source mode overwrites the pixels with transparency; under the usual SourceOver a
    // transparent fill would change nothing and frames would pile up on each other.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    // The painter works in logical units, so the rectangle uses the device-independent size: an
    // image of 1800 × 552 pixels at ratio 2 is cleared as 900 × 276.
    p.fillRect(QRectF(QPointF(), image.deviceIndependentSize()), Qt::transparent);
    // The default mode must be back before the chart draws, or its translucent and antialiased
    // edges would replace what lies under them instead of blending.
    p.setCompositionMode(QPainter::CompositionMode_SourceOver);
}

void paintAdherenceYear(benchmark::State &state)
{
    const StudyCycleDashboard d = StudyCycleDashboard::fromJson(bcdLargeReply());
    AdherenceChart chart(d.weeks, true, {});
    chart.resize(900, 276);
    const int ratio = int(state.range(0));
    // The image has ratio times the pixels in each direction, and setting the same ratio on it
    // keeps the chart's coordinates unchanged: ratio 2 paints four times the pixels of ratio 1.
    QImage image(chart.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    for (auto _ : state) {
        QPainter p(&image);
        bcdClear(p, image);
        p.setRenderHint(QPainter::Antialiasing);
        chart.drawChart(p);
    }
}
BENCHMARK(paintAdherenceYear)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond); // device pixel ratio

// Unlike paintAdherenceYear, the chart's visible range changes before each frame, so a pass covers
// the change, the clearing and the painting. Passes alternate between zooming and panning,
// starting with a zoom.
void zoomPanFrame(benchmark::State &state)
{
    const StudyCycleDashboard d = StudyCycleDashboard::fromJson(bcdLargeReply());
    AdherenceChart chart(d.weeks, true, {});
    chart.resize(900, 276);
    chart.zoomBy(2, 0.5);
    const int ratio = int(state.range(0));
    QImage image(chart.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    int step = 0;
    for (auto _ : state) {
        if (step++ % 2)
            chart.panBy(step % 4 == 1 ? 1.5 : -1.5);
        else
            chart.zoomBy(step % 4 == 0 ? 1.1 : 1 / 1.1, 0.5);
        QPainter p(&image);
        bcdClear(p, image);
        p.setRenderHint(QPainter::Antialiasing);
        chart.drawChart(p);
    }
}
BENCHMARK(zoomPanFrame)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond); // device pixel ratio

void paintWeekdayClock(benchmark::State &state)
{
    const StudyCycleDashboard d = StudyCycleDashboard::fromJson(bcdLargeReply());
    WeekdayClock clock(d.weekday);
    clock.resize(360, clock.heightForWidth(360));
    const int ratio = int(state.range(0));
    QImage image(clock.size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    for (auto _ : state) {
        QPainter p(&image);
        bcdClear(p, image);
        // Rendering with DrawChildren alone leaves out the window background, so the figure holds
        // the widget's own painting and that of its children.
        clock.render(&p, QPoint(), QRegion(), QWidget::DrawChildren);
    }
}
BENCHMARK(paintWeekdayClock)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond); // device pixel ratio

void paintGroupRings(benchmark::State &state)
{
    const StudyCycleDashboard d = StudyCycleDashboard::fromJson(bcdLargeReply());
    GroupRadialChart groups(d.groups, {}, false);
    groups.resize(360, groups.heightForWidth(360));
    // Only the inner ring chart is painted, so the image takes its size and not that of the
    // surrounding widget. The rings are reached through a pointer, so groups has to stay alive for
    // the whole loop.
    ui::RadialBarChart *rings = groups.rings();
    const int ratio = int(state.range(0));
    QImage image(rings->size() * ratio, QImage::Format_ARGB32_Premultiplied);
    image.setDevicePixelRatio(ratio);
    for (auto _ : state) {
        QPainter p(&image);
        bcdClear(p, image);
        p.setRenderHint(QPainter::Antialiasing);
        rings->drawChart(p);
    }
}
BENCHMARK(paintGroupRings)->Arg(1)->Arg(2)->Unit(benchmark::kMicrosecond); // device pixel ratio

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while the application object is constructed, so the variable
    // must be set before that. A value already set by the caller is kept, which lets the benchmark
    // run on a real display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    (void)ui::loadKitFonts(test::buildDataPath(u"fonts"));
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
