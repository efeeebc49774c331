#pragma once
// Shared lookups of the end-to-end tests.

#include <QAccessible>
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

} // namespace kelvra::test
