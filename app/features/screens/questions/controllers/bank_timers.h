#pragma once
// The bank controllers' debounce and per-question stopwatch over the timer source: a
// monotonic "now" for the stopwatches and one-shot timers for the search and filter
// debounces. Tests give a manual source that they advance, so nothing sleeps.

#include "platform/async/timer_source.h"

#include <QtGlobal>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>

namespace kelvra {

// The bank runs on the application's timer source (tests pass a manual one).
using BankTimer = ScheduledCall;
using BankTimers = TimerSource;

// One pending call at a time: restarting replaces it (a debounce).
class BankDebounce {
public:
    void restart(BankTimers &timers, std::chrono::milliseconds delay, std::function<void()> fire)
    {
        m_pending = timers.singleShot(delay, std::move(fire));
    }
    void cancel() { m_pending.reset(); }

private:
    std::unique_ptr<BankTimer> m_pending;
};

// The time spent on one question: runs from its first selection, stops while its answer
// is submitted, and goes on from there when the submission was not accepted.
class BankStopwatch {
public:
    explicit BankStopwatch(const BankTimers &timers) : m_timers(&timers), m_runningSince(timers.nowMs()) {}

    void stop()
    {
        if (m_runningSince) {
            m_accumulatedMs += m_timers->nowMs() - *m_runningSince;
            m_runningSince.reset();
        }
    }
    void resume()
    {
        if (!m_runningSince)
            m_runningSince = m_timers->nowMs();
    }
    // Whole seconds, fractions dropped.
    [[nodiscard]] int elapsedSeconds() const
    {
        const qint64 ms = m_accumulatedMs + (m_runningSince ? m_timers->nowMs() - *m_runningSince : 0);
        return int(ms / 1000);
    }

private:
    const BankTimers *m_timers;
    qint64 m_accumulatedMs = 0;
    std::optional<qint64> m_runningSince;
};

} // namespace kelvra
