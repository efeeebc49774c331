#pragma once
// The student's own standing, as "get_my_league_summary" answers it: XP and league tier
// with the tier's floors, this week's XP and dates, the place on each of the six boards
// (week and all time, national, state and tier) and the finished weeks.

#include "platform/json/json.h"

#include <QDateTime>
#include <optional>
#include <vector>

namespace kelvra {

// A place on one board; pos is none when the student is not ranked there.
struct LeagueRankSlot {
    std::optional<int> pos;
    int total = 0;
    // None for a value that is not an object.
    [[nodiscard]] static std::optional<LeagueRankSlot> fromJson(const Json &json);
};

struct LeagueWeekResult {
    QDateTime weekStart; // the epoch when missing or unparsable
    qint64 xp = 0;
    int position = 0;
    int participants = 0;
    [[nodiscard]] static LeagueWeekResult fromJson(const Json &json);
    friend bool operator==(const LeagueWeekResult &, const LeagueWeekResult &) = default;
};

struct LeagueSummary {
    qint64 xp = 0;
    int tier = 0; // 0..5
    qint64 tierFloor = 0;
    std::optional<qint64> nextTierFloor; // none in the top tier
    std::optional<QString> stateCode;
    bool ranked = true;
    QDateTime weekStart;
    QDateTime weekEndsAt;
    qint64 weekXp = 0;
    std::optional<LeagueRankSlot> weekNacional, weekEstadual, weekLiga;
    std::optional<LeagueRankSlot> allNacional, allEstadual, allLiga;
    std::vector<LeagueWeekResult> history;

    // Throws RankingParseError for a non-object reply or a value of the wrong type.
    [[nodiscard]] static LeagueSummary fromJson(const Json &json);

    [[nodiscard]] std::optional<qint64> xpToNextTier() const;
    [[nodiscard]] double tierProgress() const;
};

} // namespace kelvra
