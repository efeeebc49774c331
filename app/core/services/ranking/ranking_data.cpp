/*
 * Turns a ranking reply into a board and back into the JSON that is cached, and answers where the
 * viewer stands on it. The cached form uses the reply's own keys, so fromJson reads both; a key
 * changed in one direction must change in the other. Reading is strict through the ranking_json
 * helpers, and one bad row makes the whole board fail.
 */
#include "core/services/ranking/ranking_data.h"

#include "core/utils/iso_date_time.h"
#include "core/services/ranking/ranking_json.h"

#include <algorithm>

namespace kelvra {

namespace rj = ranking_json;

RankingData RankingData::fromJson(const Json &json)
{
    rj::requireObject(json, "a ranking board");
    RankingData d;
    // A missing or null list leaves the board empty; a list of another type is refused.
    if (const Json *rows = rj::member(json, "entries")) {
        if (!rows->is_array())
            throw RankingParseError("entries is not a list");
        for (const Json &row : *rows)
            d.entries.push_back(RankingEntry::fromJson(row));
    }
    // The distance to the next place and the name of the student ahead sit inside current_user in
    // the JSON but on the board here. Without a current_user both stay unset.
    if (const Json *me = rj::optObject(json, "current_user")) {
        d.currentUser = RankingEntry::fromJson(*me);
        d.xpNextPosition = rj::optNumber(*me, "xp_next_position");
        d.aheadUsername = rj::optText(*me, "ahead_username");
    }
    d.scope = rj::text(json, "scope", QStringLiteral("nacional"));
    d.period = rj::text(json, "period", QStringLiteral("all"));
    d.stateCode = rj::optText(json, "state_code");
    if (const auto tier = rj::optNumber(json, "tier"))
        d.tier = int(*tier);
    d.participants = int(rj::number(json, "participants"));
    d.viewerHidden = rj::flag(json, "viewer_hidden", false);
    d.weekEndsAt = rj::optTime(json, "week_ends_at");
    // Tested by hand instead of with optObject, so a league that is not an object is skipped and
    // does not throw.
    if (const Json *league = rj::member(json, "league"); league && league->is_object())
        d.league = PrivateLeague::fromJson(*league);
    return d;
}

Json RankingData::toJson() const
{
    Json rows = Json::array();
    for (const RankingEntry &e : entries)
        rows.push_back(e.toJson());
    // Stays null when the viewer has no row, which fromJson reads back as no current user.
    Json me = nullptr;
    if (currentUser) {
        me = currentUser->toJson();
        me["xp_next_position"] = xpNextPosition ? Json(*xpNextPosition) : Json(nullptr);
        me["ahead_username"] = aheadUsername ? Json(*aheadUsername) : Json(nullptr);
    }
    return Json{{"entries", rows},
                {"scope", scope},
                {"period", period},
                {"state_code", stateCode ? Json(*stateCode) : Json(nullptr)},
                {"tier", tier ? Json(*tier) : Json(nullptr)},
                {"participants", participants},
                {"viewer_hidden", viewerHidden},
                {"week_ends_at", weekEndsAt ? Json(isoUtcText(*weekEndsAt)) : Json(nullptr)},
                {"current_user", me}};
}

// The separate row comes first because it is there even when the viewer's place lies outside the
// loaded page.
std::optional<RankingEntry> RankingData::me() const
{
    if (currentUser)
        return currentUser;
    for (const RankingEntry &e : entries)
        if (e.isCurrentUser)
            return e;
    return std::nullopt;
}

// Looks only at the loaded rows, so it can be false while me() still finds a row through
// currentUser.
bool RankingData::currentUserInEntries() const
{
    return std::any_of(entries.begin(), entries.end(), [](const RankingEntry &e) { return e.isCurrentUser; });
}

RankingData RankingData::copyWith(std::optional<std::vector<RankingEntry>> newEntries, std::optional<int> newPositionDelta) const
{
    // The rows are copied only when they are kept: a board of thousands of rows copied to
    // be replaced at once would cost more than the rest of the copy.
    RankingData copy;
    if (newEntries)
        copy.entries = std::move(*newEntries);
    else
        copy.entries = entries;
    copy.currentUser = currentUser;
    copy.scope = scope;
    copy.period = period;
    copy.stateCode = stateCode;
    copy.tier = tier;
    copy.participants = participants;
    copy.viewerHidden = viewerHidden;
    copy.weekEndsAt = weekEndsAt;
    copy.league = league;
    copy.xpNextPosition = xpNextPosition;
    copy.aheadUsername = aheadUsername;
    copy.positionDelta = positionDelta;
    // Only a given value replaces the old delta. A given 0 counts as a value and overwrites, say,
    // an earlier 3.
    if (newPositionDelta)
        copy.positionDelta = newPositionDelta;
    return copy;
}

} // namespace kelvra
