/*
 * Flattens the replies of block actions into plain records. Both readers take their numbers
 * through readInt, whose fall-back is 0, and the nested streak object is unpacked into fields of
 * the credit itself.
 */
#include "features/screens/study_cycle/models/study_credit_result.h"

#include "core/models/cycle_json.h"

#include <algorithm>

namespace kelvra {

int StudyCreditResult::readInt(const Json &object, const char *key)
{
    return cycle_json::integer(object, key, 0);
}

StudyCreditResult StudyCreditResult::fromJson(const Json &o)
{
    using namespace cycle_json;
    StudyCreditResult r;
    r.minutes = readInt(o, "minutes");
    r.xp = readInt(o, "xp");
    r.isManual = flag(o, "is_manual");
    const Json &streak = valueAt(o, "streak");
    // Without a streak object the three streak fields keep their defaults: false, 0 and 0.
    if (streak.is_object()) {
        const Json &status = valueAt(streak, "status");
        // The type test must come first, since get<QString>() runs only when it passes.
        r.streakUpdated = status.is_string() && status.get<QString>() == QLatin1String("updated");
        r.newStreak = readInt(streak, "new_streak");
        // A negative gain counts as 0.
        r.streakXp = std::max(0, readInt(streak, "xp_gained"));
    }
    r.passCompleted = flag(o, "pass_completed");
    // Only the fact that mastery XP was paid is kept, not its amount.
    r.mastered = readInt(o, "mastered_xp") > 0;
    r.roundClosed = flag(o, "round_closed");
    return r;
}

StudyCheckinResult StudyCheckinResult::fromJson(const Json &o)
{
    using namespace cycle_json;
    StudyCheckinResult r;
    r.alreadyAnswered = flag(o, "already_answered");
    r.extraBlocksAdded = StudyCreditResult::readInt(o, "extra_blocks_added");
    r.reviewAdded = flag(o, "review_added");
    r.masteryDeferred = flag(o, "mastery_deferred");
    r.reviewDemoted = flag(o, "review_demoted");
    return r;
}

} // namespace kelvra
