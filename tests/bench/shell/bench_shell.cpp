// Times tab switches of the home shell from the click to the painted frame:
//   bench_shell [rounds] [width height]   (defaults: 200 rounds, 1440 × 900)
// Each round clicks the next destination and records two moments: the end of the first
// frame the window paints after the click (new selection, the tab area at the start of
// its fade), and the first frame that draws the new tab's page (the fade's first step
// above zero opacity, or the page at once with reduced motion). Prints the median, the
// 90th percentile and the worst time of each. Runs offscreen unless QT_QPA_PLATFORM
// says otherwise. A bounded loop, smoke-run by CTest (one round).

#include "bench/bench_smoke.h"
#include "core/motion/app_motion.h"
#include "features/pages/home/adaptive_navigation.h"
#include "features/pages/home/custom_bottom_nav_bar.h"
#include "features/pages/home/custom_navigation_rail.h"
#include "features/pages/home/desktop_layout.h"
#include "features/pages/home/main_navigation_screen.h"
#include "features/pages/home/widgets/bottom_nav_slot.h"
#include "features/pages/home/widgets/circle_button.h"
#include "features/pages/home/widgets/compact_destination_stack.h"
#include "features/pages/home/widgets/rail_tile.h"
#include "shell_fixture.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPaintEvent>
#include <QTest>
#include <QTimer>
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

// Notes the end of the first frame painted after it was armed: a zero timer started from
// inside a paint event runs once the whole frame is done.
class FrameWatch : public QObject {
public:
    FrameWatch(QWidget *window, const QElapsedTimer *clock) : m_window(window), m_clock(clock)
    {
        qApp->installEventFilter(this);
    }
    void arm()
    {
        m_armed = true;
        frameDoneAt = 0;
    }
    qint64 frameDoneAt = 0;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (m_armed && event->type() == QEvent::Paint && watched->isWidgetType()
            && static_cast<QWidget *>(watched)->window() == m_window) {
            m_armed = false;
            QTimer::singleShot(0, this, [this] { frameDoneAt = m_clock->nsecsElapsed(); });
        }
        return false;
    }

private:
    QWidget *m_window;
    const QElapsedTimer *m_clock;
    bool m_armed = false;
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
        } else {
            for (auto *button : rail->destinationStack()->buttons())
                out << button;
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
    const int rounds = argc > 1 ? std::max(10, atoi(argv[1])) : bench::iterations(200);
    const QSize size = argc > 3 ? QSize(atoi(argv[2]), atoi(argv[3])) : QSize(1440, 900);
    bench::prepareShellWorld();
    if (qEnvironmentVariableIsSet("KELVRA_REDUCED_MOTION"))
        AppMotion::setReduced(true);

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

    FrameWatch frames(&window, &clock);
    std::vector<double> ms;
    std::vector<double> frameMs;
    ms.reserve(std::size_t(rounds));
    for (int i = 0; i < rounds; ++i) {
        const int tab = (i + 1) % 4;
        QWidget *target = destinations(shell).at(tab);
        const qint64 before = clock.nsecsElapsed();
        paintedAt = 0;
        frames.arm();
        QTest::mouseClick(target, Qt::LeftButton);
        // The frame is painted when the new tab's page has drawn itself.
        if (!QTest::qWaitFor([&] { return paintedAt > before; }, 2000)) {
            std::printf("round %d: no frame\n", i);
            return 1;
        }
        (void)QTest::qWaitFor([&] { return frames.frameDoneAt > 0; }, 2000);
        ms.push_back(double(paintedAt - before) / 1e6);
        frameMs.push_back(double(frames.frameDoneAt - before) / 1e6);
        // Let the fade end before the next round, as a user's next click would.
        QTest::qWait(200);
    }
    // The first frame after the click is one frame (16 ms); the new tab drawn, an interaction (100 ms).
    const auto report = [&](const char *what, const char *figure, double budgetMs, std::vector<double> v) {
        std::sort(v.begin(), v.end());
        const auto at = [&](double q) { return v.at(std::min(v.size() - 1, std::size_t(q * double(v.size())))); };
        std::printf("%s, %d rounds at %dx%d%s: median %.2f ms, p90 %.2f ms, worst %.2f ms\n", what, rounds,
                    size.width(), size.height(), ui::Motion::reduced() ? " (reduced motion)" : "", at(0.5), at(0.9),
                    v.back());
        const QByteArray name = QByteArray(figure) + "." + QByteArray::number(size.width()) + "x" + QByteArray::number(size.height());
        bench::figure(name.constData(), at(0.5), budgetMs);
    };
    report("click to first painted frame", "shell.tab_switch.first_frame", 16, frameMs);
    report("click to the new tab drawn", "shell.tab_switch.tab_drawn", 100, ms);
    return 0;
}
