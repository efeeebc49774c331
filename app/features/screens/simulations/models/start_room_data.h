#pragma once
// The reply of starting a room; the service reads its times itself.

#include "platform/json/json.h"

namespace kelvra {

struct StartRoomData {
    // Throws SimulationParseError when question_count is not a number.
    [[nodiscard]] static StartRoomData fromJson(const Json &json);
};

} // namespace kelvra
