#pragma once
// What the tests of the bank's editing panels share: tapping a control by the name a
// screen reader gives it, the open panel's content and route, and closing what is left.

#include "platform/ui/animation.h"
#include "platform/ui/modal_route.h"
#include "platform/ui/pressable.h"

#include <QCoreApplication>
#include <QTest>
#include <QWidget>

namespace kelvra::test {

// The visible control under root with that accessible name, else null.
inline ui::Pressable *pressableNamed(QWidget *root, const QString &name)
{
    if (!root)
        return nullptr;
    for (ui::Pressable *p : root->findChildren<ui::Pressable *>())
        if (p->accessibleName() == name && p->isVisibleTo(root->window()))
            return p;
    return nullptr;
}

// Clicks the control and lets the views settle (replaced chips go on the next turn).
inline bool tapNamed(QWidget *root, const QString &name)
{
    ui::Pressable *p = pressableNamed(root, name);
    if (!p)
        return false;
    QTest::mouseClick(p, Qt::LeftButton, {}, p->rect().center());
    QCoreApplication::processEvents();
    ui::AnimationDriver::instance().finishAll();
    return true;
}

inline void closeOpenRoutes(QWidget *window)
{
    if (!window)
        return;
    for (ui::ModalRoute *route : window->findChildren<ui::ModalRoute *>())
        route->close({}, ui::Animated::No);
    ui::AnimationDriver::instance().finishAll();
    QCoreApplication::processEvents();
}

} // namespace kelvra::test
