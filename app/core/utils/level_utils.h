#pragma once
// The level curve shared by every view of XP: level L starts at 25 × (L − 1)² XP.

#include <QtGlobal>
#include <optional>

namespace kelvra {

struct LevelUpInfo {
    int oldLevel = 1;
    int newLevel = 1;
    qint64 newXp = 0;
    [[nodiscard]] bool isMultiLevelUp() const { return newLevel - oldLevel > 1; }
    friend bool operator==(const LevelUpInfo &, const LevelUpInfo &) = default;
};

class LevelUtils {
public:
    [[nodiscard]] static int levelFromXp(qint64 xp);
    // The XP at which the level starts: 0 for level 1, 400 for level 5.
    [[nodiscard]] static qint64 xpAtLevelStart(int level);
    [[nodiscard]] static qint64 xpSpanForLevel(int level);
    [[nodiscard]] static qint64 xpInCurrentLevel(qint64 xp);
    [[nodiscard]] static double progressInLevel(qint64 xp);
    // Only a rise of XP that crosses into a higher level answers.
    [[nodiscard]] static std::optional<LevelUpInfo> checkLevelUp(qint64 oldXp, qint64 newXp);
};

} // namespace kelvra
