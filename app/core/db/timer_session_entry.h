#pragma once
// One finished focus or break session, kept in the box "timer_sessions" under its id.
// The timer engine owns the rest of the record's behaviour (its JSON forms, copies and
// length rules); what lives here is what the box keeps.

#include "platform/json/json.h"

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <optional>

namespace kelvra {

enum class TimerMode { stopwatch, pomodoro };

struct TimerSessionEntry {
    QString id;
    QDateTime startedAt;
    int durationSeconds = 0;
    TimerMode mode = TimerMode::stopwatch;
    QString activityType;
    QDateTime savedAt;
    QStringList tags;
    std::optional<QString> notes;
    std::optional<int> pomodoroSessionNumber;
    // The study-cycle topic link in its own JSON map form.
    std::optional<Json> studyTopic;
    std::optional<QString> source;

    // A session is identified by its id alone.
    friend bool operator==(const TimerSessionEntry &a, const TimerSessionEntry &b) { return a.id == b.id; }
};

} // namespace kelvra
