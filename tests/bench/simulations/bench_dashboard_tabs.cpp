// Figures for the performance dashboard's three tabs at 1440 × 900 against the in-process
// local backend, with a student who finished 100 simulations (every fifth shared with two
// rivals): each tab built from the loaded data until it is painted, and the content tab
// rebuilt after a chip's answer arrives, from the controller's notice to the paint (the
// app's work only, the wait for the reply left out). Medians of several runs, printed.

#include "bench/bench_smoke.h"
#include "core/app/app_paths.h"
#include "features/screens/simulations/controllers/simulation_analytics_controller.h"
#include "features/screens/simulations/controllers/simulation_history_controller.h"
#include "features/screens/simulations/services/simulation_stats_cache.h"
#include "features/screens/simulations/widgets/history/dashboard/dash_content_tab.h"
#include "features/screens/simulations/widgets/history/dashboard/dash_overview_tab.h"
#include "features/screens/simulations/widgets/history/dashboard/dash_rivals_tab.h"
#include "platform/async/async.h"
#include "platform/ui/fonts.h"
#include "platform/ui/motion.h"
#include "support/backend_controls.h"
#include "support/event_wait.h"
#include "support/local_session.h"
#include "support/simulation_history_fixture.h"
#include "support/test_paths.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

using namespace kelvra;

namespace {

constexpr int kDashBenchRuns = 9;

double dashMedian(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// Builds a tab in the shown 1440 × 900 window (the app's window exists already) and
// paints it once; milliseconds.
double dashBuild(QWidget &window, const std::function<DashTab *()> &make)
{
    QElapsedTimer t;
    t.start();
    DashTab *tab = make();
    tab->setParent(&window);
    tab->setGeometry(window.rect());
    const double built = double(t.nsecsElapsed()) / 1e6;
    tab->show();
    const double shown = double(t.nsecsElapsed()) / 1e6;
    QCoreApplication::processEvents();
    const double settled = double(t.nsecsElapsed()) / 1e6;
    (void)window.grab();
    if (qEnvironmentVariableIsSet("DASH_STEPS"))
        std::printf("  steps: made %.1f, shown %.1f, settled %.1f, painted %.1f\n", built, shown, settled, double(t.nsecsElapsed()) / 1e6);
    const double ms = double(t.nsecsElapsed()) / 1e6;
    delete tab;
    return ms;
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    AppPaths::setDataFolder(test::buildDataPath());
    (void)ui::loadKitFonts(test::buildDataPath(u"fonts"));
    ui::Motion::setReduced(true);

    test::LocalSession session;
    if (!session.start())
        return 1;
    test::addSimulationHistoryControl(session.backend());
    const QString bia = session.signUp(test::LocalSession::email("bia"));
    const QString caio = session.signUp(test::LocalSession::email("caio"));
    const QString ana = session.signUp(test::LocalSession::email("ana"));
    if (test::callControl(session.backend().baseUrl(), "PUT", QStringLiteral("/__test/simulation_history"),
                          Json{{"user_id", ana}, {"rival_ids", Json::array({bia, caio})}, {"simulations", 100}})
            .status != 200)
        return 1;

    SimulationHistoryController history;
    SimulationAnalyticsController analytics;
    fireAndForget(history.loadIndividual(), "bench");
    fireAndForget(analytics.loadAnalytics(), "bench");
    fireAndForget(analytics.loadRivals(), "bench");
    if (!test::waitUntil([&] {
            return history.individualState() == HistoryLoadState::loaded && analytics.analyticsState() == AnalyticsLoadState::loaded
                && analytics.rivalsState() == AnalyticsLoadState::loaded;
        }, 30000))
        return 1;

    std::vector<double> overview, content, rivals, rebuilt;
    {
        QWidget host;
        host.resize(1440, 900);
        host.show();
        QCoreApplication::processEvents();
        for (int i = 0; i < kDashBenchRuns; ++i) {
            overview.push_back(dashBuild(host, [&] { return new DashOverviewTab(&history); }));
            content.push_back(dashBuild(host, [&] { return new DashContentTab(&analytics); }));
            rivals.push_back(dashBuild(host, [&] { return new DashRivalsTab(&analytics); }));
        }
    }

    // The chip's answer: timed from the controller's notice that the analytics arrived to
    // the tab's paint. A slot connected before the tab starts the clock, one after it
    // paints and stops it.
    QWidget window;
    window.resize(1440, 900);
    QElapsedTimer clock;
    bool timing = false;
    QObject::connect(&analytics, &SimulationAnalyticsController::changed, &window, [&] {
        if (analytics.analyticsState() == AnalyticsLoadState::loaded) {
            clock.start();
            timing = true;
        }
    });
    auto *tab = new DashContentTab(&analytics, &window);
    tab->setGeometry(window.rect());
    QObject::connect(&analytics, &SimulationAnalyticsController::changed, &window, [&] {
        if (!timing)
            return;
        timing = false;
        QCoreApplication::processEvents();
        (void)window.grab();
        rebuilt.push_back(double(clock.nsecsElapsed()) / 1e6);
    });
    window.show();
    QCoreApplication::processEvents();
    const AnalyticsWindow windows[] = {AnalyticsWindow::year, AnalyticsWindow::all};
    for (int i = 0; i < kDashBenchRuns; ++i) {
        const size_t before = rebuilt.size();
        analytics.setWindow(windows[i % 2]);
        if (!test::waitUntil([&] { return rebuilt.size() > before; }, 30000))
            return 1;
    }

    std::printf("overview tab built and painted, 1440x900: median %.1f ms (target 40)\n", dashMedian(overview));
    std::printf("content tab built and painted, 1440x900: median %.1f ms (target 40)\n", dashMedian(content));
    std::printf("rivals tab built and painted, 1440x900: median %.1f ms (target 40)\n", dashMedian(rivals));
    std::printf("content tab rebuilt after a chip's answer: median %.1f ms (target 40)\n", dashMedian(rebuilt));
    bench::figure("sim_dashboard.overview_tab.1440x900", dashMedian(overview), 40);
    bench::figure("sim_dashboard.content_tab.1440x900", dashMedian(content), 40);
    bench::figure("sim_dashboard.rivals_tab.1440x900", dashMedian(rivals), 40);
    bench::figure("sim_dashboard.content_rebuilt.1440x900", dashMedian(rebuilt), 40);
    session.stop();
    return 0;
}
