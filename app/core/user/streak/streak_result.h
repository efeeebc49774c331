#pragma once
// The outcome of counting today's study: the reply of "update_daily_streak", or the
// "streak" block other procedures return, or a local stand-in when the backend did not
// confirm (failed).

#include "platform/json/json.h"

#include <QString>

namespace kelvra {

enum class StreakUpdateStatus { updated, alreadyUpdated, reset };

struct StreakResult {
    StreakUpdateStatus status = StreakUpdateStatus::alreadyUpdated;
    int newStreak = 0;
    int xpGained = 0;
    bool hasBonus = false;
    int bonusValue = 0;
    bool failed = false;

    // "updated" and "reset" as sent; anything else reads as already counted.
    [[nodiscard]] static StreakResult fromSupabase(const Json &reply);
    [[nodiscard]] static StreakResult fromCache(int streak, bool failed = false);
    // A day newly counted: worth the celebration.
    [[nodiscard]] bool shouldShowDialog() const
    {
        return status == StreakUpdateStatus::updated || status == StreakUpdateStatus::reset;
    }
    [[nodiscard]] QString debugText() const;
    friend bool operator==(const StreakResult &, const StreakResult &) = default;
};

} // namespace kelvra
