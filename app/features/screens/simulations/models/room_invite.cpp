/*
 * Reads one room invitation, filling gaps with texts and zeros that can be displayed.
 */
#include "features/screens/simulations/models/room_invite.h"

#include "core/models/sim_json.h"

namespace kelvra {

RoomInvite RoomInvite::fromJson(const Json &json)
{
    sim_json::requireObject(json, "an invite");
    RoomInvite i;
    i.roomId = sim_json::asText(json, "room_id");
    i.code = sim_json::asText(json, "code");
    i.title = sim_json::text(json, "title", QStringLiteral("Simulado"));
    // An invite without a kind is an ordinary one, so isRematch() is false for it.
    i.kind = sim_json::text(json, "kind", QStringLiteral("invite"));
    i.fromName = sim_json::text(json, "from_name", QStringLiteral("Alguém"));
    i.questionCount = sim_json::integer(json, "question_count", 0);
    i.durationSeconds = sim_json::integer(json, "duration_seconds", 0);
    // Both member counts are 0 when not sent, so a 0 maximum does not by itself mean a full room.
    i.membersCount = sim_json::integer(json, "members_count", 0);
    i.maxMembers = sim_json::integer(json, "max_members", 0);
    sim_json::checkText(json, "simulation_type");
    return i;
}

} // namespace kelvra
