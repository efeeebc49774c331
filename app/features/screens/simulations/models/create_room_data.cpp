/*
 * Reads the reply to a room-making call: the room id is mandatory, and the focus topics are taken
 * in reply order, each in its text form.
 */
#include "features/screens/simulations/models/create_room_data.h"

#include "core/models/sim_json.h"

namespace kelvra {

CreateRoomData CreateRoomData::fromJson(const Json &json)
{
    sim_json::requireObject(json, "the room reply");
    CreateRoomData d;
    d.roomId = sim_json::requiredText(json, "room_id");
    for (const Json &topic : sim_json::list(json, "focus"))
        d.focus << sim_json::textForm(topic);
    return d;
}

} // namespace kelvra
