#pragma once
// One combination of filter values of an olympiad's questions with how many questions it
// holds. A 0 year, level or stage means the question group has no such value.

#include "platform/json/json.h"

namespace kelvra {

struct QuestionCombo {
    qint64 year = 0;
    qint64 level = 0;
    qint64 stage = 0;
    qint64 count = 0;

    // Every key must hold a number; a missing one throws SimulationParseError.
    [[nodiscard]] static QuestionCombo fromJson(const Json &json);
};

} // namespace kelvra
