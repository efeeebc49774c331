/*
 * Steps through a pomodoro run by value: the methods leave their object untouched and return a
 * changed copy, so a caller must store the result for the run to move on.
 */
#include "features/screens/timer/models/pomodoro_session.h"

namespace kelvra {

qint64 PomodoroSession::currentPhaseDurationMs() const
{
    int minutes = config.workMinutes;
    if (currentPhase == PomodoroPhase::shortBreak)
        minutes = config.breakMinutes;
    else if (currentPhase == PomodoroPhase::longBreak)
        minutes = config.longBreakMinutes;
    // Widened to 64 bits before multiplying; 25 minutes gives 1500000.
    return qint64(minutes) * 60000;
}

PomodoroSession PomodoroSession::nextPhase() const
{
    PomodoroSession next = *this;
    if (currentPhase != PomodoroPhase::work) {
        next.currentPhase = PomodoroPhase::work;
        return next;
    }
    next.completedSessions = completedSessions + 1;
    // Tests the count already raised: with longBreakEvery() at 4, 3 done becomes 4 and gives
    // longBreak, 4 becomes 5 and gives shortBreak.
    next.currentPhase = next.completedSessions % config.longBreakEvery() == 0 ? PomodoroPhase::longBreak : PomodoroPhase::shortBreak;
    return next;
}

PomodoroSession PomodoroSession::reset() const
{
    return PomodoroSession{0, PomodoroPhase::work, config};
}

PomodoroSession PomodoroSession::copyWith(std::optional<PomodoroConfig> newConfig, std::optional<PomodoroPhase> newPhase) const
{
    return PomodoroSession{completedSessions, newPhase.value_or(currentPhase), newConfig.value_or(config)};
}

} // namespace kelvra
