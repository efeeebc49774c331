#pragma once
// Shows a simulation question with the bank's question card: the bank's record built
// from it. Pure apart from the creation time it stamps, so the exam converts each
// question once and keeps the result.

#include "core/models/question_model.h"
#include "core/models/simulation_question.h"

namespace kelvra {

struct SimulationQuestionAdapter {
    [[nodiscard]] static QuestionModel toQuestionModel(const SimulationQuestion &question);
};

} // namespace kelvra
