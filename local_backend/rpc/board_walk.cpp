/*
 * Builds the queries of a ranked board from the SQL fragments of a BoardWalk. A caller gets a
 * student's mark from markOf and hands it to standingOf or aheadCountOf, which share the condition
 * of aheadSql and the values of aheadArgs. Placeholders are positional, so each argument list must
 * follow the order of the fragments in the finished text. publicRowsOf stands apart and fetches
 * what may be shown of the students found.
 */
#include "local_backend/rpc/board_walk.h"

#include "local_backend/rpc/minor_rules.h"

namespace kelvra::backend::boards {

std::optional<BoardMark> markOf(Database &db, const BoardWalk &walk, const QString &uid)
{
    if (uid.isEmpty())
        return std::nullopt;
    SqlArgs args = walk.args;
    args.push_back(uid);
    // The uid, score and reached fragments must hold no placeholders: they are repeated and moved
    // between queries, while walk.args is bound only once, for the where fragment.
    const auto row = db.one(QStringLiteral("SELECT %1 AS score, %2 AS reached FROM %3 WHERE %4 AND %5 = ?")
                                .arg(walk.score, walk.reached, walk.from, walk.where, walk.uid),
                            args);
    if (!row)
        return std::nullopt;
    const auto reached = optString(*row, "reached");
    // An unknown time stays a null QVariant, which aheadSql treats as earlier than any known time.
    return BoardMark{readInt(*row, "score"), reached ? QVariant(*reached) : QVariant(), uid};
}

Json pageOf(Database &db, const BoardWalk &walk, qint64 limit, qint64 offset)
{
    SqlArgs args = walk.args;
    args.push_back(limit);
    args.push_back(offset);
    // SQLite sorts NULL first in ascending order, which puts unknown times ahead within a score.
    // The id settles the remaining ties, so pages of an unchanged board neither overlap nor skip
    // rows. aheadSql must express this same order, or positions would disagree with pages.
    return db.rows(QStringLiteral("SELECT %1 AS user_id, %2 AS score FROM %3 WHERE %4 ORDER BY %2 DESC, %5 ASC, %1 ASC "
                                  "LIMIT ? OFFSET ?")
                       .arg(walk.uid, walk.score, walk.from, walk.where, walk.reached),
                   args);
}

qint64 countOf(Database &db, const BoardWalk &walk)
{
    return db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2").arg(walk.from, walk.where), walk.args).toLongLong();
}

QString aheadSql(const BoardWalk &walk)
{
    // For a mark of score 50, time T2 and id b, a row goes ahead with score 60, with score 50 and
    // an unknown or earlier time, or with 50, T2 and id a. The mark's own row never does, as its
    // id is not below itself. IS is used for equal times because = with NULL is never true; for a
    // mark without a time, only other unknown times with a lower id tie ahead.
    return QStringLiteral("(%1 > ? OR (%1 = ? AND ((? IS NOT NULL AND (%2 IS NULL OR %2 < ?)) OR (%2 IS ? AND %3 < ?))))")
        .arg(walk.score, walk.reached, walk.uid);
}

void aheadArgs(SqlArgs &args, const BoardMark &mark)
{
    // One value per placeholder of aheadSql, in order: the score twice, the time three times, the
    // id once. Change both functions together.
    args.insert(args.end(), {mark.score, mark.score, mark.reached, mark.reached, mark.reached, mark.uid});
}

qint64 aheadCountOf(Database &db, const BoardWalk &walk, const BoardMark &mark, qint64 cap)
{
    SqlArgs args = walk.args;
    args.push_back(mark.score);
    aheadArgs(args, mark);
    args.push_back(cap);
    // The inner LIMIT stops the search early: with 40 rows ahead and a cap of 3 the answer is 3.
    // The score bound already follows from the ahead condition, but as a plain range it can be
    // served by an index.
    return db.scalar(QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM %1 WHERE %2 AND %3 >= ? AND %4 LIMIT ?)")
                         .arg(walk.from, walk.where, walk.score, aheadSql(walk)),
                     args)
        .toLongLong();
}

