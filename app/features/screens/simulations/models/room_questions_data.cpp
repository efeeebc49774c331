/*
 * Reads the exam content of a room and measures how far this device's clock is from the server's.
 * Questions are read strictly, the user's saved answers tolerantly, so a broken answer entry costs
 * that answer and not the exam.
 */
#include "features/screens/simulations/models/room_questions_data.h"

#include "core/models/sim_json.h"
#include "platform/async/clock.h"

namespace kelvra {

RoomQuestionsData RoomQuestionsData::fromJson(const Json &json)
{
    sim_json::requireObject(json, "the room questions");
    RoomQuestionsData d;
    const Json questions = sim_json::list(json, "questions");
    d.questions.reserve(qsizetype(questions.size()));
    for (const Json &q : questions)
        d.questions << SimulationQuestion::fromJson(q);
    d.serverTime = sim_json::timestamp(json, "server_now");
    d.startedAt = sim_json::timestamp(json, "started_at");
    d.myStatus = sim_json::optionalText(json, "my_status");
    d.showProgress = sim_json::trueUnlessFalse(json, "show_progress");
    for (const Json &answer : sim_json::list(json, "my_answers")) {
        if (!answer.is_object())
            continue;
        const auto order = answer.find("order");
        if (order == answer.end())
            continue;
        // The order is the map key, so an answer without a usable one has no place to go.
        const auto key = sim_json::numberValue(*order);
        if (!key)
            continue;
        d.myAnswers.insert(*key, ExamAnswerState::fromServer(answer));
    }
    d.durationSeconds = sim_json::integer(json, "duration_seconds", 3600);
    d.title = sim_json::optionalText(json, "title");
    d.code = sim_json::optionalText(json, "code");
    d.maxMembers = sim_json::integer(json, "max_members", 1);
    return d;
}

std::chrono::microseconds RoomQuestionsData::clockSkew() const
{
    // Zero here means unknown as well as equal clocks.
    if (!serverTime)
        return std::chrono::microseconds(0);
    // Positive when the server is ahead: a lead of 1500 ms returns 1500000 microseconds. The
    // device time is read at the call, so a late call gives a smaller result; call it soon after
    // the reply arrives.
    return std::chrono::milliseconds(serverTime->toMSecsSinceEpoch() - Clock::nowMs());
}

} // namespace kelvra
