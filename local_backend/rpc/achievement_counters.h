#pragma once
// What each achievement trigger type counts, on the server's own tables. The module that
// owns a trigger's data registers its counter from its own registration; the achievement
// checks ignore the value a client sends and ask the counter instead. A trigger type
// without a counter unlocks nothing yet.
//
// Types ending in "_position" count a ranking position, with a counter of their own that
// tells the place and how many the board ranks. A place means something only when it was
// earned and the board is large enough to make it one: an achievement of such a type
// unlocks when the student holds XP earned by studying (achievement XP is not a place
// earned), the place is above 0 and at most the requirement, and the board ranks at least
// max(kMinPlaceBoard, 2 × the requirement) students. So 10th of 10 in a state is no "top
// 10", and "top 100" needs a board of 200.


#include "platform/json/json.h"

#include <QString>
#include <functional>
#include <optional>

namespace kelvra::backend {

class Database;

using AchievementCounter = std::function<qint64(Database &db, const QString &uid)>;

struct BoardPlace {
    qint64 place = 0;     // 0: not ranked
    qint64 boardSize = 0; // the students the board ranks
};
using PositionCounter = std::function<BoardPlace(Database &db, const QString &uid)>;
inline constexpr qint64 kMinPlaceBoard = 10;

// Registering a type again replaces its counter.
void addAchievementCounter(const QString &triggerType, AchievementCounter counter);
void addPositionCounter(const QString &triggerType, PositionCounter counter);
// The place of a position type, none without a counter.
[[nodiscard]] std::optional<BoardPlace> placeOnBoard(Database &db, const QString &uid, const QString &triggerType);
// Whether a place reaches an achievement of that requirement, by the rule above.
[[nodiscard]] bool placeReaches(Database &db, const QString &uid, const BoardPlace &place, qint64 requirement);
[[nodiscard]] std::optional<qint64> countAchievementTrigger(Database &db, const QString &uid, const QString &triggerType);
[[nodiscard]] bool isPositionTrigger(const QString &triggerType);

// The catalogue with uid's progress, in the reply shape of "get_achievements_with_progress"
// (ordered by sort order), for the replies of other modules that list emblems.
[[nodiscard]] Json achievementRowsOf(Database &db, const QString &uid);

} // namespace kelvra::backend
