#pragma once
// A user's last known streak in the settings store, "streak_v3_<id>": the JSON of a
// StreakData. A copy that was alive when stored but has broken since reads as 0 (and is
// rewritten so).

#include "core/user/streak/streak_data.h"

#include <QCoroTask>
#include <QString>
#include <optional>

namespace kelvra {

class StreakCacheService {
public:
    static constexpr char kStoreKeyPrefix[] = "streak_v3_";

    // None for a missing or unreadable copy.
    QCoro::Task<std::optional<StreakData>> get(QString userId) const;
    // Fetched-at is now; a failure is ignored.
    QCoro::Task<> save(int streak, QDateTime lastActivityDate, QString userId) const;
    QCoro::Task<> clear(QString userId) const;

    // The same, for callers that cannot await (the store answers at once).
    [[nodiscard]] static std::optional<StreakData> read(const QString &userId);
    static void write(const QString &userId, int streak, const QDateTime &lastActivityDate);
};

} // namespace kelvra
