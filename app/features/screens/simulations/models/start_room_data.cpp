/*
 * Checks the reply of starting a room and returns an empty value, keeping nothing from it.
 */
#include "features/screens/simulations/models/start_room_data.h"

#include "core/models/sim_json.h"

namespace kelvra {

StartRoomData StartRoomData::fromJson(const Json &json)
{
    sim_json::requireObject(json, "the start reply");
    sim_json::checkNumber(json, "question_count");
    return {};
}

} // namespace kelvra
