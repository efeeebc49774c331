/*
 * Reads the analytics answer from JSON into plain integers, an optional tag and two nested
 * structs. fromJson takes each key through small helpers that decide what absent, null and
 * mistyped values mean. A mistyped value ends the read with an exception, so a caller gets a
 * complete result or none.
 */
#include "features/screens/timer/models/advanced_timer_analytics.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>
#include <limits>

namespace kelvra {

namespace {

[[noreturn]] void unreadable(const char *key)
{
    throw AdvancedTimerAnalyticsError(std::string("analytics: ") + key + " has the wrong type");
}

// A null pointer means the key is absent; a JSON null still gives a valid pointer. The result
// points into the map and must not outlive it.
const Json *analyticsKey(const Json &map, const char *key)
{
    const auto it = map.find(key);
    return it == map.end() ? nullptr : &*it;
}

// A number, truncated toward zero and clamped to int; absent gives 0. Null is not a number.
int analyticsInt(const Json &map, const char *key)
{
    const Json *v = analyticsKey(map, key);
    if (!v)
        return 0;
    if (v->is_number_integer()) {
        // Unsigned values are capped before the conversion, since one above the qint64 maximum
        // could otherwise turn negative and clamp to the wrong end.
        const qint64 n = v->is_number_unsigned() ? qint64(std::min<quint64>(v->get<quint64>(), quint64(std::numeric_limits<qint64>::max())))
                                                 : v->get<qint64>();
        return int(std::clamp<qint64>(n, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    if (v->is_number_float()) {
        const double d = std::trunc(v->get<double>());
        // Infinity goes to the limit of its sign. NaN compares false and gives the minimum.
        if (!std::isfinite(d))
            return d > 0 ? std::numeric_limits<int>::max() : std::numeric_limits<int>::min();
        // Clamped while still a double, because casting one outside the int range is undefined:
        // 3e9 becomes 2147483647.
        return int(std::clamp<double>(d, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
    }
    unreadable(key);
}

// Checks types and discards the values. Absent keys pass, but a null is not a number and throws.
void requireNumbers(const Json &map, std::initializer_list<const char *> keys)
{
    for (const char *key : keys) {
        if (const Json *v = analyticsKey(map, key); v && !v->is_number())
            unreadable(key);
    }
}

// A sub-map: absent or null reads as empty; anything else but a map is unreadable.
const Json &analyticsMap(const Json &map, const char *key)
{
    // Static, so the returned reference stays valid after the call.
    static const Json empty = Json::object();
    const Json *v = analyticsKey(map, key);
    if (!v || v->is_null())
        return empty;
    if (!v->is_object())
        unreadable(key);
    return *v;
}

} // namespace

AdvancedTimerAnalytics AdvancedTimerAnalytics::fromJson(const Json &answer)
{
    if (!answer.is_object())
        throw AdvancedTimerAnalyticsError("analytics: the answer is not a map");
    AdvancedTimerAnalytics a;
    a.focusScore = analyticsInt(answer, "focus_score");
    a.consistencyScore = analyticsInt(answer, "consistency_score");
    a.periodDays = analyticsInt(answer, "period_days");
    a.activeDays = analyticsInt(answer, "active_days");
    a.deepFocusDays = analyticsInt(answer, "deep_focus_days");
    a.bestWeekday = analyticsInt(answer, "best_weekday");
    requireNumbers(answer, {"best_weekday_minutes", "best_hour", "best_hour_minutes", "active_day_ratio",
                            "average_sessions_per_active_day", "total_minutes"});

    const Json &peak = analyticsMap(answer, "peak_window");
    a.peakWindow = {analyticsInt(peak, "start_hour"), analyticsInt(peak, "end_hour"), analyticsInt(peak, "minutes")};

    const Json &pomodoro = analyticsMap(answer, "pomodoro");
    a.pomodoro = {analyticsInt(pomodoro, "work_sessions"), analyticsInt(pomodoro, "completed_cycles"),
                  analyticsInt(pomodoro, "break_ratio")};
    requireNumbers(pomodoro, {"work_minutes", "break_minutes", "break_sessions"});

    // Unlike the sub-maps above, a best_tag of another type is not an error and just leaves
    // bestTag empty. Inside a map the checks are strict: a missing name gives an empty tag, a null
    // one throws.
    if (const Json *tag = analyticsKey(answer, "best_tag"); tag && tag->is_object()) {
        BestTagInsight best;
        if (const Json *name = analyticsKey(*tag, "tag"); name) {
            if (!name->is_string())
                unreadable("best_tag.tag");
            best.tag = name->get<QString>();
        }
        best.avgMinutes = analyticsInt(*tag, "avg_minutes");
        best.sessionCount = analyticsInt(*tag, "session_count");
        requireNumbers(*tag, {"total_minutes"});
        a.bestTag = best;
    }
    return a;
}

} // namespace kelvra
