/*
 * Turns the summary reply into typed values and derives the progress towards the next tier from
 * them. LeagueSummary::fromJson drives the parsing: it hands the rank groups to leagueSlotOf() and
 * each history row to LeagueWeekResult::fromJson, and any parse error leaves through it, so no
 * half-filled summary gets out.
 */
#include "features/pages/liga/league_summary.h"

#include "core/services/ranking/ranking_json.h"
#include "platform/async/clock.h"

#include <algorithm>

namespace kelvra {

namespace rj = ranking_json;

namespace {
std::optional<LeagueRankSlot> leagueSlotOf(const Json *group, const char *key)
{
    // group is null when the reply has no "rank" or lacks that period; the slot is then none, not
    // an error.
    if (!group)
        return std::nullopt;
    const Json *v = rj::member(*group, key);
    return v ? LeagueRankSlot::fromJson(*v) : std::nullopt;
}
} // namespace

std::optional<LeagueRankSlot> LeagueRankSlot::fromJson(const Json &json)
{
    if (!json.is_object())
        return std::nullopt;
    LeagueRankSlot s;
    if (const auto pos = rj::optNumber(json, "pos"))
        s.pos = int(*pos);
    s.total = int(rj::number(json, "total"));
    return s;
}

LeagueWeekResult LeagueWeekResult::fromJson(const Json &json)
{
    rj::requireObject(json, "a week result");
    LeagueWeekResult w;
    // A constant fallback, unlike the current time, keeps two parses of the same row equal under
    // operator==.
    w.weekStart = rj::optTime(json, "week_start").value_or(QDateTime::fromMSecsSinceEpoch(0).toLocalTime());
    w.xp = rj::number(json, "xp");
    w.position = int(rj::number(json, "position"));
    w.participants = int(rj::number(json, "participants"));
    return w;
}

LeagueSummary LeagueSummary::fromJson(const Json &json)
{
    rj::requireObject(json, "the league summary");
    LeagueSummary s;
    s.xp = rj::number(json, "xp");
    // Clamped as a 64-bit value before the cast, so a huge number ends at 5 instead of wrapping: 7
    // gives 5, -1 gives 0.
    s.tier = int(std::clamp<qint64>(rj::number(json, "tier"), 0, 5));
    s.tierFloor = rj::number(json, "tier_floor");
    s.nextTierFloor = rj::optNumber(json, "next_tier_floor");
    s.stateCode = rj::optText(json, "state_code");
    s.ranked = rj::flag(json, "ranked", true);
    // Read once, so that when both dates are missing the week is exactly seven days long.
    const QDateTime now = Clock::now().toLocalTime();
    s.weekStart = rj::optTime(json, "week_start").value_or(now);
    s.weekEndsAt = rj::optTime(json, "week_ends_at").value_or(now.addDays(7));
    s.weekXp = rj::number(json, "week_xp");
    const Json *rank = rj::optObject(json, "rank");
    const Json *week = rank ? rj::optObject(*rank, "week") : nullptr;
    const Json *all = rank ? rj::optObject(*rank, "all") : nullptr;
    s.weekNacional = leagueSlotOf(week, "nacional");
    s.weekEstadual = leagueSlotOf(week, "estadual");
    s.weekLiga = leagueSlotOf(week, "liga");
    s.allNacional = leagueSlotOf(all, "nacional");
    s.allEstadual = leagueSlotOf(all, "estadual");
    s.allLiga = leagueSlotOf(all, "liga");
    if (const Json *history = rj::member(json, "history")) {
        if (!history->is_array())
            throw RankingParseError("history is not a list");
        for (const Json &w : *history)
            s.history.push_back(LeagueWeekResult::fromJson(w));
    }
    return s;
}

std::optional<qint64> LeagueSummary::xpToNextTier() const
{
    if (!nextTierFloor)
        return std::nullopt;
    // With the next floor at 1000, 400 XP gives 600 and 1200 XP gives 0. Negative XP is capped at
    // the floor itself, 1000. The inner max keeps the upper bound from falling below 0, which
    // std::clamp requires.
    return std::clamp<qint64>(*nextTierFloor - xp, 0, std::max<qint64>(0, *nextTierFloor));
}

double LeagueSummary::tierProgress() const
{
    // Also keeps the divisor below above zero. With floors 500 and 1000, 625 XP gives 125 / 500 =
    // 0.25.
    if (!nextTierFloor || tierFloor >= *nextTierFloor)
        return 1.0;
    return std::clamp(double(xp - tierFloor) / double(*nextTierFloor - tierFloor), 0.0, 1.0);
}

} // namespace kelvra
