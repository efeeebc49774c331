#pragma once
// What a cockpit fetch with detection found worth celebrating, and the comparison that
// finds it. The variant's order is the order the timer screen presents them in:
// milestone, weekly goal, record, race position.

#include "features/screens/timer/models/focus_cockpit.h"

#include <QString>
#include <optional>
#include <variant>
#include <vector>

namespace kelvra {

// A total-focus milestone in hours (50, 100, 250, 500, 1000 or 2000).
struct FocusMilestoneCelebration {
    int hours = 0;
    bool operator==(const FocusMilestoneCelebration &) const = default;
};

// The weekly goal reached, with the bonus XP paid by this update (0 when none).
struct FocusGoalCelebration {
    int goalMinutes = 0;
    int bonusXp = 0;
    bool operator==(const FocusGoalCelebration &) const = default;
};

enum class FocusRecordKind { session, day, week };

struct FocusRecordCelebration {
    FocusRecordKind kind = FocusRecordKind::session;
    int seconds = 0;
    bool operator==(const FocusRecordCelebration &) const = default;
};

// A better race position; the handle of the rival who was ahead before, when known.
struct FocusRankCelebration {
    std::optional<int> previousPosition;
    int position = 0;
    std::optional<QString> aheadHandle;
    bool operator==(const FocusRankCelebration &) const = default;
};

using FocusCelebration =
    std::variant<FocusMilestoneCelebration, FocusGoalCelebration, FocusRecordCelebration, FocusRankCelebration>;

// The goal, race and record celebrations between the held cockpit and a new one, in
// that order (milestones come from the device's own memory, not from this comparison).
[[nodiscard]] std::vector<FocusCelebration> detectFocusCelebrations(const FocusCockpit &old, const FocusCockpit &fresh);

// The queue ordered by kind; celebrations of one kind keep their queue order.
[[nodiscard]] std::vector<FocusCelebration> sortedFocusCelebrations(std::vector<FocusCelebration> queue);

} // namespace kelvra
