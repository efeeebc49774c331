/*
 * Keeps one weekly goal per student and pays the weekly bonus against it. A row in
 * focus_week_bonuses marks the week as paid, so later calls for that week find it and credit
 * nothing.
 */
#include "local_backend/rpc/focus_goal.h"

#include "local_backend/rpc/focus_sessions.h"
#include "local_backend/rpc/xp_ledger.h"
#include "local_backend/server/server_clock.h"

#include <algorithm>

namespace kelvra::backend::focus {

void setWeeklyGoal(Database &db, const QString &uid, qint64 minutes)
{
    // A negative goal becomes 0, which reads back the same as no goal.
    const qint64 kept = std::clamp<qint64>(minutes, 0, kMaxGoalMinutes);
    db.exec(QStringLiteral("INSERT INTO focus_weekly_goals(user_id, goal_minutes) VALUES (?, ?) "
                           "ON CONFLICT(user_id) DO UPDATE SET goal_minutes = excluded.goal_minutes"),
            {uid, kept});
}

int weeklyGoal(Database &db, const QString &uid)
{
    const auto row = db.one(QStringLiteral("SELECT goal_minutes FROM focus_weekly_goals WHERE user_id = ?"), {uid});
    return row ? int(readInt(*row, "goal_minutes")) : 0;
}

bool settleWeeklyBonus(Database &db, const QString &uid, const QDate &monday, qint64 weekFocusSeconds, int goalMinutes,
                       const QDateTime &now)
{
    const QString week = isoDay(monday);
    // Checked before the goal, so a paid week stays paid even if the goal is raised afterwards.
    if (db.one(QStringLiteral("SELECT 1 FROM focus_week_bonuses WHERE user_id = ? AND week_start = ?"), {uid, week}))
        return true;
    // A goal of 600 minutes needs 36000 seconds of focus; one below the minimum does not pay.
    if (goalMinutes < kBonusMinGoalMinutes || weekFocusSeconds < qint64(goalMinutes) * 60)
        return false;
    db.exec(QStringLiteral("INSERT INTO focus_week_bonuses(user_id, week_start, goal_minutes, xp, paid_at) VALUES (?, ?, ?, ?, ?)"),
            {uid, week, goalMinutes, kBonusXp, timestampText(now)});
    (void)creditXp(db, uid, kBonusXp, QStringLiteral("focus_week_bonus"), now);
    return true;
}

} // namespace kelvra::backend::focus
