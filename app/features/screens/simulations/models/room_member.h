#pragma once
// One member of a room (a simulation_room_members row), possibly with the member's
// public profile joined in.

#include "features/screens/simulations/models/simulation_hash.h"
#include "platform/json/json.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <optional>

namespace kelvra {

struct RoomMember {
    QString id;
    QString roomId;
    QString userId;
    // "waiting", or "kicked" for a member whom the host removed.
    QString status = QStringLiteral("waiting");
    // As written by the server, not converted to local time.
    QDateTime joinedAt;
    std::optional<QString> name;
    std::optional<QString> username;
    std::optional<QString> avatarUrl;
    Json avatarConfig = Json::object();

    // Throws SimulationParseError for a missing id, room or user, or a mistyped key. A
    // missing or unreadable join time is now.
    [[nodiscard]] static RoomMember fromJson(const Json &json);

    // The name, else the username, else "Usuário".
    [[nodiscard]] QString displayName() const;
    [[nodiscard]] bool isKicked() const { return status == QLatin1String("kicked"); }
    // The member with the given profile values where they are set.
    [[nodiscard]] RoomMember withProfile(const std::optional<QString> &avatarUrl, const std::optional<QString> &name,
                                         const std::optional<QString> &username) const;

    // A change of name or avatar is the same member.
    friend bool operator==(const RoomMember &a, const RoomMember &b)
    {
        return a.id == b.id && a.status == b.status && a.username == b.username;
    }
};

[[nodiscard]] inline size_t qHash(const RoomMember &m, size_t seed = 0)
{
    return qHashMulti(seed, m.id, m.status, sim_hash::optional(m.username));
}

} // namespace kelvra
