/*
 * Reads the join reply, where the room id is the one value kept.
 */
#include "features/screens/simulations/models/join_room_data.h"

#include "core/models/sim_json.h"

namespace kelvra {

JoinRoomData JoinRoomData::fromJson(const Json &json)
{
    sim_json::requireObject(json, "the join reply");
    return JoinRoomData{sim_json::requiredText(json, "room_id")};
}

} // namespace kelvra
