// Figures for one finished simulation (Google Benchmark, smoke-run by CTest):
//   QT_QPA_PLATFORM=offscreen bench_room_tab --benchmark_repetitions=10 --benchmark_report_aggregates_only=true
// Over a 90-question ENEM room of ten members played on a local backend in process (90 is
// the most questions a room takes, so a whole two-day ENEM is never one room):
// MySimView built and every derived value read once; the "Sala" tab built at 1440×900
// (blocks, layout and the first picture of the page); the answer key dialog of 90 cards
// opened (built, laid out and drawn once).

#include "bench/simulations/room_tab_world.h"
#include "core/app/app_paths.h"
#include "core/motion/app_motion.h"
#include "core/widgets/desktop_dialog.h"
#include "features/screens/simulations/widgets/history/my_sim/my_sim_view.h"
#include "features/screens/simulations/widgets/history/room/gabarito_sheet.h"
#include "features/screens/simulations/widgets/history/room/history_room_tab.h"
#include "platform/ui/fonts.h"
#include "platform/ui/modal_route.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QPixmap>
#include <cstdio>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

// Measures the view model, the room tab and the answer key dialog over one finished room. The room
// is played and loaded once, on first use, into a world that the three benchmarks share; each of
// them reads the controller's stats from it and skips itself if the world is not ready. The two
// widget benchmarks draw into a 1440 by 900 window shown beforehand, and take down what they
// opened while the timer is paused. main sets up the platform, fonts, data folder and motion
// before any of this runs.
constexpr int kQuestions = 90;

// ready is the only sign of success: the constructor reports no error to its caller, and the stats
// may be dereferenced only when it is true. The controller is declared after the session, so it is
// destroyed first.
struct RoomTabBenchWorld {
    test::LocalSession session;
    SimulationHistoryController ctrl;
    QString room;
    bool ready = false;

    RoomTabBenchWorld()
    {
        if (!session.start())
            return;
        test::addSimulationHistoryControl(session.backend());
        const QStringList members = test::roomTabMembers(session, 9);
        room = test::playEnemRoom(session, members, kQuestions);
        // An empty id means the room could not be played; it is tried once more with the last
        // argument false.
        if (room.isEmpty())
            room = test::playEnemRoom(session, members, kQuestions, false);
        // The order matters: the room must be loaded before its stats are dereferenced. Requiring
        // all 90 key entries keeps a shorter room from passing as the measured one.
        ready = !room.isEmpty() && test::loadRoomInto(ctrl, room) && ctrl.roomStats()->gabarito.size() == kQuestions;
        if (!ready)
            std::fprintf(stderr, "room %s, state %d, key %lld\n", qPrintable(room), int(ctrl.roomState()),
                         ctrl.roomStats() ? (long long)ctrl.roomStats()->gabarito.size() : -1LL);
    }
};

RoomTabBenchWorld &roomTabWorld()
{
    // Built on the first call, which comes from a benchmark and so after main has created the
    // application. A failed world is kept as well: later calls do not try again, and each
    // benchmark skips.
    static RoomTabBenchWorld world;
    return world;
}

