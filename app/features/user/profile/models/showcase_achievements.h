#pragma once
// The achievements side of a profile: counts (overall and per tier), the emblems in the
// showcase, the latest unlocks, the titles the student may equip and the locked emblems
// closest to unlocking. The three emblem lists are read as Achievement rows, flagged
// unlocked or locked by the list they came in.

#include "core/models/achievement.h"
#include "features/user/profile/models/showcase_title.h"
#include "platform/json/json.h"

#include <QList>
#include <array>

namespace kelvra {

struct ShowcaseAchievements {
    qint64 unlocked = 0;
    qint64 total = 0;
    qint64 slots = 3;
    std::array<qint64, 5> byTier{}; // unlocked per tier, comum first
    bool pinned = false;            // the showcase is the owner's own pick
    QList<Achievement> showcase;
    QList<Achievement> recent;
    QList<TitleOption> titles;
    QList<Achievement> near; // progressValue holds the element's "progress"

    // Raises ProfileParseError (a mistyped row fails the reply).
    [[nodiscard]] static ShowcaseAchievements fromJson(const Json &object);
    [[nodiscard]] qint64 unlockedIn(EmblemTier tier) const { return byTier[std::size_t(tierLevel(tier) - 1)]; }
};

} // namespace kelvra
