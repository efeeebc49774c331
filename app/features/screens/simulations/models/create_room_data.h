#pragma once
// The reply of every operation that makes a room: creation, a practice, a rematch and
// the weekly challenge. focus names the topics a generated practice concentrates on.

#include "platform/json/json.h"

#include <QString>
#include <QStringList>

namespace kelvra {

struct CreateRoomData {
    QString roomId;
    QStringList focus;

    // Throws SimulationParseError without a room id or when focus is not a list.
    [[nodiscard]] static CreateRoomData fromJson(const Json &json);
};

} // namespace kelvra
