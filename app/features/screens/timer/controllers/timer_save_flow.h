#pragma once
// What follows a session the timer page saved (stored by the server or kept in the
// offline queue), in order: for a focus session the daily streak activated, today's
// streak reminder silenced and the streak sheet when the streak moved, then the streak
// achievement checks; for every session the weekly ranking boards emptied; last the focus
// cockpit fetched again with detection, whose celebrations are answered for the page to
// present. A step that fails is logged and the rest still runs.

#include "core/db/timer_session_entry.h"
#include "core/user/streak/streak_result.h"
#include "features/screens/timer/models/focus_celebration.h"

#include <QCoroTask>
#include <QPointer>
#include <QWidget>
#include <functional>
#include <vector>

namespace kelvra {

struct TimerSaveSteps {
    std::function<QCoro::Task<StreakResult>()> activateStreak;
    std::function<void(int streak)> suppressStreakReminder; // started, not awaited
    std::function<QCoro::Task<>(QWidget *, StreakResult)> showStreakSheet;
    std::function<void(int streak)> triggerStreakCheck; // started, not awaited
    std::function<void()> invalidateRanking;            // started, not awaited
    // The cockpit fetched again with detection, then its queued celebrations.
    std::function<QCoro::Task<std::vector<FocusCelebration>>()> refreshCelebrations;

    [[nodiscard]] static TimerSaveSteps defaults();
};

QCoro::Task<std::vector<FocusCelebration>> runAfterSessionSaved(QPointer<QWidget> context, TimerSessionEntry entry,
                                                                TimerSaveSteps steps);

// The toast of one celebration.
[[nodiscard]] QString focusCelebrationText(const FocusCelebration &celebration);

} // namespace kelvra
