/*
 * Builds the answer key from one reply: the model reads its own totals and hands each element of
 * the question list to the question parser. Most keys are read strictly, so one mistyped key in
 * one question throws through the loop and no key is returned. Ids and answers are taken in text
 * form whatever their type.
 */
#include "core/models/simulation_answer_key.h"

#include "core/models/sim_json.h"

namespace kelvra {

namespace {

// Keeps "no answer" apart from an empty one; asText alone would turn null into "".
std::optional<QString> optionalTextForm(const Json &json, const char *key)
{
    if (!sim_json::present(json, key))
        return std::nullopt;
    return sim_json::asText(json, key);
}

} // namespace

SimulationAnswerKeyQuestion SimulationAnswerKeyQuestion::fromJson(const Json &json)
{
    sim_json::requireObject(json, "an answer-key question");
    SimulationAnswerKeyQuestion q;
    q.questionNumber = sim_json::integer(json, "question_number", 0);
    q.questionId = sim_json::asText(json, "question_id");
    q.discipline = sim_json::optionalText(json, "discipline");
    q.year = sim_json::optionalInt(json, "year");
    q.context = sim_json::optionalText(json, "context");
    q.solution = sim_json::optionalText(json, "solution");
    // Elements that are not texts are skipped, but a value that is not a list still throws.
    for (const Json &item : sim_json::list(json, "files"))
        if (item.is_string())
            q.files << item.get<QString>();
    // Copied without a type check. The key is known to exist here, so at cannot fail.
    if (sim_json::present(json, "alternatives"))
        q.alternatives = json.at("alternatives");
    q.selectedAnswer = optionalTextForm(json, "selected_answer");
    q.correctAnswer = optionalTextForm(json, "correct_answer");
    // A null counts as not correct and a non-boolean throws, whereas a mistyped "flagged" just
    // reads as false.
    q.isCorrect = sim_json::optionalBool(json, "is_correct").value_or(false);
    q.flagged = sim_json::exactlyTrue(json, "flagged");
    // In text form the number 3 and the text "3" become the same entry of the set.
    for (const Json &item : sim_json::list(json, "eliminated"))
        q.eliminated.insert(sim_json::textForm(item));
    q.mySeconds = sim_json::integer(json, "my_seconds", 0);
    q.roomCorrectPct = sim_json::optionalInt(json, "room_correct_pct");
    return q;
}

SimulationAnswerKeyModel SimulationAnswerKeyModel::fromJson(const Json &json)
{
    sim_json::requireObject(json, "the answer-key reply");
    SimulationAnswerKeyModel k;
    // The member's initial value serves as the fallback, so the default is set in one place.
    k.roomTitle = sim_json::text(json, "room_title", k.roomTitle);
    k.simulationType = sim_json::text(json, "simulation_type", k.simulationType);
    k.correct = sim_json::integer(json, "correct", 0);
    k.total = sim_json::integer(json, "total", 0);
    k.scorePct = sim_json::integer(json, "score_pct", 0);
    for (const Json &item : sim_json::list(json, "questions"))
        k.questions.append(SimulationAnswerKeyQuestion::fromJson(item));
    k.isMultiplayer = sim_json::exactlyTrue(json, "is_multiplayer");
    return k;
}

} // namespace kelvra
