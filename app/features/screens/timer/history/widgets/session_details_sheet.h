#pragma once
// Everything about one saved session — activity, date and time, duration, start and end,
// mode, Pomodoro number, tags and the full (selectable) notes — with "edit" and "delete".
// A desktop dialog from 700 px of window width, a bottom sheet below. The view edits and
// deletes nothing itself: it closes, and then hands the session back through the callback.

#include "core/db/timer_session_entry.h"

#include <QCoroTask>
#include <QWidget>
#include <functional>

namespace kelvra {

class SessionDetailsSheet : public QWidget {
    Q_OBJECT
public:
    SessionDetailsSheet(TimerSessionEntry session, bool dialogForm, QWidget *parent = nullptr);

    // Completes when the sheet or dialog has closed (after onEdit or onDelete ran, if chosen).
    static QCoro::Task<> show(QWidget *context, TimerSessionEntry session, std::function<void()> onEdit,
                              std::function<void()> onDelete);

    // «1h 5min» from whole minutes; «14/03/2025 às 09:05».
    [[nodiscard]] static QString formatDuration(int minutes);
    [[nodiscard]] static QString formatFullDateTime(const QDateTime &t);
    // The «Modo» card's value in either form.
    [[nodiscard]] static QString modeText(const TimerSessionEntry &e, bool dialogForm);

    static inline const QString kEdit = QStringLiteral("edit");
    static inline const QString kDelete = QStringLiteral("delete");
};

} // namespace kelvra
