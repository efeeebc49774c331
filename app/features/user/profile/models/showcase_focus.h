#pragma once
// The weekly focus ranking and the focus records of a profile: this week's place, last
// week's result, wins, podiums, and the bests of focused time.

#include "features/user/profile/models/showcase_counts.h"
#include "platform/json/json.h"

#include <optional>

namespace kelvra {

struct ShowcaseFocus {
    // Nested: the focus dashboard has a week result of its own under the same name.
    struct FocusWeekResult {
        std::optional<qint64> position;
        std::optional<qint64> participants;

        // None unless the value is an object; "pos"/"of" first, then "position"/"participants".
        [[nodiscard]] static std::optional<FocusWeekResult> fromJson(const Json &value);
    };

    std::optional<qint64> weekPosition;
    std::optional<qint64> weekParticipants;
    std::optional<FocusWeekResult> lastWeek;
    qint64 wins = 0;
    qint64 podiums = 0;
    qint64 weeksRanked = 0;
    qint64 totalSeconds = 0;
    qint64 totalSessions = 0;
    DatedBest bestDay;        // seconds, the day
    DatedBest bestMonth;      // seconds, the month
    DatedBest longestSession; // seconds, when it started

    [[nodiscard]] static ShowcaseFocus fromJson(const Json &object);
};

} // namespace kelvra
