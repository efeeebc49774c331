// The Today tab's switch on the bench: bench_today
// A shell at 1440 × 900 on a local backend's student; after the page's first load, the
// student leaves for another tab and comes back, and the time from the tab change to the
// first full frame of the page is printed (the page paints from its last copy; the
// reload runs behind it). A second line times a new Today page built from the memory
// copy alone, as a return to the home shell makes one.

#include "bench/bench_smoke.h"
#include "app/features/pages/today/today_fixture.h"
#include "core/router/app_router.h"
#include "features/pages/home/main_navigation_screen.h"
#include "features/pages/today/screens/today_screen.h"
#include "shell/shell_fixture.h"
#include "platform/router/router.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPainter>
#include <QTest>
#include <algorithm>
#include <vector>

using namespace kelvra;

namespace {

// Paints the widget once, as the window system's first frame of it would.
void paintFrame(QWidget *w)
{
    QImage frame(w->size() * w->devicePixelRatioF(), QImage::Format_ARGB32_Premultiplied);
    frame.setDevicePixelRatio(w->devicePixelRatioF());
    w->render(&frame);
}

double median(std::vector<double> v)
{
    std::sort(v.begin(), v.end());
    return v.at(v.size() / 2);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    ui::Motion::setReduced(true);
    ui::loadKitFonts(kelvra::test::buildDataPath(u"fonts"));
    AppPaths::setDataFolder(kelvra::test::buildDataPath());
    test::LocalSession session;
    if (!session.start()) {
        std::printf("backend: %s\n", qPrintable(session.error()));
        return 1;
    }
    (void)session.control(QStringLiteral("league_seed"), Json::object());
    test::TodayStudent student;
    if (!test::seedTodayStudent(session, student)) {
        std::printf("seed failed\n");
        return 1;
    }
    QWidget window;
    window.resize(1440, 900);
    auto *shell = new MainNavigationScreen(0, &window);
    shell->setGeometry(window.rect());
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    auto *today = qobject_cast<TodayScreen *>(shell->tabPage(0));
    if (!today || !test::waitForToday(today->dashboard(), today->today())) {
        std::printf("today page did not load\n");
        return 1;
    }
    shell->setTabIndex(1);
    QTest::qWait(200);
    std::vector<double> switches;
    for (int i = 0; i < bench::iterations(15); ++i) {
        shell->setTabIndex(1);
        QCoreApplication::processEvents();
        QElapsedTimer t;
        t.start();
        shell->setTabIndex(0);
        paintFrame(&window);
        switches.push_back(double(t.nsecsElapsed()) / 1e6);
        QTest::qWait(30);
    }
    std::vector<double> builds;
    for (int i = 0; i < bench::iterations(15); ++i) {
        QWidget host;
        host.resize(1440, 900);
        QElapsedTimer t;
        t.start();
        auto *page = new TodayScreen(true, &host);
        page->setGeometry(host.rect());
        paintFrame(&host);
        builds.push_back(double(t.nsecsElapsed()) / 1e6);
        page->dashboard()->dispose();
        page->today()->dispose();
        QTest::qWait(30);
    }
    std::printf("today tab switch to the first full frame at 1440x900: median %.1f ms, worst %.1f ms (budget 50 ms)\n",
                median(switches), *std::max_element(switches.begin(), switches.end()));
    std::printf("today page built from the last copy to its first frame at 1440x900: median %.1f ms, worst %.1f ms\n",
                median(builds), *std::max_element(builds.begin(), builds.end()));
    bench::figure("today.tab_switch.1440x900", median(switches), 50);
    delete shell;
    session.stop();
    return 0;
}
