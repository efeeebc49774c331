/*
 * Turns the timer's state into a detached description for display: a pomodoro takes its length and
 * label from its phase, a stopwatch from its target and activity.
 */
#include "features/screens/timer/models/timer_running_info.h"

#include "core/services/user_activity_service.h"

namespace kelvra {

QString TimerRunningInfo::phaseLabel(PomodoroPhase phase)
{
    switch (phase) {
    case PomodoroPhase::work:
        return QStringLiteral("Foco");
    case PomodoroPhase::shortBreak:
        return QStringLiteral("Pausa Curta");
    case PomodoroPhase::longBreak:
        return QStringLiteral("Pausa Longa");
    }
    // Reached only by a value outside the three enumerators.
    return QStringLiteral("Foco");
}

std::optional<TimerRunningInfo> TimerRunningInfo::of(const TimerBeaconSource &timer, const QDateTime &now)
{
    if (!timer.startTime || timer.state == TimerState::idle)
        return std::nullopt;
    TimerRunningInfo info;
    info.mode = timer.mode;
    info.isPaused = timer.state == TimerState::paused;
    // Paused with 90000 ms run and now at 12:00:00, this gives 11:58:30; a missing pausedElapsedMs
    // counts as 0.
    info.startedAt = info.isPaused ? now.addMSecs(-timer.pausedElapsedMs.value_or(0)) : *timer.startTime;
    if (timer.mode == TimerMode::pomodoro) {
        info.totalMs = timer.pomodoro.currentPhaseDurationMs();
        info.label = phaseLabel(timer.pomodoro.currentPhase);
    } else {
        info.totalMs = timer.targetDurationMs;
        info.label = UserActivityService::instance().resolve(timer.activityKey).label;
    }
    return info;
}

} // namespace kelvra
