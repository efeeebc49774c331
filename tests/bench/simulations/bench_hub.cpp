// Figures for the simulations hub on a phone window (390 × 844) against the in-process
// local backend, with a student who finished 200 simulations: the hub built again from the
// pages the list cache already holds, until its rows are painted; 20 more rows appended
// when a page arrives, from the controller's notice to the rows' paint; and scrolling
// through all 200 rows, the app's work for each frame (scroll, layout, paint). Also the
// desktop hub at 1440 × 900 from the cached pages, one paint of the evolution bars and
// the weekly ranking dialog opening with 50 rows.
#include "core/app/app_paths.h"
#include "core/widgets/desktop_dialog.h"
#include "features/screens/simulations/models/weekly_challenges.h"
#include "features/screens/simulations/screens/simulations_desktop_screen.h"
#include "features/screens/simulations/widgets/home/sim_evolution_panel.h"
#include "features/screens/simulations/widgets/weekly/weekly_ranking_sheet.h"
#include "platform/async/async.h"
#include "features/screens/simulations/screens/simulations_mobile_screen.h"
#include "features/screens/simulations/screens/simulations_screen.h"
#include "features/screens/simulations/widgets/home/sim_history_row_mobile.h"
#include "platform/router/navigator.h"
#include "platform/router/router.h"
#include "platform/ui/fonts.h"
#include "platform/ui/motion.h"
#include "support/coro_test.h"
#include "support/event_wait.h"
#include "support/local_session.h"
#include "support/simulation_history_fixture.h"
#include "support/backend_controls.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include "bench/bench_report.h"
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

// Three places rely on this number: the seeding in start(), the row count scrollTwoHundredRows
// waits for, and the number of rounds of appendTwentyRows.
constexpr int kHubBenchFinished = 200;
constexpr int kHubBenchScrollStep = 48; // about a fast wheel turn's worth of a frame

// Each benchmark calls this before it makes a widget. The first call builds the application and
// later calls return the same one. It is held by a plain pointer and not deleted, so no
// QApplication destructor runs among the statics at exit.
QApplication &hubBenchApp()
{
    // QApplication keeps references to argc and argv, so they must live as long as it does; as
    // locals they would dangle after the return.
    static int argc = 1;
    static char name[] = "bench_hub";
    static char *argv[] = {name, nullptr};
    // Must come before the QApplication constructor, which picks the platform plugin. A platform
    // already set in the environment is kept.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    static QApplication *app = [] {
        auto *a = new QApplication(argc, argv);
        AppPaths::setDataFolder(test::buildDataPath());
        (void)ui::loadKitFonts(test::buildDataPath(u"fonts"));
        ui::Motion::setReduced(true);
        return a;
    }();
    return *app;
}

// Counts the paints of one widget's tree.
class HubPaintWatch : public QObject {
public:
    // A filter on the application sees the events of all widgets in the main thread, so rows
    // created after the watch are counted too. The application must exist by then.
    explicit HubPaintWatch(QWidget *root) : m_root(root) { qApp->installEventFilter(this); }
    ~HubPaintWatch() override { qApp->removeEventFilter(this); }
    int paints = 0;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // The widget check comes first because it makes the cast valid. The root is compared
        // separately, since isAncestorOf() does not count a widget as its own ancestor. One frame
        // can add several paints, one for each widget painted.
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && (watched == m_root || m_root->isAncestorOf(static_cast<QWidget *>(watched))))
            ++paints;
        // False lets the event go on to its widget; true would swallow the paint.
        return false;
    }

private:
    // Not owned, and read on paint events, so the root must outlive the watch.
    QWidget *m_root;
};

// A student with 200 finished simulations on a backend of its own, and a hub window.
struct HubBenchWorld {
    test::LocalSession session;
    std::unique_ptr<Router> router;
    std::unique_ptr<Navigator> navigator;
    // Not owned here: the route's builder sets it and close() clears it, so a pointer from an
    // earlier open() must not be used after the next open() or close().
    SimulationsScreen *hub = nullptr;

