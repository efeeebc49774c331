/*
 * Reads one member from the list of those still answering.
 */
#include "features/screens/simulations/models/pending_member.h"

#include "core/models/sim_json.h"

namespace kelvra {

PendingMember PendingMember::fromJson(const Json &json)
{
    sim_json::requireObject(json, "a pending member");
    PendingMember m;
    m.userId = sim_json::asText(json, "user_id");
    m.name = sim_json::text(json, "name", QStringLiteral("Usuário"));
    m.avatarConfig = sim_json::map(json, "avatar_config");
    // Neither key below is stored, but a mistyped one still fails the entry, and with it the
    // RoomProgress being read.
    sim_json::checkText(json, "avatar_url");
    sim_json::checkNumber(json, "answered");
    return m;
}

} // namespace kelvra
