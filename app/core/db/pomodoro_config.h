#pragma once
// The pomodoro settings kept in the box "timer_config" under the key "pomodoro".

namespace kelvra {

struct PomodoroConfig {
    int workMinutes = 25;
    int breakMinutes = 5;
    int longBreakMinutes = 15;
    int sessionsUntilLongBreak = 4;

    bool operator==(const PomodoroConfig &) const = default;
};

} // namespace kelvra
