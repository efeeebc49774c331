/*
 * Reads a weekly focus board from JSON, writes it back, and makes the name and time texts of a
 * row. The board reader uses the row reader for the list and for the student's own row, so one
 * unreadable row throws out of the whole read. The writers use the field names the readers look
 * up, which lets a cached board pass through the same reader as a backend reply.
 */
#include "core/services/ranking/timer_weekly_ranking_data.h"

#include "core/utils/iso_date_time.h"
#include "core/services/ranking/ranking_entry.h"
#include "core/services/ranking/ranking_json.h"

#include <algorithm>

namespace kelvra {

namespace rj = ranking_json;

TimerWeeklyRankingEntry TimerWeeklyRankingEntry::fromJson(const Json &json)
{
    rj::requireObject(json, "a weekly ranking row");
    TimerWeeklyRankingEntry e;
    e.position = int(rj::number(json, "position"));
    e.userId = rj::text(json, "user_id");
    e.name = rj::text(json, "name");
    e.username = rj::text(json, "username");
    e.avatarUrl = rj::optText(json, "avatar_url");
    e.totalSeconds = rj::number(json, "total_seconds");
    e.currentStreak = int(rj::number(json, "current_streak"));
    e.isCurrentUser = rj::flag(json, "is_current_user", false);
    e.stateCode = rj::optText(json, "state_code");
    // The name style's own reader is lenient; a style of the wrong type still refuses the row.
    (void)rj::optText(json, "name_style");
    (void)rj::optText(json, "name_speed");
    // The style reader gets the whole row, because the style fields lie beside the others and not
    // in an object of their own.
    e.nameStyle = NameStyleConfig::fromJson(json);
    return e;
}

Json TimerWeeklyRankingEntry::toJson() const
{
    Json j{{"position", position},
           {"user_id", userId},
           {"name", name},
           {"username", username},
           {"avatar_url", rj::textOrNull(avatarUrl)},
           {"total_seconds", totalSeconds},
           {"current_streak", currentStreak},
           {"is_current_user", isCurrentUser},
           {"state_code", rj::textOrNull(stateCode)}};
    // Merged flat to match fromJson; nested under a key of its own, the style would not be found
    // on the next read.
    j.update(nameStyle.toJson());
    return j;
}

QString TimerWeeklyRankingEntry::displayName() const
{
    return rankingDisplayName(name, username);
}

// Leftover seconds are dropped: 3900 s gives m = 65, h = 1, r = 5 and "1h 5min", while 119 s gives
// "1min".
QString TimerWeeklyRankingEntry::timeLabelOf(qint64 seconds)
{
    const qint64 m = seconds / 60;
    const qint64 h = m / 60;
    const qint64 r = m - 60 * h;
    // Tested before the hour cases, since 59 s gives m = 0 and would otherwise read "0min".
    if (m <= 0)
        return QStringLiteral("< 1min");
    if (h == 0)
        return QStringLiteral("%1min").arg(m);
    if (r == 0)
        return QStringLiteral("%1h").arg(h);
    return QStringLiteral("%1h %2min").arg(h).arg(r);
}

QString TimerWeeklyRankingEntry::timeLabel() const
{
    return timeLabelOf(totalSeconds);
}

TimerWeeklyRankingData TimerWeeklyRankingData::fromJson(const Json &json)
{
    rj::requireObject(json, "a weekly ranking board");
    TimerWeeklyRankingData d;
    if (const Json *rows = rj::member(json, "entries")) {
        if (!rows->is_array())
            throw RankingParseError("entries is not a list");
        for (const Json &row : *rows)
            d.entries.push_back(TimerWeeklyRankingEntry::fromJson(row));
    }
    if (const Json *me = rj::optObject(json, "current_user"))
        d.currentUser = TimerWeeklyRankingEntry::fromJson(*me);
    d.scope = rj::text(json, "scope", QStringLiteral("nacional"));
    d.stateCode = rj::optText(json, "state_code");
    d.weekStart = rj::optTime(json, "week_start");
    return d;
}

Json TimerWeeklyRankingData::toJson() const
{
    Json rows = Json::array();
    for (const TimerWeeklyRankingEntry &e : entries)
        rows.push_back(e.toJson());
    return Json{{"entries", rows},
                {"scope", scope},
                {"state_code", rj::textOrNull(stateCode)},
                {"week_start", weekStart ? Json(isoUtcText(*weekStart)) : Json(nullptr)},
                {"current_user", currentUser ? currentUser->toJson() : Json(nullptr)}};
}

bool TimerWeeklyRankingData::currentUserInEntries() const
{
    // Goes by the flags of the listed rows, not by currentUser, which may be set while the student
    // is not among them.
    return std::any_of(entries.begin(), entries.end(), [](const TimerWeeklyRankingEntry &e) { return e.isCurrentUser; });
}

} // namespace kelvra
