#pragma once
// The student's achievement catalogue kept in the settings store, per user: the list as
// JSON text and the local time it was saved. A copy is fresh for 300 s (inclusive; a
// stamp in the future counts as fresh); removing the stamp ends its freshness at once
// while the list itself stays as the fallback of a failed fetch.

#include "core/models/achievement.h"

#include <QString>
#include <optional>
#include <vector>

namespace kelvra {

class AchievementCacheService {
public:
    static constexpr qint64 kFreshMs = 300'000;

    // The fresh copy; none when stale, unstamped, missing or unreadable.
    [[nodiscard]] std::optional<std::vector<Achievement>> getAchievements(const QString &uid) const;
    // The stored list whatever its age (or stamp); none when missing or unreadable.
    [[nodiscard]] std::optional<std::vector<Achievement>> getStoredAchievements(const QString &uid) const;
    void saveAchievements(const QString &uid, const std::vector<Achievement> &list);
    // Removes the stamp only.
    void invalidate(const QString &uid);
    // The list, the stamp and the keys older builds wrote.
    void clearAll(const QString &uid);

    [[nodiscard]] static QString listKey(const QString &uid);
    [[nodiscard]] static QString stampKey(const QString &uid);
};

} // namespace kelvra
