/*
 * Reads the period and the totals of an analytics reply key by key through the shared JSON
 * helpers, and checks trend entries without storing them.
 */
#include "features/screens/simulations/models/analytics_summary.h"

#include "features/screens/simulations/models/analytics_json.h"
#include "core/models/sim_json.h"

namespace kelvra {

using analytics_json::roundedInt;

AnalyticsPeriod AnalyticsPeriod::fromJson(const Json &json)
{
    AnalyticsPeriod p;
    // The member's own initial value is the fallback, so the default lives in the struct alone.
    p.source = sim_json::text(json, "source", p.source);
    p.tagsOverlap = sim_json::exactlyTrue(json, "tags_overlap");
    return p;
}

AnalyticsSummary AnalyticsSummary::fromJson(const Json &json)
{
    AnalyticsSummary s;
    s.simulations = roundedInt(json, "simulations");
    s.questionsAnswered = roundedInt(json, "questions_answered");
    s.correct = roundedInt(json, "correct");
    s.accuracyPct = roundedInt(json, "accuracy_pct");
    s.blank = roundedInt(json, "blank");
    s.avgSecondsPerQuestion = roundedInt(json, "avg_seconds_per_question");
    s.timedOutCount = roundedInt(json, "timed_out_count");
    s.distinctTags = roundedInt(json, "distinct_tags");
    return s;
}

void AnalyticsTrendPoint::check(const Json &json)
{
    // Both calls matter only for the exception they raise on a mistyped text; nothing is returned.
    sim_json::checkText(json, "title");
    sim_json::checkText(json, "source");
}

} // namespace kelvra
