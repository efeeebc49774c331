/*
 * Reads a room member, picks the name to show and merges in profile values that arrive separately.
 * Members are values: withProfile returns a changed copy and leaves the original as it was.
 */
#include "features/screens/simulations/models/room_member.h"

#include "core/models/sim_json.h"
#include "platform/async/clock.h"

namespace kelvra {

RoomMember RoomMember::fromJson(const Json &json)
{
    sim_json::requireObject(json, "a room member");
    RoomMember m;
    m.id = sim_json::requiredText(json, "id");
    m.roomId = sim_json::requiredText(json, "room_id");
    m.userId = sim_json::requiredText(json, "user_id");
    m.status = sim_json::text(json, "status", QStringLiteral("waiting"));
    const auto joined = json.find("joined_at");
    // A missing key and an unreadable time both end at the current time. The join time takes no
    // part in equality, so reading the same row twice still gives equal members.
    m.joinedAt = (joined == json.end() ? std::nullopt : sim_json::parseIso(*joined)).value_or(Clock::now());
    m.name = sim_json::optionalText(json, "name");
    m.username = sim_json::optionalText(json, "username");
    m.avatarUrl = sim_json::optionalText(json, "avatar_url");
    m.avatarConfig = sim_json::map(json, "avatar_config");
    return m;
}

QString RoomMember::displayName() const
{
    // An empty name is passed over like a missing one: name "" with username "ana" shows "ana".
    if (name && !name->isEmpty())
        return *name;
    if (username && !username->isEmpty())
        return *username;
    return QStringLiteral("Usuário");
}

RoomMember RoomMember::withProfile(const std::optional<QString> &newAvatarUrl, const std::optional<QString> &newName,
                                   const std::optional<QString> &newUsername) const
{
    RoomMember m = *this;
    // An unset argument keeps the old value, so this cannot clear a field. A new username makes
    // the copy unequal to the original; a new name or avatar does not.
    if (newAvatarUrl)
        m.avatarUrl = newAvatarUrl;
    if (newName)
        m.name = newName;
    if (newUsername)
        m.username = newUsername;
    return m;
}


} // namespace kelvra
