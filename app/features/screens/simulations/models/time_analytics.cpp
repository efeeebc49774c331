/*
 * Reads the time figures and the list of slowest wrong answers, where TimeAnalytics::fromJson
 * builds each record as a SlowWrongQuestion.
 */
#include "features/screens/simulations/models/time_analytics.h"

#include "features/screens/simulations/models/analytics_json.h"
#include "core/models/sim_json.h"

namespace kelvra {

SlowWrongQuestion SlowWrongQuestion::fromJson(const Json &json)
{
    SlowWrongQuestion q;
    q.source = sim_json::text(json, "source", q.source);
    q.seconds = analytics_json::roundedInt(json, "seconds");
    q.difficulty = analytics_json::strictInt(json, "difficulty");
    // Tags are read leniently: a missing or non-array value leaves the list empty instead of
    // failing. Elements are not filtered by type, since each is turned into its text form.
    if (const auto tags = json.find("tags"); tags != json.end() && tags->is_array()) {
        for (const Json &tag : *tags)
            q.tags << sim_json::textForm(tag);
    }
    return q;
}

TimeAnalytics TimeAnalytics::fromJson(const Json &json)
{
    TimeAnalytics t;
    t.avgSecondsCorrect = analytics_json::roundedInt(json, "avg_seconds_correct");
    t.avgSecondsWrong = analytics_json::roundedInt(json, "avg_seconds_wrong");
    t.trackedQuestions = analytics_json::roundedInt(json, "tracked_questions");
    // Optional, so an absent ratio is not mistaken for 0.
    t.ratioWrongOverCorrect = analytics_json::strictReal(json, "ratio_wrong_over_correct");
    t.slowestWrong = analytics_json::records<SlowWrongQuestion>(json, "slowest_wrong");
    return t;
}

} // namespace kelvra
