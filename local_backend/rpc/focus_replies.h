#pragma once
// The replies of the focus procedures, computed from "timer_sessions" on Brasília study
// days: the records block both replies share, the closed weeks of the race (places on the
// weekly focus boards), the current
// week with its goal and bonus, the cockpit and the dashboard.

#include "local_backend/rpc/focus_sessions.h"
#include "platform/json/json.h"

#include <QDateTime>
#include <vector>

namespace kelvra::backend::focus {

// One closed week of the race in which the student had focus.
struct WeekResult {
    QDate monday;
    qint64 seconds = 0;
    int position = 0;
    int participants = 0;
};

// The closed weeks (before today's) in which the student is on the national weekly focus
// board, oldest first, with their place on it; none while the student is kept out of
// rankings.
[[nodiscard]] std::vector<WeekResult> closedWeeks(Database &db, const QString &uid, const FocusHistory &history,
                                                  const QDate &today, const QDateTime &now);
// The all-time records of the student's focus.
[[nodiscard]] Json recordsBlock(const FocusHistory &history, const std::vector<WeekResult> &weeks, const QDate &today);
// The week from Monday that holds today: goal, focus, seven days, and the bonus (paid
// here when it is earned).
[[nodiscard]] Json weekBlock(Database &db, const QString &uid, const FocusHistory &history, const QDate &today,
                             const QDateTime &now);

[[nodiscard]] Json cockpitReply(Database &db, const QString &uid, const QDateTime &now);
// Refuses malformed parameters with RpcError ("invalid_range", "invalid_grain").
[[nodiscard]] Json dashboardReply(Database &db, const QString &uid, const Json &params, const QDateTime &now);

} // namespace kelvra::backend::focus
