// Figures for the simulations hub on a phone window (390 × 844) against the in-process
// local backend, with a student who finished 200 simulations: the hub built again from the
// pages the list cache already holds, until its rows are painted; 20 more rows appended
// when a page arrives, from the controller's notice to the rows' paint; and scrolling
// through all 200 rows, the app's work for each frame (scroll, layout, paint).
#include "core/app/app_paths.h"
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
#include <QScrollArea>
#include <QScrollBar>
#include <QTest>
#include <algorithm>
#include <benchmark/benchmark.h>

using namespace kelvra;

namespace {

constexpr int kHubBenchFinished = 200;
constexpr int kHubBenchScrollStep = 48; // about a fast wheel turn's worth of a frame

QApplication &hubBenchApp()
{
    static int argc = 1;
    static char name[] = "bench_hub";
    static char *argv[] = {name, nullptr};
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
    explicit HubPaintWatch(QWidget *root) : m_root(root) { qApp->installEventFilter(this); }
    ~HubPaintWatch() override { qApp->removeEventFilter(this); }
    int paints = 0;
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint && watched->isWidgetType()
            && (watched == m_root || m_root->isAncestorOf(static_cast<QWidget *>(watched))))
            ++paints;
        return false;
    }

private:
    QWidget *m_root;
};

// A student with 200 finished simulations on a backend of its own, and a hub window.
struct HubBenchWorld {
    test::LocalSession session;
    std::unique_ptr<Router> router;
    std::unique_ptr<Navigator> navigator;
    SimulationsScreen *hub = nullptr;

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
    // A new hub at the phone size; null if it did not show.
    SimulationsScreen *open()
    {
        close();
        router = std::make_unique<Router>(RouterConfig{
            .routes = {Route{.path = QStringLiteral("/"),
                             .builder = [this](const RouteState &) {
                                 hub = new SimulationsScreen(SimulationsHomeController::Options{});
                                 return hub;
                             }}},
            .initialLocation = "/"});
        navigator = std::make_unique<Navigator>(router.get());
        navigator->resize(390, 844);
        navigator->show();
        if (!QTest::qWaitForWindowExposed(navigator.get()))
            return nullptr;
        return test::waitUntil([this] { return hub && hub->isVisible(); }, 10000) ? hub : nullptr;
    }
    void close()
    {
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
    (void)hubBenchApp();
    HubBenchWorld world;
    SimulationsScreen *first = world.start() ? world.open() : nullptr;
    if (!first || !test::waitUntil([first] { return !first->mobileBody()->rows().isEmpty(); }, 20000)) {
        state.SkipWithError("no hub");
        return;
    }
    std::vector<double> samples;
    for (auto _ : state) {
        world.close();
        QElapsedTimer clock;
        clock.start();
        SimulationsScreen *hub = world.open();
        // Built, laid out and painted with the cached rows, before any reply.
        while (hub && hub->mobileBody()->rows().isEmpty() && clock.elapsed() < 5000)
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
BENCHMARK(hubFromCachedPages)->Iterations(15)->UseManualTime()->Unit(benchmark::kMillisecond);

void appendTwentyRows(benchmark::State &state)
{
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
        if (!ctrl->hasMoreFinished()) {
            state.SkipWithError("no page left");
            break;
        }
        const qsizetype before = hub->mobileBody()->rows().size();
        QElapsedTimer clock;
        bool noticed = false;
        // The clock starts at the controller's notice that the page is in; what follows
        // (rows made, laid out and painted) is the hub's own work.
        auto connection = QObject::connect(ctrl, &SimulationsHomeController::changed, ctrl, [&] {
            if (!noticed && ctrl->finished().size() > before) {
                noticed = true;
                clock.start();
            }
        });
        test::runTask(ctrl->loadMoreFinished());
        QObject::disconnect(connection);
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
BENCHMARK(appendTwentyRows)->Iterations((kHubBenchFinished - 20) / 20)->UseManualTime()->Unit(benchmark::kMillisecond);

void scrollTwoHundredRows(benchmark::State &state)
{
    (void)hubBenchApp();
    HubBenchWorld world;
    SimulationsScreen *hub = world.start() ? world.open() : nullptr;
    if (!hub || !test::waitUntil([hub] { return !hub->controller()->loading(); }, 20000)) {
        state.SkipWithError("no hub");
        return;
    }
    SimulationsHomeController *ctrl = hub->controller();
    while (ctrl->hasMoreFinished())
        test::runTask(ctrl->loadMoreFinished());
    QCoreApplication::processEvents();
    if (hub->mobileBody()->rows().size() != kHubBenchFinished) {
        state.SkipWithError("rows missing");
        return;
    }
    QScrollBar *bar = hub->mobileBody()->scrollArea()->verticalScrollBar();
    HubPaintWatch watch(hub);
    std::vector<double> samples;
    int direction = 1;
    for (auto _ : state) {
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
    state.counters["paints"] = watch.paints;
}
BENCHMARK(scrollTwoHundredRows)->Iterations(400)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