    // The steps depend on each other: the backend runs before the control is added to it, and the
    // seeding needs the id from the sign-up. True means the seeding request answered 200.
    bool start()
    {
        if (!session.start())
            return false;
        test::addSimulationHistoryControl(session.backend());
        const QString user = session.signUp(test::LocalSession::email("hub"));
        if (user.isEmpty())
            return false;
        return test::callControl(session.backend().baseUrl(), "PUT", QStringLiteral("/__test/simulation_history"),
                                 Json{{"user_id", user}, {"simulations", kHubBenchFinished}, {"questions", 5}, {"bank_size", 5},
                                      {"shared_every", 0}})
                   .status
            == 200;
    }
    // A new hub at a window size (the phone's by default); null if it did not show.
    SimulationsScreen *open(QSize size = QSize(390, 844))
    {
        // The last window goes but the session stays, so a second open() in the same world meets
        // the same student and whatever the first one left cached.
        close();
        // The builder writes to this object through the captured pointer, so the world must stay
        // at its address while the router lives.
        router = std::make_unique<Router>(RouterConfig{
            .routes = {Route{.path = QStringLiteral("/"),
                             .builder = [this](const RouteState &) {
                                 hub = new SimulationsScreen(SimulationsHomeController::Options{});
                                 return hub;
                             }}},
            .initialLocation = "/"});
        navigator = std::make_unique<Navigator>(router.get());
        navigator->resize(size);
        navigator->show();
        if (!QTest::qWaitForWindowExposed(navigator.get()))
            return nullptr;
        // The hub stays null until the builder has run, hence the null test inside the wait.
        return test::waitUntil([this] { return hub && hub->isVisible(); }, 10000) ? hub : nullptr;
    }
    void close()
    {
        // The navigator holds a raw pointer to the router, so it goes first. Calling close() twice
        // does no harm.
        navigator.reset();
        router.reset();
        hub = nullptr;
    }
    ~HubBenchWorld()
    {
        close();
        session.stop();
    }
};

double percentile(std::vector<double> samples, double p)
{
    std::sort(samples.begin(), samples.end());
    return samples.empty() ? 0 : samples[std::min(samples.size() - 1, std::size_t(p * double(samples.size())))];
}

void hubFromCachedPages(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    (void)hubBenchApp();
    HubBenchWorld world;
    // This first opening is not timed; it is there to load the pages that the timed openings find
    // cached.
    SimulationsScreen *first = world.start() ? world.open() : nullptr;
    if (!first || !test::waitUntil([first] { return !first->mobileBody()->rows().isEmpty(); }, 20000)) {
        state.SkipWithError("no hub");
        return;
    }
    std::vector<double> samples;
    for (auto _ : state) {
        // Closing before the clock starts keeps the old hub's teardown out of the figure; the
        // close() inside open() then has nothing left to do. From here on the pointer to the first
        // hub is stale.
        world.close();
        QElapsedTimer clock;
        clock.start();
        SimulationsScreen *hub = world.open();
        // Built, laid out and painted with the cached rows, before any reply.
        while (hub && hub->mobileBody()->rows().isEmpty() && clock.elapsed() < 5000)
            QCoreApplication::processEvents();
        // repaint() paints at once instead of queueing an update, so the painting falls before the
        // clock is read.
        if (hub)
            hub->repaint();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        samples.push_back(ms);
        // The library wants seconds: 42 ms is passed as 0.042. The wait for the reply comes after
        // the reading and is not part of the figure, and it lets the load end before the next
        // round closes the hub.
        state.SetIterationTime(ms / 1e3);
        (void)test::waitUntil([hub] { return hub && !hub->controller()->loading(); }, 10000);
    }
    state.counters["median_ms"] = percentile(samples, 0.5);
}
BENCHMARK(hubFromCachedPages)->Iterations(kelvra::bench::iterations(15))->UseManualTime()->Unit(benchmark::kMillisecond);

// The desktop hub at 1440 × 900 from the cached pages: hero, modes, the history table
// and the side column built, laid out and painted before any reply.
void desktopHubFromCachedPages(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    (void)hubBenchApp();
    HubBenchWorld world;
    const QSize size(1440, 900);
    SimulationsScreen *first = world.start() ? world.open(size) : nullptr;
    // The desktop body can still be null while the screen is being built, so it is tested before
    // its rows, here and in the timed loop.
    if (!first || !test::waitUntil([first] { return first->desktopBody() && !first->desktopBody()->rows().isEmpty(); }, 20000)) {
        state.SkipWithError("no hub");
        return;
    }
    std::vector<double> samples;
    for (auto _ : state) {
        world.close();
        QElapsedTimer clock;
        clock.start();
        SimulationsScreen *hub = world.open(size);
        while (hub && (!hub->desktopBody() || hub->desktopBody()->rows().isEmpty()) && clock.elapsed() < 5000)
            QCoreApplication::processEvents();
        if (hub)
            hub->repaint();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        samples.push_back(ms);
        state.SetIterationTime(ms / 1e3);
        (void)test::waitUntil([hub] { return hub && !hub->controller()->loading(); }, 10000);
    }
    state.counters["median_ms"] = percentile(samples, 0.5);
}
BENCHMARK(desktopHubFromCachedPages)->Iterations(kelvra::bench::iterations(15))->UseManualTime()->Unit(benchmark::kMillisecond);

