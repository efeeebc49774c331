#pragma once
// What each achievement trigger type counts, on the server's own tables. The module that
// owns a trigger's data registers its counter from its own registration; the achievement
// checks ignore the value a client sends and ask the counter instead. A trigger type
// without a counter unlocks nothing yet.
//
// Types ending in "_position" count a ranking position: an achievement of such a type
// unlocks when the position is above 0 and at most its requirement.


#include "platform/json/json.h"

#include <QString>
#include <functional>
#include <optional>

namespace kelvra::backend {

class Database;

using AchievementCounter = std::function<qint64(Database &db, const QString &uid)>;

// Registering a type again replaces its counter.
void addAchievementCounter(const QString &triggerType, AchievementCounter counter);
[[nodiscard]] std::optional<qint64> countAchievementTrigger(Database &db, const QString &uid, const QString &triggerType);
[[nodiscard]] bool isPositionTrigger(const QString &triggerType);

// The catalogue with uid's progress, in the reply shape of "get_achievements_with_progress"
// (ordered by sort order), for the replies of other modules that list emblems.
[[nodiscard]] Json achievementRowsOf(Database &db, const QString &uid);

} // namespace kelvra::backend
