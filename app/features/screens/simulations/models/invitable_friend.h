#pragma once
// A friend whom the host may invite to the room, with whether the friend is already in
// it or invited.

#include "platform/json/json.h"

#include <QString>

namespace kelvra {

struct InvitableFriend {
    QString userId;
    QString username;
    // The name, else the username.
    QString name;
    Json avatarConfig = Json::object();
    bool inRoom = false;
    bool invited = false;

    // Throws SimulationParseError for a mistyped key.
    [[nodiscard]] static InvitableFriend fromJson(const Json &json);
};

} // namespace kelvra
