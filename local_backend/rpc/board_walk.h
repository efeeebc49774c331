#pragma once
// A ranked board read the way an index gives it: the rows of one board walked in board
// order (score down, the time the score was reached up with an unknown time first, then
// the student's id), so a page reads only its own rows and a student's place is the count
// of the rows ahead of them. The XP boards and the weekly focus boards are both read so.

#include "local_backend/server/database.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <optional>

namespace kelvra::backend::boards {

// The board as a FROM and WHERE: `uid`, `score` and `reached` are the SQL expressions of a
// row's student, score and the time it was reached; `where` holds every condition of
// membership (the period, a score above 0, the visibility rule, the board's filter) and
// `args` its arguments.
struct BoardWalk {
    QString from;
    QString where;
    SqlArgs args;
    QString uid;
    QString score;
    QString reached;
};

// A student's place on a board: their score and the time it was reached.
struct BoardMark {
    qint64 score = 0;
    QVariant reached; // null when not known
    QString uid;
};

// The student's mark when they are on the board.
[[nodiscard]] std::optional<BoardMark> markOf(Database &db, const BoardWalk &walk, const QString &uid);

// `limit` rows from `offset` on, in order: [{"user_id", "score"}].
[[nodiscard]] Json pageOf(Database &db, const BoardWalk &walk, qint64 limit, qint64 offset);

[[nodiscard]] qint64 countOf(Database &db, const BoardWalk &walk);

// The mark's position (1 + the rows ahead of it), with the board's count when asked
// (taken in the same pass), and the row just ahead ({"user_id", "score"}) when asked.
struct Standing {
    qint64 position = 0;
    qint64 participants = 0; // 0 unless counted
    std::optional<Json> ahead;
};
[[nodiscard]] Standing standingOf(Database &db, const BoardWalk &walk, const BoardMark &mark, bool countAll, bool withAhead);

// The rows ahead of the mark, counting no further than `cap` (a podium needs no more).
[[nodiscard]] qint64 aheadCountOf(Database &db, const BoardWalk &walk, const BoardMark &mark, qint64 cap);

// "The row goes ahead of the mark" as an SQL condition, with its arguments.
[[nodiscard]] QString aheadSql(const BoardWalk &walk);
void aheadArgs(SqlArgs &args, const BoardMark &mark);

// What a reply may show of the returned students, by id, and of nobody else: "name",
// "username", "avatar_url", "avatar_config", "account_xp", "current_streak",
// "state_code", the public face's "show_name" and "show_state", and "name_style" and
// "name_speed" (defaults without settings).
[[nodiscard]] QHash<QString, Json> publicRowsOf(Database &db, const QStringList &ids, const QDateTime &now);

} // namespace kelvra::backend::boards
