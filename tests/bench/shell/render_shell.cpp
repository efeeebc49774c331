// Renders the home shell on every tab form, the shell under the running-timer pill, and
// the time-up page at 390 × 844, 1024 × 768 and 1440 × 900 into PNG files:
//   render_shell [output folder]   (default: /tmp)
// Files: shell-<w>x<h>-<tab>.png, shell-<w>x<h>-timer.png and timeup-<w>x<h>.png. Runs
// offscreen unless QT_QPA_PLATFORM says otherwise.

#include "features/pages/home/main_navigation_screen.h"
#include "features/screens/time_up/time_up_screen.h"
#include "features/screens/timer/services/timer_beacon.h"
#include "features/screens/timer/widgets/running_timer_pill_host.h"
#include "platform/async/clock.h"
#include "shell_fixture.h"

#include <QApplication>
#include <QDir>
#include <QTest>

using namespace kelvra;

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString out = argc > 1 ? QString::fromLocal8Bit(argv[1]) : QStringLiteral("/tmp");
    QDir().mkpath(out);
    ui::Motion::setReduced(true);
    bench::prepareShellWorld();
    bool ok = true;
    for (const QSize size : {QSize(390, 844), QSize(1024, 768), QSize(1440, 900)}) {
        const QString tag = QStringLiteral("%1x%2").arg(size.width()).arg(size.height());
        for (const int tab : {0, 3}) {
            QWidget window;
            window.resize(size);
            auto *shell = new MainNavigationScreen(tab, &window);
            shell->resize(size);
            window.show();
            (void)QTest::qWaitForWindowExposed(&window);
            ok &= bench::saveShot(&window, QStringLiteral("%1/shell-%2-tab%3.png").arg(out, tag).arg(tab));
        }
        {
            // A Pomodoro 12 minutes in: the pill over the shell, clear of its bottom bar.
            TimerRunningInfo info;
            info.startedAt = QDateTime::fromMSecsSinceEpoch(Clock::nowMs() - 12 * 60'000);
            info.totalMs = 25 * 60'000;
            info.label = QStringLiteral("Foco");
            TimerBeacon::instance().publish(info);
            QWidget window;
            window.resize(size);
            auto *host = new RunningTimerPillHost(new MainNavigationScreen(0), &window);
            host->resize(size);
            window.show();
            (void)QTest::qWaitForWindowExposed(&window);
            ok &= bench::saveShot(&window, QStringLiteral("%1/shell-%2-timer.png").arg(out, tag));
            TimerBeacon::instance().clear();
        }
        QWidget window;
        window.resize(size);
        auto *page = new TimeUpScreen(&window);
        page->resize(size);
        window.show();
        (void)QTest::qWaitForWindowExposed(&window);
        ok &= bench::saveShot(&window, QStringLiteral("%1/timeup-%2.png").arg(out, tag));
    }
    return ok ? 0 : 1;
}
