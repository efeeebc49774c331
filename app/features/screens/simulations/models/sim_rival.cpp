/*
 * Reads one rival, settling the shown name while reading, so that users of the record need no
 * fallback of their own. The figures go through one rounding reader. The listed meetings and their
 * total are read separately, and hiddenMatches works out the difference.
 */
#include "features/screens/simulations/models/sim_rival.h"

#include "features/screens/simulations/models/analytics_json.h"
#include "core/models/sim_json.h"

namespace kelvra {

SimRival SimRival::fromJson(const Json &json)
{
    using analytics_json::roundedInt;
    SimRival r;
    r.userId = sim_json::text(json, "user_id", QString());
    const QString name = sim_json::text(json, "name", QString()).trimmed();
    const std::optional<QString> username = sim_json::optionalText(json, "username");
    // Trimming can leave an empty text here, not none, which is why the fallback below tests both.
    if (username)
        r.username = username->trimmed();
    if (!name.isEmpty())
        r.name = name;
    else if (r.username && !r.username->isEmpty())
        r.name = *r.username;
    else
        r.name = QStringLiteral("Usuário");
    r.avatarConfig = analytics_json::objectOf(json, "avatar_config");
    r.roomsTogether = roundedInt(json, "rooms_together");
    r.myAvgScore = roundedInt(json, "my_avg_score");
    r.theirAvgScore = roundedInt(json, "their_avg_score");
    r.myAvgSeconds = roundedInt(json, "my_avg_seconds");
    r.theirAvgSeconds = roundedInt(json, "their_avg_seconds");
    r.wins = roundedInt(json, "wins");
    r.losses = roundedInt(json, "losses");
    r.ties = roundedInt(json, "ties");
    r.headToHead = analytics_json::records<HeadToHeadMatch>(json, "head_to_head");
    r.h2hTotal = roundedInt(json, "h2h_total");
    // Not kept, only checked for its type.
    sim_json::checkText(json, "avatar_url");
    return r;
}

qint64 SimRival::hiddenMatches() const
{
    // A total of 12 with 10 listed gives 2. A total below the listed number, say 0 with 3 listed,
    // would give -3 and is held at 0.
    const qint64 hidden = h2hTotal - qint64(headToHead.size());
    return hidden > 0 ? hidden : 0;
}

} // namespace kelvra
