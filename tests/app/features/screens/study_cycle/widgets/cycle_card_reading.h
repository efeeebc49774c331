#pragma once
// Reading cards the way a screen reader does: every accessible name under a widget in
// tree order (with a "[off]" suffix for disabled controls), finding a control by its
// name, and tapping what was found with the mouse.

#include <QAccessible>
#include <QStringList>
#include <QTest>
#include <QWidget>
#include <algorithm>

namespace kelvra::test {

inline void collectAccessible(QAccessibleInterface *iface, QStringList &out, const QWidget *root, int depth = 0)
{
    if (!iface || depth > 40)
        return;
    const QString name = iface->text(QAccessible::Name);
    auto *w = qobject_cast<QWidget *>(iface->object());
    const bool hidden = depth > 0 && w && !w->isVisibleTo(root);
    if (hidden)
        return;
    if (!name.isEmpty() && depth > 0)
        out << (iface->state().disabled ? name + QStringLiteral(" [off]") : name);
    for (int i = 0; i < iface->childCount(); ++i)
        collectAccessible(iface->child(i), out, root, depth + 1);
}

// Every name under root (root's own excluded), in tree order.
inline QStringList accessibleNames(QWidget *root)
{
    QStringList out;
    collectAccessible(QAccessible::queryAccessibleInterface(root), out, root);
    return out;
}

inline QAccessibleInterface *findAccessibleIn(QAccessibleInterface *iface, const QString &name, int depth = 0)
{
    if (!iface || depth > 40)
        return nullptr;
    if (depth > 0 && iface->text(QAccessible::Name) == name)
        return iface;
    for (int i = 0; i < iface->childCount(); ++i)
        if (QAccessibleInterface *found = findAccessibleIn(iface->child(i), name, depth + 1))
            return found;
    return nullptr;
}

inline QWidget *findControl(QWidget *root, const QString &name)
{
    QAccessibleInterface *iface = findAccessibleIn(QAccessible::queryAccessibleInterface(root), name);
    return iface ? qobject_cast<QWidget *>(iface->object()) : nullptr;
}

// A left click in the middle of the named control; false when there is none.
inline bool tapControl(QWidget *root, const QString &name)
{
    QWidget *w = findControl(root, name);
    if (!w)
        return false;
    QTest::mouseClick(w, Qt::LeftButton, {}, w->rect().center());
    return true;
}

// Lays a card out at a width with its own height, as a window of its own.
inline void layOut(QWidget *card, int width)
{
    card->setAttribute(Qt::WA_DontShowOnScreen);
    card->resize(width, 100);
    card->show();
    for (int i = 0; i < 3; ++i) {
        card->resize(width, std::max(1, card->heightForWidth(width) > 0 ? card->heightForWidth(width) : card->sizeHint().height()));
        QCoreApplication::processEvents();
    }
}

} // namespace kelvra::test
