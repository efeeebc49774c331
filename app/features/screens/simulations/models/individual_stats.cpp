/*
 * Turns the reply about the user's own simulations into plain value structs.
 * IndividualStats::fromJson is the way in: it checks that the reply is an object, hands the
 * summary map and the lists to the fromJson of the matching struct, and reads the streak and medal
 * maps itself. Each reader fills a local struct and returns it at the end, so a throw on the way
 * leaves the caller with no half-read result.
 */
#include "features/screens/simulations/models/individual_stats.h"

#include "core/models/sim_json.h"

namespace kelvra {

IndividualSummary IndividualSummary::fromJson(const Json &json)
{
    IndividualSummary s;
    s.totalSimulations = sim_json::lenientInt(json, "total_simulations");
    s.avgScore = sim_json::lenientInt(json, "avg_score");
    s.bestScore = sim_json::lenientInt(json, "best_score");
    s.totalQuestions = sim_json::lenientInt(json, "total_questions");
    s.totalCorrect = sim_json::lenientInt(json, "total_correct");
    s.accuracyPct = sim_json::lenientInt(json, "accuracy_pct");
    s.avgTimeSeconds = sim_json::lenientInt(json, "avg_time_seconds");
    s.totalTimeSeconds = sim_json::lenientInt(json, "total_time_seconds");
    (void)sim_json::lenientInt(json, "worst_score");
    return s;
}

ScoreHistoryPoint ScoreHistoryPoint::fromJson(const Json &json)
{
    ScoreHistoryPoint p;
    p.id = sim_json::requiredText(json, "id");
    // The field's own default is passed as the fallback, so a missing title stays "Simulado" and
    // the header remains the one place that sets it.
    p.title = sim_json::text(json, "title", p.title);
    p.olympiadName = sim_json::text(json, "olympiad_name", p.olympiadName);
    p.scorePct = sim_json::lenientInt(json, "score_pct");
    p.totalQuestions = sim_json::lenientInt(json, "total_questions");
    p.totalCorrect = sim_json::lenientInt(json, "total_correct");
    p.completedAt = sim_json::timestamp(json, "completed_at");
    // These three keys are not kept, yet a wrong JSON type in one of them still throws.
    sim_json::checkText(json, "room_id");
    sim_json::checkBool(json, "is_multiplayer");
    sim_json::checkText(json, "simulation_type");
    return p;
}

RecentSimulation RecentSimulation::fromJson(const Json &json)
{
    RecentSimulation r;
    r.id = sim_json::requiredText(json, "id");
    // A simulation without a room is valid, so this stays empty, whereas a missing id above
    // throws.
    r.roomId = sim_json::optionalText(json, "room_id");
    r.title = sim_json::text(json, "title", r.title);
    r.olympiadName = sim_json::text(json, "olympiad_name", r.olympiadName);
    r.scorePct = sim_json::lenientInt(json, "score_pct");
    r.totalQuestions = sim_json::lenientInt(json, "total_questions");
    r.totalCorrect = sim_json::lenientInt(json, "total_correct");
    r.completedAt = sim_json::timestamp(json, "completed_at");
    // A missing flag counts as not multiplayer.
    r.isMultiplayer = sim_json::optionalBool(json, "is_multiplayer").value_or(false);
    (void)sim_json::lenientInt(json, "time_spent");
    sim_json::checkText(json, "simulation_type");
    return r;
}

OlympiadStat OlympiadStat::fromJson(const Json &json)
{
    OlympiadStat o;
    // Olympiad entries need no id: one without a name is kept as "Desconhecida".
    o.olympiadName = sim_json::text(json, "olympiad_name", o.olympiadName);
    o.avgScore = sim_json::lenientInt(json, "avg_score");
    o.count = sim_json::lenientInt(json, "count");
    o.totalCorrect = sim_json::lenientInt(json, "total_correct");
    o.totalQ = sim_json::lenientInt(json, "total_q");
    sim_json::checkText(json, "olympiad_id");
    return o;
}

DisciplineStat DisciplineStat::fromJson(const Json &json)
{
    DisciplineStat d;
    // accuracyPct() works on these two: 7 correct of 9 gives 700 / 9 = 77.
    d.totalCorrect = sim_json::lenientInt(json, "total_correct");
    d.totalQ = sim_json::lenientInt(json, "total_q");
    return d;
}

IndividualStats IndividualStats::fromJson(const Json &json)
{
    sim_json::requireObject(json, "the individual statistics");
    IndividualStats s;
    s.summary = IndividualSummary::fromJson(sim_json::map(json, "summary"));
    s.scoreHistory = sim_json::recordList<ScoreHistoryPoint>(json, "score_history");
    s.byOlympiad = sim_json::recordList<OlympiadStat>(json, "by_olympiad");
    s.recent = sim_json::recordList<RecentSimulation>(json, "recent");
    // The streak and the medals have no fromJson of their own. Their counts fall back to 0 and,
    // unlike the summary numbers, are not read leniently, so a count sent as text is an error.
    const Json streak = sim_json::map(json, "week_streak");
    s.weekStreak.current = sim_json::integer(streak, "current", 0);
    s.weekStreak.best = sim_json::integer(streak, "best", 0);
    s.weekStreak.thisWeek = sim_json::exactlyTrue(streak, "this_week");
    const Json medals = sim_json::map(json, "medals");
    s.medals.gold = sim_json::integer(medals, "gold", 0);
    s.medals.silver = sim_json::integer(medals, "silver", 0);
    s.medals.bronze = sim_json::integer(medals, "bronze", 0);
    (void)sim_json::recordList<DisciplineStat>(json, "by_discipline");
    return s;
}

} // namespace kelvra
