#pragma once
// The contents of the timer's two system notifications, made from what the controller
// knows: the ongoing one (NotificationIds::timerOngoing, "timer_ongoing") while a timer
// runs, and the completion (NotificationIds::timerCompleted, "timer_completed") for the
// moment the phase or the target ends. Pure: the time they are made at is an argument.

#include "core/db/activity_item.h"
#include "features/screens/timer/models/timer_enums.h"
#include "platform/system/notification_content.h"

#include <optional>

namespace kelvra {

struct OngoingTimerNotice {
    ActivityItem activity;
    TimerMode mode = TimerMode::stopwatch;
    std::optional<qint64> phaseDurationMs; // Pomodoro mode
    int completedSessions = 0;
    std::optional<PomodoroPhase> phase; // Pomodoro mode; none for the stopwatch
    int sessionsUntilLongBreak = 4;
    qint64 startedAtEpochMs = 0;
    std::optional<qint64> targetDurationMs; // the stopwatch's target
};

struct TimerCompletionNotice {
    ActivityItem activity;
    int minutes = 0; // the planned length
    TimerMode mode = TimerMode::stopwatch;
    std::optional<PomodoroPhase> phase;
    int sessionNumber = 0; // Pomodoro: the work phase's number; 0 for the stopwatch
    int sessionsUntilLongBreak = 4;
};

namespace TimerNotificationTexts {

inline constexpr char kOngoingChannel[] = "timer_ongoing";
inline constexpr char kCompletedChannel[] = "timer_completed";
inline constexpr char kOpenAction[] = "open_timer";

[[nodiscard]] QString activityIcon(const QString &key);
// "🍅", "☕", "😴"; "⏱️" without a phase (the stopwatch).
[[nodiscard]] QString phaseIcon(std::optional<PomodoroPhase> phase);
// "Foco", "Pausa Curta", "Descanso Longo".
[[nodiscard]] QString phaseName(PomodoroPhase phase);
// 90 → "1h 30min", 120 → "2h".
[[nodiscard]] QString wholeHours(qint64 minutes);

[[nodiscard]] system::NotificationContent ongoing(const OngoingTimerNotice &notice, qint64 nowEpochMs);
[[nodiscard]] system::NotificationContent completion(const TimerCompletionNotice &notice);

} // namespace TimerNotificationTexts

} // namespace kelvra
