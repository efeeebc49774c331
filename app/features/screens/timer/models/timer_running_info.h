#pragma once
// What the rest of the application knows of a running or paused timer, without a
// reference to the timer screen: when it (in effect) started, how long its phase or target
// is, the label to show and whether it is paused. Readers compute the time run as
// now − startedAt and the time left as totalMs − that.

#include "features/screens/timer/models/pomodoro_session.h"
#include "features/screens/timer/models/timer_enums.h"

#include <QDateTime>
#include <QString>
#include <optional>

namespace kelvra {

// The timer controller's state as the running-timer signal reads it.
struct TimerBeaconSource {
    TimerMode mode = TimerMode::stopwatch;
    TimerState state = TimerState::idle;
    std::optional<QDateTime> startTime;
    std::optional<qint64> targetDurationMs;
    std::optional<qint64> pausedElapsedMs; // the time run, kept while paused
    PomodoroSession pomodoro;
    QString activityKey = QStringLiteral("estudo");
};

struct TimerRunningInfo {
    // Running: the run's start. Paused: the publication time minus the time run, so that
    // now − startedAt is the time run at the moment of publication.
    QDateTime startedAt;
    std::optional<qint64> totalMs; // the phase length, the stopwatch's target, or none
    QString label;
    bool isPaused = false;
    TimerMode mode = TimerMode::stopwatch; // a Pomodoro's face may count down

    // The info for a timer that runs or is paused with a start; none otherwise. The
    // stopwatch's label is the activity's as UserActivityService resolves it.
    [[nodiscard]] static std::optional<TimerRunningInfo> of(const TimerBeaconSource &timer, const QDateTime &now);
    // "Foco", "Pausa Curta" or "Pausa Longa".
    [[nodiscard]] static QString phaseLabel(PomodoroPhase phase);
};

} // namespace kelvra