// One paint of the evolution bars (ten bars at rest), uncached.
void evolutionPanelPaint(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    (void)hubBenchApp();
    QList<ScoreHistoryPoint> points;
    for (int i = 0; i < 12; ++i) {
        ScoreHistoryPoint p;
        p.id = QString::number(i);
        // Spreads the scores over 0 to 100 without chance: 0, 37, 74, then 111 % 101 = 10, and so
        // on up to 3 for the twelfth.
        p.scorePct = (i * 37) % 101;
        p.completedAt = QDateTime(QDate(2026, 11, 1 + i), QTime(12, 0), Qt::UTC);
        points << p;
    }
    SimEvolutionBars bars(points);
    bars.resize(348, SimEvolutionBars::kHeight);
    // Twice the pixels with a ratio of 2 keeps the painter in the widget's own coordinates: 348
    // units across cover 696 pixels.
    QImage canvas(bars.size() * 2, QImage::Format_ARGB32_Premultiplied);
    canvas.setDevicePixelRatio(2);
    for (auto _ : state) {
        // Cleared on each round so that translucent edges do not build up over the last drawing.
        // The fill is part of the measured time.
        canvas.fill(Qt::transparent);
        QPainter p(&canvas);
        bars.drawChart(p);
    }
    state.SetLabel("10 bars, dpr 2");
}
BENCHMARK(evolutionPanelPaint)->Unit(benchmark::kMicrosecond);

// The ranking sheet with 50 rows: from show() to its rows laid out and painted (the
// reply comes over loopback from the test backend).
void rankingSheetFiftyRows(benchmark::State &state)
{
    state.counters["budget_ms"] = 100;
    (void)hubBenchApp();
    HubBenchWorld world;
    // Only the session is needed here: no history is seeded and no hub opened, and a bare page
    // hosts the dialog.
    if (!world.session.start()) {
        state.SkipWithError("no backend");
        return;
    }
    (void)world.session.signUp(test::LocalSession::email("rank"));
    Json rows = Json::array();
    for (int i = 1; i <= 50; ++i)
        rows.push_back(Json{{"rank", i}, {"name", QStringLiteral("Estudante %1").arg(i)}, {"score_pct", 100 - i}, {"time_spent", 300 + i}});
    Json reply = Json::object();
    reply["success"] = true;
    reply["participants"] = 50;
    reply["rows"] = rows;
    reply["me"] = Json();
    QWidget page;
    page.resize(1440, 900);
    page.show();
    (void)QTest::qWaitForWindowExposed(&page);
    WeeklyChallenge challenge;
    std::vector<double> samples;
    for (auto _ : state) {
        // The canned reply is set anew for each round before the clock starts, so the control
        // request is not timed.
        Json control = Json::object();
        control["path"] = "/rest/v1/rpc/get_weekly_challenge_ranking";
        control["count"] = 1;
        control["status"] = 200;
        control["body"] = reply;
        (void)test::callControl(world.session.backend().baseUrl(), "POST", QStringLiteral("/__test/failures"), control);
        QElapsedTimer clock;
        clock.start();
        // The task is started and not awaited, so the loop below can watch for the sheet while it
        // pumps events.
        fireAndForget(WeeklyRankingSheet::show(&page, challenge), "bench ranking");
        WeeklyRankingSheet *sheet = nullptr;
        // The sheet may not exist yet, so the search is repeated until it is found and has stopped
        // loading. After 5 seconds the loop gives up, and the pointer may still be null.
        while ((!(sheet = page.findChild<WeeklyRankingSheet *>()) || sheet->loading()) && clock.elapsed() < 5000)
            QCoreApplication::processEvents();
        QCoreApplication::processEvents();
        if (sheet)
            sheet->window()->repaint();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        samples.push_back(ms);
        state.SetIterationTime(ms / 1e3);
        // The old sheet must be gone before the next round: findChild() would return it, already
        // loaded, and the wait would end at once.
        if (sheet)
            DesktopDialog::close(sheet);
        (void)test::waitUntil([&page] { return !page.findChild<WeeklyRankingSheet *>(); }, 5000);
    }
    state.counters["median_ms"] = percentile(samples, 0.5);
}
BENCHMARK(rankingSheetFiftyRows)->Iterations(kelvra::bench::iterations(15))->UseManualTime()->Unit(benchmark::kMillisecond);

