// Times tab switches of the home shell from the click to the painted frame:
//   bench_shell [rounds] [width height]   (defaults: 200 rounds, 1440 × 900)
// Each round clicks the next destination and waits until the window has painted the new
// tab; prints the median, the 90th percentile and the worst time. Runs offscreen unless
// QT_QPA_PLATFORM says otherwise. A bounded loop, not a CTest test.

#include "core/router/placeholder_screen.h"
#include "features/pages/home/adaptive_navigation.h"
#include "features/pages/home/custom_bottom_nav_bar.h"
#include "features/pages/home/custom_navigation_rail.h"
#include "features/pages/home/desktop_layout.h"
#include "features/pages/home/main_navigation_screen.h"
#include "features/pages/home/widgets/bottom_nav_slot.h"
#include "features/pages/home/widgets/rail_tile.h"
#include "shell_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QTest>
#include <algorithm>
#include <cstdio>
#include <vector>

using namespace kelvra;

namespace {
// A tab page that records when it was painted.
class StampedPage : public QWidget {
public:
    explicit StampedPage(qint64 *paintedAt, const QElapsedTimer *clock) : m_paintedAt(paintedAt), m_clock(clock) {}

protected:
    void paintEvent(QPaintEvent *event) override
    {
        QPainter p(this);
        p.fillRect(event->rect(), QColor(0xFF1A1A1A));
        *m_paintedAt = m_clock->nsecsElapsed();
    }

private:
    qint64 *m_paintedAt;
    const QElapsedTimer *m_clock;
};

QList<QWidget *> destinations(MainNavigationScreen *shell)
{
    QList<QWidget *> out;
    if (auto *bar = shell->navigation()->bottomBar()) {
        for (auto *slot : bar->slotWidgets())
            out << slot;
    } else if (auto *desktop = shell->navigation()->desktopLayout()) {
        CustomNavigationRail *rail = desktop->rail();
        if (rail->isExpanded()) {
            for (auto *tile : rail->destinationTiles())
                out << tile;
        }
    }
    return out;
}
} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int rounds = argc > 1 ? std::max(10, atoi(argv[1])) : 200;
    const QSize size = argc > 3 ? QSize(atoi(argv[2]), atoi(argv[3])) : QSize(1440, 900);
    bench::prepareShellWorld();

    QElapsedTimer clock;
    clock.start();
    qint64 paintedAt = 0;
    MainNavigationScreen::setTabFactoryForTests([&](int) -> QWidget * { return new StampedPage(&paintedAt, &clock); });

    QWidget window;
    window.resize(size);
    auto *shell = new MainNavigationScreen(0, &window);
    shell->resize(size);
    window.show();
    (void)QTest::qWaitForWindowExposed(&window);
    const QList<QWidget *> targets = destinations(shell);
    if (targets.size() < 4) {
        std::printf("no destinations to click at %dx%d\n", size.width(), size.height());
        return 1;
    }

    std::vector<double> ms;
    ms.reserve(std::size_t(rounds));
    for (int i = 0; i < rounds; ++i) {
        const int tab = (i + 1) % 4;
        QWidget *target = destinations(shell).at(tab);
        const qint64 before = clock.nsecsElapsed();
        paintedAt = 0;
        QTest::mouseClick(target, Qt::LeftButton);
        // The frame is painted when the new tab's page has drawn itself.
        if (!QTest::qWaitFor([&] { return paintedAt > before; }, 2000)) {
            std::printf("round %d: no frame\n", i);
            return 1;
        }
        ms.push_back(double(paintedAt - before) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    const auto at = [&](double q) { return ms.at(std::min(ms.size() - 1, std::size_t(q * double(ms.size())))); };
    std::printf("tab switch, click to painted frame, %d rounds at %dx%d: median %.2f ms, p90 %.2f ms, worst %.2f ms\n",
                rounds, size.width(), size.height(), at(0.5), at(0.9), ms.back());
    return 0;
}
