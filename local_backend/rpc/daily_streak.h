#pragma once
// The daily streak as the backend counts it: one step per Brasília calendar day (fixed
// UTC−3). Every procedure that counts a study action calls this and returns its block,
// under the key "streak" when the procedure has a reply of its own.

#include "platform/json/json.h"

#include <QDateTime>
#include <QString>

namespace kelvra::backend {

class Database;

// Counts today's activity for uid at now and returns the block
// {"status", "new_streak", "xp_gained", "has_bonus", "bonus_value"}: "already_updated"
// when today was counted before, "updated" for a day more (or a first day), "reset" when
// a streak of more than one day broke. The streak, its best and the XP go into the
// user's rows; the caller runs it inside its own transaction.
[[nodiscard]] Json applyDailyStreak(Database &db, const QString &uid, const QDateTime &now);

// The level of an XP total: floor(sqrt(xp) / 5) + 1, level 1 for xp ≤ 0.
[[nodiscard]] int levelForXp(qint64 xp);

// The Brasília calendar date of an instant.
[[nodiscard]] QDate brasiliaDate(const QDateTime &instant);

} // namespace kelvra::backend
