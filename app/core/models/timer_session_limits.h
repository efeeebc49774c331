#pragma once
// Which activities count as focus, and how long a session may be to enter the history.
// "pausa" (short break) and "descanso" (long break) are the two break keys, compared
// exactly; every other key, built-in or the user's own, is focus.
//
//                 shortest   longest
//   focus         300 s      7200 s
//   break          60 s      1800 s

#include <QString>
#include <optional>

namespace kelvra {

class TimerSessionLimits {
public:
    TimerSessionLimits() = delete;

    [[nodiscard]] static bool isFocus(const QString &activityKey);
    // Why a session of that length may not be saved; none when it may. Both bounds are
    // inclusive.
    [[nodiscard]] static std::optional<QString> rejectionFor(const QString &activityKey, qint64 seconds);

    static constexpr qint64 kFocusMinSeconds = 300;
    static constexpr qint64 kFocusMaxSeconds = 7200;
    static constexpr qint64 kBreakMinSeconds = 60;
    static constexpr qint64 kBreakMaxSeconds = 1800;
};

} // namespace kelvra
