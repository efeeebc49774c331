#pragma once
// The weekly focus goal lives in one place, "focus_weekly_goals": written by
// "set_weekly_timer_goal" and, when the study cycle syncs it, by the cycle's windows and
// availability saves (the week's pool). The weekly bonus is paid once per week, from
// the cockpit, when the week's focus reaches a goal of at least kBonusMinGoalMinutes.

#include "local_backend/server/database.h"

#include <QDate>
#include <QDateTime>
#include <QString>

namespace kelvra::backend::focus {

inline constexpr int kBonusXp = 100;
inline constexpr int kBonusMinGoalMinutes = 300;
inline constexpr int kMaxGoalMinutes = 7 * 24 * 60;

// 0 means no goal; minutes beyond a whole week are kept at a week.
void setWeeklyGoal(Database &db, const QString &uid, qint64 minutes);
[[nodiscard]] int weeklyGoal(Database &db, const QString &uid);

// Whether the bonus of the week starting on monday was paid; pays it (XP credited once)
// when the week qualifies now.
bool settleWeeklyBonus(Database &db, const QString &uid, const QDate &monday, qint64 weekFocusSeconds, int goalMinutes,
                       const QDateTime &now);

} // namespace kelvra::backend::focus
