/*
 * Reads one member's entry in the progress of a live exam, with defaults for what the entry leaves
 * out.
 */
#include "features/screens/simulations/models/live_member_progress.h"

#include "core/models/sim_json.h"

namespace kelvra {

LiveMemberProgress LiveMemberProgress::fromJson(const Json &json)
{
    sim_json::requireObject(json, "a member's progress");
    LiveMemberProgress p;
    p.userId = sim_json::asText(json, "user_id");
    p.name = sim_json::text(json, "name", QStringLiteral("Usuário"));
    p.avatarConfig = sim_json::map(json, "avatar_config");
    // A member without a count yet is taken to have answered 0 questions.
    p.answered = sim_json::integer(json, "answered", 0);
    p.finished = sim_json::exactlyTrue(json, "finished");
    p.isMe = sim_json::exactlyTrue(json, "is_me");
    sim_json::checkText(json, "avatar_url");
    return p;
}

} // namespace kelvra
