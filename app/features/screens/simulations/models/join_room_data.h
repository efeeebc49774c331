#pragma once
// The reply of joining a room by its code.

#include "platform/json/json.h"

#include <QString>

namespace kelvra {

struct JoinRoomData {
    QString roomId;

    // Throws SimulationParseError without a room id.
    [[nodiscard]] static JoinRoomData fromJson(const Json &json);
};

} // namespace kelvra
