/*
 * Advances a student's daily streak and credits its XP, with days counted on the Brasília clock.
 * applyDailyStreak compares the stored last day with today, then either reports the day as already
 * counted or updates the streak row, credits the XP and copies the streak to the profile.
 */
#include "local_backend/rpc/daily_streak.h"

#include "local_backend/rpc/xp_ledger.h"
#include "local_backend/server/database.h"
#include "local_backend/server/server_clock.h"

#include <cmath>

namespace kelvra::backend {

namespace {
constexpr qint64 kDailyXp = 10;
constexpr qint64 kWeekBonusXp = 50; // every seventh day in a row
constexpr int kBonusEvery = 7;

QDate dayOf(const Json &row)
{
    const QString text = readString(row, "last_activity_date");
    // Plain dates; an older row may hold a whole timestamp, read on the Brasília clock.
    const QDate plain = QDate::fromString(text.left(10), Qt::ISODate);
    if (text.size() <= 10)
        return plain;
    // For example, 2024-05-02T01:30:00Z belongs to 1 May in Brasília, though its first ten
    // characters say 2 May.
    const QDateTime t = parseTimestamp(text);
    return t.isValid() ? brasiliaDate(t) : plain;
}
} // namespace

QDate brasiliaDate(const QDateTime &instant)
{
    // A fixed three hours behind UTC with no daylight saving, so the day changes at 03:00 UTC.
    return instant.toUTC().addSecs(-3 * 3600).date();
}

int levelForXp(qint64 xp)
{
    if (xp <= 0)
        return 1;
    // Level n starts at 25 * (n - 1)^2 XP: 24 gives level 1, 25 gives 2 and 100 gives 3.
    return int(std::floor(std::sqrt(double(xp)) / 5.0)) + 1;
}

Json applyDailyStreak(Database &db, const QString &uid, const QDateTime &now)
{
    const QDate today = brasiliaDate(now);
    const QString stamp = timestampText(now);
    // Makes sure a row exists, since the UPDATE below would silently change nothing without one.
    db.exec(QStringLiteral("INSERT OR IGNORE INTO user_streaks(user_id, updated_at) VALUES (?, ?)"), {uid, stamp});
    const Json row = db.one(QStringLiteral("SELECT current_streak, longest_streak, last_activity_date FROM user_streaks "
                                           "WHERE user_id = ?"),
                            {uid})
                         .value_or(Json::object());
    const qint64 current = readInt(row, "current_streak");
    const QDate last = dayOf(row);

    // A row dated today with a streak of 0 does not count as done and goes on to become 1.
    if (last.isValid() && last == today && current > 0)
        return Json{{"status", "already_updated"}, {"new_streak", current}, {"xp_gained", 0}, {"has_bonus", false},
                    {"bonus_value", 0}};

    // Only yesterday continues a streak; an older, invalid or future date starts again at 1.
    const bool continues = last.isValid() && last == today.addDays(-1) && current > 0;
    const qint64 next = continues ? current + 1 : 1;
    // A lapsed streak of 1 is reported as "updated", because the number stays at 1.
    const char *status = !continues && current > 1 ? "reset" : "updated";
    // Days 7, 14 and so on earn 10 + 50 = 60 XP.
    const bool bonus = next % kBonusEvery == 0;
    const qint64 gained = kDailyXp + (bonus ? kWeekBonusXp : 0);
    const qint64 longest = std::max(readInt(row, "longest_streak"), next);

    db.exec(QStringLiteral("UPDATE user_streaks SET current_streak = ?, longest_streak = ?, last_activity_date = ?, "
                           "updated_at = ? WHERE user_id = ?"),
            {next, longest, today.toString(Qt::ISODate), stamp, uid});
    creditXp(db, uid, gained, QStringLiteral("streak:") + today.toString(Qt::ISODate), now);
    // The two-argument max keeps the profile's own record when it is higher.
    db.exec(QStringLiteral("UPDATE user_profiles SET current_streak = ?, longest_streak = max(longest_streak, ?), updated_at = ? "
                           "WHERE user_id = ?"),
            {next, longest, stamp, uid});
    // xp_gained is all that was credited; bonus_value is the part of it the week earned.
    return Json{{"status", status}, {"new_streak", next}, {"xp_gained", gained}, {"has_bonus", bonus},
                {"bonus_value", bonus ? kWeekBonusXp : 0}};
}

} // namespace kelvra::backend