Standing standingOf(Database &db, const BoardWalk &walk, const BoardMark &mark, bool countAll, bool withAhead)
{
    Standing s;
    if (countAll) {
        // One pass over the board counts it and those ahead.
        SqlArgs args;
        // The mark's values go first here, because the CASE stands in the select list, before the
        // WHERE that uses walk.args.
        aheadArgs(args, mark);
        args.insert(args.end(), walk.args.begin(), walk.args.end());
        // sum() over no rows is NULL, so coalesce turns an empty board into 0 ahead and position
        // 1.
        const Json row = db.one(QStringLiteral("SELECT count(*) AS n, coalesce(sum(CASE WHEN %1 THEN 1 ELSE 0 END), 0) AS ahead "
                                               "FROM %2 WHERE %3")
                                    .arg(aheadSql(walk), walk.from, walk.where),
                                args)
                             .value_or(Json::object());
        s.participants = readInt(row, "n");
        s.position = readInt(row, "ahead") + 1;
    } else {
        // Only the rows from the top down to the mark's score are read.
        SqlArgs args = walk.args;
        args.push_back(mark.score);
        aheadArgs(args, mark);
        s.position = db.scalar(QStringLiteral("SELECT count(*) FROM %1 WHERE %2 AND %3 >= ? AND %4")
                                   .arg(walk.from, walk.where, walk.score, aheadSql(walk)),
                               args)
                         .toLongLong()
                     + 1;
    }
    // At position 1 nobody is ahead, so both lookups are skipped.
    if (withAhead && s.position > 1) {
        // The row just ahead: the lowest score ahead, met walking up the score from the
        // mark's, then the last of that score in board order.
        SqlArgs args = walk.args;
        args.push_back(mark.score);
        aheadArgs(args, mark);
        const QVariant score = db.scalar(QStringLiteral("SELECT %1 FROM %2 WHERE %3 AND %1 >= ? AND %4 ORDER BY %1 ASC LIMIT 1")
                                             .arg(walk.score, walk.from, walk.where, aheadSql(walk)),
                                         args);
        if (!score.isNull()) {
            SqlArgs last = walk.args;
            last.push_back(score);
            aheadArgs(last, mark);
            // Reversing the board order picks the nearest row: with 70, an early 60 and a late 60
            // ahead of a 50, the late 60 is returned. The ahead condition is still needed, since
            // at the mark's own score some rows may lie behind it.
            s.ahead = db.one(QStringLiteral("SELECT %1 AS user_id, %2 AS score FROM %3 WHERE %4 AND %2 = ? AND %5 "
                                            "ORDER BY %6 DESC, %1 DESC LIMIT 1")
                                 .arg(walk.uid, walk.score, walk.from, walk.where, aheadSql(walk), walk.reached),
                             last);
        }
    }
    return s;
}

QHash<QString, Json> publicRowsOf(Database &db, const QStringList &ids, const QDateTime &now)
{
    QHash<QString, Json> out;
    if (ids.isEmpty())
        return out;
    // The extra columns and their join are added or left out together, since naming a missing
    // table or column would fail the whole query.
    const bool styles = db.tableExists(QStringLiteral("profile_settings"))
                        && db.columnsOf(QStringLiteral("profile_settings")).contains(QStringLiteral("name_style"));
    Json list = Json::array();
    for (const QString &id : ids)
        list.push_back(id);
    // The face arguments come first because the WITH clause opens the statement. The ids travel as
    // one JSON text, so a single placeholder serves any number of them.
    SqlArgs args = publicFacesArgs(brasiliaDate(now));
    args.push_back(toJsonText(list));
    const Json rows = db.rows(
        QStringLiteral("WITH %1 SELECT p.user_id, p.name, p.username, p.avatar_url, p.avatar_config, p.xp AS account_xp, "
                       "p.current_streak, p.state_code, f.show_name, f.show_state%2 FROM faces f "
                       "JOIN user_profiles p ON p.user_id = f.user_id%3 WHERE f.user_id IN (SELECT value FROM json_each(?))")
            .arg(publicFacesCte(db),
                 styles ? QStringLiteral(", coalesce(s.name_style, 'none') AS name_style, coalesce(s.name_speed, 'normal') AS name_speed")
                        : QString(),
                 styles ? QStringLiteral(" LEFT JOIN profile_settings s ON s.user_id = p.user_id") : QString()),
        args);
    // An id without a face or a profile has no entry in the result, so callers must allow for a
    // missing key.
    for (const Json &row : rows)
        out.insert(readString(row, "user_id"), row);
    return out;
}

} // namespace kelvra::backend::boards
