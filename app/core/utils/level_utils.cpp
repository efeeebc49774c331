/*
 * Converts between XP and levels on a quadratic curve, where levelFromXp is the inverse of
 * xpAtLevelStart and the other methods build on it.
 */
#include "core/utils/level_utils.h"

#include <algorithm>
#include <cmath>

namespace kelvra {

int LevelUtils::levelFromXp(qint64 xp)
{
    if (xp <= 0)
        return 1;
    // 400 XP: the root is 20, 20 / 5 = 4, plus 1 is level 5; 399 XP floors to level 4.
    return static_cast<int>(std::floor(std::sqrt(static_cast<double>(xp)) / 5.0)) + 1;
}

qint64 LevelUtils::xpAtLevelStart(int level)
{
    const qint64 below = std::max(level, 1) - 1;
    return 25 * below * below;
}

qint64 LevelUtils::xpSpanForLevel(int level)
{
    const qint64 l = level;
    // The distance between two level starts: level 3 spans 225 - 100 = 125 XP.
    return l > 1 ? 25 * l * l - 25 * (l - 1) * (l - 1) : 25 * l * l;
}

qint64 LevelUtils::xpInCurrentLevel(qint64 xp)
{
    if (xp < 1)
        return xp;
    const qint64 below = levelFromXp(xp) - 1;
    return xp - 25 * below * below;
}

double LevelUtils::progressInLevel(qint64 xp)
{
    const qint64 span = xpSpanForLevel(levelFromXp(xp));
    if (span <= 0)
        return 1.0;
    // 500 XP is 100 into level 5, whose span is 225, so about 0.44. Negative XP clamps to 0.
    return std::clamp(static_cast<double>(xpInCurrentLevel(xp)) / static_cast<double>(span), 0.0, 1.0);
}

std::optional<LevelUpInfo> LevelUtils::checkLevelUp(qint64 oldXp, qint64 newXp)
{
    const int before = levelFromXp(oldXp);
    const int after = levelFromXp(newXp);
    if (newXp <= oldXp || after <= before)
        return std::nullopt;
    return LevelUpInfo{before, after, newXp};
}

} // namespace kelvra
