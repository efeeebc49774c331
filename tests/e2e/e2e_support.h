#pragma once
// Shared lookups of the end-to-end tests.

#include "platform/ui/modal_route.h"

#include <QAccessible>
#include <QList>
#include <QString>
#include <QWidget>

namespace kelvra::test {

// The visible widget under root that announces name.
inline QWidget *visibleNamed(QWidget *root, const QString &name)
{
    for (QWidget *w : root->findChildren<QWidget *>()) {
        if (!w->isVisible())
            continue;
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        if (a && a->text(QAccessible::Name) == name)
            return w;
    }
    return nullptr;
}

// The first visible widget of type T under root.
template <typename T>
T *visibleOf(QWidget *root)
{
    for (T *w : root->findChildren<T *>())
        if (w->isVisible())
            return w;
    return nullptr;
}

// The sheets and dialogs open in window that are not on their way out.
inline QList<ui::ModalRoute *> openRoutes(QWidget *window)
{
    QList<ui::ModalRoute *> out;
    for (ui::ModalRoute *r : window->findChildren<ui::ModalRoute *>())
        if (!r->isClosing())
            out << r;
    return out;
}

} // namespace kelvra::test
