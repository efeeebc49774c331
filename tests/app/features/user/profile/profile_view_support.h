#pragma once
// What the profile view tests share: the reduced-motion switch for one scope, a tap at a
// widget's centre, and events drained after a show.

#include "core/motion/app_motion.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

namespace kelvra::test {

class AppMotionScope {
public:
    explicit AppMotionScope(bool reduced) : m_previous(AppMotion::isReduced()) { AppMotion::setReduced(reduced); }
    ~AppMotionScope() { AppMotion::setReduced(m_previous); }
    AppMotionScope(const AppMotionScope &) = delete;
    AppMotionScope &operator=(const AppMotionScope &) = delete;

private:
    bool m_previous;
};

inline void tapCentre(QWidget *widget)
{
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

// Shows a top-level widget and lets its first paint and the calls queued behind it run.
inline void showAndSettle(QWidget *widget)
{
    widget->show();
    QCoreApplication::processEvents();
    QCoreApplication::processEvents();
}

} // namespace kelvra::test
