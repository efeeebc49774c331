#pragma once
// The weekly focus boards the procedure "get_timer_weekly_ranking" answers, for the other
// replies that show a student's place in the focus week (registered by the timer module).

#include "local_backend/rpc/board_walk.h"
#include "local_backend/server/database.h"

#include <QDateTime>
#include <QString>
#include <optional>
#include <utility>

namespace kelvra::backend {

class ApiCatalogue;

void registerTimerWeeklyRankingRpc(ApiCatalogue &catalogue);

namespace weekly_focus {

// The ranked students' focus of the focus week from `weekStart` (its Sunday, a Brasília
// date), nationally or in `state`, as the boards walk it.
[[nodiscard]] boards::BoardWalk boardWalk(const QDate &weekStart, const std::optional<QString> &state, const QDateTime &now);

// The seeded students' sessions of this and last week that have ended by now, added at most
// once an hour: every reply that reads a weekly focus board calls it first, so they all
// read the same rows.
void topUpSeededFocus(Database &db, const QDateTime &now);

// A student's place on the national board of the focus week from `weekStart`: the mark
// and position while they are on it, and the board's count either way.
struct Place {
    std::optional<boards::BoardMark> mark;
    qint64 position = 0; // 0 when not on the board
    qint64 participants = 0;
};
[[nodiscard]] Place nationalPlace(Database &db, const QDate &weekStart, const QString &uid, const QDateTime &now);

// The week starting at weekStart (UTC): "entries", the first `limit` ranked students, and
// "current_user", the viewer's row wherever it falls (null when not ranked); nationally,
// or in `state` when given.
[[nodiscard]] Json board(Database &db, const QDateTime &weekStart, const std::optional<QString> &state, const QString &viewer,
                         qint64 limit, const QDateTime &now);
// The student's national place in the last week that has ended; 0 when not ranked.
[[nodiscard]] qint64 lastWeekPosition(Database &db, const QString &uid, const QDateTime &now);
// The same place with the count of students that week's national board ranks.
[[nodiscard]] std::pair<qint64, qint64> lastWeekPlace(Database &db, const QString &uid, const QDateTime &now);

} // namespace weekly_focus

} // namespace kelvra::backend
