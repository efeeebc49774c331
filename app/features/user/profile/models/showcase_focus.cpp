/*
 * Reads the weekly ranking from the block itself and most of the records from its nested "records"
 * object. Two values have alternative sources: last week's result accepts two key spellings, and
 * podiums may sit at either level.
 */
#include "features/user/profile/models/showcase_focus.h"

#include "features/user/profile/models/profile_json.h"

namespace kelvra {

namespace {
// The first of two keys that is present, read as an optional integer.
std::optional<qint64> focusEither(const Json &object, std::string_view first, std::string_view second)
{
    // Presence decides, not the value: once the first key is found the second is not consulted,
    // even if the first yields no integer.
    return profile_json::member(object, first) ? profile_json::optInteger(object, first)
                                               : profile_json::optInteger(object, second);
}
} // namespace

std::optional<ShowcaseFocus::FocusWeekResult> ShowcaseFocus::FocusWeekResult::fromJson(const Json &value)
{
    if (!value.is_object())
        return std::nullopt;
    return FocusWeekResult{focusEither(value, "pos", "position"), focusEither(value, "of", "participants")};
}

ShowcaseFocus ShowcaseFocus::fromJson(const Json &object)
{
    using namespace profile_json;
    // Gives the reference below something to bind to when "records" is missing, so the reads from
    // it fall back to 0 or none without a null check each. Static, so it outlives the reference.
    static const Json kEmptyRecords = Json::object();
    const Json *recordsPtr = profile_json::object(object, "records");
    const Json &records = recordsPtr ? *recordsPtr : kEmptyRecords;
    ShowcaseFocus f;
    f.weekPosition = optInteger(object, "week_pos");
    f.weekParticipants = optInteger(object, "week_of");
    if (const Json *last = member(object, "last_week"))
        f.lastWeek = FocusWeekResult::fromJson(*last);
    f.wins = integer(object, "wins", 0);
    // The outer count wins when present: 2 outside and 5 in "records" gives 2.
    f.podiums = member(object, "podiums") ? integer(object, "podiums", 0) : integer(records, "podiums", 0);
    f.weeksRanked = integer(records, "weeks_ranked", 0);
    f.totalSeconds = integer(records, "total_seconds", 0);
    f.totalSessions = integer(records, "total_sessions", 0);
    f.bestDay = datedBest(records, "best_day", "seconds", "day");
    f.bestMonth = datedBest(records, "best_month", "seconds", "month");
    f.longestSession = datedBest(records, "longest_session", "seconds", "at");
    return f;
}

} // namespace kelvra
