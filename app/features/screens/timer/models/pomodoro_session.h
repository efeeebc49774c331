#pragma once
// Where a pomodoro run stands: the phase that runs, how many work phases are done, and
// the settings in force. The count only grows as phases end (reset() starts it over), so
// with the default settings the long break follows every 4th, 8th, 12th … work phase.

#include "core/db/pomodoro_config.h"
#include "features/screens/timer/models/timer_enums.h"

#include <QtGlobal>
#include <optional>

namespace kelvra {

struct PomodoroSession {
    int completedSessions = 0;
    PomodoroPhase currentPhase = PomodoroPhase::work;
    PomodoroConfig config;

    [[nodiscard]] qint64 currentPhaseDurationMs() const;
    // The progress once the current phase has ended.
    [[nodiscard]] PomodoroSession nextPhase() const;
    [[nodiscard]] PomodoroSession reset() const;
    // The completed count is kept.
    [[nodiscard]] PomodoroSession copyWith(std::optional<PomodoroConfig> newConfig = std::nullopt,
                                           std::optional<PomodoroPhase> newPhase = std::nullopt) const;

    bool operator==(const PomodoroSession &) const = default;
};

} // namespace kelvra
