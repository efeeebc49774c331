#pragma once
// Shared pieces of the kit widgets' tests: the packed fonts, a shown window of a given
// width, and clicks through the window system's own hit testing.

#include "core/motion/app_motion.h"
#include "platform/ui/fonts.h"
#include "support/test_paths.h"

#include <QTest>
#include <QWidget>
#include <memory>

namespace kelvra::test {

// Reduced motion for the scope: views settle at once, so a test reads their end state.
struct MotionOff {
    MotionOff() { AppMotion::setReduced(true); }
    ~MotionOff() { AppMotion::setReduced(false); }
};

inline void loadKitFonts()
{
    QVERIFY(ui::loadKitFonts(kelvra::test::buildDataPath(u"fonts")));
}

inline std::unique_ptr<QWidget> shownWindow(QSize size)
{
    auto window = std::make_unique<QWidget>();
    window->resize(size);
    window->show();
    if (!QTest::qWaitForWindowExposed(window.get()))
        qWarning("window not exposed");
    return window;
}

inline QPoint centreIn(QWidget *window, const QWidget *w)
{
    return w->mapTo(window, w->rect().center());
}

inline void clickAt(QWidget *window, QPoint at)
{
    QTest::mouseClick(window->windowHandle(), Qt::LeftButton, {}, at);
}

inline void click(QWidget *window, const QWidget *w)
{
    clickAt(window, centreIn(window, w));
}

} // namespace kelvra::test
