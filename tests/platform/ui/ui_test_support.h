#pragma once
// Shared pieces of the kit's tests: the packed fonts, a clock the test moves by hand,
// a shown dark window, and clicks that go through the window's own hit testing.

#include "platform/ui/animation.h"
#include "platform/ui/fonts.h"
#include "support/test_paths.h"

#include <QTest>
#include <QWidget>
#include <memory>

namespace kelvra::ui::test {

inline void loadFonts()
{
    QVERIFY(loadKitFonts(kelvra::test::buildDataPath(u"fonts")));
}

// Replaces the animation driver's clock for one scope; advance() moves it and runs a frame.
class ManualClock {
public:
    ManualClock()
    {
        AnimationDriver::instance().setTimeSource([this] { return m_now; });
    }
    ~ManualClock() { AnimationDriver::instance().setTimeSource({}); }
    ManualClock(const ManualClock &) = delete;
    ManualClock &operator=(const ManualClock &) = delete;

    void advance(qint64 ms)
    {
        m_now += ms;
        AnimationDriver::instance().tick();
    }

private:
    qint64 m_now = 1000;
};

inline std::unique_ptr<QWidget> shownWindow(QSize size = {400, 600})
{
    auto window = std::make_unique<QWidget>();
    window->resize(size);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("window not exposed");
    return window;
}

// Mouse input through the window system, so that Qt picks the widget under the point
// the way it does for a real click (masks and mouse transparency included).
inline void click(QWidget *window, QPoint at)
{
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
}

inline void drag(QWidget *window, QPoint from, QPoint to, int steps = 6)
{
    QWindow *handle = window->windowHandle();
    QTest::mousePress(handle, Qt::LeftButton, {}, from);
    for (int i = 1; i <= steps; ++i)
        QTest::mouseMove(handle, from + (to - from) * i / steps, 16);
    QTest::mouseRelease(handle, Qt::LeftButton, {}, to, 16);
}

inline QPoint centreIn(QWidget *window, QWidget *w)
{
    return w->mapTo(window, w->rect().center());
}

} // namespace kelvra::ui::test
