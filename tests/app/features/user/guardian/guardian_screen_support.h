#pragma once
// What the guardian screens' tests share: the packed fonts, widgets found by what they
// announce, clicks through the window system and settling animations before a picture.

#include "core/app/app_fonts.h"
#include "core/app/app_paths.h"
#include "platform/ui/animation.h"
#include "support/snapshot.h"
#include "support/test_paths.h"

#include <QAbstractButton>
#include <QAccessible>
#include <QTest>
#include <QWidget>

namespace kelvra::test {

inline void loadGuardianFonts()
{
    AppPaths::setDataFolder(buildDataPath());
    (void)registerPackedFonts(buildDataPath());
}

// The visible widget of that type under root that announces name.
template <class T = QWidget>
T *announced(QWidget *root, const QString &name)
{
    for (T *w : root->findChildren<T *>()) {
        if (!w->isVisibleTo(root->window()) || !w->isVisible())
            continue;
        QAccessibleInterface *a = QAccessible::queryAccessibleInterface(w);
        if (a && a->text(QAccessible::Name) == name)
            return w;
    }
    return nullptr;
}

inline QAbstractButton *buttonNamed(QWidget *root, const QString &name)
{
    return announced<QAbstractButton>(root, name);
}

inline void clickWidget(QWidget *w)
{
    QTest::mouseClick(w->window()->windowHandle(), Qt::LeftButton, {}, w->mapTo(w->window(), w->rect().center()));
}

inline void snapshotAt(QWidget *window, const QString &name)
{
    if (!snapshotsWanted())
        return;
    ui::AnimationDriver::instance().finishAll();
    QTest::qWait(30); // a picture only: lets the layout settle
    saveSnapshot(window, name);
}

} // namespace kelvra::test
