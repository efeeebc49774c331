#pragma once
// Shared lookups of the end-to-end tests.

#include "core/app/app_fonts.h"
#include "core/app/app_paths.h"
#include "platform/ui/modal_route.h"
#include "support/test_paths.h"

#include <QAccessible>
#include <QList>
#include <QString>
#include <QTest>
#include <QWidget>

namespace kelvra::test {

// The packed data folder and fonts of the build, which every flow's application reads.
inline void useBuildData()
{
    AppPaths::setDataFolder(buildDataPath());
    registerPackedFonts(buildDataPath());
}

// A left click in the middle of widget, as a person clicks it.
inline void clickMiddle(QWidget *widget)
{
    QVERIFY(widget);
    QTest::mouseClick(widget, Qt::LeftButton, {}, widget->rect().center());
}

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
