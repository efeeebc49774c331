/*
 * Turns a JSON object into a set of display switches, looking up each flag by its own key with
 * true as the fallback.
 */
#include "features/user/profile/models/showcase_visibility.h"

#include "features/user/profile/models/profile_json.h"

namespace kelvra {

ShowcaseVisibility ShowcaseVisibility::fromJson(const Json &object)
{
    using profile_json::flagOr;
    ShowcaseVisibility v;
    v.state = flagOr(object, "state", true);
    v.bio = flagOr(object, "bio", true);
    v.stats = flagOr(object, "stats", true);
    v.goals = flagOr(object, "goals", true);
    v.heatmap = flagOr(object, "heatmap", true);
    v.achievements = flagOr(object, "achievements", true);
    v.performance = flagOr(object, "performance", true);
    // Reads v.stats, so it must stay below the line that sets it: records true with stats false
    // gives false.
    v.records = flagOr(object, "records", true) && v.stats;
    v.medals = flagOr(object, "medals", true);
    v.rankings = flagOr(object, "rankings", true);
    return v;
}

} // namespace kelvra
