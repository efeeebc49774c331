#pragma once
// The reply of saving a batch of answers.

#include "platform/json/json.h"

namespace kelvra {

struct SaveAnswersData {
    // Throws SimulationParseError when saved or answered is not a number.
    [[nodiscard]] static SaveAnswersData fromJson(const Json &json);
};

} // namespace kelvra
