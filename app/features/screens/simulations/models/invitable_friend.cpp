/*
 * Reads one entry of the host's friend list into an InvitableFriend.
 */
#include "features/screens/simulations/models/invitable_friend.h"

#include "core/models/sim_json.h"

namespace kelvra {

InvitableFriend InvitableFriend::fromJson(const Json &json)
{
    sim_json::requireObject(json, "a friend");
    InvitableFriend f;
    f.userId = sim_json::asText(json, "user_id");
    f.username = sim_json::text(json, "username", QString());
    // Needs the username read just above, which stands in for a missing name. With neither key,
    // both end up empty.
    f.name = sim_json::optionalText(json, "name").value_or(f.username);
    f.avatarConfig = sim_json::map(json, "avatar_config");
    f.inRoom = sim_json::exactlyTrue(json, "in_room");
    f.invited = sim_json::exactlyTrue(json, "invited");
    sim_json::checkText(json, "avatar_url");
    return f;
}

} // namespace kelvra
