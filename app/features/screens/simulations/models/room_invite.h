#pragma once
// A pending invitation of the signed-in user to someone else's room. Invites have no
// value equality: two are the same only when they are the same object.

#include "platform/json/json.h"

#include <QString>

namespace kelvra {

struct RoomInvite {
    QString roomId;
    QString code;
    QString title = QStringLiteral("Simulado");
    // "invite", or "rematch".
    QString kind = QStringLiteral("invite");
    QString fromName = QStringLiteral("Alguém");
    qint64 questionCount = 0;
    qint64 durationSeconds = 0;
    qint64 membersCount = 0;
    qint64 maxMembers = 0;

    // Throws SimulationParseError for a mistyped key.
    [[nodiscard]] static RoomInvite fromJson(const Json &json);
    [[nodiscard]] bool isRematch() const { return kind == QLatin1String("rematch"); }
};

} // namespace kelvra
