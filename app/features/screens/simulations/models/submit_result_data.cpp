/*
 * Reads the hand-in reply into the room's status and the all-done flag.
 */
#include "features/screens/simulations/models/submit_result_data.h"

#include "core/models/sim_json.h"

namespace kelvra {

SubmitResultData SubmitResultData::fromJson(const Json &json)
{
    sim_json::requireObject(json, "the hand-in reply");
    SubmitResultData d;
    d.roomStatus = sim_json::text(json, "room_status", QStringLiteral("started"));
    // Needs roomStatus already set: without all_done, a "finished" status makes this true.
    d.allDone = sim_json::optionalBool(json, "all_done").value_or(d.roomStatus == QLatin1String("finished"));
    return d;
}

} // namespace kelvra