void appendTwentyRows(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    (void)hubBenchApp();
    HubBenchWorld world;
    SimulationsScreen *hub = world.start() ? world.open() : nullptr;
    if (!hub || !test::waitUntil([hub] { return !hub->controller()->loading() && !hub->mobileBody()->rows().isEmpty(); }, 20000)) {
        state.SkipWithError("no hub");
        return;
    }
    SimulationsHomeController *ctrl = hub->controller();
    std::vector<double> samples;
    for (auto _ : state) {
        // Each round uses up one page, so running out is reported as an error and not timed as an
        // empty append.
        if (!ctrl->hasMoreFinished()) {
            state.SkipWithError("no page left");
            break;
        }
        const qsizetype before = hub->mobileBody()->rows().size();
        // Left unstarted on purpose: isValid() stays false until the notice starts it, which later
        // tells whether the notice came at all.
        QElapsedTimer clock;
        bool noticed = false;
        // The clock starts at the controller's notice that the page is in; what follows
        // (rows made, laid out and painted) is the hub's own work.
        auto connection = QObject::connect(ctrl, &SimulationsHomeController::changed, ctrl, [&] {
            // The signal can come without new rows, or more than once. Only the first notice with
            // more rows than before starts the clock; a later one would restart it and shorten the
            // figure.
            if (!noticed && ctrl->finished().size() > before) {
                noticed = true;
                clock.start();
            }
        });
        test::runTask(ctrl->loadMoreFinished());
        // The slot holds this round's locals by reference, so it must be gone before they are.
        QObject::disconnect(connection);
        // Rows may be made after the notice, so events are pumped until the list has grown, for at
        // most 5 seconds. Without a notice the loop ends at once and the round counts as 0 ms.
        while (hub->mobileBody()->rows().size() <= before && clock.isValid() && clock.elapsed() < 5000)
            QCoreApplication::processEvents();
        hub->repaint();
        const double ms = clock.isValid() ? double(clock.nsecsElapsed()) / 1e6 : 0;
        samples.push_back(ms);
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["median_ms"] = percentile(samples, 0.5);
    state.counters["max_ms"] = percentile(samples, 1.0);
}
// The opening takes the first 20 rows, which leaves (200 - 20) / 20 = 9 pages to append. More
// rounds would end in the error above.
BENCHMARK(appendTwentyRows)->Iterations(kelvra::bench::iterations((kHubBenchFinished - 20) / 20))->UseManualTime()->Unit(benchmark::kMillisecond);

void scrollTwoHundredRows(benchmark::State &state)
{
    state.counters["budget_ms"] = 16;
    (void)hubBenchApp();
    HubBenchWorld world;
    SimulationsScreen *hub = world.start() ? world.open() : nullptr;
    if (!hub || !test::waitUntil([hub] { return !hub->controller()->loading(); }, 20000)) {
        state.SkipWithError("no hub");
        return;
    }
    SimulationsHomeController *ctrl = hub->controller();
    // All pages are loaded before the clock runs, so no frame includes a fetch.
    while (ctrl->hasMoreFinished())
        test::runTask(ctrl->loadMoreFinished());
    if (!test::waitUntil([hub] { return hub->mobileBody()->rows().size() == kHubBenchFinished; }, 5000)) {
        // Giving both counts tells a load that fell short from rows that were loaded but not
        // built.
        const std::string why = "rows missing: " + std::to_string(hub->mobileBody()->rows().size()) + " of " +
            std::to_string(ctrl->finished().size()) + " finished";
        state.SkipWithError(why.c_str());
        return;
    }
    QScrollBar *bar = hub->mobileBody()->scrollArea()->verticalScrollBar();
    // Declared after the world, so it is destroyed first, while the hub it points to is still
    // there.
    HubPaintWatch watch(hub);
    std::vector<double> samples;
    int direction = 1;
    for (auto _ : state) {
        // Turns round at either end, so the run keeps moving however many frames are asked for.
        // setValue() clamps to the range, so the step that reaches an end may be shorter than 48.
        if (bar->value() >= bar->maximum())
            direction = -1;
        else if (bar->value() <= bar->minimum())
            direction = 1;
        QElapsedTimer clock;
        clock.start();
        bar->setValue(bar->value() + direction * kHubBenchScrollStep);
        hub->window()->repaint();
        QCoreApplication::processEvents();
        const double ms = double(clock.nsecsElapsed()) / 1e6;
        samples.push_back(ms);
        state.SetIterationTime(ms / 1e3);
    }
    state.counters["p95_ms"] = percentile(samples, 0.95);
    state.counters["median_ms"] = percentile(samples, 0.5);
    // The total for the whole run, not a figure per frame.
    state.counters["paints"] = watch.paints;
}
BENCHMARK(scrollTwoHundredRows)->Iterations(kelvra::bench::iterations(400))->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

// The application is made inside the benchmarks through hubBenchApp(), so it exists whichever of
// them a filter selects.
KELVRA_BENCHMARK_MAIN();
