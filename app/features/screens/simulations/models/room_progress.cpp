/*
 * Reads the state of a room whose members are handing in, including those still pending.
 */
#include "features/screens/simulations/models/room_progress.h"

#include "core/models/sim_json.h"

namespace kelvra {

RoomProgress RoomProgress::fromJson(const Json &json)
{
    sim_json::requireObject(json, "the room progress");
    RoomProgress p;
    p.roomStatus = sim_json::text(json, "room_status", QString());
    p.membersTotal = sim_json::integer(json, "members_total", 0);
    p.membersFinished = sim_json::integer(json, "members_finished", 0);
    p.waitingResults = sim_json::exactlyTrue(json, "waiting_results");
    p.iSubmitted = sim_json::exactlyTrue(json, "i_submitted");
    // One malformed member throws and discards the whole progress. The list is not checked against
    // membersTotal and membersFinished, so its length need not equal their difference.
    for (const Json &e : sim_json::list(json, "pending_members"))
        p.pendingMembers << PendingMember::fromJson(e);
    return p;
}

} // namespace kelvra
