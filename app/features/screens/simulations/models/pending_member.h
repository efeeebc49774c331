#pragma once
// A member who has not handed in yet, as the room progress lists them.

#include "platform/json/json.h"

#include <QString>

namespace kelvra {

struct PendingMember {
    QString userId;
    QString name = QStringLiteral("Usuário");
    Json avatarConfig = Json::object();

    // Throws SimulationParseError for a mistyped key (avatar_url and answered are
    // checked too, though not kept).
    [[nodiscard]] static PendingMember fromJson(const Json &json);
};

} // namespace kelvra
