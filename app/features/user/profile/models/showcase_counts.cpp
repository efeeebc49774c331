/*
 * Fills the number blocks from their JSON objects; datedBest is the shared reader for a value
 * paired with its date, also used by the focus records.
 */
#include "features/user/profile/models/showcase_counts.h"

#include "features/user/profile/models/profile_json.h"

namespace kelvra {

using profile_json::integer;

ShowcaseStats ShowcaseStats::fromJson(const Json &object)
{
    // Values are matched to fields by position, and all are qint64, so a changed field order in
    // the struct would compile and silently swap numbers.
    return {integer(object, "questions", 0), integer(object, "correct", 0), integer(object, "simulations", 0),
            integer(object, "focus_seconds", 0)};
}

ShowcaseWeek ShowcaseWeek::fromJson(const Json &object)
{
    // Positional as well: the order must stay that of the ShowcaseWeek fields.
    return {integer(object, "xp", 0), integer(object, "active_days", 0), integer(object, "prev_xp", 0),
            integer(object, "focus_seconds", 0), integer(object, "best_xp", 0)};
}

DatedBest datedBest(const Json &object, std::string_view key, std::string_view valueKey, std::string_view dateKey)
{
    const Json *inner = profile_json::object(object, key);
    if (!inner)
        return {};
    return {integer(*inner, valueKey, 0), profile_json::date(*inner, dateKey)};
}

ShowcaseRecords ShowcaseRecords::fromJson(const Json &object)
{
    ShowcaseRecords r;
    r.bestDayXp = datedBest(object, "best_day_xp", "xp", "day");
    r.bestWeekXp = datedBest(object, "best_week_xp", "xp", "week_start");
    r.bestDayQuestions = datedBest(object, "best_day_questions", "count", "day");
    // Stays none when absent, unlike the bests above, whose value falls back to 0.
    r.longestStreak = profile_json::optInteger(object, "longest_streak");
    return r;
}

} // namespace kelvra
