#pragma once
// One member's progress while a live exam runs.

#include "platform/json/json.h"

#include <QString>

namespace kelvra {

struct LiveMemberProgress {
    QString userId;
    QString name = QStringLiteral("Usuário");
    Json avatarConfig = Json::object();
    qint64 answered = 0;
    bool finished = false;
    bool isMe = false;

    // Throws SimulationParseError for a mistyped key.
    [[nodiscard]] static LiveMemberProgress fromJson(const Json &json);
};

} // namespace kelvra
