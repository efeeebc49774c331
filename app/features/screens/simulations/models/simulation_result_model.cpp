/*
 * Builds a result page from the server's reply and derives two tallies from its answers. Parsing
 * fills the scalar fields and the answer list; wrong() and enemDisciplineScores() then walk that
 * list on every call and store nothing, so they follow any change to it.
 */
#include "features/screens/simulations/models/simulation_result_model.h"

#include "core/models/sim_json.h"

#include <algorithm>

namespace kelvra {

SimulationAnswerResult SimulationAnswerResult::fromJson(const Json &json)
{
    sim_json::requireObject(json, "an answer outcome");
    SimulationAnswerResult a;
    a.questionNumber = sim_json::integer(json, "question_number", 0);
    // An answer without a verdict counts as incorrect, and so adds to wrong().
    a.isCorrect = sim_json::optionalBool(json, "is_correct").value_or(false);
    a.discipline = sim_json::optionalText(json, "discipline");
    return a;
}

SimulationResultModel SimulationResultModel::fromJson(const Json &json)
{
    sim_json::requireObject(json, "the results reply");
    SimulationResultModel r;
    r.correct = sim_json::optionalInt(json, "correct");
    r.total = sim_json::integer(json, "total", 0);
    r.scorePct = sim_json::optionalInt(json, "score_pct");
    // The member's own initial value is passed as the fallback, which keeps the default text in
    // the struct alone.
    r.roomTitle = sim_json::text(json, "room_title", r.roomTitle);
    r.simulationType = sim_json::text(json, "simulation_type", r.simulationType);
    r.timeSpent = sim_json::optionalInt(json, "time_spent");
    for (const Json &item : sim_json::list(json, "answers"))
        r.answers.append(SimulationAnswerResult::fromJson(item));
    r.waitingResults = sim_json::optionalBool(json, "waiting_results").value_or(false);
    r.roomStatus = sim_json::text(json, "room_status", r.roomStatus);
    r.membersTotal = sim_json::integer(json, "members_total", 1);
    if (const auto it = json.find("standing"); it != json.end() && it->is_object())
        r.standing = SimulationStanding::fromJson(*it);
    r.xpEarned = sim_json::optionalInt(json, "xp_earned");
    r.mode = sim_json::text(json, "mode", r.mode);
    r.medal = sim_json::optionalText(json, "medal");
    r.expectedPct = sim_json::optionalInt(json, "expected_pct");
    r.placement = sim_json::optionalInt(json, "placement");
    r.placementXp = sim_json::integer(json, "placement_xp", 0);
    r.timedOut = sim_json::exactlyTrue(json, "timed_out");
    return r;
}

int SimulationResultModel::wrong() const
{
    // Counts listed answers only, not total minus correct: with a total of 10 and 7 answers
    // listed, 5 of them correct, this gives 2.
    return int(std::count_if(answers.begin(), answers.end(), [](const auto &a) { return !a.isCorrect; }));
}

DisciplineScores SimulationResultModel::enemDisciplineScores() const
{
    DisciplineScores scores;
    if (!isEnem() || waitingResults)
        return scores;
    for (const auto &a : answers) {
        if (!a.discipline || a.discipline->isEmpty())
            continue;
        // A linear search in a vector keeps the areas in order of first appearance, which a map
        // would lose.
        auto it = std::find_if(scores.begin(), scores.end(), [&](const auto &s) { return s.first == *a.discipline; });
        if (it == scores.end()) {
            scores.emplace_back(*a.discipline, DisciplineScore{});
            // Appending may reallocate the vector and invalidates the end iterator, so the new
            // entry's position is taken afresh.
            it = scores.end() - 1;
        }
        ++it->second.total;
        if (a.isCorrect)
            ++it->second.correct;
    }
    return scores;
}

} // namespace kelvra
