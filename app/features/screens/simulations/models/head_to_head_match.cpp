/*
 * Reads one match between two players from a reply; title and outcome fall back to the struct's
 * own initial values, and both scores go through the rounding reader the analytics models use.
 */
#include "features/screens/simulations/models/head_to_head_match.h"

#include "features/screens/simulations/models/analytics_json.h"
#include "core/models/sim_json.h"

namespace kelvra {

HeadToHeadMatch HeadToHeadMatch::fromJson(const Json &json)
{
    HeadToHeadMatch m;
    // An absent room id reads as an empty string here.
    m.roomId = sim_json::text(json, "room_id", QString());
    m.title = sim_json::text(json, "title", m.title);
    m.completedAt = sim_json::timestamp(json, "completed_at");
    m.myScore = analytics_json::roundedInt(json, "my_score");
    m.theirScore = analytics_json::roundedInt(json, "their_score");
    m.outcome = sim_json::text(json, "outcome", m.outcome);
    return m;
}

} // namespace kelvra
