#pragma once
// The two timer modes. Saved sessions, the running-timer snapshot, the last chosen mode
// and the backend rows carry a mode by its member name.

#include <QString>
#include <optional>

namespace kelvra {

enum class TimerMode { stopwatch, pomodoro };

[[nodiscard]] inline QString timerModeName(TimerMode mode)
{
    return mode == TimerMode::pomodoro ? QStringLiteral("pomodoro") : QStringLiteral("stopwatch");
}

// None for any text other than the two member names (case-sensitive).
[[nodiscard]] inline std::optional<TimerMode> timerModeFromName(const QString &name)
{
    if (name == QLatin1String("stopwatch"))
        return TimerMode::stopwatch;
    if (name == QLatin1String("pomodoro"))
        return TimerMode::pomodoro;
    return std::nullopt;
}

} // namespace kelvra
