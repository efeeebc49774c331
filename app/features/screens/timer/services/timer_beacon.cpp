/*
 * Holds the one running-timer value and tells listeners when it changes. sync() turns a timer's
 * state into publish() or clear(), while adoptStoredRun() rebuilds a source from the stored
 * snapshot and publishes it the same way. Both rely on TimerRunningInfo::of() to decide whether
 * there is a run.
 */
#include "features/screens/timer/services/timer_beacon.h"

#include "core/services/timer_cache_service.h"
#include "core/supabase/account_data_resets.h"
#include "features/screens/timer/services/timer_storage_service.h"
#include "platform/async/clock.h"

namespace kelvra {

namespace {
// The next account never sees the last one's run.
const bool kTimerBeaconWipeRegistered = AccountDataResets::addLocalWipe(LocalWipeStep::runningTimer, "TimerBeacon", []() -> QCoro::Task<> {
    TimerBeacon::instance().clear();
    co_return;
});
} // namespace

// Allocated once and not deleted, so the beacon stays usable while other static objects are
// destroyed at exit.
TimerBeacon &TimerBeacon::instance()
{
    static TimerBeacon *beacon = new TimerBeacon;
    return *beacon;
}

const TimerRunningInfo &TimerBeacon::publish(const TimerRunningInfo &info)
{
    m_current = info;
    m_storedRun = false;
    Q_EMIT changed();
    return *m_current;
}

void TimerBeacon::clear()
{
    // Noted even when nothing is held, although changed() is then not emitted.
    m_lastClearedAt = Clock::now().toLocalTime();
    m_storedRun = false;
    if (!m_current)
        return;
    m_current.reset();
    Q_EMIT changed();
}

void TimerBeacon::sync(const TimerBeaconSource &timer)
{
    if (auto info = TimerRunningInfo::of(timer, Clock::now()))
        publish(*info);
    else
        clear();
}

QCoro::Task<> TimerBeacon::adoptStoredRun()
{
    if (m_current)
        co_return;
    const std::optional<TimerStateSnapshot> stored = co_await TimerStorageService().loadState();
    if (!stored || m_current)
        co_return;
    const std::optional<PomodoroConfig> lengths = co_await TimerCacheService().loadConfig();
    // Checked again after each wait, because a controller may have published while the coroutine
    // was suspended.
    if (m_current)
        co_return;
    TimerBeaconSource run;
    run.mode = stored->mode;
    run.state = stored->isPaused ? TimerState::paused : TimerState::running;
    run.startTime = stored->startedAt;
    run.targetDurationMs = stored->targetDurationMs;
    run.pausedElapsedMs = stored->pausedElapsedMs;
    run.activityKey = stored->activity;
    if (stored->mode == TimerMode::pomodoro) {
        // Stored phases map 1 to the short break and 2 to the long one; a missing or other number
        // counts as work.
        const int index = stored->pomodoroCurrentPhase.value_or(0);
        const PomodoroPhase phase = index == 1 ? PomodoroPhase::shortBreak : index == 2 ? PomodoroPhase::longBreak : PomodoroPhase::work;
        PomodoroConfig config = lengths.value_or(PomodoroConfig{});
        // A stored 50 replaces a configured 25 for a work phase; a missing or zero value keeps the
        // configured length.
        if (phase == PomodoroPhase::work && stored->pomodoroWorkMinutes && *stored->pomodoroWorkMinutes > 0)
            config.workMinutes = *stored->pomodoroWorkMinutes; // the run's own length
        run.pomodoro = PomodoroSession{stored->pomodoroCompletedSessions.value_or(0), phase, config};
    }
    // Not a clear: a snapshot that does not make a run leaves the signal as it was.
    if (const std::optional<TimerRunningInfo> info = TimerRunningInfo::of(run, Clock::now())) {
        publish(*info);
        // Must follow publish(), which sets this flag to false.
        m_storedRun = true;
    }
}

} // namespace kelvra

#include "moc_timer_beacon.cpp"