void BM_MySimView90(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    RoomTabBenchWorld &w = roomTabWorld();
    if (!w.ready) {
        state.SkipWithError("no room");
        return;
    }
    const RoomStats stats = *w.ctrl.roomStats();
    const std::optional<SoloInsights> insights = w.ctrl.soloInsights();
    for (auto _ : state) {
        // A new view for each iteration, so nothing worked out in one run is left for the next.
        const MySimView v(stats, insights);
        // The sums mean nothing in themselves: they fold several getters into one value that the
        // compiler has to produce, so none of the calls can be dropped.
        benchmark::DoNotOptimize(v.total() + v.correct() + v.scorePct() + v.rank() + v.roomAvgPct() + v.answered() + v.blank() + v.wrong());
        benchmark::DoNotOptimize(v.deltaVsRoom());
        benchmark::DoNotOptimize(v.heroAccent());
        benchmark::DoNotOptimize(v.timedQuestions().size() + v.hasTiming() + v.avgSeconds() + v.totalSeconds());
        benchmark::DoNotOptimize(v.paceDelta());
        benchmark::DoNotOptimize(v.sparePct());
        benchmark::DoNotOptimize(v.headlineOverride());
        benchmark::DoNotOptimize(v.subtitle().size() + v.heroFacts().size());
        benchmark::DoNotOptimize(v.skills().size() + v.hasSkills() + v.skillsMeasured().size() + v.skillsSingleTouch().size());
        benchmark::DoNotOptimize(v.weakestSkill());
        benchmark::DoNotOptimize(v.strongestSkill());
        benchmark::DoNotOptimize(v.skillAxisLabel().size() + v.reviewList().size() + v.clutchQuestions().size());
        benchmark::DoNotOptimize(v.difficultyBuckets().size() + v.hasExpectation() + v.hasTrend());
        benchmark::DoNotOptimize(v.avgDifficulty());
        benchmark::DoNotOptimize(v.timePoints().size() + v.questionCells().size() + v.trendPoints().size());
        benchmark::DoNotOptimize(v.recordLine());
        benchmark::DoNotOptimize(v.previousAvgLabel().size());
    }
}
BENCHMARK(BM_MySimView90)->Unit(benchmark::kMicrosecond);

void BM_RoomTab1440(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    RoomTabBenchWorld &w = roomTabWorld();
    if (!w.ready) {
        state.SkipWithError("no room");
        return;
    }
    QWidget window;
    window.resize(1440, 900);
    window.show();
    // The window's own first show is dealt with here, outside the measured loop.
    QCoreApplication::processEvents();
    for (auto _ : state) {
        auto *tab = new HistoryRoomTab(&w.ctrl, w.room, &window);
        tab->setGeometry(window.rect());
        // A child added to a window that is already visible stays hidden until it is shown itself.
        tab->show();
        // grab() paints synchronously, so the layout and first picture fall inside this iteration
        // without waiting for a paint event.
        benchmark::DoNotOptimize(tab->grab());
        state.PauseTiming();
        // Without this the tabs would pile up as children of the window, one for each iteration.
        delete tab;
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RoomTab1440)->Unit(benchmark::kMillisecond);

void BM_AnswerKeyDialog90(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    RoomTabBenchWorld &w = roomTabWorld();
    if (!w.ready) {
        state.SkipWithError("no room");
        return;
    }
    QWidget window;
    window.resize(1440, 900);
    window.show();
    QCoreApplication::processEvents();
    // A reference into the controller, not a copy: it holds as long as the room is not loaded
    // again, and nothing in this loop does that.
    const RoomStats &stats = *w.ctrl.roomStats();
    for (auto _ : state) {
        showGabaritoSheet(&window, stats.gabarito, stats.myAnswers);
        auto *dialog = window.findChild<QWidget *>(QStringLiteral("GabaritoDialog"));
        // The dialog is found by object name and may only appear after some events have run. The
        // loop ends only once it is found, so this name must follow the one the sheet gives it.
        while (!dialog) {
            QCoreApplication::processEvents();
            dialog = window.findChild<QWidget *>(QStringLiteral("GabaritoDialog"));
        }
        // The whole window is grabbed, so the figure covers the dialog together with what lies
        // around it.
        benchmark::DoNotOptimize(window.grab());
        state.PauseTiming();
        // Closed without animation, so there is no closing transition to wait for before the next
        // opening.
        if (ui::ModalRoute *route = ui::ModalRoute::of(dialog))
            route->close({}, ui::Animated::No);
        // Several rounds, because handling one event can post others.
        for (int i = 0; i < 4; ++i)
            QCoreApplication::processEvents();
        // processEvents() leaves deferred deletes to the event loop that posted them: without
        // this every closed dialog would stay in the window and each open would paint them all.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_AnswerKeyDialog90)->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv)
{
    // Qt picks its platform plugin while the application object is constructed, so this has to
    // come first. A value already set in the environment wins.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::loadKitFonts(test::buildDataPath(u"fonts"));
    AppPaths::setDataFolder(test::buildDataPath());
    AppMotion::setReduced(true);
    benchmark::Initialize(&argc, argv);
    kelvra::bench::runBenchmarks();
    benchmark::Shutdown();
    return 0;
}
