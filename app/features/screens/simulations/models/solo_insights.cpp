/*
 * Turns the insights reply for one solo run into typed parts. SoloInsights::fromJson splits the
 * reply into its nested objects and lists and hands each to the fromJson of the matching type.
 * Several keys are only type-checked and then dropped, so a reply can fail over a value that is
 * never stored.
 */
#include "features/screens/simulations/models/solo_insights.h"

#include "core/models/sim_json.h"

namespace kelvra {

// Only the experience points are kept. The loops check the remaining keys by expected type, text
// first and then numbers.
SoloRun SoloRun::fromJson(const Json &json)
{
    SoloRun r;
    r.xpEarned = sim_json::integer(json, "xp_earned", 0);
    for (const char *key : {"simulation_id", "room_id", "title", "completed_at"})
        sim_json::checkText(json, key);
    for (const char *key : {"score_pct", "total_correct", "total_questions", "time_spent"})
        sim_json::checkNumber(json, key);
    return r;
}

SoloPersonal SoloPersonal::fromJson(const Json &json)
{
    SoloPersonal p;
    // These stay optional so that having no earlier result remains distinct from an earlier score
    // of 0.
    p.previousBest = sim_json::optionalInt(json, "previous_best");
    p.previousAvg = sim_json::optionalInt(json, "previous_avg");
    p.deltaVsAvg = sim_json::optionalInt(json, "delta_vs_avg");
    p.newRecord = sim_json::exactlyTrue(json, "is_new_record");
    p.firstAttempt = sim_json::exactlyTrue(json, "is_first_attempt");
    sim_json::checkNumber(json, "attempts_before");
    return p;
}

SoloDifficulty SoloDifficulty::fromJson(const Json &json)
{
    SoloDifficulty d;
    // Empty when the reply gives no expectation, which differs from an expected 0.
    d.expectedPct = sim_json::optionalInt(json, "expected_pct");
    d.delta = sim_json::optionalInt(json, "delta");
    d.ratedQuestions = sim_json::integer(json, "rated_questions", 0);
    sim_json::checkNumber(json, "min_sample");
    return d;
}

SoloPace SoloPace::fromJson(const Json &json)
{
    SoloPace p;
    p.historySecondsPerQuestion = sim_json::optionalInt(json, "history_seconds_per_question");
    sim_json::checkNumber(json, "seconds_per_question");
    return p;
}

SoloTrendPoint SoloTrendPoint::fromJson(const Json &json)
{
    SoloTrendPoint t;
    t.title = sim_json::optionalText(json, "title");
    t.scorePct = sim_json::integer(json, "score_pct", 0);
    t.current = sim_json::exactlyTrue(json, "is_current");
    sim_json::checkText(json, "simulation_id");
    sim_json::checkText(json, "completed_at");
    return t;
}

SoloGroupInsight SoloGroupInsight::fromJson(const Json &json)
{
    SoloGroupInsight g;
    // The dash set as the member's default serves as the fallback name.
    g.name = sim_json::text(json, "name", g.name);
    g.correct = sim_json::integer(json, "correct", 0);
    g.total = sim_json::integer(json, "total", 0);
    g.pct = sim_json::integer(json, "pct", 0);
    g.historyPct = sim_json::optionalInt(json, "history_pct");
    return g;
}

SoloQuestionInsight SoloQuestionInsight::fromJson(const Json &json)
{
    SoloQuestionInsight q;
    q.order = sim_json::integer(json, "order", 0);
    q.timeSpent = sim_json::integer(json, "time_spent", 0);
    q.group = sim_json::optionalText(json, "group");
    q.globalPct = sim_json::optionalInt(json, "global_pct");
    q.difficulty = sim_json::optionalInt(json, "difficulty");
    // Left empty when absent, and an empty optional never equals "comunidade", so isCommunityRated
    // is then false.
    q.globalSource = sim_json::optionalText(json, "global_source");
    sim_json::checkNumber(json, "global_sample");
    return q;
}

SoloInsights SoloInsights::fromJson(const Json &json)
{
    // Only the outer value has to be an object. The parts below go through objectOrEmpty, so a
    // reply without "pace" still yields a SoloPace with its defaults.
    sim_json::requireObject(json, "the solo insights");
    SoloInsights s;
    s.run = SoloRun::fromJson(sim_json::objectOrEmpty(json, "run"));
    s.personal = SoloPersonal::fromJson(sim_json::objectOrEmpty(json, "personal"));
    s.difficulty = SoloDifficulty::fromJson(sim_json::objectOrEmpty(json, "difficulty"));
    s.pace = SoloPace::fromJson(sim_json::objectOrEmpty(json, "pace"));
    s.trend = sim_json::recordList<SoloTrendPoint>(json, "trend");
    // The by_tag list read next uses the same row type and is discarded; the call matters only for
    // the type errors it can raise.
    s.byGroup = sim_json::recordList<SoloGroupInsight>(json, "by_group");
    (void)sim_json::recordList<SoloGroupInsight>(json, "by_tag");
    s.questions = sim_json::recordList<SoloQuestionInsight>(json, "questions");
    // Falls back to "tag", so groupsAreTags is true when the reply names no axis.
    s.groupAxis = sim_json::text(json, "group_axis", s.groupAxis);
    s.tagsOverlap = sim_json::exactlyTrue(json, "tags_overlap");
    return s;
}

} // namespace kelvra
