#pragma once
// The pomodoro settings kept in the box "timer_config" under the key "pomodoro": work,
// short break and long break lengths in minutes, and how many work phases come before a
// long break.

#include <QHashFunctions>
#include <algorithm>

namespace kelvra {

struct PomodoroConfig {
    int workMinutes = 25;
    int breakMinutes = 5;
    int longBreakMinutes = 15;
    int sessionsUntilLongBreak = 4;

    // The cycle length the timer runs with. Older builds and hand-edited settings could
    // store 0 or less, which the cycle cannot divide by; such a value counts as 1 here and
    // stays stored as it is.
    [[nodiscard]] int longBreakEvery() const { return std::max(1, sessionsUntilLongBreak); }

    bool operator==(const PomodoroConfig &) const = default;
    friend size_t qHash(const PomodoroConfig &c, size_t seed = 0) noexcept
    {
        return qHashMulti(seed, c.workMinutes, c.breakMinutes, c.longBreakMinutes, c.sessionsUntilLongBreak);
    }
};

} // namespace kelvra
