#pragma once
// The one frame of the timer's dialogs: a desktop dialog on windows from 700 px wide, a
// bottom sheet below. A body closes it with timerCloseSheet; dismissing answers an empty
// value. Not dismissible: neither a tap outside, Escape nor dragging closes it.

#include <QColor>
#include <QCoroTask>
#include <QVariant>
#include <QWidget>
#include <functional>

namespace kelvra {

struct TimerSheetOptions {
    QColor accent{0xFFECC855};
    QString subtitle{};
    int maxWidth = 520;
    bool dismissible = true;
    qreal maxHeightFraction = 0.85; // the sheet's cap, of the window's height
    QList<QWidget *> dialogActions{}; // the desktop dialog's footer; the sheet ignores them
    QWidget *dialogFooterLeading = nullptr;
};

QCoro::Task<QVariant> showTimerSheet(QWidget *context, std::function<QWidget *()> body, char32_t icon, const QString &title,
                                     TimerSheetOptions options = {});
// Also used when the body is built for the dialog: both frames are modal routes.
void timerCloseSheet(QWidget *inside, const QVariant &value = {});

} // namespace kelvra
