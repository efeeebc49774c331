#include "local_backend/rpc/league_boards.h"

#include "local_backend/rpc/board_walk.h"
#include "local_backend/rpc/minor_rules.h"
#include "local_backend/server/api_catalogue.h"
#include "local_backend/server/server_clock.h"

#include <QHash>

#include <array>

namespace kelvra::backend::leagues {

namespace {

constexpr std::array<qint64, kTierCount> kBoardTierFloors{0, 400, 2025, 7225, 21025, 60025};
QString boardDay(const QDate &d)
{
    return d.toString(Qt::ISODate);
}

// The ranked students of a period, walked in board order: each row's profile is `p` and
// its guardian link `g`, so the visibility rule is checked on the rows the walk passes and
// on no other.
boards::BoardWalk boardWalkOf(Period period, const QDate &week, const QDateTime &now)
{
    boards::BoardWalk m;
    const QString ranked = rankedFaceSql(brasiliaDate(now));
    if (period == Period::week) {
        m.from = QStringLiteral("league_week_xp m JOIN user_profiles p ON p.user_id = m.user_id "
                                "LEFT JOIN guardian_links g ON g.user_id = m.user_id");
        m.where = QStringLiteral("m.week = ? AND m.xp > 0 AND ") + ranked;
        m.args.push_back(boardDay(week));
        m.uid = QStringLiteral("m.user_id");
        m.score = QStringLiteral("m.xp");
        m.reached = QStringLiteral("m.reached");
    } else {
        m.from = QStringLiteral("user_profiles p LEFT JOIN guardian_links g ON g.user_id = p.user_id");
        m.where = QStringLiteral("p.xp > 0 AND ") + ranked;
        m.uid = QStringLiteral("p.user_id");
        m.score = QStringLiteral("p.xp");
        m.reached = QStringLiteral("coalesce((SELECT max(l.earned_at) FROM xp_ledger l WHERE l.user_id = p.user_id), p.created_at)");
    }
    return m;
}

// The tier of the account's XP as a range of p.xp, so a tier board walks the XP order.
QString boardTierRangeSql(int tier)
{
    const int t = std::clamp(tier, 0, kTierCount - 1);
    QString sql = t > 0 ? QStringLiteral("p.xp >= %1").arg(kBoardTierFloors[size_t(t)]) : QStringLiteral("1");
    if (t + 1 < kTierCount)
        sql += QStringLiteral(" AND p.xp < %1").arg(kBoardTierFloors[size_t(t + 1)]);
    return sql;
}

void boardFilterInto(boards::BoardWalk &m, const BoardFilter &filter)
{
    switch (filter.kind) {
    case BoardFilter::Kind::nacional:
        return;
    case BoardFilter::Kind::estadual:
        m.where += QStringLiteral(" AND p.state_code = ?");
        m.args.push_back(filter.stateCode);
        return;
    case BoardFilter::Kind::liga:
        m.where += QStringLiteral(" AND ") + boardTierRangeSql(filter.tier);
        return;
    case BoardFilter::Kind::amigos:
        m.where += QStringLiteral(" AND (%1 = ? OR %1 IN (SELECT following_id FROM user_follows WHERE follower_id = ?))").arg(m.uid);
        m.args.push_back(filter.followerOf);
        m.args.push_back(filter.followerOf);
        return;
    case BoardFilter::Kind::league:
        m.where += QStringLiteral(" AND %1 IN (SELECT user_id FROM private_league_members WHERE league_id = ?)").arg(m.uid);
        m.args.push_back(filter.leagueId);
        return;
    }
}

// The public fields of a ranked row, and nothing else of the profile.
Json boardPublicRow(const Json &row, const QString &viewer)
{
    const QString uid = readString(row, "user_id");
    const auto avatar = parseJson(readString(row, "avatar_config"));
    const auto avatarUrl = optString(row, "avatar_url");
    const auto state = optString(row, "state_code");
    const qint64 accountXp = readInt(row, "account_xp");
    return Json{{"position", readInt(row, "position")},
                {"user_id", uid},
                {"name", readInt(row, "show_name") != 0 ? readString(row, "name") : QString()},
                {"username", readString(row, "username")},
                {"avatar_url", avatarUrl ? Json(*avatarUrl) : Json(nullptr)},
                {"avatar_config", avatar && avatar->is_object() ? *avatar : Json::object()},
                {"xp_total", readInt(row, "xp")},
                {"account_xp", accountXp},
                {"tier", tierForXp(accountXp)},
                {"current_streak", readInt(row, "current_streak")},
                {"is_current_user", !viewer.isEmpty() && uid == viewer},
                {"state_code", state && readInt(row, "show_state") != 0 ? Json(*state) : Json(nullptr)},
                {"name_style", readString(row, "name_style", QStringLiteral("none"))},
                {"name_speed", readString(row, "name_speed", QStringLiteral("normal"))}};
}

Json boardSlot(const std::optional<qint64> &pos, qint64 total)
{
    return Json{{"pos", pos ? Json(*pos) : Json(nullptr)}, {"total", total}};
}

// A period's rows as counts read them, with no visibility check per row: `every` gives
// each row with its profile `p` (state and account XP from the index that carries them),
// `everyByScore` the same rows walked down the score (for the rows ahead of a mark), and
// `hidden` the hidden students' rows alone, led by the list of their ids; `period` and
// `args` hold the period, `where` adds the board's floor (a score above 0). A ranked count
// is a count over every row less the same count over the hidden students' rows.
struct CountPass {
    QString every;
    QString everyByScore;
    QString hidden;
    QString period;
    QString where;
    SqlArgs args;
};

CountPass countPassOf(Period period, const QDate &week)
{
    CountPass c;
    if (period == Period::week) {
        c.every = QStringLiteral("league_week_xp m JOIN user_profiles p INDEXED BY user_profiles_ranking_face ON p.user_id = m.user_id");
        c.everyByScore = c.every;
        c.hidden = QStringLiteral("json_each(?) h CROSS JOIN league_week_xp m ON m.user_id = h.value "
                                  "JOIN user_profiles p ON p.user_id = m.user_id");
        c.period = QStringLiteral("m.week = ?");
        c.where = c.period + QStringLiteral(" AND m.xp > 0");
        c.args.push_back(boardDay(week));
    } else {
        c.every = QStringLiteral("user_profiles p");
        c.everyByScore = c.every;
        c.hidden = QStringLiteral("json_each(?) h CROSS JOIN user_profiles p ON p.user_id = h.value");
        c.period = QStringLiteral("1");
        c.where = QStringLiteral("p.xp > 0");
    }
    return c;
}

// The national, state and tier counts of one set of rows.
struct SlotCounts {
    qint64 nat = 0;
    qint64 st = 0;
    qint64 lg = 0;
    SlotCounts operator-(const SlotCounts &o) const { return {nat - o.nat, st - o.st, lg - o.lg}; }
};

} // namespace

RankingWeek rankingWeekOf(const QDateTime &now)
{
    const QDate today = brasiliaDate(now);
    RankingWeek w;
    w.monday = today.addDays(1 - today.dayOfWeek());
    w.start = QDateTime(w.monday, QTime(3, 0), Qt::UTC); // 00:00 at UTC−3
    w.end = w.start.addDays(7);
    return w;
}

qint64 tierFloor(int tier)
{
    return kBoardTierFloors[size_t(std::clamp(tier, 0, kTierCount - 1))];
}

int tierForXp(qint64 xp)
{
    int tier = 0;
    for (int t = 1; t < kTierCount; ++t)
        if (xp >= kBoardTierFloors[size_t(t)])
            tier = t;
    return tier;
}

Json boardPage(Database &db, Period period, const BoardFilter &filter, const QString &viewer, qint64 limit, qint64 offset,
               const QDateTime &now)
{
    boards::BoardWalk walk = boardWalkOf(period, rankingWeekOf(now).monday, now);
    boardFilterInto(walk, filter);
    const Json page = boards::pageOf(db, walk, limit, offset);
    const std::optional<boards::BoardMark> mine = boards::markOf(db, walk, viewer);
    boards::Standing standing;
    if (mine)
        standing = boards::standingOf(db, walk, *mine, true, true);
    else
        standing.participants = boards::countOf(db, walk);

    QStringList ids;
    for (const Json &row : page)
        ids.push_back(readString(row, "user_id"));
    if (mine)
        ids.push_back(viewer);
    if (standing.ahead)
        ids.push_back(readString(*standing.ahead, "user_id"));
    const QHash<QString, Json> shown = boards::publicRowsOf(db, ids, now);
    const auto rowOf = [&](const QString &uid, qint64 position, qint64 xp) {
        Json row = shown.value(uid, Json::object());
        row["user_id"] = uid;
        row["position"] = position;
        row["xp"] = xp;
        return boardPublicRow(row, viewer);
    };

    Json entries = Json::array();
    qint64 position = offset;
    for (const Json &row : page)
        entries.push_back(rowOf(readString(row, "user_id"), ++position, readInt(row, "score")));
    Json current = nullptr;
    if (mine) {
        const std::optional<Json> &ahead = standing.ahead;
        current = rowOf(viewer, standing.position, mine->score);
        current["xp_next_position"] = ahead ? Json(readInt(*ahead, "score") - mine->score + 1) : Json(nullptr);
        current["ahead_username"] =
            ahead ? Json(readString(shown.value(readString(*ahead, "user_id"), Json::object()), "username")) : Json(nullptr);
    }
    const bool hidden = !viewer.isEmpty() && !publicFaceOf(db, viewer, now).ranked;
    return Json{{"entries", entries},
                {"current_user", current},
                {"participants", standing.participants},
                {"viewer_hidden", hidden},
                {"week_ends_at", isoUtc(rankingWeekOf(now).end)}};
}

HiddenStudents hiddenStudentsOf(Database &db, const QDateTime &now)
{
    // The negation of the boards' own visibility rule, over every profile once.
    return {db.scalar(QStringLiteral("SELECT coalesce(json_group_array(p.user_id), '[]') FROM user_profiles p "
                                     "LEFT JOIN guardian_links g ON g.user_id = p.user_id WHERE NOT coalesce(%1, 0)")
                          .arg(rankedFaceSql(brasiliaDate(now))))
                .toString()};
}

Json rankSlots(Database &db, Period period, const QString &viewer, const HiddenStudents &hidden, const QDateTime &now)
{
    const auto profile = db.one(QStringLiteral("SELECT state_code, xp FROM user_profiles WHERE user_id = ?"), {viewer});
    const QString state = profile ? readString(*profile, "state_code") : QString();
    const int tier = tierForXp(profile ? readInt(*profile, "xp") : 0);
    const QDate week = rankingWeekOf(now).monday;
    const boards::BoardWalk walk = boardWalkOf(period, week, now);
    const std::optional<boards::BoardMark> mine = boards::markOf(db, walk, viewer);
    const CountPass pass = countPassOf(period, week);
    const QString sums = QStringLiteral("SELECT count(*) AS nat, coalesce(sum(p.state_code = ?), 0) AS st, coalesce(sum(%1), 0) AS lg "
                                        "FROM %2 WHERE %3")
                             .arg(boardTierRangeSql(tier));
    const auto countOf = [&](const QString &from, bool hiddenOnly, const QString &where, const SqlArgs &whereArgs) {
        SqlArgs args{state};
        if (hiddenOnly)
            args.push_back(hidden.ids);
        args.insert(args.end(), whereArgs.begin(), whereArgs.end());
        const Json row = db.one(sums.arg(from, where), args).value_or(Json::object());
        return SlotCounts{readInt(row, "nat"), readInt(row, "st"), readInt(row, "lg")};
    };
    const SlotCounts total = countOf(pass.every, false, pass.where, pass.args) - countOf(pass.hidden, true, pass.where, pass.args);
    std::optional<SlotCounts> ahead;
    if (mine) {
        // Those ahead of the viewer: the rows from the top of the board down to the
        // viewer's score (above the board's floor) that go ahead of them.
        const QString where = QStringLiteral("%1 AND %2 >= ? AND %3").arg(pass.period, walk.score, boards::aheadSql(walk));
        SqlArgs args = pass.args;
        args.push_back(mine->score);
        boards::aheadArgs(args, *mine);
        ahead = countOf(pass.everyByScore, false, where, args) - countOf(pass.hidden, true, where, args);
    }
    const auto slot = [&](qint64 SlotCounts::*count) {
        return boardSlot(ahead ? std::optional<qint64>((*ahead).*count + 1) : std::nullopt, total.*count);
    };
    return Json{{"nacional", slot(&SlotCounts::nat)},
                {"estadual", state.isEmpty() ? Json(nullptr) : slot(&SlotCounts::st)},
                {"liga", slot(&SlotCounts::lg)}};
}

Json rankSlots(Database &db, Period period, const QString &viewer, const QDateTime &now)
{
    return rankSlots(db, period, viewer, hiddenStudentsOf(db, now), now);
}

Json weekHistory(Database &db, const QString &viewer, int weeks, const HiddenStudents &hidden, const QDateTime &now)
{
    const RankingWeek current = rankingWeekOf(now);
    const QDate first = current.monday.addDays(-7 * weeks);
    Json out = Json::array();
    // Only the weeks the viewer has XP in are ranked, and only while the viewer is ranked.
    if (viewer.isEmpty() || !publicFaceOf(db, viewer, now).ranked)
        return out;
    // Each of the viewer's weeks counts its board and those ahead from the totals' board
    // index alone (the rows ahead are a range of it); the hidden students' rows of those
    // weeks are then counted on their own and taken out.
    const QString ahead = QStringLiteral(
        "(m.xp > v.xp OR (m.xp = v.xp AND ((v.reached IS NOT NULL AND (m.reached IS NULL OR m.reached < v.reached)) "
        "OR (m.reached IS v.reached AND m.user_id < ?))))");
    const QString mine = QStringLiteral(
        "v AS (SELECT week, xp, reached FROM league_week_xp WHERE user_id = ? AND week >= ? AND week < ? AND xp > 0)");
    const SqlArgs mineArgs{viewer, boardDay(first), boardDay(current.monday)};
    SqlArgs everyArgs = mineArgs;
    everyArgs.push_back(viewer);
    const Json every = db.rows(QStringLiteral("WITH %1 SELECT v.week, v.xp, "
                                              "(SELECT count(*) FROM league_week_xp m WHERE m.week = v.week AND m.xp > 0) AS n, "
                                              "(SELECT count(*) FROM league_week_xp m WHERE m.week = v.week AND m.xp >= v.xp AND %2) "
                                              "AS ahead FROM v ORDER BY v.week DESC")
                                   .arg(mine, ahead),
                               everyArgs);
    SqlArgs hiddenArgs = mineArgs;
    hiddenArgs.insert(hiddenArgs.end(), {viewer, hidden.ids});
    QHash<QString, std::pair<qint64, qint64>> off; // week → hidden rows, hidden rows ahead
    for (const Json &row : db.rows(QStringLiteral("WITH %1 SELECT v.week, count(*) AS n, coalesce(sum(CASE WHEN %2 THEN 1 ELSE 0 END), 0) "
                                                  "AS ahead FROM json_each(?) h CROSS JOIN league_week_xp m ON m.user_id = h.value "
                                                  "JOIN v ON v.week = m.week WHERE m.xp > 0 GROUP BY v.week")
                                       .arg(mine, ahead),
                                   hiddenArgs))
        off.insert(readString(row, "week"), {readInt(row, "n"), readInt(row, "ahead")});
    for (const Json &week : every) {
        const QDate monday = QDate::fromString(readString(week, "week"), Qt::ISODate);
        const auto [hiddenRows, hiddenAhead] = off.value(readString(week, "week"));
        out.push_back(Json{{"week_start", isoUtc(QDateTime(monday, QTime(3, 0), Qt::UTC))},
                           {"xp", readInt(week, "xp")},
                           {"position", readInt(week, "ahead") - hiddenAhead + 1},
                           {"participants", readInt(week, "n") - hiddenRows}});
    }
    return out;
}

qint64 allTimePosition(Database &db, const QString &viewer, bool inOwnState, const QDateTime &now)
{
    return allTimePlace(db, viewer, inOwnState, now).first;
}

std::pair<qint64, qint64> allTimePlace(Database &db, const QString &viewer, bool inOwnState, const QDateTime &now)
{
    const Json slots = rankSlots(db, Period::all, viewer, now);
    const Json &s = slots[inOwnState ? "estadual" : "nacional"];
    if (!s.is_object())
        return {0, 0};
    return {readInt(s, "pos"), readInt(s, "total")};
}

void createLedgerIndexes(Database &db)
{
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS xp_ledger_by_day ON xp_ledger(day, user_id, amount, earned_at)"));
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS xp_ledger_by_user ON xp_ledger(user_id, earned_at)"));
    // A student's XP by day (heat map, records, weeks) from the index alone.
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS xp_ledger_by_user_day ON xp_ledger(user_id, day, amount)"));
    // The boards walk these in their order: a week's totals by XP, then the time reached and
    // the id; the accounts by XP for all time (with the state and the id, so the summary's
    // counts read no profile row); and the profile's ranking fields, so the visibility of
    // each row passed (or a week's row's state and account XP) is read from the index alone.
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS league_week_xp_board ON league_week_xp(week, xp DESC, reached, user_id)"));
    db.exec(QStringLiteral("DROP INDEX IF EXISTS user_profiles_by_xp"));
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS user_profiles_by_score ON user_profiles(xp DESC, state_code, user_id)"));
    db.exec(QStringLiteral("CREATE INDEX IF NOT EXISTS user_profiles_ranking_face ON user_profiles(user_id, show_in_rankings, "
                           "birth_month, birth_year, state_code, xp)"));
    // Every credit adds to its week's total (the week of its Brasília day, from Monday). The
    // totals are kept for students with a profile only, so a count over them needs no check
    // that each row's student still exists: a profile that goes takes its totals along, and
    // one that comes (again) has them made from its ledger.
    const QString weekOfDay = QStringLiteral("date(%1day, 'weekday 0', '-6 days')");
    db.execScript(QStringLiteral(
                      "DROP TRIGGER IF EXISTS xp_ledger_week_totals; "
                      "CREATE TRIGGER xp_ledger_week_totals AFTER INSERT ON xp_ledger "
                      "WHEN EXISTS (SELECT 1 FROM user_profiles WHERE user_id = NEW.user_id) BEGIN "
                      "INSERT INTO league_week_xp(user_id, week, xp, reached) VALUES (NEW.user_id, %1, NEW.amount, NEW.earned_at) "
                      "ON CONFLICT(user_id, week) DO UPDATE SET xp = xp + excluded.xp, reached = max(reached, excluded.reached); END; "
                      "CREATE TRIGGER IF NOT EXISTS user_profiles_week_totals_made AFTER INSERT ON user_profiles BEGIN "
                      "DELETE FROM league_week_xp WHERE user_id = NEW.user_id; "
                      "INSERT INTO league_week_xp(user_id, week, xp, reached) SELECT user_id, %2, sum(amount), max(earned_at) "
                      "FROM xp_ledger WHERE user_id = NEW.user_id GROUP BY user_id, %2; END; "
                      "CREATE TRIGGER IF NOT EXISTS user_profiles_week_totals_gone AFTER DELETE ON user_profiles BEGIN "
                      "DELETE FROM league_week_xp WHERE user_id = OLD.user_id; END;")
                      .arg(weekOfDay.arg(QStringLiteral("NEW.")), weekOfDay.arg(QString())));
    db.exec(QStringLiteral("DELETE FROM league_week_xp"));
    db.exec(QStringLiteral("INSERT INTO league_week_xp(user_id, week, xp, reached) SELECT user_id, %1, sum(amount), max(earned_at) "
                           "FROM xp_ledger WHERE user_id IN (SELECT user_id FROM user_profiles) GROUP BY user_id, %1")
                .arg(weekOfDay.arg(QString())));
}

TableSpec weekTotalsTable()
{
    TableSpec t;
    t.name = QStringLiteral("league_week_xp");
    t.columns = {col::text(QStringLiteral("user_id")).notNull(), col::text(QStringLiteral("week")).notNull(),
                 col::integer(QStringLiteral("xp")).notNull().byDefault(0), col::timestamp(QStringLiteral("reached"))};
    t.primaryKey = {QStringLiteral("user_id"), QStringLiteral("week")};
    t.policy = TablePolicy::closed();
    return t;
}

} // namespace kelvra::backend::leagues
